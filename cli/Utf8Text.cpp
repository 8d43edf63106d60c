#include "cli/Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace tarvik::cli {

void Utf8Text::Append(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t Utf8Text::CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;  // below it the form is overlong
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::size_t Utf8Text::FirstNonUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII runs are the common case: eight bytes at a time while none has its top bit.
        constexpr std::uint64_t kTopBits = 0x8080808080808080u;
        std::uint64_t eight = 0;
        if (text.size() - i >= sizeof eight) {
            std::memcpy(&eight, text.data() + i, sizeof eight);
            if ((eight & kTopBits) == 0) {
                i += sizeof eight;
                continue;
            }
        } else if (text.size() >= sizeof eight) {
            // Fewer than eight bytes left: the text's last eight, some of them checked already,
            // hold them all, so that a short line's end takes one step rather than one a byte.
            std::memcpy(&eight, text.data() + text.size() - sizeof eight, sizeof eight);
            if ((eight & kTopBits) == 0) return std::string_view::npos;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = CharacterLength(text.substr(i));
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

std::string Utf8Text::FromUtf16(std::u16string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            Append(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00), bytes);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            Append(0xFFFD, bytes);
        } else {
            Append(unit, bytes);
        }
    }
    return bytes;
}

std::string Utf16Pieces::Decode(std::u16string_view units, bool last) {
    std::u16string text;
    if (heldBack_ != 0) text += heldBack_;
    text += units;
    heldBack_ = 0;
    if (!last && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        heldBack_ = text.back();
        text.pop_back();
    }
    return Utf8Text::FromUtf16(text);
}

}  // namespace tarvik::cli
