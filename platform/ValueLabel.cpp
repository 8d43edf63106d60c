#include "platform/ValueLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

#include "platform/TextFit.h"

namespace tarvik::platform {

namespace {

// An entry's text as the toolkit writes it in the menus of its text controls: the caption from
// its catalogue, so that it follows the toolkit's language, and the shortcut after a tab.
QString EntryText(const char* caption, QKeySequence::StandardKey shortcut) {
    return QCoreApplication::translate("QWidgetTextControl", caption) + QLatin1Char('\t') +
           QKeySequence(shortcut).toString(QKeySequence::NativeText);
}

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

int ValueLabel::RoomForText() const { return TextFit::RoomForText(*this); }

void ValueLabel::SetValueText(const QString& text) {
    if (!designFont_) {
        designFont_ = font();
    }
    const QFont face = TextFit::Face(*designFont_, text, RoomForText());
    if (face != font()) {
        setFont(face);
    }
    setText(text);
}

void ValueLabel::SelectAll() { setSelection(0, static_cast<int>(text().size())); }

void ValueLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            SelectAll();
            break;
        default:
            break;  // a click places its own selection; a closed menu or window leaves it as it was
    }
}

void ValueLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectAll();
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

// This toolkit's labels offer a menu of their own only for links, so the value label makes the
// menu that its text controls show for selected text.
void ValueLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (!hasSelectedText()) {
        SelectAll();
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(EntryText("&Copy", QKeySequence::Copy), this,
                    [this] { QApplication::clipboard()->setText(selectedText()); });
    menu->addSeparator();
    menu->addAction(EntryText("Select All", QKeySequence::SelectAll), this, &ValueLabel::SelectAll);
    menu->popup(event->globalPos());
    event->accept();
}

}  // namespace tarvik::platform
