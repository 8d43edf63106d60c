// The correctly rounded functions of core/crmath/ against glibc's and LLVM libc's, in one binary:
// the throughput of a loop over the same 2^20 uniform arguments for each (sin and cos over |x| <=
// pi/2, tan over |x| <= 2 pi, atan over |x| <= 10^6, log over (0, 4]), in ns a call, with the
// ratios of Tarvik's medians to the others' (and of its portable build's, where the fused
// multiply-add build runs and the public functions take that). The repetitions are interleaved
// at random, so that each library's rounds alternate with the others' (scripts/bench runs it on
// one pinned core); then the share of Tarvik's calls that left the first stage.
//
// LLVM libc's archive defines the same names as glibc; the build renames its functions to
// llvmlibc_sin and the others (bench/CMakeLists.txt). A function that the installed LLVM libc
// lacks (atan in LLVM libc 19) is left out of its comparison, and all of them where the build
// found no LLVM libc.
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "MedianReporter.h"

#include "core/CorrectlyRounded.h"
#include "core/crmath/Isa.h"
#include "core/crmath/Stages.h"

#if TARVIK_LLVMLIBC
extern "C" {
double llvmlibc_sin(double);
double llvmlibc_cos(double);
double llvmlibc_tan(double);
double llvmlibc_log(double);
#if TARVIK_LLVMLIBC_HAS_ATAN
double llvmlibc_atan(double);
#endif
}
#define TARVIK_LLVMLIBC_OF(name) llvmlibc_##name
#else
#define TARVIK_LLVMLIBC_OF(name) nullptr
#endif

namespace {

constexpr std::size_t kArguments = std::size_t{1} << 20;

struct Range {
    const char* name;
    double low, high;
};

const std::vector<double>& Arguments(const Range& range) {
    static std::map<std::string, std::vector<double>> all;
    std::vector<double>& values = all[range.name];
    if (values.empty()) {
        std::mt19937_64 random(20270103);
        std::uniform_real_distribution<double> uniform(range.low, range.high);
        values.resize(kArguments);
        for (double& value : values) {
            do value = uniform(random);
            while (value == 0.0);  // log's range is open at 0
        }
    }
    return values;
}

// Each call's result is summed, so that no call can be left out, and no call waits for another.
void Loop(benchmark::State& run, double (*f)(double), Range range) {
    const std::vector<double>& arguments = Arguments(range);
    for (auto _ : run) {
        double sum = 0;
        for (const double x : arguments) sum += f(x);
        benchmark::DoNotOptimize(sum);
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations() * kArguments));
}

double GlibcSin(double x) { return std::sin(x); }
double GlibcCos(double x) { return std::cos(x); }
double GlibcTan(double x) { return std::tan(x); }
double GlibcAtan(double x) { return std::atan(x); }
double GlibcLog(double x) { return std::log(x); }

struct Function {
    const char* name;
    Range range;
    double (*tarvik)(double);
    double (*glibc)(double);
    double (*llvmlibc)(double);
    double (*portable)(double);  // Tarvik's portable build, where it has two (Isa.h)
};

namespace portable = tarvik::crmath::isa::portable;

const Function kFunctions[] = {
    {"sin", {"|x| <= pi/2", -M_PI / 2, M_PI / 2}, tarvik::crmath::Sin, GlibcSin, TARVIK_LLVMLIBC_OF(sin), portable::FastSin},
    {"cos", {"|x| <= pi/2", -M_PI / 2, M_PI / 2}, tarvik::crmath::Cos, GlibcCos, TARVIK_LLVMLIBC_OF(cos), portable::FastCos},
    {"tan", {"|x| <= 2 pi", -2 * M_PI, 2 * M_PI}, tarvik::crmath::Tan, GlibcTan, TARVIK_LLVMLIBC_OF(tan), portable::FastTan},
#if TARVIK_LLVMLIBC_HAS_ATAN
    {"atan", {"|x| <= 1e6", -1e6, 1e6}, tarvik::crmath::Atan, GlibcAtan, TARVIK_LLVMLIBC_OF(atan), nullptr},
#else
    {"atan", {"|x| <= 1e6", -1e6, 1e6}, tarvik::crmath::Atan, GlibcAtan, nullptr, nullptr},
#endif
    {"log", {"(0, 4]", 0.0, 4.0}, tarvik::crmath::Log, GlibcLog, TARVIK_LLVMLIBC_OF(log), nullptr},
};

std::string Name(const Function& f, const char* library) { return std::string(library) + "_" + f.name; }

void Ratio(const MedianReporter& reporter, const Function& f, const char* library, const char* tarvik = "tarvik") {
    const double ours = reporter.Time(Name(f, tarvik));
    const double theirs = reporter.Time(Name(f, library));
    if (ours > 0 && theirs > 0) {
        std::printf("%-4s over %-12s %-15s %6.2f ns, %-8s %6.2f ns: ratio %.2f\n", f.name, f.range.name, tarvik,
                    ours / kArguments, library, theirs / kArguments, ours / theirs);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Interleaved repetitions by default: the rounds of the three libraries alternate.
    std::vector<char*> arguments(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=11";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {interleave, repetitions, aggregates});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    for (const Function& f : kFunctions) {
        benchmark::RegisterBenchmark(Name(f, "tarvik").c_str(), Loop, f.tarvik, f.range)->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(Name(f, "glibc").c_str(), Loop, f.glibc, f.range)->Unit(benchmark::kNanosecond);
        if (f.llvmlibc) {
            benchmark::RegisterBenchmark(Name(f, "llvmlibc").c_str(), Loop, f.llvmlibc, f.range)->Unit(benchmark::kNanosecond);
        }
        if (f.portable && tarvik::crmath::UseFmaBuild()) {
            benchmark::RegisterBenchmark(Name(f, "tarvik-portable").c_str(), Loop, f.portable, f.range)->Unit(benchmark::kNanosecond);
        }
    }
    std::printf("Tarvik's fast stages: the %s build\n", tarvik::crmath::UseFmaBuild() ? "fused multiply-add" : "portable");
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPer call (medians), and Tarvik's time over the other library's:\n");
    for (const Function& f : kFunctions) {
        Ratio(reporter, f, "glibc");
        Ratio(reporter, f, "llvmlibc");
        Ratio(reporter, f, "llvmlibc", "tarvik-portable");
    }

    // The share of calls that leave the first stage, over one pass of each range.
    std::printf("\nCalls that leave the first stage (one pass of 2^20 arguments each):\n");
    for (const Function& f : kFunctions) {
        const std::uint64_t accurate = tarvik::crmath::AccuratePathCount();
        const std::uint64_t exact = tarvik::crmath::ExactPathCount();
        double sum = 0;
        for (const double x : Arguments(f.range)) sum += f.tarvik(x);
        benchmark::DoNotOptimize(sum);
        std::printf("%-4s: %.4f %% to the accurate stage, %llu calls to the exact path\n", f.name,
                    100.0 * static_cast<double>(tarvik::crmath::AccuratePathCount() - accurate) / kArguments,
                    static_cast<unsigned long long>(tarvik::crmath::ExactPathCount() - exact));
    }
    benchmark::Shutdown();
    return 0;
}
