/*
 * Shows warnings and fatal errors in modal boxes. SetWording stores the title and lead that later
 * fatal reports use, while a start-up report takes fixed English ones. Fatal writes to standard
 * error first, so the error is on record even when no box can be shown.
 */
#include "platform/ErrorReport.h"

#include <cstdio>

#include <QApplication>
#include <QMessageBox>

namespace tarvik::platform {

namespace {

// The window's English title, which the report bears at start-up, before any window exists.
const char* const kEnglishTitle = "Ellipsoid Zone Area";

// Returns a reference to a string built on first use, so that SetWording can assign through it.
QString& Title() {
    static QString title = QString::fromLatin1(kEnglishTitle);
    return title;
}

QString& Lead() {
    static QString lead = QStringLiteral("An unexpected error ended the program.");
    return lead;
}

}  // namespace

void ErrorReport::Warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("warningBox"));
    box.exec();
}

void ErrorReport::SetWording(const QString& title, const QString& lead) {
    Title() = title;
    Lead() = lead;
}

void ErrorReport::Fatal(const std::exception& error, bool atStartUp) {
    const QString description = QString::fromLocal8Bit(error.what());
    std::fprintf(stderr, "tarvik: %s: %s\n", atStartUp ? "cannot start" : "error", error.what());
    std::fflush(stderr);

    // A second error while the first is being shown is said on standard error only.
    static bool reporting = false;
    // Without a QApplication, as in a failure before it exists, no widget can be made.
    if (reporting || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // exec runs a nested event loop, in which another handler can fail and come back here; the
    // flag keeps boxes from piling up.
    reporting = true;
    const QString lead = atStartUp ? QStringLiteral("The program cannot start.") : Lead();
    const QString title = atStartUp ? QString::fromLatin1(kEnglishTitle) : Title();
    QMessageBox box(QMessageBox::Critical, title, lead + QStringLiteral("\n\n") + description, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
    reporting = false;
}

}  // namespace tarvik::platform
