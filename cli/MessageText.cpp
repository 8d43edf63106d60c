#include "cli/MessageText.h"

#include <algorithm>
#include <cstdio>

#include "cli/OutputBuffer.h"

namespace tarvik::cli {

namespace {

constexpr std::size_t kLongestQuote = 60;

void AppendEscape(unsigned char byte, std::string& out) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
    out += escape;
}

}  // namespace

std::size_t MessageText::CharacterLength(std::string_view text) {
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

std::size_t MessageText::FirstNonUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII runs are the common case.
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

std::string MessageText::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = CharacterLength(text.substr(i));
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            AppendEscape(lead, out);
            ++i;
        } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F: C1 control codes, which some terminals obey (U+009B starts a
            // command as ESC [ does).
            AppendEscape(lead, out);
            AppendEscape(static_cast<unsigned char>(text[i + 1]), out);
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string MessageText::Quoted(std::string_view text) {
    std::size_t taken = 0;  // whole characters, or single bytes that are none
    while (taken < text.size()) {
        const std::size_t length = std::max<std::size_t>(1, CharacterLength(text.substr(taken)));
        if (taken + length > kLongestQuote) break;
        taken += length;
    }
    std::string quoted(1, '"');
    quoted += Escaped(text.substr(0, taken));
    if (taken < text.size()) quoted += "\u2026";
    quoted += '"';
    return quoted;
}

std::string MessageText::FirstCharacter(std::string_view text) {
    const std::size_t length = std::max<std::size_t>(1, CharacterLength(text));
    std::string quoted(1, '"');
    quoted += Escaped(text.substr(0, length));
    quoted += '"';
    return quoted;
}

void MessageText::Say(const std::string& message) {
    try {
        OutputBuffer::WriteAll(2, "tarvik-zone: " + message + OutputBuffer::kLineEnd);
    } catch (...) {
    }
}

}  // namespace tarvik::cli
