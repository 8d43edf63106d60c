#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the decimal-separator query needs of the operating system. The single-byte answer is in the
// narrow character set: the system's ANSI code page on Windows, UTF-8 elsewhere. Key codes are
// those of the same ANSI code page on Windows, and UTF-16 units elsewhere, as the toolkit hands
// them over.
namespace modTarvik {

// The user's decimal separator as single-byte text followed by NUL, within the first `size`
// bytes of buffer; nothing is written when the system has no answer. On Windows this is
// GetLocaleInfoA of the user's default locale; elsewhere the regional settings as the toolkit
// reads them (LC_ALL, then LC_NUMERIC, then LANG).
void SystemSeparatorSource(char* buffer, int size);

// Single-byte text of the narrow character set as UTF-16, NULs included.
std::u16string NarrowToText(std::string_view bytes);

// The key code of text's first character, as a signed 16-bit value: on Windows its byte in the
// ANSI code page, or lead byte and trail byte together for a double-byte character; elsewhere its
// first UTF-16 unit. text must not be empty.
std::int16_t KeyCode(std::u16string_view text);

}  // namespace modTarvik
