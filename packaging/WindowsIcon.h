#pragma once

#include <QByteArray>

namespace tarvik::packaging {

// The program file's icon for Windows: one icon file (.ico) with three images of the icon's
// drawing, as Windows shows a program file in its classic sizes and colour depths: 32 x 32 pixels
// in 2 colours, 32 x 32 in 16 colours and 16 x 16 in 16 colours.
class WindowsIcon {
public:
    static QByteArray File();
};

}  // namespace tarvik::packaging
