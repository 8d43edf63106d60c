#pragma once

#include <QImage>
#include <QString>

namespace tarvik::packaging {

// The program's icon: a generic window in perspective, a white body under a cyan title bar,
// outlined in black, with a grey shadow. Drawn from one set of shapes, so that the bitmaps and
// the scalable version show the same picture.
class IconDrawing {
public:
    // One square bitmap of the given size, transparent around the picture. Without antialiasing
    // every pixel has one of the shapes' own colours, as an icon of few colours needs.
    static QImage Render(int size, bool antialiased = true);
    // The picture as an SVG document.
    static QString Svg();
};

}  // namespace tarvik::packaging
