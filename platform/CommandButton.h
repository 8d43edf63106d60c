#pragma once

#include <QPushButton>

namespace tarvik::platform {

// A push button that is neither the window's default nor its cancel button, so that Enter in
// another control stays that control's, but that Enter and keypad Enter click while it has the
// focus, as Space does: what every desktop does with a focused button.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    CommandButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvik::platform
