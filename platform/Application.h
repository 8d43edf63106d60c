#pragma once

#include <QApplication>

namespace tarvik::platform {

// The toolkit's application with the program's identity. An error that escapes an event handler
// is reported to the user (a message box and standard error) and ends the program with exit
// status 1, instead of unwinding through the toolkit, which cannot pass exceptions on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tarvik::platform
