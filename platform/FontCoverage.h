#pragma once

#include <QFont>
#include <QString>

namespace tarvik::platform {

// What the installed faces can draw.
class FontCoverage {
public:
    // Whether every character of text is drawn with a real glyph in font or in one of the faces
    // that the toolkit falls back to, rather than as a box.
    static bool CanDraw(const QString& text, const QFont& font);
};

}  // namespace tarvik::platform
