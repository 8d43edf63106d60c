#pragma once

#include <cstdint>
#include <functional>

#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace tarvik::platform {

// Delivers the focus and key events of a text box to plain handlers.
//
// GotFocus runs when the focus moves into the box: by Tab or Shift+Tab, a click, a shortcut, or
// from code (the window hands the box back after a warning). It does not run when the focus only
// comes back to the box, as when the window is activated again or a context menu closes: the
// caret stays where the user left it. When the focus came with a mouse click, GotFocus waits for
// the button's release and runs unless the user dragged out a selection, because the click itself
// would otherwise move the caret and undo what GotFocus did.
//
// KeyPress receives the UTF-16 code of each character that a key types, as a signed 16-bit value
// by reference; a handler that sets it to 0 drops the key. Keys that type no character (Delete,
// arrows, Home, End, Tab, function keys, modifiers) never reach it and work as usual. A letter typed
// with Ctrl arrives as its control code (Ctrl+C as 3, Ctrl+V as 22), as it would on a terminal.
// Text committed by an input method or composed with dead keys reaches it character by character
// too, and what it drops is left out of what goes into the box.
class TextBoxEvents : public QObject {
    Q_OBJECT

public:
    using KeyPressHandler = std::function<void(std::int16_t& keyAscii)>;
    using GotFocusHandler = std::function<void()>;

    TextBoxEvents(QLineEdit* box, GotFocusHandler gotFocus, KeyPressHandler keyPress);

    // The character codes a key event types, or none for a key that types nothing.
    static QList<std::int16_t> CharacterCodes(const QKeyEvent& event);

    // Whether the focus arriving for this reason is a move into the box that selects its text.
    static bool SelectsAll(Qt::FocusReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands each code to the key press handler in order; false at the first one it drops.
    bool Passes(const QList<std::int16_t>& codes) const;
    // The characters of text that the key press handler keeps, in order.
    QString Filtered(const QString& text) const;

    QLineEdit* box_;
    GotFocusHandler gotFocus_;
    KeyPressHandler keyPress_;
    bool focusedByMouse_ = false;
};

}  // namespace tarvik::platform
