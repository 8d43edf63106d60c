#pragma once

#include <string>

namespace tarvik::cli {

// What --help prints, in English or German.
class HelpText {
public:
    static std::string English();
    static std::string German();
};

}  // namespace tarvik::cli
