#include "platform/ValueLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>

namespace tarvik::platform {

namespace {

// The face shrinks in quarter points, the finest step that the layout's 8.25 point face shows.
constexpr double kSizeStep = 0.25;
constexpr double kSmallestSize = 1.0;

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

int ValueLabel::RoomForText() const { return contentsRect().width() - 2 * margin() - 1; }

void ValueLabel::SetValueText(const QString& text) {
    if (!designFont_) {
        designFont_ = font();
    }
    QFont face = *designFont_;
    const double room = RoomForText();
    for (double size = face.pointSizeF();
         QFontMetricsF(face).horizontalAdvance(text) > room && size - kSizeStep >= kSmallestSize;) {
        size -= kSizeStep;
        face.setPointSizeF(size);
    }
    if (face != font()) {
        setFont(face);
    }
    setText(text);
}

void ValueLabel::SetMenuCaptions(const QString& copy, const QString& selectAll) {
    copyCaption_ = copy;
    selectAllCaption_ = selectAll;
}

void ValueLabel::SelectAll() { setSelection(0, static_cast<int>(text().size())); }

void ValueLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectAll();
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void ValueLabel::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(copyCaption_, [this] { QApplication::clipboard()->setText(selectedText()); });
    copy->setEnabled(hasSelectedText());
    menu.addSeparator();
    menu.addAction(selectAllCaption_, this, &ValueLabel::SelectAll);
    menu.exec(event->globalPos());
    event->accept();
}

}  // namespace tarvik::platform
