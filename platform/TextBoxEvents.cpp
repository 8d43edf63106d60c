#include "platform/TextBoxEvents.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvik::platform {

namespace {

// Keys that move, delete or leave rather than type. Some of them still carry a text (Delete
// carries U+007F, Tab U+0009), which must not be mistaken for a typed character.
bool TypesNothing(int key) {
    switch (key) {
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Insert:
            return true;
        default:
            return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
}

}  // namespace

bool TextBoxEvents::SelectsAll(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::ActiveWindowFocusReason:  // the window comes back to the front
        case Qt::PopupFocusReason:         // a context menu or other popup closes
        case Qt::MenuBarFocusReason:       // a menu bar lets go of the keyboard
            return false;
        default:
            return true;
    }
}

TextBoxEvents::TextBoxEvents(QLineEdit* box, GotFocusHandler gotFocus, KeyPressHandler keyPress)
    : QObject(box), box_(box), gotFocus_(std::move(gotFocus)), keyPress_(std::move(keyPress)) {
    box_->installEventFilter(this);
}

QList<std::int16_t> TextBoxEvents::CharacterCodes(const QKeyEvent& event) {
    const int key = event.key();
    if (TypesNothing(key)) {
        return {};
    }
    // These keys type a control character even where the platform reports no text for them.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {13};
        case Qt::Key_Backspace:
            return {8};
        case Qt::Key_Escape:
            return {27};
        default:
            break;
    }
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return {static_cast<std::int16_t>(key - Qt::Key_A + 1)};
    }
    QList<std::int16_t> codes;
    for (const QChar unit : event.text()) {
        codes.append(static_cast<std::int16_t>(unit.unicode()));
    }
    return codes;
}

bool TextBoxEvents::Passes(const QList<std::int16_t>& codes) const {
    for (std::int16_t code : codes) {
        keyPress_(code);
        if (code == 0) {
            return false;
        }
    }
    return true;
}

QString TextBoxEvents::Filtered(const QString& text) const {
    QString kept;
    // Character by character, each of its UTF-16 units through the handler: a character that
    // loses one unit is left out whole, so no half of a surrogate pair gets in.
    for (const char32_t character : text.toUcs4()) {
        const QString units = QString::fromUcs4(&character, 1);
        QList<std::int16_t> codes;
        for (const QChar unit : units) {
            codes.append(static_cast<std::int16_t>(unit.unicode()));
        }
        if (Passes(codes)) {
            kept += units;
        }
    }
    return kept;
}

bool TextBoxEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            focusedByMouse_ = reason == Qt::MouseFocusReason;
            if (SelectsAll(reason)) {
                gotFocus_();
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (focusedByMouse_) {
                focusedByMouse_ = false;
                // Let the box finish the click first, then select unless the user made a selection.
                box_->event(event);
                if (!box_->hasSelectedText()) {
                    gotFocus_();
                }
                return true;
            }
            return false;
        case QEvent::KeyPress:
            return !Passes(CharacterCodes(*static_cast<QKeyEvent*>(event)));  // true: dropped
        case QEvent::InputMethod: {
            // Text composed with dead keys, a compose sequence or an input method arrives here
            // rather than as key presses; what it commits passes the same filter. The text still
            // being composed (the preedit) is shown as it is.
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (!input->commitString().isEmpty()) {
                const QString kept = Filtered(input->commitString());
                if (kept != input->commitString()) {
                    input->setCommitString(kept, input->replacementStart(), input->replacementLength());
                }
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace tarvik::platform
