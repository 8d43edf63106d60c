#include "cli/ZoneSettings.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/MessageText.h"
#include "cli/OutputBuffer.h"
#include "cli/Utf8Text.h"
#include "cli/ZoneStatus.h"
#include "core/Ellipsoids.h"
#include "locale/DecimalSeparator.h"

namespace tarvik::cli {

namespace {

// The options as given, before they are checked.
struct Given {
    std::vector<std::string> latitudes;
    std::vector<std::string> files;
    std::string from, to, step;
    std::uint64_t maxRows = 100'000'000;
    std::size_t column = 0;
    std::string delimiter;
    std::string comment;
    bool csv = false;
    bool header = false;
    int digits = NumberText::kShortest;
    bool locale = false;
    std::string ellipsoid;
    std::string semiMajorAxis;
    std::string flattening;
    bool strict = false;
    bool band = false;
    std::string longitudeStep;
    bool authalic = false;
    bool inverseAuthalic = false;
    bool fromArea = false;
    bool help = false;
    bool version = false;
};

int Usage(const std::string& message) {
    MessageText::Say(message);
    try {
        OutputBuffer::WriteAll(2, std::string("Try 'tarvik-zone --help' for more information.") + OutputBuffer::kLineEnd);
    } catch (...) {
    }
    return kUsageError;
}

// Whether a text is a flattening: a decimal between 0 and 1 ("0.0033528") or one over a decimal
// above 1 ("1/298.257222101"). The computation takes the text itself, exactly.
bool IsFlattening(std::string_view text) {
    if (text.substr(0, 2) == "1/") {
        const std::optional<double> inverse = NumberText::ReadFinite(text.substr(2));
        return inverse && *inverse > 1.0;
    }
    const std::optional<double> value = NumberText::ReadFinite(text);
    return value && *value > 0.0 && *value < 1.0;
}

// The known ellipsoids as a message lists them: "bessel, grs80 and wgs84".
std::string EllipsoidNames() {
    const std::vector<std::string_view> names = Ellipsoids::Names();
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

// The characters that a number written by the program can hold, which would make a delimiter
// that cannot be told from them.
bool BelongsToNumbers(char c) { return IsDigit(c) || c == '+' || c == '-' || c == 'e' || c == 'E'; }

// The characters that a latitude's text can begin with or hold: digits, signs, decimal separators,
// an exponent, hemisphere letters (E and W too, which name a longitude's), the marks of degrees,
// minutes and seconds, colons and blanks. A comment character among them would turn such lines
// into comments, passed through without a word.
bool BelongsToLatitudes(char c) {
    return IsDigit(c) || std::string_view("+-.,eEnNsSwWdD:'\" \t").find(c) != std::string_view::npos;
}

// One character for --delimiter or --comment, or nothing when text is none.
std::optional<char> OneCharacter(const std::string& text) {
    if (text == "tab") return '\t';
    if (text.size() != 1) return std::nullopt;
    return text[0];
}

}  // namespace

int ZoneOptions::Read(const std::vector<std::string>& arguments, ZoneSettings& settings) {
    Given given;
    CLI::App app{"", "tarvik-zone"};
    app.set_help_flag();
    app.add_flag("-h,--help", given.help);
    app.add_flag("--version", given.version);
    CLI::Option* latitudes = app.add_option("latitudes", given.latitudes);
    CLI::Option* from = app.add_option("--from", given.from);
    CLI::Option* to = app.add_option("--to", given.to);
    CLI::Option* step = app.add_option("--step", given.step);
    app.add_option("--max-rows", given.maxRows)->check(CLI::PositiveNumber);
    CLI::Option* files = app.add_option("-i,--input-file", given.files);
    CLI::Option* column = app.add_option("--column", given.column)->check(CLI::PositiveNumber);
    CLI::Option* delimiter = app.add_option("--delimiter", given.delimiter);
    CLI::Option* comment = app.add_option("--comment", given.comment);
    app.add_flag("--csv", given.csv);
    app.add_flag("--header", given.header);
    app.add_option("--digits", given.digits)->check(CLI::Range(1, 17));
    app.add_flag("--locale", given.locale);
    CLI::Option* ellipsoid = app.add_option("--ellipsoid", given.ellipsoid);
    CLI::Option* axis = app.add_option("-a,--semi-major-axis", given.semiMajorAxis);
    CLI::Option* flattening = app.add_option("-f,--flattening", given.flattening);
    app.add_flag("--strict", given.strict);
    CLI::Option* band = app.add_flag("--band", given.band);
    CLI::Option* longitudeStep = app.add_option("--longitude-step", given.longitudeStep);
    CLI::Option* authalic = app.add_flag("--authalic", given.authalic);
    CLI::Option* inverseAuthalic = app.add_flag("--inverse-authalic", given.inverseAuthalic);
    CLI::Option* fromArea = app.add_flag("--from-area", given.fromArea);

    from->needs(to, step);
    to->needs(from, step);
    step->needs(from, to);
    latitudes->excludes(from, files);
    from->excludes(files);
    column->excludes(latitudes, from);
    axis->needs(flattening)->excludes(ellipsoid);
    flattening->needs(axis);
    // One quantity a run: psi and z (with the authalic latitude or not), bands or cells, or one of
    // the inverses. A table of zone areas would need a grid beyond the poles' range of latitudes:
    // areas come from lines and arguments.
    band->excludes(authalic, inverseAuthalic, fromArea);
    longitudeStep->excludes(authalic, inverseAuthalic, fromArea);
    authalic->excludes(inverseAuthalic, fromArea);
    inverseAuthalic->excludes(fromArea);
    fromArea->excludes(from);

    // The first argument is the program's name, when there is one: a program may be started with
    // none at all.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend() - (arguments.empty() ? 0 : 1));
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return Usage(MessageText::Escaped(error.what()));
    }
    if (given.help || given.version) {
        settings.request = given.help ? ZoneSettings::Request::kHelp : ZoneSettings::Request::kVersion;
        return 0;
    }

    // Fields are delimited by a tab, or by a comma with --csv (RFC 4180), or by the character of
    // --delimiter, which --csv takes too (a spreadsheet's CSV with semicolons). The decimal
    // separator may be the delimiter: numbers are then quoted.
    settings.delimiter = given.csv ? ',' : '\t';
    if (delimiter->count() > 0) {
        const std::optional<char> character = OneCharacter(given.delimiter);
        if (!character || *character == '"' || *character == '\n' || *character == '\r') {
            return Usage("--delimiter takes one character other than a quote or a line end, or \"tab\"");
        }
        if (BelongsToNumbers(*character)) {
            return Usage("--delimiter " + MessageText::Quoted(given.delimiter) +
                         " cannot be told from the numbers, which hold digits, signs and E");
        }
        settings.delimiter = *character;
    }
    settings.column = given.column;
    if (comment->count() > 0) {
        const std::optional<char> character = OneCharacter(given.comment);
        if (!character || *character == settings.delimiter || BelongsToLatitudes(*character) ||
            *character == '\n' || *character == '\r') {
            return Usage(
                "--comment takes one character that no latitude holds (no digit, sign, decimal separator, E, "
                "hemisphere letter, mark, colon, quote or blank) and that is not the delimiter");
        }
        settings.comment = *character;
    } else if (!settings.column) {
        settings.comment = '#';
    }
    settings.header = given.header;
    settings.digits = given.digits;
    settings.strict = given.strict;

    if (axis->count() > 0) {
        const std::optional<double> a = NumberText::ReadFinite(given.semiMajorAxis);
        if (!a || !(*a > 0.0)) {
            return Usage("--semi-major-axis " + MessageText::Quoted(given.semiMajorAxis) + " is not a length in metres above 0");
        }
        if (!IsFlattening(given.flattening)) {
            return Usage("--flattening " + MessageText::Quoted(given.flattening) +
                         " is neither a number between 0 and 1 nor 1/N with N above 1");
        }
        settings.ellipsoid = EllipsoidDefinition{given.semiMajorAxis, given.flattening};
        try {
            ZoneCalculation check(settings.ellipsoid);
        } catch (const std::invalid_argument& error) {
            return Usage(std::string("--semi-major-axis and --flattening: ") + error.what());
        }
    } else {
        const std::string name = given.ellipsoid.empty() ? "bessel" : given.ellipsoid;
        const std::optional<EllipsoidDefinition> named = Ellipsoids::ByName(name);
        if (!named) return Usage("--ellipsoid " + MessageText::Quoted(name) + " is none of " + EllipsoidNames());
        settings.ellipsoid = *named;
    }

    if (given.locale) {
        try {
            modTarvik::QueryDecimalSeparator();
        } catch (const std::exception& error) {
            return Usage(std::string("--locale: ") + error.what());
        }
        settings.decimalSeparator = Utf8Text::FromUtf16(modTarvik::DecimalSeparator);
    }

    using Quantity = ZoneSettings::Quantity;
    settings.authalic = given.authalic;
    if (given.band || longitudeStep->count() > 0) settings.quantity = Quantity::kBand;
    if (given.inverseAuthalic) settings.quantity = Quantity::kInverseAuthalic;
    if (given.fromArea) settings.quantity = Quantity::kLatitudeOfArea;
    if (longitudeStep->count() > 0) {
        // The width of the cells in longitude, read as a latitude is (the double nearest the
        // decimal, with the decimal separator of the run): 0 < width <= 360.
        std::optional<double> width = NumberText::ReadDecimal(given.longitudeStep, settings.decimalSeparator);
        // Or a whole number over one, "1/120": both exact as doubles, their quotient rounded once.
        if (const std::size_t slash = given.longitudeStep.find('/'); !width && slash != std::string::npos) {
            const std::optional<double> top = NumberText::ReadFinite(std::string_view(given.longitudeStep).substr(0, slash));
            const std::optional<double> bottom = NumberText::ReadFinite(std::string_view(given.longitudeStep).substr(slash + 1));
            const auto whole = [](const std::optional<double>& x) { return x && *x >= 1.0 && *x <= 0x1p53 && std::floor(*x) == *x; };
            if (whole(top) && whole(bottom)) width = *top / *bottom;
        }
        if (!width || !(*width > 0.0 && *width <= 360.0)) {
            return Usage("--longitude-step " + MessageText::Quoted(given.longitudeStep) +
                         " is no width of longitude above 0 and at most 360 degrees");
        }
        settings.longitudeStep = *width;
    }
    if (settings.quantity == Quantity::kBand && given.latitudes.size() % 2 != 0) {
        return Usage("--band takes the latitudes in pairs, the two parallels of each band: " +
                     std::to_string(given.latitudes.size()) + " were given");
    }

    settings.latitudes = std::move(given.latitudes);
    settings.files = std::move(given.files);
    if (from->count() > 0) {
        DecimalGrid grid;
        const std::string problem = grid.Set(given.from, given.to, given.step, settings.decimalSeparator, given.maxRows);
        if (!problem.empty()) return Usage(problem);
        if (settings.quantity == Quantity::kBand && grid.Rows() < 2) {
            return Usage("a table of bands needs two parallels at least: --from and --to give one");
        }
        settings.table = grid;
    }
    return 0;
}

}  // namespace tarvik::cli
