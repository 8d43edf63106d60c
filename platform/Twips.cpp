#include "platform/Twips.h"

#include <cmath>

namespace tarvik::platform {

int Twips::ToPixels(double twips, double logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / kPerInch));
}

float Twips::FromPixels(int pixels, double logicalDpi) {
    return static_cast<float>(pixels * kPerInch / logicalDpi);
}

QRect Twips::ToPixels(const QRect& twips, double logicalDpiX, double logicalDpiY) {
    return QRect(ToPixels(twips.left(), logicalDpiX), ToPixels(twips.top(), logicalDpiY),
                 ToPixels(twips.width(), logicalDpiX), ToPixels(twips.height(), logicalDpiY));
}

}  // namespace tarvik::platform
