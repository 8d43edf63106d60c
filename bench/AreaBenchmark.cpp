// The quantities derived from the zone area next to GeographicLib's evaluation of the same ones in
// the same binary: the 21,600 row areas of a global grid of 1/120 degree (one cell of 1/120 degree
// of longitude a row), and authalic latitudes, cycled through 10^6 random latitudes of the sphere.
// GeographicLib's row area is the authalic sphere's, (Area / 2) (sin xi2 - sin xi1) (1/120) / 360,
// its authalic latitudes Ellipsoid::AuthalicLatitude; each within about 1e-15 of the exact value
// where no difference cancels (its row areas near the pole keep fewer digits), ours correctly
// rounded.

#include <cmath>
#include <random>
#include <vector>

#include <GeographicLib/Ellipsoid.hpp>
#include <GeographicLib/Math.hpp>
#include <benchmark/benchmark.h>

#include "core/ZoneCalculation.h"

namespace {

constexpr int kRows = 21600;
constexpr double kWidth = 1.0 / 120;  // the double nearest 1/120, the cells' width in longitude

// The grid's parallels, each the double nearest its multiple of 1/120 (as tarvik-zone's table).
std::vector<double> Parallels() {
    std::vector<double> parallels;
    for (int i = 0; i <= kRows; ++i) parallels.push_back(static_cast<double>(i - kRows / 2) / 120.0);
    return parallels;
}

const std::vector<double>& RandomLatitudes() {
    static const std::vector<double> latitudes = [] {
        std::mt19937_64 generator(20270103);
        std::uniform_real_distribution<double> even(-1.0, 1.0);
        std::vector<double> values;
        for (int i = 0; i < 1000000; ++i) values.push_back(std::asin(even(generator)) * (180.0 / 3.141592653589793));
        return values;
    }();
    return latitudes;
}

const GeographicLib::Ellipsoid& Reference() {
    static const GeographicLib::Ellipsoid bessel(6377397.155, 0.003342773182);
    return bessel;
}

void BM_GridRowAreas(benchmark::State& run) {
    const tarvik::ZoneCalculation& zone = tarvik::ZoneCalculation::Bessel();
    const std::vector<double> parallels = Parallels();
    for (auto _ : run) {
        double sum = 0.0;
        for (int i = 0; i < kRows; ++i) sum += zone.CellArea(parallels[i], parallels[i + 1], 0.0, kWidth, 0).value;
        benchmark::DoNotOptimize(sum);
    }
    run.counters["rows"] = kRows;
}
BENCHMARK(BM_GridRowAreas)->Unit(benchmark::kMillisecond);

// With the 15-digit texts, as tarvik-zone --digits 15 writes them.
void BM_GridRowAreasTexts(benchmark::State& run) {
    const tarvik::ZoneCalculation& zone = tarvik::ZoneCalculation::Bessel();
    const std::vector<double> parallels = Parallels();
    for (auto _ : run) {
        for (int i = 0; i < kRows; ++i) benchmark::DoNotOptimize(zone.CellArea(parallels[i], parallels[i + 1], 0.0, kWidth, 15));
    }
}
BENCHMARK(BM_GridRowAreasTexts)->Unit(benchmark::kMillisecond);

// GeographicLib: one authalic latitude a parallel, the sines' differences.
void BM_GridRowAreasGeographicLib(benchmark::State& run) {
    const GeographicLib::Ellipsoid& ellipsoid = Reference();
    const double halfSurface = ellipsoid.Area() / 2;
    const std::vector<double> parallels = Parallels();
    for (auto _ : run) {
        double sum = 0.0;
        double previous = GeographicLib::Math::sind(ellipsoid.AuthalicLatitude(parallels[0]));
        for (int i = 0; i < kRows; ++i) {
            const double next = GeographicLib::Math::sind(ellipsoid.AuthalicLatitude(parallels[i + 1]));
            sum += halfSurface * (next - previous) * (kWidth / 360);
            previous = next;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GridRowAreasGeographicLib)->Unit(benchmark::kMillisecond);

void BM_AuthalicLatitude(benchmark::State& run) {
    const tarvik::ZoneCalculation& zone = tarvik::ZoneCalculation::Bessel();
    const std::vector<double>& latitudes = RandomLatitudes();
    std::size_t i = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(zone.AuthalicLatitude(latitudes[i], 0).value);
        if (++i == latitudes.size()) i = 0;
    }
}
BENCHMARK(BM_AuthalicLatitude);

void BM_AuthalicLatitudeGeographicLib(benchmark::State& run) {
    const GeographicLib::Ellipsoid& ellipsoid = Reference();
    const std::vector<double>& latitudes = RandomLatitudes();
    std::size_t i = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(ellipsoid.AuthalicLatitude(latitudes[i]));
        if (++i == latitudes.size()) i = 0;
    }
}
BENCHMARK(BM_AuthalicLatitudeGeographicLib);

void BM_InverseAuthalicLatitude(benchmark::State& run) {
    const tarvik::ZoneCalculation& zone = tarvik::ZoneCalculation::Bessel();
    const std::vector<double>& latitudes = RandomLatitudes();
    std::size_t i = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(zone.InverseAuthalicLatitude(latitudes[i], 0).value);
        if (++i == latitudes.size()) i = 0;
    }
}
BENCHMARK(BM_InverseAuthalicLatitude);

void BM_InverseAuthalicLatitudeGeographicLib(benchmark::State& run) {
    const GeographicLib::Ellipsoid& ellipsoid = Reference();
    const std::vector<double>& latitudes = RandomLatitudes();
    std::size_t i = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(ellipsoid.InverseAuthalicLatitude(latitudes[i]));
        if (++i == latitudes.size()) i = 0;
    }
}
BENCHMARK(BM_InverseAuthalicLatitudeGeographicLib);

}  // namespace

BENCHMARK_MAIN();
