// Windows national-language support, reached by name in kernel32, as the design asks: the
// answer comes in the system's ANSI code page.

#include <windows.h>

#include <cstdio>
#include <string>

#include "locale/DecimalSeparator.h"
#include "locale/SystemLocale.h"

namespace modTarvik {

namespace {

using GetLocaleInfoAFunction = int(WINAPI*)(LCID, LCTYPE, LPSTR, int);
using GetLocaleInfoWFunction = int(WINAPI*)(LCID, LCTYPE, LPWSTR, int);

template <typename Function>
Function Kernel32(const char* name) {
    HMODULE kernel32 = GetModuleHandleA("kernel32");
    FARPROC address = kernel32 != nullptr ? GetProcAddress(kernel32, name) : nullptr;
    // A function pointer type of another signature: the documented way to call what
    // GetProcAddress finds.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// The characters of text as code points, "U+066B".
std::string CodePoints(const std::u16string& text) {
    std::string named;
    for (const char16_t unit : text) {
        char code[16];
        std::snprintf(code, sizeof code, "%sU+%04X", named.empty() ? "" : " ", static_cast<unsigned>(unit));
        named += code;
    }
    return named;
}

}  // namespace

void SystemSeparatorSource(char* buffer, int size) {
    const auto getLocaleInfoA = Kernel32<GetLocaleInfoAFunction>("GetLocaleInfoA");
    if (getLocaleInfoA == nullptr) {
        return;  // no answer: the buffer stays NUL
    }
    // LOCALE_USE_CP_ACP: the answer in the system's ANSI code page, the one in which the program
    // decodes it and in which the window receives typed keys. Without it the answer comes in the
    // code page of the user's locale, which need not be the system's.
    getLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_USE_CP_ACP, buffer, size);

    // The ANSI answer stands in for a character that the code page lacks with another one
    // (mostly "?"), which would then be read and written as the separator. The Unicode answer
    // tells whether that happened; a separator that the code page cannot hold is no answer.
    const auto getLocaleInfoW = Kernel32<GetLocaleInfoWFunction>("GetLocaleInfoW");
    wchar_t wide[100] = {};
    if (buffer[0] == '\0' || getLocaleInfoW == nullptr ||
        getLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, wide, 99) == 0) {
        return;
    }
    const std::u16string unicode(wide, wide + wcslen(wide));
    const std::u16string ansi = NarrowToText(std::string_view(buffer, std::char_traits<char>::length(buffer)));
    if (ansi != unicode) {
        throw InvalidArgumentError("the decimal separator of the regional settings (" + CodePoints(unicode) +
                                   ") has no character in the system's code page " + std::to_string(GetACP()));
    }
}

std::u16string NarrowToText(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}

std::int16_t KeyCode(std::u16string_view text) {
    // One character: a surrogate pair counts as one.
    const int units = (text.size() > 1 && text[0] >= 0xD800 && text[0] <= 0xDBFF) ? 2 : 1;
    char bytes[8] = {};
    const int count = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text.data()), units, bytes,
                                          sizeof bytes, nullptr, nullptr);
    const auto byte = [&bytes](int i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    if (count >= 2) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>((byte(0) << 8) | byte(1)));
    }
    return static_cast<std::int16_t>(byte(0));
}

}  // namespace modTarvik
