#pragma once

#include <QString>

class QWidget;

namespace tarvik::platform {

// What screen readers get beyond what the toolkit gives every widget.
class Accessibility {
public:
    // Lets a top-level window made of a plain widget appear as a window (a "frame" on the
    // accessibility bus) named by its title; the toolkit would show it as an unnamed client area.
    static void InstallWindowRole();

    // Asks screen readers to speak message politely, where the toolkit can announce (Qt 6.8 on);
    // elsewhere the message is left to the readers' own view of the changed labels.
    static void Announce(QWidget* source, const QString& message);
};

}  // namespace tarvik::platform
