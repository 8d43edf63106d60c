/*
 * Keeps a designed colour readable on a dark palette by lightening it until its contrast with the
 * background reaches kContrast.
 */
#include "platform/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace tarvik::platform {

namespace {

// The relative luminance of WCAG 2: each sRGB channel made linear, then weighted.
double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor TowardsWhite(const QColor& colour, int step) {
    // Step 0 keeps the channel and 255 makes it white: channel 100 at step 51 gives 100 + 155 * 51
    // / 255 = 131.
    const auto lighter = [step](int channel) { return channel + (255 - channel) * step / 255; };
    return QColor(lighter(colour.red()), lighter(colour.green()), lighter(colour.blue()));
}

}  // namespace

double ReadableColour::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the order of arguments doesn't matter; black and white
    // give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableColour::On(const QColor& designed, const QColor& background, const QColor& paletteText) {
    if (Luminance(background) >= Luminance(paletteText)) {
        return designed;  // a light palette keeps the designed colour
    }
    // The first step that passes is the one closest to the design; step 0 tries the design itself.
    for (int step = 0; step <= 255; ++step) {
        const QColor lighter = TowardsWhite(designed, step);
        if (Contrast(lighter, background) >= kContrast) return lighter;
    }
    // Reached when even white falls short of kContrast.
    return Qt::white;
}

}  // namespace tarvik::platform
