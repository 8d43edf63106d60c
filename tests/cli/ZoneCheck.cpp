// Reads the output of tarvik-zone (latitude, geocentric latitude in degrees and zone area, one
// line each, tab-separated, in its shortest round-trip form) and computes each line again with
// the computation library, as the window does: every value must come back to the bit.
//   zone_check FILE
// Exits 1 on the first line that differs or cannot be read, or when the file has no line.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "core/EllipsoidState.h"

namespace {

bool Number(std::string_view& line, double& value) {
    const std::size_t end = std::min(line.find('\t'), line.size());
    std::string text(line.substr(0, end));
    for (char& c : text) {
        if (c == 'E') c = 'e';
    }
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    line.remove_prefix(std::min(end + 1, line.size()));
    return error == std::errc() && stop == text.data() + text.size();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zone_check FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    tarvik::EllipsoidState state;
    state.InitEllipsoidState();
    std::string line;
    long count = 0;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++count;
        std::string_view rest = line;
        double phi = 0.0;
        double psi = 0.0;
        double z = 0.0;
        if (!Number(rest, phi) || !Number(rest, psi) || !Number(rest, z) || !rest.empty()) {
            std::fprintf(stderr, "line %ld cannot be read: %s\n", count, line.c_str());
            return 1;
        }
        state.phi = phi;
        const tarvik::ZoneResult result = state.CalculateZone(0);
        const double expectedZ = result.z;
        const double expectedPsi = result.psiDegrees;
        if (!SameBits(psi, expectedPsi) || !SameBits(z, expectedZ)) {
            std::fprintf(stderr, "line %ld: %s, the library gives %.17g and %.17g\n", count, line.c_str(), expectedPsi,
                         expectedZ);
            return 1;
        }
    }
    if (count == 0) {
        std::fprintf(stderr, "no lines to check\n");
        return 1;
    }
    std::printf("%ld lines, every value to the bit\n", count);
    return 0;
}
