#include "cli/UserLanguage.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvik::cli {

bool UserLanguage::IsGerman() {
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN;
#else
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            const std::string_view name(value);
            return name.substr(0, 2) == "de" && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == ':');
        }
    }
    return false;
#endif
}

}  // namespace tarvik::cli
