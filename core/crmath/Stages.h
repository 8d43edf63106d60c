#pragma once

#include <cstdint>

#include "core/crmath/DoubleDouble.h"

// The three stages of each correctly rounded function, for the functions themselves, their tests
// and the benchmarks; the programs use only core/CorrectlyRounded.h.
//
// Each function first evaluates a fast approximation hi + lo and returns its rounding where the
// rounding test proves it (RoundSurely): sin, cos and tan for 2^-27 <= |x| <= 2^16
// (kFastSinCosBound, kFastTanBound), log and atan for all but their special and extreme arguments
// (kFastLogBound, kFastAtanBound), in each case for all but some 0.1 to 0.3 % of the arguments.
// Beyond 2^16, sin, cos and tan take an older quick stage (kQuickErrorBound; quick::SinCos and
// quick::Tan give the fast stage's approximation where it applies, that one elsewhere). The
// accurate evaluation (bound kAccurateErrorBound) then decides all but about one in 10^5 of the
// rest, and for those, and for the arguments outside the evaluations' range, the exact path
// evaluates the function with 512-bit floating-point numbers and rounds that (BigFloat). Each bound
// is derived, step by step, beside its evaluation; the constants here leave a margin over the
// largest derived ones (2^-62 for the quick tangent, 2^-75.6 for the accurate logarithm).
namespace tarvik::crmath {

inline constexpr double kQuickErrorBound = 0x1p-61;
inline constexpr double kAccurateErrorBound = 0x1p-74;

// The fast stage of sin, cos and tan (core/crmath/QuickTrigonometric.cpp), for 2^-27 <= |x| <=
// 2^16: the bounds of its relative errors, derived beside it (2^-64.6 and 2^-63.4).
inline constexpr double kFastSinCosBound = 0x1p-64;
inline constexpr double kFastTanBound = 0x1p-63;
// The fast stages of log and atan (QuickLogarithm.cpp, QuickArcTangent.cpp): the bounds that their
// rounding tests take, over the derived 2^-66.3 and 2^-65.5, so that about one call in 700 goes on
// to the accurate evaluation.
inline constexpr double kFastLogBound = 0x1p-64;
inline constexpr double kFastAtanBound = 0x1p-64;

// The fast stages in each build (Isa.h): the functions whole, and the stages' approximations alone
// (false outside their ranges; sin, cos and tan next to a multiple of pi/256, where they leave x to
// the other paths).
// The public functions take the fma build where UseFmaBuild() says it runs.
#define TARVIK_CRMATH_FAST_STAGES                                \
    double FastSin(double x);                                           \
    double FastCos(double x);                                           \
    void FastSinCos(double x, double& sine, double& cosine);            \
    double FastTan(double x);                                           \
    bool FastSinCosStage(double x, DD& sine, DD& cosine);               \
    bool FastTanStage(double x, DD& y);                                 \
    double FastLog(double x);                                           \
    bool FastLogStage(double x, DD& y);                                 \
    double FastAtan(double x);                                          \
    bool FastAtanStage(double x, DD& y);
namespace isa::portable {
TARVIK_CRMATH_FAST_STAGES
}  // namespace isa::portable
#if TARVIK_CRMATH_FMA_BUILD
namespace isa::fma {
TARVIK_CRMATH_FAST_STAGES
}  // namespace isa::fma
#endif
#undef TARVIK_CRMATH_FAST_STAGES

// Where the fast stage hands over, built once: the accurate stage and the exact path after its
// rounding test has failed, and the whole evaluation (special values, tiny and large arguments,
// the old quick stage and the rest) for the arguments that it does not take.
double SinAfterFastStage(double x);
double CosAfterFastStage(double x);
double TanAfterFastStage(double x);
double SinBeyondFastStage(double x);
double CosBeyondFastStage(double x);
void SinCosBeyondFastStage(double x, double& sine, double& cosine);
double TanBeyondFastStage(double x);
// The same for log (zero, negative numbers, subnormals, infinities and NaN beyond its fast stage)
// and atan (NaN, |x| < 2^-27 and |x| >= 2^60).
double LogAfterFastStage(double x);
double LogBeyondFastStage(double x);
double AtanAfterFastStage(double x);
double AtanBeyondFastStage(double x);

// The approximations of the first two stages (false where a stage does not apply to x), and the
// exact path alone (for every finite x; positive x for Log).
namespace quick {
bool SinCos(double x, DD& sine, DD& cosine);
bool Tan(double x, DD& y);
bool Atan(double x, DD& y);
bool Log(double x, DD& y);
}  // namespace quick
namespace accurate {
bool Sin(double x, DD& y);
bool Cos(double x, DD& y);
bool Tan(double x, DD& y);
bool Atan(double x, DD& y);
bool Log(double x, DD& y);
}  // namespace accurate
namespace exact {
double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Log(double x);
}  // namespace exact

// How many calls took the accurate evaluation, and how many the exact path, since the program
// started (for the benchmarks).
std::uint64_t AccuratePathCount();
std::uint64_t ExactPathCount();
void CountAccuratePath();
void CountExactPath();

// The rounding of the accurate evaluation where it is proven, or else the exact path's: what
// follows a first stage whose rounding test has failed. Both give the same double wherever both
// are tried.
template <typename Accurate, typename Exact>
double AfterFirstStage(double x, Accurate accurate, Exact exact) {
    CountAccuratePath();
    DD y;
    double result;
    if (accurate(x, y) && RoundSurely(y, kAccurateErrorBound, result)) return result;
    CountExactPath();
    return exact(x);
}

// The rounding of a quick value where it is proven, or else the accurate evaluation's, or else the
// exact path's.
template <typename Accurate, typename Exact>
double Settle(double x, DD quickValue, Accurate accurate, Exact exact) {
    double result;
    if (RoundSurely(quickValue, kQuickErrorBound, result)) return result;
    return AfterFirstStage(x, accurate, exact);
}

template <typename Quick, typename Accurate, typename Exact>
double Evaluate(double x, Quick quick, Accurate accurate, Exact exact) {
    DD y;
    if (quick(x, y)) return Settle(x, y, accurate, exact);
    CountExactPath();
    return exact(x);
}

}  // namespace tarvik::crmath
