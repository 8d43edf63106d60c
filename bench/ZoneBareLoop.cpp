// The floor for tarvik-zone's throughput: the plainest program that does the same work on a file
// of one latitude a line. It reads with std::from_chars, computes the geocentric latitude and the
// zone area with the same library, writes both with std::to_chars, and writes its output in
// 64 KiB pieces. No forms but decimal degrees, no messages, no checks of its own. With --paths it
// ends by writing to standard error how many function calls needed the accurate evaluation and
// the exact path of the correctly rounded functions.
//   zone_bare_loop FILE [--paths] > OUTPUT

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/EllipsoidState.h"
#include "core/ZoneCalculation.h"

int main(int argc, char* argv[]) {
    const bool paths = argc == 3 && std::strcmp(argv[2], "--paths") == 0;
    if (argc != 2 && !paths) {
        std::fprintf(stderr, "usage: zone_bare_loop FILE [--paths]\n");
        return 2;
    }
    const int input = open(argv[1], O_RDONLY);
    if (input < 0) return 2;
    tarvik::EllipsoidState state;
    state.InitEllipsoidState();

    std::vector<char> buffer(1 << 17);
    std::size_t kept = 0;
    std::string out;
    out.reserve(1 << 17);
    for (;;) {
        const ssize_t count = read(input, buffer.data() + kept, buffer.size() - kept);
        if (count <= 0) break;
        const char* begin = buffer.data();
        const char* end = buffer.data() + kept + count;
        for (const char* feed; (feed = static_cast<const char*>(std::memchr(begin, '\n', end - begin))) != nullptr;
             begin = feed + 1) {
            double phi = 0.0;
            std::from_chars(begin, feed, phi);
            state.phi = phi;
            const tarvik::ZoneResult result = state.CalculateZone(0);
            const double psi = result.psiDegrees;
            const double z = result.z;
            char text[64];
            out.append(text, std::to_chars(text, text + sizeof text, psi).ptr);
            out += '\t';
            out.append(text, std::to_chars(text, text + sizeof text, z).ptr);
            out += '\n';
        }
        if (out.size() >= (1 << 16)) {
            if (write(1, out.data(), out.size()) < 0) return 1;
            out.clear();
        }
        kept = static_cast<std::size_t>(end - begin);
        std::memmove(buffer.data(), begin, kept);
    }
    if (!out.empty() && write(1, out.data(), out.size()) < 0) return 1;
    if (paths) {
        std::fprintf(stderr, "%llu exact evaluations\n",
                     static_cast<unsigned long long>(tarvik::ZoneCalculation::ExactPathCount()));
    }
    return 0;
}
