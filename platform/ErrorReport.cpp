#include "platform/ErrorReport.h"

#include <cstdio>

#include <QCoreApplication>
#include <QMessageBox>

namespace tarvik::platform {

void ErrorReport::Warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("warningBox"));
    box.exec();
}

void ErrorReport::Fatal(const std::exception& error) {
    const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
    std::fprintf(stderr, "%s: cannot start: %s\n", name.isEmpty() ? "tarvik" : name.constData(), error.what());
}

}  // namespace tarvik::platform
