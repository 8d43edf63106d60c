#include "platform/ValueLabel.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace tarvik::platform {

namespace {

// The face shrinks in quarter points, the finest step that the layout's 8.25 point face shows.
constexpr double kSizeStep = 0.25;
constexpr double kSmallestSize = 1.0;

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    if (QAccessible::isActive()) {
        BecomeSelectable();
    }
}

bool ValueLabel::Selectable() const { return textInteractionFlags() & Qt::TextSelectableByMouse; }

void ValueLabel::BecomeSelectable() {
    if (!Selectable()) {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
}

bool ValueLabel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            BecomeSelectable();
            break;
        default:
            break;
    }
    return QLabel::event(event);
}

// Paints the text as the label's text document lays it out and draws it: one line with its
// leading, as high as the next whole pixel, placed vertically in whole pixels, and in the
// direction that its first strong character gives. A line of a fallback face (Arabic-Indic
// digits) is taller than one of the label's face, and where the toolkit's own painting of
// plain text would centre it by another rounding, the text would move by a pixel once the
// label became selectable.
void ValueLabel::paintEvent(QPaintEvent* event) {
    if (Selectable()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = TextRect();
    QTextLayout layout(text(), font(), this);
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(room.width());
    layout.endLayout();
    const int lineHeight = static_cast<int>(std::ceil(line.height()));
    int top = 0;
    if (alignment() & Qt::AlignVCenter) {
        top = std::max((room.height() - lineHeight) / 2, 0);
    } else if (alignment() & Qt::AlignBottom) {
        top = std::max(room.height() - lineHeight, 0);
    }
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(room.left(), room.top() + top));
}

QRect ValueLabel::TextRect() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

int ValueLabel::RoomForText() const { return TextRect().width() - 1; }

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
