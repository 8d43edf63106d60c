// Searches for the latitudes whose exact geocentric latitude (degrees) and zone area lie nearest a
// midpoint between two doubles, and nearest a midpoint between two texts of 15 significant digits:
// the hardest to round, where an evaluation's error shows first. MPFR (128 bits, ample to rank
// distances down to 10^-12 of a unit) computes every candidate; the closest of each kind are
// printed as the fixture tests/core/data/hardest_latitudes.txt:
//   zone_hardest_latitudes [DECIMALS [RANDOM [TINY]]] > tests/core/data/hardest_latitudes.txt
// The candidates: every latitude in (0, 90] with up to DECIMALS decimals (5 by default: what a
// survey file holds), RANDOM doubles drawn evenly from (0, 90] and TINY drawn log-evenly from
// 1e-300 to 1 (10^6 each by default). Two threads share the work. Negative latitudes are their
// mirror images and need no search of their own.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MpfrZone.h"

namespace {

constexpr int kKept = 30;  // of each kind and each source

struct Found {
    double distance;
    double phi;
};

// The closest candidates of one kind (psi or z, binary or decimal).
struct Kind {
    const char* name;
    std::vector<Found> closest;
    void Offer(double distance, double phi) {
        if (closest.size() < kKept * 4 || distance < closest.back().distance) {
            closest.push_back({distance, phi});
            std::sort(closest.begin(), closest.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
            if (closest.size() > kKept * 4) closest.resize(kKept * 4);
        }
    }
};

struct Search {
    Kind kinds[4] = {{"psi-binary", {}}, {"psi-decimal", {}}, {"z-binary", {}}, {"z-decimal", {}}};
    void Run(const std::vector<double>& latitudes) {
        MpfrZone exact("6377397.155", "0.003342773182", 128);
        for (const double phi : latitudes) {
            exact.Compute(phi);
            kinds[0].Offer(exact.PsiBinaryDistance(), phi);
            kinds[1].Offer(exact.PsiDecimalDistance(15), phi);
            kinds[2].Offer(exact.ZBinaryDistance(), phi);
            kinds[3].Offer(exact.ZDecimalDistance(15), phi);
        }
    }
};

void SearchAll(const char* source, const std::vector<double>& latitudes) {
    const std::size_t half = latitudes.size() / 2;
    const std::vector<double> first(latitudes.begin(), latitudes.begin() + static_cast<long>(half));
    const std::vector<double> second(latitudes.begin() + static_cast<long>(half), latitudes.end());
    Search a, b;
    std::thread worker([&] { a.Run(first); });
    b.Run(second);
    worker.join();
    for (int k = 0; k < 4; ++k) {
        std::vector<Found> all = a.kinds[k].closest;
        all.insert(all.end(), b.kinds[k].closest.begin(), b.kinds[k].closest.end());
        std::sort(all.begin(), all.end(), [](const Found& x, const Found& y) { return x.distance < y.distance; });
        for (int i = 0; i < kKept && i < static_cast<int>(all.size()); ++i) {
            std::printf("%a\t%s\t%s\t%.3e\n", all[static_cast<std::size_t>(i)].phi, a.kinds[k].name, source,
                        all[static_cast<std::size_t>(i)].distance);
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int decimals = argc > 1 ? std::atoi(argv[1]) : 5;
    const long random = argc > 2 ? std::atol(argv[2]) : 1000000;
    const long tiny = argc > 3 ? std::atol(argv[3]) : 1000000;
    std::printf("# latitude (hexadecimal)\tkind\tsource\tdistance from the midpoint, in units of the last place\n");
    std::printf("# found by tests/core/HardestLatitudes.cpp %d %ld %ld\n", decimals, random, tiny);

    std::vector<double> latitudes;
    long steps = 90;
    for (int d = 0; d < decimals; ++d) steps *= 10;
    const double scale = std::pow(10.0, decimals);
    for (long i = 1; i <= steps; ++i) latitudes.push_back(static_cast<double>(i) / scale);
    SearchAll("decimal", latitudes);

    std::mt19937_64 generator(20261215);
    latitudes.clear();
    std::uniform_real_distribution<double> even(0.0, 90.0);
    for (long i = 0; i < random; ++i) latitudes.push_back(even(generator));
    SearchAll("random", latitudes);

    latitudes.clear();
    std::uniform_real_distribution<double> exponent(-300.0, 0.0);
    for (long i = 0; i < tiny; ++i) latitudes.push_back(std::pow(10.0, exponent(generator)));
    SearchAll("tiny", latitudes);
    return 0;
}
