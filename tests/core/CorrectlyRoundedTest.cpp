// The correctly rounded functions against MPFR, whose functions round correctly by design: random
// arguments over the domains that the zone computation reaches and beyond, the published lists of
// the hardest-to-round arguments, the edges of the kernels' tables, thresholds and reductions,
// and the special values with their flags.
#include "core/CorrectlyRounded.h"
#include "core/crmath/Isa.h"
#include "core/crmath/Stages.h"
#include "core/crmath/Tables.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace crmath = tarvik::crmath;

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Function {
    const char* name;
    double (*ours)(double);
    double (*exact)(double);
    bool (*quick)(double, crmath::DD&);
    bool (*accurate)(double, crmath::DD&);
    MpfrFunction mpfr;
};

bool QuickSin(double x, crmath::DD& y) {
    crmath::DD cosine;
    return crmath::quick::SinCos(x, y, cosine);
}

bool QuickCos(double x, crmath::DD& y) {
    crmath::DD sine;
    return crmath::quick::SinCos(x, sine, y);
}

const Function kFunctions[] = {
    {"sin", crmath::Sin, crmath::exact::Sin, QuickSin, crmath::accurate::Sin, mpfr_sin},
    {"cos", crmath::Cos, crmath::exact::Cos, QuickCos, crmath::accurate::Cos, mpfr_cos},
    {"tan", crmath::Tan, crmath::exact::Tan, crmath::quick::Tan, crmath::accurate::Tan, mpfr_tan},
    {"atan", crmath::Atan, crmath::exact::Atan, crmath::quick::Atan, crmath::accurate::Atan, mpfr_atan},
    {"log", crmath::Log, crmath::exact::Log, crmath::quick::Log, crmath::accurate::Log, mpfr_log},
};

// MPFR's correctly rounded double (with the double's exponent range, subnormals included).
double Reference(const Function& f, double x) {
    mpfr_t a, y;
    mpfr_init2(a, 53);
    mpfr_init2(y, 53);
    mpfr_set_d(a, x, MPFR_RNDN);
    const int ternary = f.mpfr(y, a, MPFR_RNDN);
    mpfr_subnormalize(y, ternary, MPFR_RNDN);
    const double result = mpfr_get_d(y, MPFR_RNDN);
    mpfr_clear(a);
    mpfr_clear(y);
    return result;
}

// How far a value lies from the nearest midpoint between two doubles, relative to the value: the
// arguments where this is smallest are the hardest to round.
double MidpointDistance(const Function& f, double x) {
    mpfr_t a, y, mid;
    mpfr_inits2(400, a, y, mid, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, x, MPFR_RNDN);
    f.mpfr(y, a, MPFR_RNDN);
    const double down = mpfr_get_d(y, MPFR_RNDZ);
    const double up = std::nextafter(down, std::copysign(INFINITY, down));
    mpfr_set_d(mid, down, MPFR_RNDN);
    mpfr_add_d(mid, mid, up, MPFR_RNDN);
    mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
    mpfr_sub(mid, y, mid, MPFR_RNDN);
    mpfr_div(mid, mid, y, MPFR_RNDN);
    const double distance = std::fabs(mpfr_get_d(mid, MPFR_RNDN));
    mpfr_clears(a, y, mid, static_cast<mpfr_ptr>(nullptr));
    return distance;
}

// The relative error of an approximation hi + lo.
double ApproximationError(const Function& f, double x, crmath::DD p) {
    mpfr_t a, y, approximation;
    mpfr_inits2(400, a, y, approximation, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, x, MPFR_RNDN);
    f.mpfr(y, a, MPFR_RNDN);
    mpfr_set_d(approximation, p.hi, MPFR_RNDN);
    mpfr_add_d(approximation, approximation, p.lo, MPFR_RNDN);
    mpfr_sub(approximation, approximation, y, MPFR_RNDN);
    mpfr_div(approximation, approximation, y, MPFR_RNDN);
    const double error = std::fabs(mpfr_get_d(approximation, MPFR_RNDN));
    mpfr_clears(a, y, approximation, static_cast<mpfr_ptr>(nullptr));
    return error;
}

bool SameDouble(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

// How many random arguments each domain gets: a quick run by default, TARVIK_CR_ARGUMENTS in the
// soak run.
long ArgumentCount() {
    const char* text = std::getenv("TARVIK_CR_ARGUMENTS");
    return text ? std::atol(text) : 40000;
}

// The domains that the steps reach, and the rest of the doubles.
struct Domain {
    const char* name;
    double (*draw)(std::mt19937_64&);
    long share = 1;  // the domain gets 1/share of the arguments
};

double Uniform(std::mt19937_64& g, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(g);
}

// Any finite double of either sign, spread evenly over the exponents. The bits are looked at, not
// the double: a NaN must not reach a comparison, which may flag it invalid.
double AnyDouble(std::mt19937_64& g) {
    std::uint64_t bits;
    do {
        bits = g();
    } while (((bits >> 52) & 0x7ff) == 0x7ff);
    return std::bit_cast<double>(bits);
}

std::vector<Domain> DomainsOf(const std::string& function) {
    if (function == "tan") {
        return {{"(pi/180) latitude", [](std::mt19937_64& g) { return (M_PI / 180) * Uniform(g, -90, 90); }},
                {"(pi/180) of any finite latitude", [](std::mt19937_64& g) { return (M_PI / 180) * AnyDouble(g); }, 10}};
    }
    if (function == "atan") {
        return {{"(1 - e^2) tan x", [](std::mt19937_64& g) { return 0.9933 * std::tan(Uniform(g, -1.5707, 1.5707)); }},
                {"any double", AnyDouble, 10}};
    }
    if (function == "log") {
        return {{"ratios near 1", [](std::mt19937_64& g) { return 1.0 + Uniform(g, -0.02, 0.02); }},
                {"any positive double", [](std::mt19937_64& g) { return std::fabs(AnyDouble(g)); }, 10}};
    }
    return {{"psi", [](std::mt19937_64& g) { return Uniform(g, -M_PI / 2, M_PI / 2); }},
            {"any double", AnyDouble, 10}};
}

TEST(CorrectlyRoundedTest, randomArgumentsRoundAsMpfrDoes) {
    for (const Function& f : kFunctions) {
        for (const Domain& domain : DomainsOf(f.name)) {
            const long count = ArgumentCount() / domain.share;
            std::mt19937_64 g(20261214);
            long wrong = 0;
            const std::uint64_t exactBefore = crmath::ExactPathCount();
            for (long i = 0; i < count; ++i) {
                const double x = domain.draw(g);
                const double expected = Reference(f, x);
                const double got = f.ours(x);
                if (!SameDouble(got, expected) && ++wrong <= 5) {
                    ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ") = " << got << ", MPFR: " << expected;
                }
            }
            EXPECT_EQ(wrong, 0) << f.name << " over " << domain.name;
            std::printf("%s over %s: %ld arguments, %llu on the exact path\n", f.name, domain.name, count,
                        static_cast<unsigned long long>(crmath::ExactPathCount() - exactBefore));
        }
    }
}

// The exact path is reached rarely by the random arguments; here it answers for all of them.
TEST(CorrectlyRoundedTest, exactPathRoundsAsMpfrDoes) {
    const long count = std::max(1000L, ArgumentCount() / 40);
    for (const Function& f : kFunctions) {
        for (const Domain& domain : DomainsOf(f.name)) {
            std::mt19937_64 g(4);
            long wrong = 0;
            for (long i = 0; i < count; ++i) {
                const double x = domain.draw(g);
                if (std::fabs(x) < 0x1p-27 || x == 1.0) continue;  // answered before the exact path
                const double expected = Reference(f, x);
                const double got = f.exact(x);
                if (!SameDouble(got, expected) && ++wrong <= 5) {
                    ADD_FAILURE() << "exact " << f.name << "(" << std::hexfloat << x << ") = " << got
                                  << ", MPFR: " << expected;
                }
            }
            EXPECT_EQ(wrong, 0) << f.name << " over " << domain.name;
        }
    }
}

// The rounding tests take the quick and the accurate approximations' relative errors to be below
// their bounds; the error analyses give about 2^-64 and 2^-80. A margin of 2^2 and 2^6 below the
// bounds is asked here, so that an error that grows (a coefficient or a table entry off) shows
// before it reaches the bound.
TEST(CorrectlyRoundedTest, approximationsStayWithinTheirBounds) {
    const long count = std::max(2000L, ArgumentCount() / 20);
    for (const Function& f : kFunctions) {
        for (const Domain& domain : DomainsOf(f.name)) {
            std::mt19937_64 g(7);
            double quickLargest = 0, accurateLargest = 0;
            for (long i = 0; i < count; ++i) {
                const double x = domain.draw(g);
                crmath::DD p;
                if (std::fabs(x) < 0x1p-27) continue;
                if (f.quick(x, p)) quickLargest = std::max(quickLargest, ApproximationError(f, x, p));
                if (f.accurate(x, p)) accurateLargest = std::max(accurateLargest, ApproximationError(f, x, p));
            }
            EXPECT_LT(quickLargest, crmath::kQuickErrorBound / 4)
                << "quick " << f.name << " over " << domain.name << ": 2^" << std::log2(quickLargest);
            EXPECT_LT(accurateLargest, crmath::kAccurateErrorBound / 64)
                << "accurate " << f.name << " over " << domain.name << ": 2^" << std::log2(accurateLargest);
            std::printf("%s over %s: largest relative errors 2^%.1f (quick), 2^%.1f (accurate)\n", f.name,
                        domain.name, std::log2(quickLargest), std::log2(accurateLargest));
        }
    }
}

// Arguments that are hard to reduce or to round, each against MPFR.
TEST(CorrectlyRoundedTest, hardArgumentsRoundAsMpfrDoes) {
    std::vector<double> arguments = {
        // The double closest to a multiple of pi/2 (x mod pi/2 about 4.7e-19), and its neighbours.
        std::ldexp(6381956970095103.0, 797),
        std::nextafter(std::ldexp(6381956970095103.0, 797), 0.0),
        // The largest and smallest doubles, subnormals, powers of two.
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), 0x1.fffffffffffffp-1023, 0x1p-27, 0x1.fffffffffffffp-28,
        0x1p20, 0x1.fffffffffffffp19, 0x1p30, 0x1p53, 0x1p100, 1.0, 2.0, 0.5,
        // A worst case of the logarithm (61 ones after the 53rd bit; Lefevre and Muller).
        3767500756895095.0 / 8796093022208.0,
        // Near 1 for the logarithm, and the latitudes of the poles in radians.
        std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), M_PI / 2, std::nextafter(M_PI / 2, 0.0),
    };
    // The doubles nearest k pi/2 and their neighbours, for k up to 4000: tan, sin and cos of these
    // are where reduction loses the most bits.
    mpfr_t k_pi_2;
    mpfr_init2(k_pi_2, 200);
    for (long k = 1; k <= 4000; ++k) {
        mpfr_const_pi(k_pi_2, MPFR_RNDN);
        mpfr_mul_si(k_pi_2, k_pi_2, k, MPFR_RNDN);
        mpfr_div_2ui(k_pi_2, k_pi_2, 1, MPFR_RNDN);
        const double x = mpfr_get_d(k_pi_2, MPFR_RNDN);
        arguments.insert(arguments.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)});
    }
    mpfr_clear(k_pi_2);
    // Arguments whose values lie closest to a midpoint, found among random ones (the search keeps
    // the closest few hundred of each function; they are the ones that the rounding test sends to
    // the exact path).
    for (const Function& f : kFunctions) {
        std::mt19937_64 g(99);
        const auto domain = DomainsOf(f.name).front();
        std::vector<std::pair<double, double>> closest;
        for (int i = 0; i < 20000; ++i) {
            const double x = domain.draw(g);
            closest.emplace_back(MidpointDistance(f, x), x);
        }
        std::partial_sort(closest.begin(), closest.begin() + 200, closest.end());
        for (int i = 0; i < 200; ++i) arguments.push_back(closest[i].second);
    }
    for (const Function& f : kFunctions) {
        long wrong = 0;
        for (double a : arguments) {
            for (double x : {a, -a}) {
                const double expected = Reference(f, x);
                if (!SameDouble(f.ours(x), expected) && ++wrong <= 5) {
                    ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ") = " << f.ours(x)
                                  << ", MPFR: " << expected;
                }
                if (std::fabs(x) >= 0x1p-27 && !(f.mpfr == mpfr_log && x <= 0) && x != 1.0 &&
                    !SameDouble(f.exact(x), expected) && ++wrong <= 5) {
                    ADD_FAILURE() << "exact " << f.name << "(" << std::hexfloat << x << ") = " << f.exact(x)
                                  << ", MPFR: " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << f.name;
    }
}

// The evaluations' errors within the bounds that the rounding tests take (derived beside the
// kernels), ours against MPFR, and the exact path's too: for one argument; the count of failures.
int CheckArgument(const Function& f, double x) {
    int wrong = 0;
    const double expected = Reference(f, x);
    if (!SameDouble(f.ours(x), expected) && ++wrong) {
        ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ") = " << f.ours(x) << ", MPFR: " << expected;
    }
    const bool finite = std::isfinite(x) && std::isfinite(expected) && expected != 0.0;
    if (!finite || std::fabs(x) < 0x1p-27 || (f.mpfr == mpfr_log && (x <= 0 || x == 1.0))) return wrong;
    if (!SameDouble(f.exact(x), expected) && ++wrong) {
        ADD_FAILURE() << "exact " << f.name << "(" << std::hexfloat << x << ") = " << f.exact(x) << ", MPFR: " << expected;
    }
    crmath::DD p;
    if (f.quick(x, p) && !(ApproximationError(f, x, p) < crmath::kQuickErrorBound) && ++wrong) {
        ADD_FAILURE() << "quick " << f.name << "(" << std::hexfloat << x << "): error 2^"
                      << std::log2(ApproximationError(f, x, p));
    }
    if (f.accurate(x, p) && !(ApproximationError(f, x, p) < crmath::kAccurateErrorBound) && ++wrong) {
        ADD_FAILURE() << "accurate " << f.name << "(" << std::hexfloat << x << "): error 2^"
                      << std::log2(ApproximationError(f, x, p));
    }
    return wrong;
}

// A published list: one hexadecimal double a line, "#" starting a comment.
std::vector<double> PublishedArguments(const std::string& name) {
    std::ifstream file(std::string(TARVIK_HARDEST_ARGUMENTS) + "/" + name + ".wc");
    EXPECT_TRUE(file) << name;
    std::vector<double> arguments;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        arguments.push_back(std::strtod(line.c_str() + start, nullptr));
    }
    return arguments;
}

// The published hardest-to-round arguments of each function, with both signs: every one in the
// soak run (TARVIK_CR_ARGUMENTS set), every 16th in the quick one.
TEST(CorrectlyRoundedTest, publishedHardestArgumentsRoundAsMpfrDoes) {
    const std::size_t stride = std::getenv("TARVIK_CR_ARGUMENTS") ? 1 : 16;
    for (const Function& f : kFunctions) {
        const std::vector<double> arguments = PublishedArguments(f.name);
        EXPECT_GT(arguments.size(), 30000u) << f.name;
        int wrong = 0;
        for (std::size_t i = 0; i < arguments.size() && wrong < 20; i += stride) {
            wrong += CheckArgument(f, arguments[i]);
            if (f.mpfr != mpfr_log) wrong += CheckArgument(f, -arguments[i]);
        }
        EXPECT_EQ(wrong, 0) << f.name;
    }
}

// The fast stage of sin, cos and tan in each build that runs here (Isa.h): the portable one
// always, the one with fused multiply-adds where the processor has them.
struct FastBuild {
    const char* name;
    double (*sin)(double);
    double (*cos)(double);
    void (*sinCos)(double, double&, double&);
    double (*tan)(double);
    bool (*sinCosStage)(double, crmath::DD&, crmath::DD&);
    bool (*tanStage)(double, crmath::DD&);
};

std::vector<FastBuild> FastBuilds() {
    namespace portable = crmath::isa::portable;
    std::vector<FastBuild> builds = {{"portable", portable::FastSin, portable::FastCos, portable::FastSinCos,
                                      portable::FastTan, portable::FastSinCosStage, portable::FastTanStage}};
#if TARVIK_CRMATH_FMA_BUILD
    namespace fma = crmath::isa::fma;
    if (crmath::UseFmaBuild()) {
        builds.push_back({"fma", fma::FastSin, fma::FastCos, fma::FastSinCos, fma::FastTan, fma::FastSinCosStage,
                          fma::FastTanStage});
    }
#endif
    return builds;
}

// The fast stage's table and reduction constants against MPFR: each entry the pair nearest
// sin(j pi/256) (hi the nearest double, lo the double nearest the rest), C1 and C2 of at most 30
// significant bits, so that k C1 and k C2 are exact for |k| < 2^23, and C1 + C2 + C3 within 2^-120
// of pi/256.
TEST(CorrectlyRoundedTest, fastStageTableIsTheNearestPairs) {
    namespace tables = crmath::tables;
    mpfr_t value, rest;
    mpfr_inits2(300, value, rest, static_cast<mpfr_ptr>(nullptr));
    int wrong = 0;
    for (int j = 0; j < 512; ++j) {
        mpfr_const_pi(value, MPFR_RNDN);
        mpfr_mul_si(value, value, j, MPFR_RNDN);
        mpfr_div_2ui(value, value, 8, MPFR_RNDN);
        mpfr_sin(value, value, MPFR_RNDN);
        if (j % 256 == 0) mpfr_set_zero(value, 1);  // sin of a multiple of pi, which MPFR's pi misses by 2^-300
        const double hi = mpfr_get_d(value, MPFR_RNDN);
        mpfr_sub_d(rest, value, hi, MPFR_RNDN);
        const double lo = mpfr_get_d(rest, MPFR_RNDN);
        if ((tables::kSinPiOver256Table[j][0] != hi || tables::kSinPiOver256Table[j][1] != lo) && ++wrong <= 5) {
            ADD_FAILURE() << "sin(" << j << " pi/256): " << std::hexfloat << tables::kSinPiOver256Table[j][0] << " + "
                          << tables::kSinPiOver256Table[j][1] << ", MPFR: " << hi << " + " << lo;
        }
    }
    EXPECT_EQ(wrong, 0);
    for (const double piece : {tables::kPiOver256C1, tables::kPiOver256C2}) {
        int exponent;
        const double mantissa = std::frexp(piece, &exponent);
        EXPECT_EQ(std::ldexp(mantissa, 30), std::nearbyint(std::ldexp(mantissa, 30))) << std::hexfloat << piece;
    }
    mpfr_const_pi(value, MPFR_RNDN);
    mpfr_div_2ui(value, value, 8, MPFR_RNDN);
    for (const double piece : {tables::kPiOver256C1, tables::kPiOver256C2, tables::kPiOver256C3}) {
        mpfr_sub_d(value, value, piece, MPFR_RNDN);  // exact at 300 bits
    }
    EXPECT_LT(std::fabs(mpfr_get_d(value, MPFR_RNDN)), 0x1p-120);
    mpfr_const_pi(value, MPFR_RNDN);
    mpfr_ui_div(value, 256, value, MPFR_RNDN);
    EXPECT_EQ(tables::k256OverPi, mpfr_get_d(value, MPFR_RNDN));
    mpfr_clears(value, rest, static_cast<mpfr_ptr>(nullptr));
}

// The two builds give the same bits, where both run: on the published hardest arguments (every
// 64th, each of which takes the exact path, and every one in the soak run), on doubles next to
// k pi/2 and on random arguments over the fast stage's range and beyond.
TEST(CorrectlyRoundedTest, fastStageBuildsGiveTheSameBits) {
    const std::vector<FastBuild> builds = FastBuilds();
    if (builds.size() < 2) GTEST_SKIP() << "no build with fused multiply-add runs on this processor";
    const FastBuild& portable = builds[0];
    const FastBuild& fma = builds[1];
    std::vector<double> arguments;
    const std::size_t stride = std::getenv("TARVIK_CR_ARGUMENTS") ? 1 : 64;
    for (const char* name : {"sin", "cos", "tan"}) {
        const std::vector<double> published = PublishedArguments(name);
        for (std::size_t i = 0; i < published.size(); i += stride) arguments.push_back(published[i]);
    }
    for (int k = 1; k <= 2000; ++k) arguments.push_back(std::nearbyint(k * (M_PI / 2) * 0x1p40) * 0x1p-40);
    std::mt19937_64 g(17);
    for (int i = 0; i < 100000; ++i) arguments.push_back(i % 2 ? Uniform(g, -0x1p17, 0x1p17) : Uniform(g, -8, 8));
    for (int i = 0; i < 1000; ++i) arguments.push_back(AnyDouble(g));  // most of them for the exact path
    long wrong = 0;
    for (const double a : arguments) {
        for (const double x : {a, -a}) {
            double ps, pc, fs, fc;
            portable.sinCos(x, ps, pc);
            fma.sinCos(x, fs, fc);
            const bool same = SameDouble(portable.sin(x), fma.sin(x)) && SameDouble(portable.cos(x), fma.cos(x)) &&
                              SameDouble(portable.tan(x), fma.tan(x)) && SameDouble(ps, fs) && SameDouble(pc, fc);
            if (!same && ++wrong <= 5) ADD_FAILURE() << "the builds differ at " << std::hexfloat << x;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The fast stage's approximations within kFastSinCosBound and kFastTanBound (derived beside them,
// in QuickTrigonometric.cpp), in each build, against MPFR, where its error is largest: at the edges
// (j + 1/2) pi/256 of its table cells (|r| largest), next to the multiples j pi/256 (|r| small,
// down to the 2^-27 where the stage stops; at the multiples of pi/2 sin or cos is as small as r),
// around the tiny and the largest arguments that it takes (2^-27, 2^16), at the largest k of
// its reduction; and the functions' results there against MPFR's.
TEST(CorrectlyRoundedTest, fastStageStaysWithinItsBoundsAtItsEdges) {
    std::vector<double> arguments;
    auto around = [&arguments](double x) {
        double below = x, above = x;
        arguments.push_back(x);
        for (int k = 0; k < 2; ++k) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            arguments.push_back(below);
            arguments.push_back(above);
        }
    };
    mpfr_t point, piOver256;
    mpfr_inits2(200, point, piOver256, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(piOver256, MPFR_RNDN);
    mpfr_div_2ui(piOver256, piOver256, 8, MPFR_RNDN);
    auto at = [&](double j, double offset) {  // the double nearest j pi/256 + offset
        mpfr_mul_d(point, piOver256, j, MPFR_RNDN);
        mpfr_add_d(point, point, offset, MPFR_RNDN);
        return mpfr_get_d(point, MPFR_RNDN);
    };
    for (int j = 0; j < 512; ++j) {  // every table entry (and with -x, every one again, from the other side)
        around(at(j + 0.5, 0));
        for (const double offset : {0x1p-27, -0x1p-27, 0x1.1p-27, -0x1.1p-27, 0x1p-20, -0x1p-20}) around(at(j, offset));
    }
    for (const double j : {85439.5, 85440.0, 5340000.5, 5340353.0}) {  // at 2^10 and 2^16
        around(at(j, 0));
        around(at(j, 0x1.1p-27));
    }
    mpfr_clears(point, piOver256, static_cast<mpfr_ptr>(nullptr));
    for (const double x : {0x1p-27, 0x1p16, 0.5 * 3.14159265358979 / 256}) around(x);

    const Function& sin = kFunctions[0];
    const Function& cos = kFunctions[1];
    const Function& tan = kFunctions[2];
    for (const FastBuild& build : FastBuilds()) {
        long wrong = 0, taken = 0;
        double largestSinCos = 0, largestTan = 0;
        for (const double a : arguments) {
            for (const double x : {a, -a}) {
                crmath::DD s, c, t;
                if (build.sinCosStage(x, s, c)) {
                    ++taken;
                    largestSinCos = std::max({largestSinCos, ApproximationError(sin, x, s), ApproximationError(cos, x, c)});
                }
                if (build.tanStage(x, t)) largestTan = std::max(largestTan, ApproximationError(tan, x, t));
                const bool rounded = SameDouble(build.sin(x), Reference(sin, x)) &&
                                     SameDouble(build.cos(x), Reference(cos, x)) &&
                                     SameDouble(build.tan(x), Reference(tan, x));
                if (!rounded && ++wrong <= 5) ADD_FAILURE() << build.name << ": " << std::hexfloat << x;
            }
        }
        EXPECT_EQ(wrong, 0) << build.name;
        EXPECT_GT(taken, static_cast<long>(arguments.size())) << build.name;  // most of them, with both signs
        EXPECT_LT(largestSinCos, crmath::kFastSinCosBound) << build.name << ": 2^" << std::log2(largestSinCos);
        EXPECT_LT(largestTan, crmath::kFastTanBound) << build.name << ": 2^" << std::log2(largestTan);
        std::printf("fast stage, %s build: %ld of %zu arguments, largest relative errors 2^%.1f (sin, cos), 2^%.1f (tan)\n",
                    build.name, taken, 2 * arguments.size(), std::log2(largestSinCos), std::log2(largestTan));
    }
}

// The kernels' own hard cases: the edges of the table cells (j + 1/2)/64 of sin, cos and tan, in
// the first quadrant and reduced from the next ones, and of atan, directly and through 1/x; the
// logarithm's cell edges 1 + (i + 1/2)/256 and sqrt 2, at several powers of two and among the
// subnormals; and the thresholds: 2^-27 (the small arguments), 2^20 (the quick reduction), 2^-28
// from a multiple of pi/2, 1 and 2^60 (atan), each with its neighbours a few units away.
TEST(CorrectlyRoundedTest, cellEdgesThresholdsAndReductionEdgesRoundAsMpfrDoes) {
    auto around = [](std::vector<double>& out, double x) {
        double below = x, above = x;
        out.push_back(x);
        for (int k = 0; k < 3; ++k) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            out.push_back(below);
            out.push_back(above);
        }
    };
    std::vector<double> trigonometric, arcTangent, logarithm;
    mpfr_t multiple;
    mpfr_init2(multiple, 200);
    for (int j = 0; j <= 51; ++j) {
        const double edge = (j + 0.5) / 64;
        around(trigonometric, edge);
        for (long k = 1; k <= 8; ++k) {  // k pi/2 + edge, as the doubles nearest
            mpfr_const_pi(multiple, MPFR_RNDN);
            mpfr_mul_si(multiple, multiple, k, MPFR_RNDN);
            mpfr_div_2ui(multiple, multiple, 1, MPFR_RNDN);
            mpfr_add_d(multiple, multiple, edge, MPFR_RNDN);
            around(trigonometric, mpfr_get_d(multiple, MPFR_RNDN));
        }
    }
    for (long k = 1; k <= 8; ++k) {  // 2^-28 from k pi/2, where the quick reduction stops
        mpfr_const_pi(multiple, MPFR_RNDN);
        mpfr_mul_si(multiple, multiple, k, MPFR_RNDN);
        mpfr_div_2ui(multiple, multiple, 1, MPFR_RNDN);
        for (const double offset : {0x1p-28, -0x1p-28}) {
            mpfr_t shifted;
            mpfr_init2(shifted, 200);
            mpfr_add_d(shifted, multiple, offset, MPFR_RNDN);
            around(trigonometric, mpfr_get_d(shifted, MPFR_RNDN));
            mpfr_clear(shifted);
        }
    }
    mpfr_clear(multiple);
    for (const double x : {0x1p-27, 0x1p20, M_PI / 4}) around(trigonometric, x);
    for (int j = 0; j <= 63; ++j) {
        around(arcTangent, (j + 0.5) / 64);
        around(arcTangent, 64 / (j + 0.5));
    }
    for (const double x : {0x1p-27, 1.0, 0x1p60}) around(arcTangent, x);
    for (int i = -75; i <= 105; ++i) {
        for (const int power : {0, 1, -1, 100, -1000, 1023}) around(logarithm, std::ldexp(1 + (i + 0.5) / 256, power));
    }
    for (const int power : {0, -1, 500, -1074 + 52}) around(logarithm, std::ldexp(0x1.6a09e667f3bcdp0, power));
    for (const double x : {0x1p-1074, 0x1.8p-1070, 0x1.fffffffffffffp-1023, 0x1p-1022}) around(logarithm, x);

    for (const Function& f : kFunctions) {
        const std::vector<double>& arguments =
            f.mpfr == mpfr_atan ? arcTangent : f.mpfr == mpfr_log ? logarithm : trigonometric;
        int wrong = 0;
        for (const double x : arguments) {
            wrong += CheckArgument(f, x);
            if (f.mpfr != mpfr_log) wrong += CheckArgument(f, -x);
        }
        EXPECT_EQ(wrong, 0) << f.name;
    }
}

// The quick stages' own edges: the logarithm's cells 1 + (i + 1/2)/256 (read from the mantissa's
// top bits, so at every power of two alike), the change to m/2 at i = 106, the powers of two and
// the doubles next to 1; the arc tangent's cells, 2^E (1 + k/n) for the binades 2^-8 to 2^7, with
// 2^7 where 1/x takes over, and large arguments up to 2^60. Both builds' quick values are held to
// the bound that their rounding test takes (tighter than kQuickErrorBound), where the processor
// runs both.
TEST(CorrectlyRoundedTest, quickStageCellEdgesRoundAsMpfrDoes) {
    auto around = [](std::vector<double>& out, double x, int steps) {
        double below = x, above = x;
        out.push_back(x);
        for (int k = 0; k < steps; ++k) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            out.push_back(below);
            out.push_back(above);
        }
    };
    std::vector<double> logarithm, arcTangent;
    for (int i = 0; i <= 256; ++i) {
        for (const int power : {0, -1, 1, 1023, -1022, -1040}) around(logarithm, std::ldexp(1 + (i + 0.5) / 256, power), 2);
    }
    for (const double x : {1.0, 2.0, 0.5, 0x1p-1022, 0x1p1023}) around(logarithm, x, 40);
    for (int k = 1; k <= 200; ++k) logarithm.push_back(1 + k * 0x1p-17);  // near 1, where log x = log(1 + r)
    for (int k = 1; k <= 200; ++k) logarithm.push_back(1 - k * 0x1p-18);
    const int cells[] = {1, 1, 2, 4, 8, 16, 32, 32, 32, 16, 8, 4, 2, 1, 1};  // binades 2^-7 .. 2^7
    for (int e = -8; e <= 7; ++e) {
        const int n = e < -7 ? 1 : cells[e + 7];
        for (int k = 0; k <= 2 * n; ++k) around(arcTangent, std::ldexp(1 + k / (2.0 * n), e), 2);
    }
    for (const double x : {0x1p7, 0x1p8, 1e6, 0x1p30, 0x1p59, 0x1.fffffffffffffp59}) around(arcTangent, x, 3);

    for (const Function& f : kFunctions) {
        const bool isLog = f.mpfr == mpfr_log;
        if (!isLog && f.mpfr != mpfr_atan) continue;
        const double bound = isLog ? crmath::kFastLogBound : crmath::kFastAtanBound;
        int wrong = 0;
        for (const double x : isLog ? logarithm : arcTangent) {
            wrong += CheckArgument(f, x);
            if (!isLog) wrong += CheckArgument(f, -x);
            if (isLog && x == 1.0) continue;  // log 1 = 0: no relative error to take
#if TARVIK_CRMATH_FMA_BUILD
            crmath::DD p;
            const bool fmaApplies = crmath::UseFmaBuild() && (isLog ? crmath::isa::fma::FastLogStage(x, p) : crmath::isa::fma::FastAtanStage(x, p));
            if (fmaApplies && !(ApproximationError(f, x, p) < bound) && ++wrong) {
                ADD_FAILURE() << "fma build's quick " << f.name << "(" << std::hexfloat << x << ")";
            }
#endif
            crmath::DD q;
            const bool portableApplies = isLog ? crmath::isa::portable::FastLogStage(x, q) : crmath::isa::portable::FastAtanStage(x, q);
            if (portableApplies && !(ApproximationError(f, x, q) < bound) && ++wrong) {
                ADD_FAILURE() << "portable build's quick " << f.name << "(" << std::hexfloat << x << ")";
            }
        }
        EXPECT_EQ(wrong, 0) << f.name;
    }
}

// What the quick stages take from their tables, against MPFR: the logarithm's c = C/512, with
// |m c - 1| < 2^-8 over its cell (so that m c - 1 is exact), t hi a multiple of 2^-42 and t hi + t lo
// within 2^-95 of -log(2^k c); the arc tangent's points B inside the cells that a's bits choose
// (each cell's own point the entry that its bits read), atan B as the nearest pair, and pi/2 last.
TEST(CorrectlyRoundedTest, quickStageTablesHoldWhatTheKernelsAssume) {
    namespace tables = crmath::tables;
    mpfr_t value, exact;
    mpfr_inits2(300, value, exact, static_cast<mpfr_ptr>(nullptr));
    auto distance = [&](double hi, double lo) {  // |hi + lo - exact|
        mpfr_set_d(value, hi, MPFR_RNDN);
        mpfr_add_d(value, value, lo, MPFR_RNDN);
        mpfr_sub(value, value, exact, MPFR_RNDN);
        return std::fabs(mpfr_get_d(value, MPFR_RNDN));
    };
    for (int i = 0; i <= 256; ++i) {
        const double* entry = tables::kQuickLogTable[i];
        const double c = entry[0];
        EXPECT_TRUE(c * 512 == std::floor(c * 512) && c >= 0.5 && c <= 1) << i;
        const double low = i == 0 ? 1.0 : 1 + (i - 0.5) / 256, high = i == 256 ? 2.0 : 1 + (i + 0.5) / 256;
        for (const double m : {low, std::nextafter(high, 0.0)}) {
            mpfr_set_d(value, m, MPFR_RNDN);
            mpfr_mul_d(value, value, c, MPFR_RNDN);
            mpfr_sub_ui(value, value, 1, MPFR_RNDN);
            EXPECT_LT(std::fabs(mpfr_get_d(value, MPFR_RNDN)), 0x1p-8) << i;
        }
        const int k = i >= tables::kQuickLogSplit ? 1 : 0;
        EXPECT_EQ(entry[1] * 0x1p42, std::floor(entry[1] * 0x1p42)) << i;
        mpfr_set_d(exact, k ? 2 * c : c, MPFR_RNDN);
        mpfr_log(exact, exact, MPFR_RNDN);
        mpfr_neg(exact, exact, MPFR_RNDN);
        EXPECT_LE(distance(entry[1], entry[2]), 0x1p-95) << i;
    }
    const int rows = sizeof tables::kQuickAtanRows / sizeof tables::kQuickAtanRows[0];
    const int entries = sizeof tables::kQuickAtanTable / sizeof tables::kQuickAtanTable[0];
    for (int row = 1; row < rows - 1; ++row) {  // the binades 2^-7 .. 2^6
        const int first = tables::kQuickAtanRows[row][0], next = tables::kQuickAtanRows[row + 1][0];
        for (int j = first; j < next; ++j) {
            const double b = tables::kQuickAtanTable[j][0];
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(b);
            EXPECT_EQ(static_cast<int>(bits >> 52) - (1023 - 8), row) << j;
            EXPECT_EQ(first + static_cast<int>((bits & 0x000fffffffffffffu) >> tables::kQuickAtanRows[row][1]), j) << j;
        }
    }
    for (int j = 0; j < entries; ++j) {
        const double* entry = tables::kQuickAtanTable[j];
        if (j == entries - 1) {
            EXPECT_EQ(entry[0], 0.0);
            mpfr_const_pi(exact, MPFR_RNDN);
            mpfr_div_2ui(exact, exact, 1, MPFR_RNDN);
        } else {
            mpfr_set_d(exact, entry[0], MPFR_RNDN);
            mpfr_atan(exact, exact, MPFR_RNDN);
        }
        EXPECT_LE(distance(entry[1], entry[2]), std::fabs(entry[1]) * 0x1p-105) << j;
    }
    mpfr_clears(value, exact, static_cast<mpfr_ptr>(nullptr));
}

// log's and atan's quick stages take bounds of their own (2^-64, from derived errors of 2^-66.3 and
// 2^-65.5): both builds' largest errors over random arguments, with a margin of 2^2 as above.
TEST(CorrectlyRoundedTest, quickLogAndAtanOfBothBuildsStayWithinTheirOwnBounds) {
    struct Build {
        const char* name;
        bool (*log)(double, crmath::DD&);
        bool (*atan)(double, crmath::DD&);
    };
    std::vector<Build> builds = {{"portable", crmath::isa::portable::FastLogStage, crmath::isa::portable::FastAtanStage}};
#if TARVIK_CRMATH_FMA_BUILD
    if (crmath::UseFmaBuild()) builds.push_back({"fma", crmath::isa::fma::FastLogStage, crmath::isa::fma::FastAtanStage});
#endif
    const long count = std::max(4000L, ArgumentCount() / 10);
    for (const Function& f : kFunctions) {
        const bool isLog = f.mpfr == mpfr_log;
        if (!isLog && f.mpfr != mpfr_atan) continue;
        const double bound = isLog ? crmath::kFastLogBound : crmath::kFastAtanBound;
        for (const Build& build : builds) {
            for (const Domain& domain : DomainsOf(f.name)) {
                std::mt19937_64 g(8);
                double largest = 0;
                for (long i = 0; i < count; ++i) {
                    const double x = domain.draw(g);
                    crmath::DD p;
                    if (std::fabs(x) >= 0x1p-27 && x != 1.0 && (isLog ? build.log : build.atan)(x, p)) {
                        largest = std::max(largest, ApproximationError(f, x, p));
                    }
                }
                EXPECT_LT(largest, bound / 4) << build.name << " quick " << f.name << " over " << domain.name << ": 2^"
                                              << std::log2(largest);
            }
        }
    }
}

// The two builds of the quick stages, with and without fused multiply-adds, give the same bits:
// on the published hardest arguments of log and atan (where the quick value's rounding test
// decides between the quick and the later stages) and on random ones of every kind. Skipped where
// the processor cannot run the fma build.
TEST(CorrectlyRoundedTest, portableAndFmaBuildsGiveTheSameBits) {
#if TARVIK_CRMATH_FMA_BUILD
    if (!crmath::UseFmaBuild()) GTEST_SKIP() << "no fused multiply-add on this processor";
    struct Pair {
        const char* name;
        double (*portable)(double);
        double (*fma)(double);
    };
    const Pair pairs[] = {{"log", crmath::isa::portable::FastLog, crmath::isa::fma::FastLog},
                          {"atan", crmath::isa::portable::FastAtan, crmath::isa::fma::FastAtan}};
    // Every published argument in the soak run (TARVIK_CR_ARGUMENTS set), every 16th in the quick one.
    const std::size_t stride = std::getenv("TARVIK_CR_ARGUMENTS") ? 1 : 16;
    for (const Pair& p : pairs) {
        const std::vector<double> published = PublishedArguments(p.name);
        std::vector<double> arguments;
        for (std::size_t i = 0; i < published.size(); i += stride) arguments.insert(arguments.end(), {published[i], -published[i]});
        std::mt19937_64 g(11);
        for (long i = 0; i < ArgumentCount(); ++i) {
            arguments.push_back(AnyDouble(g));
            arguments.push_back(i % 2 ? Uniform(g, 0, 4) : Uniform(g, -200, 200));
        }
        int wrong = 0;
        for (const double x : arguments) {
            const double a = p.portable(x), b = p.fma(x);
            if (!SameDouble(a, b) && ++wrong <= 5) {
                ADD_FAILURE() << p.name << "(" << std::hexfloat << x << "): portable " << a << ", fma " << b;
            }
        }
        EXPECT_EQ(wrong, 0) << p.name;
    }
#else
    GTEST_SKIP() << "one build only on this platform";
#endif
}

// Special values, and the flags that the computation's checks rely on: raised where the C library
// raises them, and nowhere else.
TEST(CorrectlyRoundedTest, specialValuesAndFlags) {
    const double inf = INFINITY, nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double (*f)(double);
        double x;
        double expected;
        int flags;
    };
    const Case cases[] = {
        {"sin", crmath::Sin, -0.0, -0.0, 0},          {"sin", crmath::Sin, inf, nan, FE_INVALID},
        {"sin", crmath::Sin, nan, nan, 0},            {"cos", crmath::Cos, 0.0, 1.0, 0},
        {"cos", crmath::Cos, -inf, nan, FE_INVALID},  {"tan", crmath::Tan, -0.0, -0.0, 0},
        {"tan", crmath::Tan, inf, nan, FE_INVALID},   {"atan", crmath::Atan, -0.0, -0.0, 0},
        {"atan", crmath::Atan, inf, 0x1.921fb54442d18p0, 0},
        {"atan", crmath::Atan, -inf, -0x1.921fb54442d18p0, 0},
        {"atan", crmath::Atan, nan, nan, 0},          {"log", crmath::Log, 1.0, 0.0, 0},
        {"log", crmath::Log, 0.0, -inf, FE_DIVBYZERO}, {"log", crmath::Log, -0.0, -inf, FE_DIVBYZERO},
        {"log", crmath::Log, -1.0, nan, FE_INVALID},  {"log", crmath::Log, -inf, nan, FE_INVALID},
        {"log", crmath::Log, inf, inf, 0},            {"log", crmath::Log, nan, nan, 0},
    };
    constexpr int kTested = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    for (const Case& c : cases) {
        std::feclearexcept(kTested);
        const double got = c.f(c.x);
        const int raised = std::fetestexcept(kTested);
        EXPECT_TRUE(SameDouble(got, c.expected)) << c.name << "(" << c.x << ") = " << got;
        EXPECT_EQ(raised, c.flags) << c.name << "(" << c.x << ")";
    }
    // No flag on finite arguments in the functions' domains, the exact path included.
    std::mt19937_64 g(1);
    std::feclearexcept(kTested);
    for (const Function& f : kFunctions) {
        for (int i = 0; i < 20000; ++i) {
            const double x = AnyDouble(g);
            const double argument = f.mpfr == mpfr_log ? std::fabs(x) : x;
            if (argument == 0.0 && f.mpfr == mpfr_log) continue;
            (void)f.ours(argument);
            if (i % 100 == 0 && std::fabs(argument) >= 0x1p-27) (void)f.exact(argument);
            if (std::fetestexcept(kTested) != 0) {
                ADD_FAILURE() << f.name << "(" << std::hexfloat << argument << ") raised " << std::fetestexcept(kTested);
                std::feclearexcept(kTested);
            }
        }
    }
}

// SinCos gives what Sin and Cos give.
TEST(CorrectlyRoundedTest, sinCosGivesSinAndCos) {
    std::mt19937_64 g(3);
    for (int i = 0; i < 20000; ++i) {
        const double x = i % 2 ? Uniform(g, -2, 2) : AnyDouble(g);
        double s, c;
        crmath::SinCos(x, s, c);
        ASSERT_TRUE(SameDouble(s, crmath::Sin(x)) && SameDouble(c, crmath::Cos(x))) << std::hexfloat << x;
    }
}

}  // namespace
