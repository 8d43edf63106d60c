#pragma once

#include <functional>

namespace tarvik::platform {

// The body of every event handler of the window runs inside Run. An error that escapes it is
// reported to the user (a message box and standard error, ErrorReport::Fatal) and ends the
// program with exit status 1 once the handler has returned: the toolkit's event loop cannot
// pass exceptions on, so none may leave a handler.
class EventHandler {
public:
    // Runs body; false when it ended with an error, which has then been reported.
    static bool Run(const std::function<void()>& body);
};

}  // namespace tarvik::platform
