#include "cli/ZoneSession.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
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

// Where the first character that is no blank stands; the size of line where there is none.
std::size_t FirstNonBlank(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i;
}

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
    if (settings_.quantity == ZoneSettings::Quantity::kBand) {
        // The arguments in pairs, each the two parallels of a band; a pair is named by its first.
        for (std::size_t i = 0; i + 1 < settings_.latitudes.size(); i += 2) {
            const Place place{Place::kArgument, i + 1};
            std::string record;
            DelimitedRecord::AppendField(settings_.latitudes[i], delimiter_, record);
            record += delimiter_;
            DelimitedRecord::AppendField(settings_.latitudes[i + 1], delimiter_, record);
            double phi[2];
            bool ok = true;
            for (int k = 0; k < 2 && ok; ++k) {
                const std::string& text = settings_.latitudes[i + static_cast<std::size_t>(k)];
                const LatitudeText::Result latitude = reader_.Read(text);
                if (!latitude.ok()) {
                    Bad(place, MessageText::Quoted(text) + " is not a latitude: " + latitude.error, record, true);
                    ok = false;
                }
                phi[k] = latitude.degrees;
            }
            if (ok) BandRow(phi[0], phi[1], place, record, false);
        }
        out_.Flush();
        return status_;
    }
    for (std::size_t i = 0; i < settings_.latitudes.size(); ++i) {
        const std::string& text = settings_.latitudes[i];
        const Place place{Place::kArgument, i + 1};
        if (settings_.quantity == ZoneSettings::Quantity::kLatitudeOfArea) {
            const std::optional<double> area = NumberText::ReadDecimal(text, settings_.decimalSeparator);
            if (!area) {
                Bad(place, MessageText::Quoted(text) + " is not a zone area in square metres", text);
            } else {
                InverseRow(*area, place, text);
            }
            continue;
        }
        const LatitudeText::Result latitude = reader_.Read(text);
        if (!latitude.ok()) {
            Bad(place, MessageText::Quoted(text) + " is not a latitude: " + latitude.error, text);
            continue;
        }
        if (settings_.quantity == ZoneSettings::Quantity::kZone) {
            Row(latitude.degrees, place, text);
        } else {
            InverseRow(latitude.degrees, place, text);
        }
    }
    out_.Flush();
    return status_;
}

int ZoneSession::Table() {
    WriteHeader();
    const DecimalGrid& grid = *settings_.table;
    if (settings_.quantity == ZoneSettings::Quantity::kBand) {
        // The bands between neighbouring parallels of the grid: a grid's row areas.
        for (std::uint64_t row = 0; row + 1 < grid.Rows(); ++row) {
            BandRow(grid.At(row), grid.At(row + 1), Place{Place::kRow, row + 1}, {}, false);
        }
    } else {
        for (std::uint64_t row = 0; row < grid.Rows(); ++row) {
            if (settings_.quantity == ZoneSettings::Quantity::kZone) {
                Row(grid.At(row), Place{Place::kRow, row + 1}, {});
            } else {
                InverseRow(grid.At(row), Place{Place::kRow, row + 1}, {});
            }
        }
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

// The names of the columns that the run computes, each after a delimiter: the ones added to a
// record with --column, and the last ones of a header.
std::string ZoneSession::HeaderNames() const {
    std::string names;
    auto add = [&](const char* name) {
        names += delimiter_;
        names += name;
    };
    switch (settings_.quantity) {
        case ZoneSettings::Quantity::kZone:
            add("psi_deg");
            add("z_m2");
            if (settings_.authalic) add("xi_deg");
            break;
        case ZoneSettings::Quantity::kBand:
            add(settings_.longitudeStep ? "cell_m2" : "band_m2");
            break;
        case ZoneSettings::Quantity::kInverseAuthalic:
        case ZoneSettings::Quantity::kLatitudeOfArea:
            add("phi_deg");
            break;
    }
    return names;
}

int ZoneSession::ResultCells() const {
    if (settings_.quantity == ZoneSettings::Quantity::kZone) return settings_.authalic ? 3 : 2;
    return 1;
}

void ZoneSession::WriteHeader() {
    if (!settings_.header) return;
    std::string& text = out_.Text();
    switch (settings_.quantity) {
        case ZoneSettings::Quantity::kZone:
            text += "phi_deg";
            break;
        case ZoneSettings::Quantity::kBand:
            text += "phi1_deg";
            text += delimiter_;
            text += "phi2_deg";
            break;
        case ZoneSettings::Quantity::kInverseAuthalic:
            text += "xi_deg";
            break;
        case ZoneSettings::Quantity::kLatitudeOfArea:
            text += "z_m2";
            break;
    }
    text += HeaderNames();
    out_.EndLine();
}

bool ZoneSession::IsComment(std::string_view line) const {
    if (!settings_.comment) return false;
    const std::size_t first = FirstNonBlank(line);
    return first < line.size() && line[first] == *settings_.comment;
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
        if (FirstNonBlank(text) == text.size() || IsComment(text)) {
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
                out += HeaderNames();
                out_.EndLine();
            }
            continue;
        }
        Record(where, text);
    }
}

// One line of a file that is no comment: its latitude (or two, or its area) read and computed.
void ZoneSession::Record(const Place& where, std::string_view text) {
    using Quantity = ZoneSettings::Quantity;
    if (settings_.quantity == Quantity::kBand) {
        // The two parallels: the two fields of the line, or fields N and N + 1 with --column N.
        const std::size_t first = settings_.column ? settings_.column - 1 : 0;
        double phi[2];
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string problem = DelimitedRecord::Field(text, delimiter_, first + k, field_);
            if (!problem.empty()) {
                Bad(where, "the line has no latitude in field " + std::to_string(first + k + 1) + ": " + problem, text, true);
                return;
            }
            const LatitudeText::Result latitude = reader_.Read(field_);
            if (!latitude.ok()) {
                Bad(where, MessageText::Quoted(field_) + " is not a latitude: " + latitude.error, text, true);
                return;
            }
            phi[k] = latitude.degrees;
        }
        if (!settings_.column) {
            std::string extra;
            if (DelimitedRecord::Field(text, delimiter_, 2, extra).empty()) {
                Bad(where, "the line has more than the two latitudes of a band: use --column to take two fields of it", text, true);
                return;
            }
        }
        BandRow(phi[0], phi[1], where, text, true);
        return;
    }
    std::string_view valueText = text;
    const char* what = settings_.quantity == Quantity::kLatitudeOfArea ? "zone area" : "latitude";
    if (settings_.column) {
        const std::string problem = DelimitedRecord::Field(text, delimiter_, settings_.column - 1, field_);
        if (!problem.empty()) {
            Bad(where, std::string("the line has no ") + what + " in field " + std::to_string(settings_.column) + ": " + problem, text);
            return;
        }
        valueText = field_;
    }
    if (settings_.quantity == Quantity::kLatitudeOfArea) {
        const std::optional<double> area = NumberText::ReadDecimal(valueText, settings_.decimalSeparator);
        if (!area) {
            Bad(where, MessageText::Quoted(valueText) + " is not a zone area in square metres", text);
            return;
        }
        InverseRow(*area, where, text);
        return;
    }
    const LatitudeText::Result latitude = reader_.Read(valueText);
    if (!latitude.ok()) {
        Bad(where, MessageText::Quoted(valueText) + " is not a latitude: " + latitude.error, text);
        return;
    }
    if (settings_.quantity == Quantity::kZone) {
        Row(latitude.degrees, where, text);
    } else {
        InverseRow(latitude.degrees, where, text);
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
    // The results are written from where the computation leaves them, not moved into variables
    // that wait for them; writing raises no FloatingPointError, which comes from the computation
    // alone.
    const int digits = numbers_.ResultDigits();
    try {
        const ZoneResult result = zone_.Calculate(phi, digits);
        if (settings_.authalic) {
            const ZoneValue xi = zone_.AuthalicLatitude(phi, digits);
            WriteRow(phi, text, result, &xi);
        } else {
            WriteRow(phi, text, result, nullptr);
        }
    } catch (const FloatingPointError& error) {
        std::string shown;
        numbers_.Append(phi, shown);
        Bad(where, "the calculation for " + shown + " failed: " + error.what(), text);
    }
}

// The common line, phi, psi and z (their doubles' texts or their rounded ones), made whole side by
// side and added to the output in one piece, as Given and WriteRow's texts write it one by one;
// false, with nothing written, where the latitude's own text is longer than a number's room.
template <typename Value>
bool ZoneSession::WriteLine(double phi, std::string_view text, const Value& psi, const Value& z) {
    const std::string_view own = numbers_.OwnText(text);
    if (own.size() > NumberText::kLongestText) return false;
    constexpr std::string_view kEnd = OutputBuffer::kLineEndText;
    char line[3 * NumberText::kLongestText + 2 + kEnd.size()];
    char* end = own.empty() ? numbers_.Write(phi, line) : std::copy(own.begin(), own.end(), line);
    *end++ = delimiter_;
    end = numbers_.Write(psi, end);
    *end++ = delimiter_;
    end = numbers_.Write(z, end);
    end = std::copy(kEnd.begin(), kEnd.end(), end);
    out_.AppendLine({line, static_cast<std::size_t>(end - line)});
    return true;
}

void ZoneSession::WriteRow(double phi, std::string_view text, const ZoneResult& result, const ZoneValue* xi) {
    const bool texts = numbers_.ResultDigits() > 0;
    if (xi == nullptr && !settings_.column && !quoteNumbers_ && numbers_.Writes()) {
        if (!texts) {
            if (WriteLine(phi, text, result.psiDegrees, result.z)) return;
        } else if (NumberText::Writes(result.psiText) && NumberText::Writes(result.zText) &&
                   WriteLine(phi, text, result.psiText, result.zText)) {
            return;
        }
    }
    std::string& out = out_.Text();
    if (settings_.column) {
        out.append(text);
    } else {
        Given(phi, text, out);
    }
    out += delimiter_;
    if (texts) {
        Number(result.psiText, out);
        out += delimiter_;
        Number(result.zText, out);
    } else if (!quoteNumbers_ && numbers_.Writes()) {
        // The two texts made side by side and added to the line at once.
        char cells[2 * NumberText::kLongestText + 1];
        char* end = numbers_.Write(result.psiDegrees, cells);
        *end++ = delimiter_;
        end = numbers_.Write(result.z, end);
        out.append(cells, static_cast<std::size_t>(end - cells));
    } else {
        Number(result.psiDegrees, out);
        out += delimiter_;
        Number(result.z, out);
    }
    if (xi != nullptr) {
        out += delimiter_;
        Result(*xi, out);
    }
    out_.EndLine();
}

// A band's line: the two parallels (or the record that holds them) and the band's area, or the
// cell's of the run's longitude step.
void ZoneSession::BandRow(double phi1, double phi2, const Place& where, std::string_view text, bool record) {
    for (const double phi : {phi1, phi2}) {
        if (!(std::fabs(phi) <= 90.0)) {
            std::string shown;
            numbers_.Append(phi, shown);
            Bad(where, shown + " is beyond the poles (-90 to 90)", text, true);
            return;
        }
    }
    const int digits = numbers_.ResultDigits();
    const ZoneValue area = settings_.longitudeStep ? zone_.CellArea(phi1, phi2, 0.0, *settings_.longitudeStep, digits)
                                                   : zone_.BandArea(phi1, phi2, digits);
    // On an ellipsoid whose half surface is beyond the largest double (a above some 7.6E153 m) a
    // wide band is too: as the zone area there, that is the line's failure, never a number.
    if (std::isinf(area.value)) {
        std::string first, second;
        numbers_.Append(phi1, first);
        numbers_.Append(phi2, second);
        Bad(where, "the area from " + first + " to " + second + " is beyond the largest double", text, true);
        return;
    }
    std::string& out = out_.Text();
    if (record) {
        out.append(text);
    } else {
        Number(phi1, out);
        out += delimiter_;
        Number(phi2, out);
    }
    out += delimiter_;
    Result(area, out);
    out_.EndLine();
}

// The latitude of an authalic latitude or of a zone area: the value (or its record) and phi.
void ZoneSession::InverseRow(double value, const Place& where, std::string_view text) {
    const int digits = numbers_.ResultDigits();
    ZoneValue phi;
    if (settings_.quantity == ZoneSettings::Quantity::kInverseAuthalic) {
        if (!(std::fabs(value) <= 90.0)) {
            std::string shown;
            numbers_.Append(value, shown);
            Bad(where, shown + " is beyond the poles (-90 to 90)", text);
            return;
        }
        phi = zone_.InverseAuthalicLatitude(value, digits);
    } else {
        try {
            phi = zone_.LatitudeOfZoneArea(value, digits);
        } catch (const std::invalid_argument&) {
            std::string shown, pole;
            numbers_.Append(value, shown);
            numbers_.Append(zone_.Calculate(90.0, 0).z, pole);
            Bad(where, shown + " is beyond the zone area of the pole, " + pole + " m2", text);
            return;
        }
    }
    std::string& out = out_.Text();
    if (settings_.column) {
        out.append(text);
    } else {
        Given(value, text, out);
    }
    out += delimiter_;
    Result(phi, out);
    out_.EndLine();
}

// A result's text where the computation rounds the texts, its double's otherwise.
void ZoneSession::Result(const ZoneValue& value, std::string& out) {
    if (numbers_.ResultDigits() > 0) {
        Number(value.text, out);
    } else {
        Number(value.value, out);
    }
}

// The text of a value that was read from text: copied from text where text holds it already (as
// "52.5" and "52.50" do), so that the common latitude is not written anew, the double's text
// otherwise.
void ZoneSession::Given(double value, std::string_view text, std::string& out) {
    if (const std::string_view own = numbers_.OwnText(text); !quoteNumbers_ && !own.empty()) {
        out.append(own);
    } else {
        Number(value, out);
    }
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
void ZoneSession::Bad(const Place& where, const std::string& message, std::string_view text, bool record) {
    status_ = kLineFailed;
    if (settings_.strict) out_.Flush();  // what came before the line, then the message
    MessageText::Say(where.Text() + ": " + message);
    if (settings_.strict) throw Stop{kLineFailed};
    std::string& out = out_.Text();
    if (record || settings_.column != 0) {
        out.append(text);
    } else {
        DelimitedRecord::AppendField(text, delimiter_, out);
    }
    for (int cell = 0; cell < ResultCells(); ++cell) out += delimiter_;
    out_.EndLine();
}

}  // namespace tarvik::cli
