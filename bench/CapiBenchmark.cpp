// libtarvik's C calls against the C++ computation that they wrap, over the same 10^6 latitudes:
// what the C interface costs per call (its checks, the floating-point environment saved, cleared
// and given back, the call into the shared library and, for the texts, their copies into the
// caller's buffers).

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "MedianReporter.h"

#include "core/ZoneCalculation.h"
#include "tarvik.h"

namespace {

constexpr std::size_t kLatitudes = 1000000;

// Latitudes spread uniformly over -90 to 90, the same for every benchmark.
const std::vector<double>& Latitudes() {
    static const std::vector<double> latitudes = [] {
        std::mt19937_64 random(20261214);
        std::uniform_real_distribution<double> uniform(-90.0, 90.0);
        std::vector<double> values(kLatitudes);
        for (double& value : values) value = uniform(random);
        return values;
    }();
    return latitudes;
}

void BM_CppCalculate(benchmark::State& run) {
    const tarvik::ZoneCalculation& bessel = tarvik::ZoneCalculation::Bessel();
    for (auto _ : run) {
        for (const double phi : Latitudes()) {
            const tarvik::ZoneResult result = bessel.Calculate(phi, 0);
            benchmark::DoNotOptimize(result.psiDegrees);
            benchmark::DoNotOptimize(result.z);
        }
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations() * kLatitudes));
}
BENCHMARK(BM_CppCalculate)->Unit(benchmark::kMillisecond);

void BM_CZone(benchmark::State& run) {
    tarvik_ellipsoid* bessel = nullptr;
    tarvik_ellipsoid_named("bessel", &bessel);
    for (auto _ : run) {
        for (const double phi : Latitudes()) {
            double psi, z;
            benchmark::DoNotOptimize(tarvik_zone(bessel, phi, &psi, &z));
            benchmark::DoNotOptimize(psi);
            benchmark::DoNotOptimize(z);
        }
    }
    tarvik_ellipsoid_free(bessel);
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations() * kLatitudes));
}
BENCHMARK(BM_CZone)->Unit(benchmark::kMillisecond);

// With the 15-digit texts: the computation's digits and their text, against the library's texts.
void BM_CppCalculateTexts15(benchmark::State& run) {
    const tarvik::ZoneCalculation& bessel = tarvik::ZoneCalculation::Bessel();
    for (auto _ : run) {
        for (const double phi : Latitudes()) {
            const tarvik::ZoneResult result = bessel.Calculate(phi, 15);
            std::string psi = result.psiText.GForm(15);
            std::string z = result.zText.GForm(15);
            benchmark::DoNotOptimize(psi.data());
            benchmark::DoNotOptimize(z.data());
        }
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations() * kLatitudes));
}
BENCHMARK(BM_CppCalculateTexts15)->Unit(benchmark::kMillisecond);

void BM_CZoneTexts15(benchmark::State& run) {
    tarvik_ellipsoid* bessel = nullptr;
    tarvik_ellipsoid_named("bessel", &bessel);
    char psi[TARVIK_TEXT_SIZE];
    char z[TARVIK_TEXT_SIZE];
    for (auto _ : run) {
        for (const double phi : Latitudes()) {
            benchmark::DoNotOptimize(tarvik_zone_texts(bessel, phi, 15, psi, sizeof psi, z, sizeof z));
            benchmark::DoNotOptimize(psi);
            benchmark::DoNotOptimize(z);
        }
    }
    tarvik_ellipsoid_free(bessel);
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations() * kLatitudes));
}
BENCHMARK(BM_CZoneTexts15)->Unit(benchmark::kMillisecond);

// The ratios of the C calls to the C++ ones, from the medians.
void Ratio(const MedianReporter& reporter, const char* what, const std::string& c, const std::string& cpp) {
    const double ours = reporter.Time(c);
    const double reference = reporter.Time(cpp);
    if (ours > 0 && reference > 0) {
        std::printf("%s: %.3f (%.1f ns against %.1f ns a latitude)\n", what, ours / reference, ours * 1e6 / kLatitudes,
                    reference * 1e6 / kLatitudes);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    Latitudes();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Ratio(reporter, "tarvik_zone / ZoneCalculation::Calculate", "BM_CZone", "BM_CppCalculate");
    Ratio(reporter, "tarvik_zone_texts / Calculate with GForm texts, 15 digits", "BM_CZoneTexts15", "BM_CppCalculateTexts15");
    benchmark::Shutdown();
    return 0;
}
