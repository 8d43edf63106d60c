#pragma once

#include <array>

#include <QIcon>
#include <QImage>
#include <QString>

namespace tarvik::ui {

// The program's icon: a generic window in perspective, a white body under a cyan title bar,
// outlined in black, with a grey shadow. Drawn from one set of shapes, so that the window icon,
// the bitmaps and the scalable version show the same picture.
class WindowIcon {
public:
    // The sizes of the bitmaps, in pixels.
    static constexpr std::array<int, 3> kSizes = {16, 32, 48};

    // The icon at each of kSizes. Its bitmaps are drawn when the program is built and travel in
    // the program as pixels, so that a start-up paints nothing for them.
    static QIcon Icon();
    // One square bitmap of the given size, transparent around the picture.
    static QImage Render(int size);
    // The picture as an SVG document.
    static QString Svg();
    // A C++ header that holds Render's bitmaps at kSizes as pixels, for Icon().
    static QByteArray BitmapsHeader();
};

}  // namespace tarvik::ui
