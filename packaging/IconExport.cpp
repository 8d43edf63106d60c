// Writes the program's icon into a folder for installation: PNG bitmaps at 16, 32 and 48 pixels
// and the scalable SVG, all drawn from the same shapes as the window icon.
//
//   tarvik_icons FOLDER APP_ID   writes FOLDER/NxN/apps/APP_ID.png and FOLDER/scalable/apps/APP_ID.svg,
//                                the layout of the hicolor icon theme

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "ui/WindowIcon.h"

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarvik_icons FOLDER APP_ID\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString id = QString::fromLocal8Bit(argv[2]);
    for (const int size : {16, 32, 48}) {
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(sizeFolder) ||
            !tarvik::ui::WindowIcon::Render(size).save(folder.filePath(sizeFolder + QLatin1Char('/') + id + ".png"))) {
            std::fprintf(stderr, "tarvik_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    QFile svg(folder.filePath(QStringLiteral("scalable/apps/") + id + ".svg"));
    if (!folder.mkpath(QStringLiteral("scalable/apps")) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(tarvik::ui::WindowIcon::Svg().toUtf8()) < 0) {
        std::fprintf(stderr, "tarvik_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
