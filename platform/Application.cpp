#include "platform/Application.h"

#include <exception>

#include "platform/Accessibility.h"
#include "platform/ErrorReport.h"

namespace tarvik::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral(TARVIK_APP_NAME));
    setApplicationVersion(QStringLiteral(TARVIK_APP_VERSION));
    // Lets the desktop match the running window with the installed entry and its icon.
    setDesktopFileName(QStringLiteral(TARVIK_APP_ID));
    Accessibility::InstallWindowRole();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ErrorReport::Fatal(error, false);
        QCoreApplication::exit(1);
        return true;
    }
}

}  // namespace tarvik::platform
