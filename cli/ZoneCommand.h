#pragma once

#include <string>
#include <vector>

namespace tarvik::cli {

// The program tarvik-zone: reads its options, then computes the geocentric latitude and the zone
// area for latitudes from the command line, a table or the lines of files, and writes one line
// for each. Returns the exit status: 0 when every latitude was computed, 1 when one failed or the
// output could not be written, 2 for a usage error or an input that cannot be read.
class ZoneCommand {
public:
    // arguments[0] is the program's name; every text is UTF-8.
    int Run(const std::vector<std::string>& arguments);
};

}  // namespace tarvik::cli
