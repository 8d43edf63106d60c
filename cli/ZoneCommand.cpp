#include "cli/ZoneCommand.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <CLI/CLI.hpp>

#include "cli/DecimalGrid.h"
#include "cli/DelimitedRecord.h"
#include "cli/HelpText.h"
#include "cli/LatitudeText.h"
#include "cli/LineReader.h"
#include "cli/NumberText.h"
#include "cli/OutputBuffer.h"
#include "cli/UserLanguage.h"
#include "core/EllipsoidState.h"
#include "core/Ellipsoids.h"
#include "core/FloatingPointError.h"
#include "locale/DecimalSeparator.h"

namespace tarvik::cli {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr const char* kName = "tarvik-zone";

// Raised for what stops the program before or between inputs, with its exit status.
struct Stop {
    int status;
};

// A message on standard error; a standard error that cannot be written leaves nothing to say it on.
void Say(const std::string& message) {
    try {
        OutputBuffer::WriteAll(2, std::string(kName) + ": " + message + OutputBuffer::kLineEnd);
    } catch (...) {
    }
}

// A text as a message quotes it: control characters as \xHH, so that a line of a binary file
// cannot steer the terminal, and at most 60 bytes, cut between characters.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 60;
    std::string quoted = "\"";
    std::size_t taken = 0;
    for (; taken < text.size() && taken < kLongest; ++taken) {
        const auto c = static_cast<unsigned char>(text[taken]);
        if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    if (taken < text.size()) {
        while (!quoted.empty() && (static_cast<unsigned char>(quoted.back()) & 0xC0) == 0x80) quoted.pop_back();
        if (!quoted.empty() && static_cast<unsigned char>(quoted.back()) >= 0xC0) quoted.pop_back();
        quoted += "\u2026";
    }
    return quoted + "\"";
}

std::string Utf8(const std::u16string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }
bool IsComment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

// A flattening as a decimal ("0.0033528") or as one over its inverse ("1/298.257222101").
std::optional<double> Flattening(const std::string& text) {
    const auto number = [](std::string_view digits) -> std::optional<double> {
        double value = 0.0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    };
    if (text.rfind("1/", 0) == 0) {
        const std::optional<double> inverse = number(std::string_view(text).substr(2));
        if (!inverse || !(*inverse > 1.0)) return std::nullopt;
        return 1.0 / *inverse;
    }
    const std::optional<double> value = number(text);
    if (!value || !(*value > 0.0 && *value < 1.0)) return std::nullopt;
    return value;
}

int OpenForReading(const std::string& path) {
#ifdef _WIN32
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
    return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
#else
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

bool IsTerminal(int descriptor) {
#ifdef _WIN32
    return _isatty(descriptor) != 0;
#else
    return isatty(descriptor) != 0;
#endif
}

void CloseDescriptor(int descriptor) {
#ifdef _WIN32
    _close(descriptor);
#else
    close(descriptor);
#endif
}

// Where a latitude came from: a line of a file, an argument or a row of the table. Its text is
// made only for a message, not for every line.
struct Place {
    enum Kind { kLine, kArgument, kRow } kind;
    std::uint64_t number;  // from 1
    std::string_view file = {};

    std::string Text() const {
        switch (kind) {
            case kLine:
                return std::string(file) + ":" + std::to_string(number);
            case kArgument:
                return "argument " + std::to_string(number);
            case kRow:
                break;
        }
        return "row " + std::to_string(number);
    }
};

// The options as given.
struct Options {
    std::vector<std::string> latitudes;
    std::vector<std::string> files;
    std::string from, to, step;
    std::uint64_t maxRows = 100'000'000;
    std::size_t column = 0;  // from 1; 0 when the whole line is the latitude
    std::string delimiter = "tab";
    bool csv = false;
    bool header = false;
    int digits = NumberText::kShortest;
    bool locale = false;
    std::string ellipsoid;
    std::string semiMajorAxis;
    std::string flattening;
    bool strict = false;
    bool help = false;
    bool version = false;
};

// One run of the program over its inputs.
class Session {
public:
    Session(const Options& options, EllipsoidState state, char delimiter, const std::string& separator, bool eachLine)
        : options_(options),
          state_(state),
          delimiter_(delimiter),
          quoteNumbers_(separator.find(delimiter) != std::string::npos),
          reader_(separator),
          numbers_(options.digits, separator),
          out_(1, eachLine) {}

    int Latitudes() {
        WriteHeader();
        for (std::size_t i = 0; i < options_.latitudes.size(); ++i) {
            const std::string& text = options_.latitudes[i];
            const Place place{Place::kArgument, i + 1};
            const LatitudeText::Result latitude = reader_.Read(text);
            if (!latitude.ok()) {
                Bad(place, Quoted(text) + " is not a latitude: " + latitude.error, text, false);
                continue;
            }
            Row(latitude.degrees, place, text);
        }
        out_.Flush();
        return status_;
    }

    int Table(const DecimalGrid& grid) {
        WriteHeader();
        for (std::uint64_t row = 0; row < grid.Rows(); ++row) {
            Row(grid.At(row), Place{Place::kRow, row + 1}, {});
        }
        out_.Flush();
        return status_;
    }

    int Files() {
        // Every input is opened before any is read, so that a wrong name ends the run before
        // it has written half its output.
        std::vector<std::pair<std::string, int>> inputs;
        const std::vector<std::string> names = options_.files.empty() ? std::vector<std::string>{"-"} : options_.files;
        for (const std::string& name : names) {
            if (name == "-") {
                inputs.emplace_back("(standard input)", 0);
                continue;
            }
            const int descriptor = OpenForReading(name);
            if (descriptor < 0) {
                Say("cannot open " + name + ": " + std::strerror(errno));
                throw Stop{kUsage};
            }
            struct stat about {};
            if (fstat(descriptor, &about) == 0 && S_ISDIR(about.st_mode)) {
                Say("cannot read " + name + ": it is a folder");
                throw Stop{kUsage};
            }
            inputs.emplace_back(name, descriptor);
        }
        if (!options_.column) WriteHeader();
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            Lines(inputs[i].first, inputs[i].second, i == 0);
            if (inputs[i].second != 0) CloseDescriptor(inputs[i].second);
        }
        out_.Flush();
        return status_;
    }

private:
    void WriteHeader() {
        if (!options_.header) return;
        std::string& text = out_.Text();
        text += "phi_deg";
        text += delimiter_;
        text += "psi_deg";
        text += delimiter_;
        text += "z_m2";
        out_.EndLine();
    }

    void Lines(const std::string& name, int descriptor, bool first) {
        LineReader lines(descriptor);
        LineReader::Line line;
        bool headerPending = options_.column && options_.header;
        std::string field;
        for (std::uint64_t number = 1;; ++number) {
            try {
                if (!lines.Next(line)) break;
            } catch (const LineReader::ReadError& error) {
                out_.Flush();
                Say("cannot read " + name + ": " + error.what());
                throw Stop{kUsage};
            }
            const Place where{Place::kLine, number, name};
            if (line.tooLong) {
                Bad(where, "the line is longer than " + std::to_string(LineReader::kLongestLine) + " bytes", {}, false);
                continue;
            }
            const std::string_view text = line.text;
            if (IsBlankLine(text) || IsComment(text)) {
                out_.Text().append(text);
                out_.EndLine();
                continue;
            }
            if (headerPending) {
                headerPending = false;
                if (first) {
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
            if (options_.column) {
                const std::string problem = DelimitedRecord::Field(text, delimiter_, options_.column - 1, field);
                if (!problem.empty()) {
                    Bad(where, "the line has no latitude in field " + std::to_string(options_.column) + ": " + problem,
                        text, true);
                    continue;
                }
                latitudeText = field;
            }
            const LatitudeText::Result latitude = reader_.Read(latitudeText);
            if (!latitude.ok()) {
                Bad(where, Quoted(latitudeText) + " is not a latitude: " + latitude.error, text, options_.column != 0);
                continue;
            }
            Row(latitude.degrees, where, text);
        }
    }

    // One output line for a latitude: phi, psi and z, or the line of the input with psi and z.
    void Row(double phi, const Place& where, std::string_view text) {
        state_.phi = phi;
        double z = 0.0;
        double psiDegrees = 0.0;
        try {
            z = state_.CalculateZone();
            psiDegrees = state_.Rad2Deg(state_.psi);
        } catch (const FloatingPointError& error) {
            std::string shown;
            numbers_.Append(phi, shown);
            Bad(where, "the calculation for " + shown + " failed: " + error.what(), text, options_.column != 0);
            return;
        }
        std::string& out = out_.Text();
        if (options_.column) {
            out.append(text);
        } else {
            Number(phi, out);
        }
        out += delimiter_;
        Number(psiDegrees, out);
        out += delimiter_;
        Number(z, out);
        out_.EndLine();
    }

    void Number(double value, std::string& out) {
        if (!quoteNumbers_) {
            numbers_.Append(value, out);
            return;
        }
        scratch_.clear();
        numbers_.Append(value, scratch_);
        DelimitedRecord::AppendField(scratch_, delimiter_, out);
    }

    // A line that gives no result: named on standard error, and in its place in the output its
    // own text with empty cells (the whole line when it is a record with its fields).
    void Bad(const Place& where, const std::string& message, std::string_view text, bool record) {
        status_ = kFailed;
        if (options_.strict) out_.Flush();  // what came before the line, then the message
        Say(where.Text() + ": " + message);
        if (options_.strict) throw Stop{kFailed};
        std::string& out = out_.Text();
        if (record) {
            out.append(text);
        } else {
            DelimitedRecord::AppendField(text, delimiter_, out);
        }
        out += delimiter_;
        out += delimiter_;
        out_.EndLine();
    }

    const Options& options_;
    EllipsoidState state_;
    char delimiter_;
    bool quoteNumbers_;
    LatitudeText reader_;
    NumberText numbers_;
    OutputBuffer out_;
    std::string scratch_;
    int status_ = 0;
};

int Usage(const std::string& message) {
    Say(message);
    try {
        OutputBuffer::WriteAll(2, std::string("Try '") + kName + " --help' for more information." + OutputBuffer::kLineEnd);
    } catch (...) {
    }
    return kUsage;
}

// Writes text to standard output, with the platform's line ends; the exit status.
int Print(std::string_view text) {
    OutputBuffer out(1, false);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.Text().append(text.substr(start, end - start));
        if (end < text.size()) out.EndLine();
        start = end + 1;
    }
    try {
        out.Flush();
        return 0;
    } catch (const OutputBuffer::ReaderGone&) {
        return kFailed;
    } catch (const OutputBuffer::WriteError& error) {
        Say(std::string("cannot write the output: ") + error.what());
        return kFailed;
    }
}

}  // namespace

int ZoneCommand::Run(const std::vector<std::string>& arguments) {
#ifdef _WIN32
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
#else
    // A reader that goes away (| head) ends the program quietly, as it ends every filter, even
    // when the caller had the signal ignored.
    std::signal(SIGPIPE, SIG_DFL);
#endif
    Options options;
    CLI::App app{"", kName};
    app.set_help_flag();
    app.add_flag("-h,--help", options.help);
    app.add_flag("--version", options.version);
    CLI::Option* latitudes = app.add_option("latitudes", options.latitudes);
    CLI::Option* from = app.add_option("--from", options.from);
    CLI::Option* to = app.add_option("--to", options.to);
    CLI::Option* step = app.add_option("--step", options.step);
    app.add_option("--max-rows", options.maxRows)->check(CLI::PositiveNumber);
    CLI::Option* files = app.add_option("-i,--input-file", options.files);
    CLI::Option* column = app.add_option("--column", options.column)->check(CLI::PositiveNumber);
    CLI::Option* delimiter = app.add_option("--delimiter", options.delimiter);
    CLI::Option* csv = app.add_flag("--csv", options.csv);
    app.add_flag("--header", options.header);
    app.add_option("--digits", options.digits)->check(CLI::Range(1, 17));
    app.add_flag("--locale", options.locale);
    CLI::Option* ellipsoid = app.add_option("--ellipsoid", options.ellipsoid);
    CLI::Option* axis = app.add_option("-a,--semi-major-axis", options.semiMajorAxis);
    CLI::Option* flattening = app.add_option("-f,--flattening", options.flattening);
    app.add_flag("--strict", options.strict);

    from->needs(to, step);
    to->needs(from, step);
    step->needs(from, to);
    latitudes->excludes(from, files);
    from->excludes(files);
    column->excludes(latitudes, from);
    csv->excludes(delimiter);
    axis->needs(flattening)->excludes(ellipsoid);
    flattening->needs(axis);

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend() - 1);
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return Usage(error.what());
    }
    if (options.help) {
        return Print(UserLanguage::IsGerman() ? HelpText::German() : HelpText::English());
    }
    if (options.version) {
        return Print(std::string(kName) + " " + TARVIK_APP_VERSION + "\n");
    }

    char separator = '\t';
    if (options.csv) {
        separator = ',';
    } else if (options.delimiter != "tab") {
        if (options.delimiter.size() != 1 || options.delimiter == "\"" || options.delimiter == "\n" ||
            options.delimiter == "\r") {
            return Usage("--delimiter takes one character other than a quote or a line end, or \"tab\"");
        }
        separator = options.delimiter[0];
    }

    EllipsoidState state;
    if (!options.semiMajorAxis.empty()) {
        double a = 0.0;
        const std::string& text = options.semiMajorAxis;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), a);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(a) || !(a > 0.0)) {
            return Usage("--semi-major-axis " + text + " is not a length in metres above 0");
        }
        const std::optional<double> f = Flattening(options.flattening);
        if (!f) return Usage("--flattening " + options.flattening + " is neither a number between 0 and 1 nor 1/N with N above 1");
        state = Ellipsoids::FromAxisAndFlattening(a, *f);
    } else {
        const std::string name = options.ellipsoid.empty() ? "bessel" : options.ellipsoid;
        const std::optional<EllipsoidState> named = Ellipsoids::ByName(name);
        if (!named) return Usage("--ellipsoid " + name + " is none of bessel, grs80 and wgs84");
        state = *named;
    }

    std::string decimalSeparator = ".";
    if (options.locale) {
        try {
            modTarvik::QueryDecimalSeparator();
        } catch (const std::exception& error) {
            return Usage(std::string("--locale: ") + error.what());
        }
        decimalSeparator = Utf8(modTarvik::DecimalSeparator);
    }

    try {
        if (!options.latitudes.empty()) {
            Session session(options, state, separator, decimalSeparator, false);
            return session.Latitudes();
        }
        if (!options.from.empty()) {
            DecimalGrid grid;
            const std::string problem =
                grid.Set(options.from, options.to, options.step, decimalSeparator, options.maxRows);
            if (!problem.empty()) return Usage(problem);
            Session session(options, state, separator, decimalSeparator, false);
            return session.Table(grid);
        }
        const bool fromTerminal =
            (options.files.empty() || std::find(options.files.begin(), options.files.end(), "-") != options.files.end()) &&
            IsTerminal(0);
        Session session(options, state, separator, decimalSeparator, fromTerminal);
        return session.Files();
    } catch (const Stop& stop) {
        return stop.status;
    } catch (const OutputBuffer::ReaderGone&) {
        return kFailed;
    } catch (const OutputBuffer::WriteError& error) {
        Say(std::string("cannot write the output: ") + error.what());
        return kFailed;
    }
}

}  // namespace tarvik::cli
