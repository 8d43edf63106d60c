// Per-call cost of the zone computation next to GeographicLib's own evaluation of the same two
// results, and of one calculate action through the window (offscreen).

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include <GeographicLib/Ellipsoid.hpp>
#include <GeographicLib/Math.hpp>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <benchmark/benchmark.h>

#include "MedianReporter.h"

#include "core/EllipsoidState.h"
#include "locale/DecimalSeparator.h"
#include "ui/frmTarvik.h"

namespace {

// Latitudes spread over the quadrant and beyond, cycled through so that no branch predictor or
// cache sees one value only.
constexpr std::array<double, 8> kLatitudes = {0.5, 12.25, 30.0, 45.0, 52.5, 67.891, 89.5, -33.3};

// psi in degrees and z, each the double nearest the exact value, and the 15-digit texts of their
// exact values, as the window shows them.
void BM_CalculateZone(benchmark::State& run) {
    tarvik::EllipsoidState state;
    state.InitEllipsoidState();
    std::size_t i = 0;
    for (auto _ : run) {
        state.phi = kLatitudes[i++ % kLatitudes.size()];
        benchmark::DoNotOptimize(state.CalculateZone(15));
    }
}
BENCHMARK(BM_CalculateZone);

// The doubles alone, as tarvik-zone's default output takes them.
void BM_CalculateZoneDoubles(benchmark::State& run) {
    tarvik::EllipsoidState state;
    state.InitEllipsoidState();
    std::size_t i = 0;
    for (auto _ : run) {
        state.phi = kLatitudes[i++ % kLatitudes.size()];
        benchmark::DoNotOptimize(state.CalculateZone(0));
    }
}
BENCHMARK(BM_CalculateZoneDoubles);

void BM_GeographicLib(benchmark::State& run) {
    tarvik::EllipsoidState bessel;  // the defining constants a and f, from the one place they live
    bessel.InitEllipsoidState();
    const GeographicLib::Ellipsoid ellipsoid(bessel.a, bessel.f);
    const double halfSurface = ellipsoid.Area() / 2;
    std::size_t i = 0;
    for (auto _ : run) {
        const double phi = kLatitudes[i++ % kLatitudes.size()];
        benchmark::DoNotOptimize(ellipsoid.GeocentricLatitude(phi));
        benchmark::DoNotOptimize(halfSurface * GeographicLib::Math::sind(ellipsoid.AuthalicLatitude(phi)));
    }
}
BENCHMARK(BM_GeographicLib);

// Set the text, Enter, both labels written.
void BM_CalculateAction(benchmark::State& run) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    modTarvik::QueryDecimalSeparator([](char* buffer, int) { buffer[0] = ','; });
    tarvik::ui::frmTarvik window;
    window.show();
    auto* box = qobject_cast<QLineEdit*>(window.Control(QStringLiteral("txtPhi")));
    auto* lblZ = qobject_cast<QLabel*>(window.Control(QStringLiteral("lblZ")));
    box->setFocus();
    const std::array<QString, 4> texts = {QStringLiteral("30"), QStringLiteral("45,0"), QStringLiteral("-12,5"),
                                          QStringLiteral("89,9")};
    std::size_t i = 0;
    for (auto _ : run) {
        box->setText(texts[i++ % texts.size()]);
        QTest::keyClick(box, Qt::Key_Return);
        benchmark::DoNotOptimize(lblZ->text().size());
    }
    if (lblZ->text() == QStringLiteral("Result z")) {
        run.SkipWithError("the calculate action wrote nothing");
    }
}
BENCHMARK(BM_CalculateAction);

// The ratio of the computation to GeographicLib's, and the calculate action's time.
void PrintRatios(const MedianReporter& reporter) {
    const double ours = reporter.Time("BM_CalculateZone");
    const double reference = reporter.Time("BM_GeographicLib");
    if (ours > 0 && reference > 0) {
        std::printf("CalculateZone with its 15-digit texts / GeographicLib time ratio: %.3f (target at most 1)\n",
                    ours / reference);
    }
    if (reporter.Time("BM_CalculateAction") > 0) {
        std::printf("calculate action: %.1f us (target under 100 us)\n", reporter.Time("BM_CalculateAction") / 1000);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    // The computations run before the toolkit starts: on some processors starting it leaves the
    // upper halves of the vector registers in use, which slows every SSE instruction after it
    // and would distort the comparison of the two.
    benchmark::RunSpecifiedBenchmarks(&reporter, "BM_CalculateZone|BM_CalculateZoneDoubles|BM_GeographicLib");
    {
        QApplication application(argc, argv);
        benchmark::RunSpecifiedBenchmarks(&reporter, "BM_CalculateAction");
    }
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
