#pragma once

#include <exception>

#include <QString>

class QWidget;

namespace tarvik::platform {

// How errors reach the user.
class ErrorReport {
public:
    // A modal warning over parent; the program goes on afterwards.
    static void Warning(QWidget* parent, const QString& title, const QString& text);

    // The title and the opening sentence of the report of an error that ends the program, in
    // the window's current language; English until the window sets them.
    static void SetWording(const QString& title, const QString& lead);

    // An error that ends the program: a critical message box with the error's description, and
    // the same on standard error ("tarvik: cannot start: ..." before the window is up, "tarvik:
    // error: ..." after). At start-up the box is in English, with no window behind it. The caller
    // ends the program afterwards.
    static void Fatal(const std::exception& error, bool atStartUp);
};

}  // namespace tarvik::platform
