// Fuzzes the reading of tarvik-zone's input: arbitrary bytes as a file, read line by line in small
// pieces, each line as a latitude (with the full stop and with the comma as separator) and as a
// CSV record whose second field is the latitude. What must hold for every input:
//  - the lines are those of the bytes, split at LF, a CR before it dropped and a UTF-8 byte-order
//    mark at the start left out, none longer than the limit; after a UTF-16 byte-order mark, those
//    of the whole input decoded to UTF-8 at once;
//  - a latitude that is read is finite, and its shortest text reads back as the same number;
//  - a message's quote of a line holds no control code and only UTF-8.

#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/DelimitedRecord.h"
#include "cli/LatitudeText.h"
#include "cli/LineReader.h"
#include "cli/MessageText.h"
#include "cli/NumberText.h"
#include "cli/Utf8Text.h"

namespace {

using tarvik::cli::DelimitedRecord;
using tarvik::cli::LatitudeText;
using tarvik::cli::LineReader;
using tarvik::cli::MessageText;
using tarvik::cli::NumberText;
using tarvik::cli::Utf8Text;

[[noreturn]] void Violation(const char* what, std::string_view text) {
    std::fprintf(stderr, "violated: %s for \"%.*s\"\n", what, static_cast<int>(std::min<std::size_t>(text.size(), 200)),
                 text.data());
    std::abort();
}

// UTF-16 bytes after a byte-order mark as UTF-8, all at once; an odd byte at the end is U+FFFD.
std::string DecodedUtf16(std::string_view bytes, bool littleEndian) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    }
    std::string text = Utf8Text::FromUtf16(units);
    if (bytes.size() % 2 != 0) text += "\xEF\xBF\xBD";
    return text;
}

// The lines the bytes hold, worked out on the whole input at once.
std::vector<std::string> ExpectedLines(std::string_view bytes) {
    std::string decoded;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        decoded = DecodedUtf16(bytes.substr(2), bytes[0] == '\xFF');
        bytes = decoded;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line.size() > LineReader::kLongestLine ? "<too long>" : std::string(line));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

void CheckLatitude(const LatitudeText& reader, std::string_view text) {
    const LatitudeText::Result result = reader.Read(text);
    if (!result.ok()) return;
    if (!std::isfinite(result.degrees)) Violation("a latitude read is not finite", text);
    std::string shortest;
    NumberText(NumberText::kShortest, ".").Append(result.degrees, shortest);
    for (char& c : shortest) {
        if (c == 'E') c = 'e';
    }
    double back = 0.0;
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), back);
    if (back != result.degrees && !(std::isnan(back) && std::isnan(result.degrees))) {
        Violation("the shortest text does not read back", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int file = memfd_create("zone-input", 0);
    if (file < 0 || write(file, data, size) != static_cast<ssize_t>(size) || lseek(file, 0, SEEK_SET) != 0) {
        std::perror("memfd");
        std::abort();
    }
    // Small reads, so that every place where a read can end comes up.
    LineReader reader(file, 1 + size % 7);
    const std::vector<std::string> expected = ExpectedLines(bytes);
    const LatitudeText fullStop;
    const LatitudeText comma(",");
    std::size_t count = 0;
    LineReader::Line line;
    std::string field;
    while (reader.Next(line)) {
        const std::string got = line.tooLong ? "<too long>" : std::string(line.text);
        if (count >= expected.size() || got != expected[count]) Violation("a line differs from the input's", got);
        ++count;
        if (line.tooLong) continue;
        const std::string quoted = MessageText::Quoted(line.text);
        for (std::size_t i = 0; i < quoted.size(); ++i) {
            const auto c = static_cast<unsigned char>(quoted[i]);
            if (c < 0x20 || c == 0x7F || (c == 0xC2 && i + 1 < quoted.size() && static_cast<unsigned char>(quoted[i + 1]) < 0xA0)) {
                Violation("a message quotes a control code", quoted);
            }
        }
        if (MessageText::FirstNonUtf8(quoted) != std::string_view::npos) Violation("a message quotes bytes that are no UTF-8", quoted);
        CheckLatitude(fullStop, line.text);
        CheckLatitude(comma, line.text);
        if (DelimitedRecord::Field(line.text, ',', 1, field).empty()) CheckLatitude(fullStop, field);
    }
    close(file);
    if (count != expected.size()) Violation("lines are missing", bytes);
    return 0;
}
