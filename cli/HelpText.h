#pragma once

namespace tarvik::cli {

// What --help prints, in English or German.
class HelpText {
public:
    static const char* English();
    static const char* German();
};

}  // namespace tarvik::cli
