#include "platform/FontCoverage.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace tarvik::platform {

bool FontCoverage::CanDraw(const QString& text, const QFont& font) {
    // The text laid out as a label lays it out, through the same fallback faces. A character that
    // no face has comes out as glyph 0, the box that every font file keeps for it, or, where no
    // face has the script at all, from the toolkit's own box font, which is no font file and
    // holds no tables.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        if (run.rawFont().fontTable("head").isEmpty()) return false;
        const QList<quint32> glyphs = run.glyphIndexes();
        if (std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end()) return false;
    }
    return !runs.isEmpty() || text.isEmpty();
}

}  // namespace tarvik::platform
