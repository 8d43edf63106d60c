#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/LatitudeText.h"
#include "cli/NumberText.h"
#include "cli/OutputBuffer.h"
#include "cli/ZoneSettings.h"

namespace tarvik::cli {

// One run of tarvik-zone over its inputs: one output line for each latitude, each input line
// and each row of a table, in their order. A line that gives no result keeps its place, as its
// own text with empty cells, and is named on standard error with its place and why.
class ZoneSession {
public:
    explicit ZoneSession(const ZoneSettings& settings);

    // Returns the exit status; raises OutputBuffer's errors when the output cannot be written.
    int Run();

    // Whether any output has been written yet.
    bool WroteOutput() const { return out_.Wrote(); }

private:
    // Where a latitude came from: a line of a file, an argument or a row of the table. Its text is
    // made only for a message, not for every line.
    struct Place {
        enum Kind { kLine, kArgument, kRow } kind;
        std::uint64_t number;  // from 1
        std::string_view file = {};
        std::string Text() const;
    };

    int Latitudes();
    int Table();
    int Files();
    void Lines(const std::string& name, int descriptor);
    void WriteHeader();
    bool IsComment(std::string_view line) const;
    void Record(const Place& where, std::string_view text);
    std::string HeaderNames() const;
    void Row(double phi, const Place& where, std::string_view text);
    // The line of a latitude's results; xi with --authalic.
    void WriteRow(double phi, std::string_view text, const ZoneResult& result, const ZoneValue* xi);
    // The line of phi, psi and z in one piece, where the numbers' texts need no quotes (see
    // WriteRow); false where it leaves the line to be written in parts.
    template <typename Value>
    bool WriteLine(double phi, std::string_view text, const Value& psi, const Value& z);
    void BandRow(double phi1, double phi2, const Place& where, std::string_view text, bool record);
    void InverseRow(double value, const Place& where, std::string_view text);
    void Result(const ZoneValue& value, std::string& out);
    void Given(double value, std::string_view text, std::string& out);
    template <typename Value>
    void Number(const Value& value, std::string& out);
    // record: text is the whole record with its fields (with --column, and a band's line or
    // arguments), copied as it is; otherwise one field.
    void Bad(const Place& where, const std::string& message, std::string_view text, bool record = false);
    int ResultCells() const;

    const ZoneSettings& settings_;
    ZoneCalculation zone_;
    char delimiter_;
    bool quoteNumbers_;
    LatitudeText reader_;
    NumberText numbers_;
    OutputBuffer out_;
    std::string scratch_;
    std::string field_;
    bool headerWritten_ = false;
    int status_ = 0;
};

}  // namespace tarvik::cli
