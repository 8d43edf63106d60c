#pragma once

#include <optional>

#include <QFont>
#include <QLabel>
#include <QString>

namespace tarvik::platform {

// A label that shows one value and lets the user take it whole.
//
// - The value is shown whole at the label's designed geometry: when a text is wider than the
//   label in the designed face, the face shrinks just as much as that text needs, and the next
//   text that fits is shown in the designed face again. No digit is ever left out.
// - Selectable with the mouse; a double click selects the whole value rather than a word of it
//   (a word would be "59" of "59,8335775494971"), and Ctrl+C copies the selection.
// - Where the window makes it a Tab stop, the focus arriving by the keyboard selects the whole
//   value, ready for Ctrl+C.
// - Its context menu offers Copy and Select All, with the texts that the toolkit gives them in its
//   own menus, in the toolkit's language; opened with nothing selected, it selects the whole value
//   first, so that Copy copies it.
class ValueLabel : public QLabel {
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent);

    // Shows text in the largest face, up to the designed one, in which the whole text fits.
    // The designed face is the label's face when a value is first shown.
    void SetValueText(const QString& text);

    // The width that a text may take: the label's inside, less its margins and one pixel that a
    // rounded glyph edge may spill into.
    int RoomForText() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SelectAll();

    std::optional<QFont> designFont_;
};

}  // namespace tarvik::platform
