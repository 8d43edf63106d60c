#pragma once

#include <cstdint>
#include <functional>

#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace tarvik::platform {

// Delivers the focus and key events of a text box to plain handlers.
//
// GotFocus runs whenever the box receives the focus. When the focus came with a mouse click, it
// runs once more after the button is released unless the user dragged out a selection, because
// the click itself would otherwise move the caret and undo what GotFocus did.
//
// KeyPress receives the UTF-16 code of each character that a key types, as a signed 16-bit value
// by reference; a handler that sets it to 0 drops the key. Keys that type no character (Delete,
// arrows, Home, End, Tab, function keys, modifiers) never reach it and work as usual. A letter typed
// with Ctrl arrives as its control code (Ctrl+C as 3, Ctrl+V as 22), as it would on a terminal.
class TextBoxEvents : public QObject {
    Q_OBJECT

public:
    using KeyPressHandler = std::function<void(std::int16_t& keyAscii)>;
    using GotFocusHandler = std::function<void()>;

    TextBoxEvents(QLineEdit* box, GotFocusHandler gotFocus, KeyPressHandler keyPress);

    // The character codes a key event types, or none for a key that types nothing.
    static QList<std::int16_t> CharacterCodes(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    GotFocusHandler gotFocus_;
    KeyPressHandler keyPress_;
    bool focusedByMouse_ = false;
};

}  // namespace tarvik::platform
