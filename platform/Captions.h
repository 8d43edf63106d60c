#pragma once

#include <QString>

class QWidget;

namespace tarvik::platform {

// Sets the caption of a window (its title), a frame, a button or a label; a button's or a
// label's caption is shown whole, in a smaller face where the designed one is too wide.
void SetCaption(QWidget* target, const QString& caption);

// The caption as shown: the window's title, a frame's title, a button's or a label's text.
QString Caption(const QWidget* target);

}  // namespace tarvik::platform
