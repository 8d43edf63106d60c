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

    // An error that ends the program before any window exists: said on standard error.
    static void Fatal(const std::exception& error);
};

}  // namespace tarvik::platform
