#pragma once

#include <string>
#include <string_view>

namespace tarvik::cli {

// UTF-8, the program's text inside: what other encodings become.
class Utf8Text {
public:
    // Appends the UTF-8 bytes of a Unicode code point.
    static void Append(char32_t code, std::string& out);

    // UTF-16 text as UTF-8; a unit that is half of no pair becomes U+FFFD.
    static std::string FromUtf16(std::u16string_view text);
};

}  // namespace tarvik::cli
