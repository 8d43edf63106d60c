// The window icon from the pixels that the build drew; the drawing itself stays out of the
// program, which would otherwise paint three bitmaps before its window's first paint.

#include <QPixmap>

#include "WindowIconBitmaps.h"
#include "ui/WindowIcon.h"

namespace tarvik::ui {

QIcon WindowIcon::Icon() {
    static_assert(std::size(icon_bitmaps::kBitmaps) == kSizes.size());
    QIcon icon;
    for (const icon_bitmaps::Bitmap& bitmap : icon_bitmaps::kBitmaps) {
        // The image only borrows the pixels; the pixmap takes its own copy.
        const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels), bitmap.size, bitmap.size,
                           bitmap.size * static_cast<qsizetype>(sizeof(std::uint32_t)),
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace tarvik::ui
