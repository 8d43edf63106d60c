#pragma once

#include <QRect>

namespace tarvik::platform {

// The layout is designed in twips, 1/1440 inch. At 96 logical DPI a pixel is 15 twips; on
// high-DPI screens the toolkit scales the pixels further by itself.
class Twips {
public:
    static constexpr double kPerInch = 1440.0;

    static int ToPixels(double twips, double logicalDpi);
    static float FromPixels(int pixels, double logicalDpi);
    // A rectangle given as left, top, width and height in twips.
    static QRect ToPixels(const QRect& twips, double logicalDpiX, double logicalDpiY);
};

}  // namespace tarvik::platform
