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
// - Its context menu offers Copy and Select All, with the captions that the window gives it.
// - A selectable label keeps a text document of its own, which start-up would pay for every
//   value. The label becomes selectable as soon as the pointer reaches it (or a button or the
//   context menu does, or an assistive technology is active), and until then paints its text
//   itself, pixel for pixel where the document would.
class ValueLabel : public QLabel {
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent);

    // Shows text in the largest face, up to the designed one, in which the whole text fits.
    // The designed face is the label's face when a value is first shown.
    void SetValueText(const QString& text);

    // The captions of the context menu's two entries.
    void SetMenuCaptions(const QString& copy, const QString& selectAll);

    // The width that a text may take: the label's inside, less one pixel that a rounded glyph
    // edge may spill into.
    int RoomForText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The label's inside, less its margin: where the text goes.
    QRect TextRect() const;
    bool Selectable() const;
    void BecomeSelectable();
    void SelectAll();

    std::optional<QFont> designFont_;
    QString copyCaption_ = QStringLiteral("Copy");
    QString selectAllCaption_ = QStringLiteral("Select All");
};

}  // namespace tarvik::platform
