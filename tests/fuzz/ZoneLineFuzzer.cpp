// Fuzzes the reading of tarvik-zone's input: arbitrary bytes as a file, read line by line in small
// pieces, each line as a latitude (with the full stop and with the comma as separator) and as a
// CSV record whose second field is the latitude. What must hold for every input:
//  - the lines are those of the bytes, split at LF, a CR before it dropped and a UTF-8 byte-order
//    mark at the start left out, none longer than the limit;
//  - a latitude that is read is finite, and its shortest text reads back as the same number.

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
#include "cli/NumberText.h"

namespace {

using tarvik::cli::DelimitedRecord;
using tarvik::cli::LatitudeText;
using tarvik::cli::LineReader;
using tarvik::cli::NumberText;

[[noreturn]] void Violation(const char* what, std::string_view text) {
    std::fprintf(stderr, "violated: %s for \"%.*s\"\n", what, static_cast<int>(std::min<std::size_t>(text.size(), 200)),
                 text.data());
    std::abort();
}

// The lines the bytes hold, worked out on the whole input at once.
std::vector<std::string> ExpectedLines(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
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
        CheckLatitude(fullStop, line.text);
        CheckLatitude(comma, line.text);
        if (DelimitedRecord::Field(line.text, ',', 1, field).empty()) CheckLatitude(fullStop, field);
    }
    close(file);
    if (count != expected.size()) Violation("lines are missing", bytes);
    return 0;
}
