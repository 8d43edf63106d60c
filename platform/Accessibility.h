#pragma once

#include <QString>

class QMetaObject;
class QWidget;

namespace tarvik::platform {

// What screen readers get beyond what the toolkit gives every widget.
class Accessibility {
public:
    // Lets the program's main window, a plain widget of the given class, appear as a window (a
    // "frame" on the accessibility bus) named by its title; the toolkit would show it as an
    // unnamed client area. Every other window, the context menus among them, keeps the
    // toolkit's own role and children. Installed once, however often it is called.
    static void InstallWindowRole(const QMetaObject& windowClass);

    // Asks screen readers to speak message politely, where the toolkit can announce (Qt 6.8 on);
    // elsewhere the message is left to the readers' own view of the changed labels.
    static void Announce(QWidget* source, const QString& message);
};

}  // namespace tarvik::platform
