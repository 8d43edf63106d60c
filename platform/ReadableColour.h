#pragma once

#include <QColor>

namespace tarvik::platform {

// Text colours that stay readable on the desktop's palette.
class ReadableColour {
public:
    // The contrast that text needs against its background: 4.5 to 1, as WCAG 2 asks of normal text.
    static constexpr double kContrast = 4.5;

    // The designed colour on a light background. On a dark one (a background darker than the
    // palette's text), the designed colour lightened towards white just as far as it needs to
    // reach kContrast, so that it keeps its hue.
    static QColor On(const QColor& designed, const QColor& background, const QColor& paletteText);

    // The contrast ratio of two colours, 1 to 21.
    static double Contrast(const QColor& a, const QColor& b);
};

}  // namespace tarvik::platform
