#include "ui/WindowIcon.h"

#include <QDirIterator>

namespace tarvik::ui {

QIcon WindowIcon::Icon() {
    // Each bitmap is read when the window system first asks for its size.
    QIcon icon;
    for (QDirIterator bitmaps(QStringLiteral(":/icons")); bitmaps.hasNext();) {
        icon.addFile(bitmaps.next());
    }
    return icon;
}

}  // namespace tarvik::ui
