#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace tarvik::ui {

// The program's icon: a generic window in perspective, a white body under a cyan title bar,
// outlined in black, with a grey shadow. Drawn from one set of shapes, so that the window icon,
// the bitmaps and the scalable version show the same picture.
class WindowIcon {
public:
    // The icon at 16, 32 and 48 pixels.
    static QIcon Icon();
    // One square bitmap of the given size, transparent around the picture.
    static QImage Render(int size);
    // The picture as an SVG document.
    static QString Svg();
};

}  // namespace tarvik::ui
