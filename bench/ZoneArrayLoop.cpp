// The C++ floor of the Python ufuncs' throughput: ZoneCalculation::Calculate over an array of
// latitudes (float64, as bench/python_ufunc.py writes them), psi and z stored into two arrays, as
// the ufunc tarvik.zone does with them; no texts. Prints the median nanoseconds per latitude of the
// rounds and a checksum of the results, which the Python script compares with its own.
//   zone_array_loop FILE ROUNDS
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/ZoneCalculation.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zone_array_loop FILE ROUNDS\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<double> phi(bytes.size() / sizeof(double));
    std::memcpy(phi.data(), bytes.data(), phi.size() * sizeof(double));
    const int rounds = std::atoi(argv[2]);
    const tarvik::ZoneCalculation& bessel = tarvik::ZoneCalculation::Bessel();
    std::vector<double> psi(phi.size());
    std::vector<double> z(phi.size());
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < phi.size(); ++i) {
            const tarvik::ZoneResult result = bessel.Calculate(phi[i], 0);
            psi[i] = result.psiDegrees;
            z[i] = result.z;
        }
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count() / static_cast<double>(phi.size()));
    }
    std::sort(times.begin(), times.end());
    // The sum of the results' bits, which no rounding of a sum of doubles can blur.
    std::uint64_t checksum = 0;
    for (std::size_t i = 0; i < phi.size(); ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &psi[i], sizeof bits);
        checksum += bits;
        std::memcpy(&bits, &z[i], sizeof bits);
        checksum += bits;
    }
    std::printf("%.3f %llu\n", times[times.size() / 2], static_cast<unsigned long long>(checksum));
    return 0;
}
