#pragma once

namespace tarvik::cli {

// The language in which the user reads the program's help.
class UserLanguage {
public:
    // Whether it is German: on Windows the user's interface language; elsewhere the first of
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set ("de", "de_AT.UTF-8", ...).
    static bool IsGerman();
};

}  // namespace tarvik::cli
