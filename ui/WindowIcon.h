#pragma once

#include <QIcon>

namespace tarvik::ui {

// The program's icon for the window's title bar: the bitmaps that the build draws for the icon
// theme, carried in the program's resources.
class WindowIcon {
public:
    static QIcon Icon();
};

}  // namespace tarvik::ui
