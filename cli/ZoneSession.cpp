#include "cli/ZoneSession.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "cli/DelimitedRecord.h"
#include "cli/LineReader.h"
#include "cli/MessageText.h"
#include "cli/SystemCalls.h"
#include "cli/Utf8Text.h"
#include "cli/ZoneStatus.h"
#include "core/FloatingPointError.h"

namespace tarvik::cli {

namespace {

// Raised for what stops the run before or between inputs, with its exit status.
struct Stop {
    int status;
};

// Stops the run with a message for a named input that cannot be read: error is the one that opening
// it met, or EISDIR for a folder.
[[noreturn]] void Unreadable(const std::string& name, int error) {
    if (error == EISDIR) {
        MessageText::Say("cannot read " + MessageText::Escaped(name) + ": it is a folder");
    } else {
        MessageText::Say("cannot open " + MessageText::Escaped(name) + ": " + std::strerror(error));
    }
    throw Stop{kUsageError};
}

// A named input, open for reading while it lives; one that cannot be opened, or is a folder,
// stops the run.
struct InputFile {
    explicit InputFile(const std::string& name) : descriptor(SystemCalls::OpenForReading(name)) {
        if (descriptor < 0) Unreadable(name, errno);
        if (SystemCalls::IsFolder(descriptor)) {
            SystemCalls::Close(descriptor);
            Unreadable(name, EISDIR);
        }
    }
    ~InputFile() { SystemCalls::Close(descriptor); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int descriptor;
};

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Whether the standard input, read by the run, is a terminal: a person typing, who waits for
// each answer.
bool ReadsFromTerminal(const ZoneSettings& settings) {
    if (!settings.latitudes.empty() || settings.table) return false;
    bool standardInput = settings.files.empty();
    for (const std::string& name : settings.files) standardInput = standardInput || name == "-";
    return standardInput && SystemCalls::IsTerminal(0);
}

}  // namespace

std::string ZoneSession::Place::Text() const {
    switch (kind) {
        case kLine:
            return MessageText::Escaped(file) + ":" + std::to_string(number);
        case kArgument:
            return "argument " + std::to_string(number);
        case kRow:
            break;
    }
    return "row " + std::to_string(number);
}

ZoneSession::ZoneSession(const ZoneSettings& settings)
    : settings_(settings),
      zone_(settings.ellipsoid),
      delimiter_(settings.delimiter),
      quoteNumbers_(settings.decimalSeparator.find(settings.delimiter) != std::string::npos),
      reader_(settings.decimalSeparator),
      numbers_(settings.digits, settings.decimalSeparator),
      out_(1, ReadsFromTerminal(settings)) {}

int ZoneSession::Run() {
    int status = 0;
    try {
        if (!settings_.latitudes.empty()) {
            status = Latitudes();
        } else if (settings_.table) {
            status = Table();
        } else {
            status = Files();
        }
    } catch (const Stop& stop) {
        return stop.status;
    }
    return status;
}

int ZoneSession::Latitudes() {
    WriteHeader();
    for (std::size_t i = 0; i < settings_.latitudes.size(); ++i) {
        const std::string& text = settings_.latitudes[i];
        const Place place{Place::kArgument, i + 1};
        const LatitudeText::Result latitude = reader_.Read(text);
        if (!latitude.ok()) {
            Bad(place, MessageText::Quoted(text) + " is not a latitude: " + latitude.error, text);
            continue;
        }
        Row(latitude.degrees, place, text);
    }
    out_.Flush();
    return status_;
}

int ZoneSession::Table() {
    WriteHeader();
    const DecimalGrid& grid = *settings_.table;
    for (std::uint64_t row = 0; row < grid.Rows(); ++row) {
        Row(grid.At(row), Place{Place::kRow, row + 1}, {});
    }
    out_.Flush();
    return status_;
}

int ZoneSession::Files() {
    const std::vector<std::string> names = settings_.files.empty() ? std::vector<std::string>{"-"} : settings_.files;
    // Every input is checked before any is read, so that a wrong name ends the run before it has
    // written half its output; each is then opened once, only while it is read, so that a run over
    // more files than a process may hold open at once reads them all. The check opens nothing: a
    // named pipe opened and closed by it would lose what its writer wrote, and the open that reads
    // it would then wait for a writer that never comes.
    for (const std::string& name : names) {
        if (name == "-") continue;
        if (const int error = SystemCalls::ReadableFile(name)) Unreadable(name, error);
    }
    if (!settings_.column) WriteHeader();
    for (const std::string& name : names) {
        if (name == "-") {
            Lines("(standard input)", 0);
            continue;
        }
        const InputFile input(name);
        Lines(name, input.descriptor);
    }
    out_.Flush();
    return status_;
}

void ZoneSession::WriteHeader() {
    if (!settings_.header) return;
    std::string& text = out_.Text();
    text += "phi_deg";
    text += delimiter_;
    text += "psi_deg";
    text += delimiter_;
    text += "z_m2";
    out_.EndLine();
}

bool ZoneSession::IsComment(std::string_view line) const {
    if (!settings_.comment) return false;
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == *settings_.comment;
}

void ZoneSession::Lines(const std::string& name, int descriptor) {
    LineReader lines(descriptor);
    LineReader::Line line;
    // With --column and --header, the first record of every input is its header; the first one
    // met is written, with the names of the two new fields.
    bool headerPending = settings_.column && settings_.header;
    for (std::uint64_t number = 1;; ++number) {
        try {
            if (!lines.Next(line)) break;
        } catch (const LineReader::ReadError& error) {
            out_.Flush();
            MessageText::Say("cannot read " + MessageText::Escaped(name) + ": " + error.what());
            throw Stop{kUsageError};
        }
        const Place where{Place::kLine, number, name};
        // A first record that cannot be read is still the header: the records after it are data.
        if (line.tooLong) {
            headerPending = false;
            Bad(where, "the line is longer than " + std::to_string(LineReader::kLongestLine) + " bytes", {});
            continue;
        }
        const std::string_view text = line.text;
        if (const std::size_t bad = Utf8Text::FirstNonUtf8(text); bad != std::string_view::npos) {
            headerPending = false;
            Bad(where,
                "byte " + std::to_string(bad + 1) + " (" + MessageText::FirstCharacter(text.substr(bad)) +
                    ") is not UTF-8: the file is in another encoding; save it as UTF-8",
                text);
            continue;
        }
        if (IsBlankLine(text) || IsComment(text)) {
            out_.Text().append(text);
            out_.EndLine();
            continue;
        }
        if (headerPending) {
            headerPending = false;
            if (!headerWritten_) {
                headerWritten_ = true;
                std::string& out = out_.Text();
                out.append(text);
                out += delimiter_;
                out += "psi_deg";
                out += delimiter_;
                out += "z_m2";
                out_.EndLine();
            }
            continue;
        }
        std::string_view latitudeText = text;
        if (settings_.column) {
            const std::string problem = DelimitedRecord::Field(text, delimiter_, settings_.column - 1, field_);
            if (!problem.empty()) {
                Bad(where, "the line has no latitude in field " + std::to_string(settings_.column) + ": " + problem, text);
                continue;
            }
            latitudeText = field_;
        }
        const LatitudeText::Result latitude = reader_.Read(latitudeText);
        if (!latitude.ok()) {
            Bad(where, MessageText::Quoted(latitudeText) + " is not a latitude: " + latitude.error, text);
            continue;
        }
        Row(latitude.degrees, where, text);
    }
}

// One output line for a latitude: phi, psi and z, or the line of the input with psi and z.
void ZoneSession::Row(double phi, const Place& where, std::string_view text) {
    // Beyond the poles there is no parallel: such a value is a mistake (a longitude, a column
    // taken for another), not a latitude to compute.
    if (!(std::fabs(phi) <= 90.0)) {
        std::string shown;
        numbers_.Append(phi, shown);
        Bad(where, shown + " is beyond the poles (-90 to 90)", text);
        return;
    }
    ZoneResult result;
    try {
        result = zone_.Calculate(phi, numbers_.ResultDigits());
    } catch (const FloatingPointError& error) {
        std::string shown;
        numbers_.Append(phi, shown);
        Bad(where, "the calculation for " + shown + " failed: " + error.what(), text);
        return;
    }
    std::string& out = out_.Text();
    if (settings_.column) {
        out.append(text);
    } else {
        Number(phi, out);
    }
    out += delimiter_;
    if (numbers_.ResultDigits() > 0) {
        Number(result.psiText, out);
        out += delimiter_;
        Number(result.zText, out);
    } else {
        Number(result.psiDegrees, out);
        out += delimiter_;
        Number(result.z, out);
    }
    out_.EndLine();
}

// A double's text, or a result's (its exact value rounded), quoted where the decimal separator is
// the delimiter.
template <typename Value>
void ZoneSession::Number(const Value& value, std::string& out) {
    if (!quoteNumbers_) {
        numbers_.Append(value, out);
        return;
    }
    scratch_.clear();
    numbers_.Append(value, scratch_);
    DelimitedRecord::AppendField(scratch_, delimiter_, out);
}

// A line that gives no result: named on standard error, and in its place in the output its own
// text with empty cells (the whole line when it is a record with its fields, that is with
// --column).
void ZoneSession::Bad(const Place& where, const std::string& message, std::string_view text) {
    status_ = kLineFailed;
    if (settings_.strict) out_.Flush();  // what came before the line, then the message
    MessageText::Say(where.Text() + ": " + message);
    if (settings_.strict) throw Stop{kLineFailed};
    std::string& out = out_.Text();
    if (settings_.column != 0) {
        out.append(text);
    } else {
        DelimitedRecord::AppendField(text, delimiter_, out);
    }
    out += delimiter_;
    out += delimiter_;
    out_.EndLine();
}

}  // namespace tarvik::cli
