#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/DecimalGrid.h"
#include "cli/NumberText.h"
#include "core/ZoneCalculation.h"

namespace tarvik::cli {

// What one run of tarvik-zone is to do, as its options resolve: every text checked, every name
// looked up, nothing left for the run to refuse.
struct ZoneSettings {
    enum class Request { kRun, kHelp, kVersion };
    Request request = Request::kRun;

    // The input: latitudes from the command line, a table, or the lines of files ("-" is
    // standard input; none at all means standard input).
    std::vector<std::string> latitudes;
    std::optional<DecimalGrid> table;
    std::vector<std::string> files;

    std::size_t column = 0;  // from 1; 0 when the whole line is the latitude
    char delimiter = '\t';
    // Lines whose first character other than a blank is this one are copied unchanged: '#' for
    // lines of latitudes, none for the records of a table file unless the user names one.
    std::optional<char> comment;
    bool header = false;

    // What each line computes: psi and z of a latitude (and, with --authalic, its authalic
    // latitude), the area of the band between two latitudes (of the cell of longitudeStep degrees
    // when one is given), the latitude of an authalic latitude, or the latitude of a zone area.
    enum class Quantity { kZone, kBand, kInverseAuthalic, kLatitudeOfArea };
    Quantity quantity = Quantity::kZone;
    bool authalic = false;
    std::optional<double> longitudeStep;

    int digits = NumberText::kShortest;
    std::string decimalSeparator = ".";  // UTF-8
    EllipsoidDefinition ellipsoid = ZoneCalculation::BesselDefinition();
    bool strict = false;
};

// The command line of tarvik-zone.
class ZoneOptions {
public:
    // Reads arguments (arguments[0] is the program's name; every text is UTF-8) into settings.
    // Returns 0, or, after saying why on standard error, the exit status of a usage error.
    static int Read(const std::vector<std::string>& arguments, ZoneSettings& settings);
};

}  // namespace tarvik::cli
