#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "cli/ZoneCommand.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments(argv, argv + argc);
#ifdef _WIN32
    // The arguments as typed, in UTF-8: the ANSI ones cannot hold a degree sign under every
    // code page.
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        arguments.clear();
        for (int i = 0; i < count; ++i) {
            const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string text(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), length, nullptr, nullptr);
            arguments.push_back(std::move(text));
        }
        LocalFree(wide);
    }
#endif
    return tarvik::cli::ZoneCommand().Run(arguments);
}
