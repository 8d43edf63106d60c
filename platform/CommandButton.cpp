/*
 * A push button that turns a plain Enter press into a click and leaves other keys to QPushButton.
 */
#include "platform/CommandButton.h"

#include <QKeyEvent>

namespace tarvik::platform {

CommandButton::CommandButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter carries KeypadModifier, which would otherwise fail the test for no modifiers.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier &&
        !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace tarvik::platform
