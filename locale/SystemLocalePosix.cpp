// The narrow character set is UTF-8 here, and the C library reads the user's regional settings,
// as printf, sort and the shell's other tools do: LC_ALL, then LC_NUMERIC, then LANG, where that
// locale is installed, and the C locale's full stop where it is not. For tarvik-zone, which thus
// needs no toolkit.

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>

#include "locale/SystemLocale.h"

namespace modTarvik {

void SystemSeparatorSource(char* buffer, int size) {
    // A locale object of its own, which leaves the program's global locale (and that of any
    // other thread) as it was.
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    const char* separator = user != static_cast<locale_t>(nullptr) ? nl_langinfo_l(RADIXCHAR, user) : ".";
    const auto count = std::min<std::size_t>(std::strlen(separator), static_cast<std::size_t>(size - 1));
    std::copy_n(separator, count, buffer);
    buffer[count] = '\0';
    if (user != static_cast<locale_t>(nullptr)) freelocale(user);
}

// UTF-8 decoded into UTF-16, NULs included; a byte that begins no valid sequence becomes U+FFFD.
std::u16string NarrowToText(std::string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                          : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + static_cast<std::size_t>(length) <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and codes beyond U+10FFFF are no characters either.
        valid = valid && !(length == 3 && code < 0x800) && !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) &&
                !(code >= 0xD800 && code < 0xE000);
        if (!valid) {
            text += u'\uFFFD';
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
        i += static_cast<std::size_t>(length);
    }
    return text;
}

std::int16_t KeyCode(std::u16string_view text) { return static_cast<std::int16_t>(text.front()); }

}  // namespace modTarvik
