#pragma once

#include <QApplication>

namespace tarvik::platform {

// The toolkit's application with the program's identity.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
};

}  // namespace tarvik::platform
