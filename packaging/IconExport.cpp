// Draws the program's icon into files when the program is built: PNG bitmaps and the scalable
// SVG for installation, and the bitmaps as pixels in a C++ header for the window icon, all from
// the same shapes.
//
//   tarvik_icons FOLDER APP_ID     writes FOLDER/NxN/apps/APP_ID.png and FOLDER/scalable/apps/APP_ID.svg,
//                                  the layout of the hicolor icon theme
//   tarvik_icons --header FILE     writes the bitmaps' pixels as a C++ header

#include <cstdio>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include "ui/WindowIcon.h"

namespace {

using tarvik::ui::WindowIcon;

bool WriteFile(const QString& path, const QByteArray& contents) {
    // A build stopped halfway leaves no half-written header behind for the next one to compile.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

int WriteHeader(const QString& path) {
    if (!WriteFile(path, WindowIcon::BitmapsHeader())) {
        std::fprintf(stderr, "tarvik_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int WriteThemeFiles(const QDir& folder, const QString& id) {
    for (const int size : WindowIcon::kSizes) {
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(sizeFolder) ||
            !WindowIcon::Render(size).save(folder.filePath(sizeFolder + QLatin1Char('/') + id + ".png"))) {
            std::fprintf(stderr, "tarvik_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    if (!folder.mkpath(QStringLiteral("scalable/apps")) ||
        !WriteFile(folder.filePath(QStringLiteral("scalable/apps/") + id + ".svg"), WindowIcon::Svg().toUtf8())) {
        std::fprintf(stderr, "tarvik_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarvik_icons FOLDER APP_ID | tarvik_icons --header FILE\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--header") == 0) {
        return WriteHeader(QString::fromLocal8Bit(argv[2]));
    }
    return WriteThemeFiles(QDir(QString::fromLocal8Bit(argv[1])), QString::fromLocal8Bit(argv[2]));
}
