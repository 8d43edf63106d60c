// Searches for the arguments of the band area, the authalic latitude, its inverse and the latitude
// of a zone area whose exact values lie nearest a midpoint between two doubles, and nearest a
// midpoint between two texts of 15 significant digits: the hardest to round. MPFR
// (tests/support/MpfrAreas.h at 200 bits, ample to rank distances down to 10^-12 of a unit)
// computes every candidate; the closest of each kind are printed as the fixture
// tests/core/data/hardest_areas.txt:
//   zone_hardest_areas > tests/core/data/hardest_areas.txt
// The candidates (Bessel 1841): the rows of the 1, 1/2, 1/12 and 1/120 degree grids and of the 1"
// grid over [-90, 90], bands of widths 10^-1 to 10^-12 degrees from every latitude of 2 decimals;
// the authalic latitudes of every latitude of 4 decimals in (0, 90), of random doubles and of
// log-even tiny ones; the inverse of every authalic latitude of 3 decimals; the latitudes of the
// zone areas of every multiple of 10^9 m^2 and of the last 3000 doubles below z(90). Four threads
// share each list. The functions are odd: negative arguments are mirror images.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MpfrAreas.h"

namespace {

constexpr int kKept = 12;  // of each kind, function and source
constexpr int kThreads = 4;

struct Candidate {
    double a, b;
};

struct Found {
    double distance;
    Candidate where;
};

using Evaluate = std::function<MpfrAreas::Value(MpfrAreas&, const Candidate&)>;

void Keep(std::vector<Found>& closest, Found found) {
    closest.push_back(found);
    if (closest.size() > 4 * kKept) {
        std::sort(closest.begin(), closest.end(), [](const Found& x, const Found& y) { return x.distance < y.distance; });
        closest.resize(kKept);
    }
}

void Search(const char* function, const char* source, const std::vector<Candidate>& candidates, const Evaluate& evaluate) {
    std::vector<Found> binary[kThreads], decimal[kThreads];
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            MpfrAreas exact("6377397.155", "0.003342773182", 200);
            for (std::size_t i = static_cast<std::size_t>(t); i < candidates.size(); i += kThreads) {
                const MpfrAreas::Value value = evaluate(exact, candidates[i]);
                if (value.value == 0.0) continue;
                Keep(binary[t], {value.binaryDistance, candidates[i]});
                Keep(decimal[t], {value.decimalDistance, candidates[i]});
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<Found> all;
        for (int t = 0; t < kThreads; ++t) {
            const std::vector<Found>& part = kind == 0 ? binary[t] : decimal[t];
            all.insert(all.end(), part.begin(), part.end());
        }
        std::sort(all.begin(), all.end(), [](const Found& x, const Found& y) { return x.distance < y.distance; });
        for (std::size_t i = 0; i < all.size() && i < kKept; ++i) {
            const Candidate& c = all[i].where;
            std::printf("%s\t%a\t%a\t%s\t%s\t%.3e\n", function, c.a, std::isnan(c.b) ? 0.0 : c.b, kind == 0 ? "binary" : "decimal",
                        source, all[i].distance);
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main() {
    std::printf("# function\targument (hexadecimal)\tsecond argument (bands; 0 for the others)\tkind\tsource\t"
                "distance from the midpoint, in units of the last place\n");
    std::printf("# found by tests/core/HardestAreas.cpp\n");
    const Evaluate band = [](MpfrAreas& exact, const Candidate& c) { return exact.Band(c.a, c.b); };
    std::vector<Candidate> list;
    for (const int parts : {1, 2, 12, 120, 3600}) {
        list.clear();
        for (int i = -90 * parts; i < 90 * parts; ++i) list.push_back({static_cast<double>(i) / parts, static_cast<double>(i + 1) / parts});
        Search("band", ("grid-" + std::to_string(parts)).c_str(), list, band);
    }
    list.clear();
    for (int i = 0; i < 9000; ++i) {
        for (int k = 1; k <= 12; ++k) list.push_back({i / 100.0, i / 100.0 + std::pow(10.0, -k)});
    }
    Search("band", "widths", list, band);

    const Evaluate authalic = [](MpfrAreas& exact, const Candidate& c) { return exact.Authalic(c.a); };
    list.clear();
    for (int i = 1; i < 900000; ++i) list.push_back({i / 1e4, NAN});
    Search("authalic", "decimal", list, authalic);
    std::mt19937_64 generator(20270103);
    std::uniform_real_distribution<double> even(0.0, 90.0);
    std::uniform_real_distribution<double> exponent(-300.0, 0.0);
    list.clear();
    for (int i = 0; i < 200000; ++i) list.push_back({even(generator), NAN});
    Search("authalic", "random", list, authalic);
    list.clear();
    for (int i = 0; i < 100000; ++i) list.push_back({std::pow(10.0, exponent(generator)), NAN});
    Search("authalic", "tiny", list, authalic);

    const Evaluate inverse = [](MpfrAreas& exact, const Candidate& c) { return exact.InverseAuthalic(c.a); };
    list.clear();
    for (int i = 1; i < 90000; ++i) list.push_back({i / 1e3, NAN});
    Search("inverse-authalic", "decimal", list, inverse);

    const Evaluate zone = [](MpfrAreas& exact, const Candidate& c) { return exact.LatitudeOfZoneArea(c.a); };
    list.clear();
    for (int i = 1; i < 255000; ++i) list.push_back({i * 1e9, NAN});
    Search("latitude-of-zone", "decimal", list, zone);
    list.clear();
    MpfrAreas exact("6377397.155", "0.003342773182");
    double z = std::nextafter(exact.Polar(), 0.0);
    for (int i = 0; i < 3000; ++i, z = std::nextafter(z, 0.0)) list.push_back({z, NAN});
    Search("latitude-of-zone", "pole", list, zone);
    return 0;
}
