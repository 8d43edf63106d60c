/*
 * Runs a handler's body and turns a std::exception into a fatal report and a false result.
 */
#include "platform/EventHandler.h"

#include <exception>

#include <QCoreApplication>

#include "platform/ErrorReport.h"

namespace tarvik::platform {

bool EventHandler::Run(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        ErrorReport::Fatal(error, false);
        // Only asks the event loop to stop; control still returns to the handler.
        QCoreApplication::exit(1);
        return false;
    }
}

}  // namespace tarvik::platform
