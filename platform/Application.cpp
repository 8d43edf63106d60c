#include "platform/Application.h"

namespace tarvik::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral(TARVIK_APP_NAME));
    setApplicationVersion(QStringLiteral(TARVIK_APP_VERSION));
    // Lets the desktop match the running window with the installed entry and its icon.
    setDesktopFileName(QStringLiteral(TARVIK_APP_ID));
}

}  // namespace tarvik::platform
