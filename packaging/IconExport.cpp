// Draws the program's icon into the files that the build installs: PNG bitmaps and the scalable
// SVG, from the same shapes, in the layout of the hicolor icon theme, and the icon of the Windows
// program file. The window takes the bitmaps from its resources.
//
//   tarvik_icons FOLDER APP_ID SIZE...   writes FOLDER/NxN/apps/APP_ID.png for each size N and
//                                        FOLDER/scalable/apps/APP_ID.svg
//   tarvik_icons --windows-icon FILE     writes the Windows icon file (.ico)

#include <cstdio>

#include <QDir>
#include <QList>
#include <QGuiApplication>
#include <QSaveFile>

#include "packaging/IconDrawing.h"
#include "packaging/WindowsIcon.h"

namespace {

using tarvik::packaging::IconDrawing;
using tarvik::packaging::WindowsIcon;

bool WriteFile(const QString& path, const QByteArray& contents) {
    // A build stopped halfway leaves no half-written file behind.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

int WriteThemeFiles(const QDir& folder, const QString& id, const QList<int>& sizes) {
    for (const int size : sizes) {
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(sizeFolder) ||
            !IconDrawing::Render(size).save(folder.filePath(sizeFolder + QLatin1Char('/') + id + ".png"))) {
            std::fprintf(stderr, "tarvik_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    if (!folder.mkpath(QStringLiteral("scalable/apps")) ||
        !WriteFile(folder.filePath(QStringLiteral("scalable/apps/") + id + ".svg"), IconDrawing::Svg().toUtf8())) {
        std::fprintf(stderr, "tarvik_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--windows-icon") {
        if (!WriteFile(QString::fromLocal8Bit(argv[2]), WindowsIcon::File())) {
            std::fprintf(stderr, "tarvik_icons: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    QList<int> sizes;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt(&ok));
        if (!ok || sizes.last() <= 0) sizes.clear();
    }
    if (argc < 4 || sizes.size() != argc - 3) {
        std::fprintf(stderr, "usage: tarvik_icons FOLDER APP_ID SIZE...\n       tarvik_icons --windows-icon FILE\n");
        return 2;
    }
    return WriteThemeFiles(QDir(QString::fromLocal8Bit(argv[1])), QString::fromLocal8Bit(argv[2]), sizes);
}
