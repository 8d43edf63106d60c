#pragma once

#include "core/crmath/DoubleDouble.h"
#include "core/crmath/Isa.h"

// The quick stages of log and atan, built once for each instruction set (core/crmath/Isa.h):
// QuickLogarithm.cpp and QuickArcTangent.cpp, in namespace portable in their own translation units
// and in namespace fma through FmaBuild.cpp. Each build of LogFast and AtanFast is the whole
// function: the quick evaluation and its rounding test inline, and for the few arguments that the
// test leaves open, and for the special ones, the calls below into the portable code. The two
// builds give the same bits for every argument; the tests compare them.
namespace tarvik::crmath {

// The bounds of the quick values' relative errors that the rounding tests take (derived beside
// the evaluations, 2^-66.3 and 2^-65.5 at most): tighter than kQuickErrorBound, so that about one
// call in 700 goes on to the accurate evaluation, where one in 90 would.
inline constexpr double kQuickLogErrorBound = 0x1p-64;
inline constexpr double kQuickAtanErrorBound = 0x1p-64;

// This translation unit's build: the namespace of DoubleDouble.h's functions, inline.
inline namespace TARVIK_CRMATH_ISA {
double LogFast(double x);
double AtanFast(double x);
// The quick approximations alone, as quick::Log and quick::Atan give them (Stages.h).
bool QuickLog(double x, DD& y);
bool QuickAtan(double x, DD& y);
}  // namespace TARVIK_CRMATH_ISA

// The other build, for the portable code that chooses between the two (and for the tests).
#define TARVIK_CRMATH_ISA_NUMBER_portable 0
#define TARVIK_CRMATH_ISA_NUMBER_fma 1
#define TARVIK_CRMATH_ISA_NUMBER_OF_(isa) TARVIK_CRMATH_ISA_NUMBER_##isa
#define TARVIK_CRMATH_ISA_NUMBER_OF(isa) TARVIK_CRMATH_ISA_NUMBER_OF_(isa)
#if TARVIK_CRMATH_FMA_BUILD && TARVIK_CRMATH_ISA_NUMBER_OF(TARVIK_CRMATH_ISA) == 0
namespace fma {
double LogFast(double x);
double AtanFast(double x);
bool QuickLog(double x, DD& y);
bool QuickAtan(double x, DD& y);
}  // namespace fma
#endif

// The rest of each function, out of line in the portable code: the accurate evaluation and the
// exact path, for an argument whose quick value did not round surely; and the arguments that the
// quick stages leave out (log: zero, negative numbers, subnormals, infinities and NaN; atan: NaN,
// |x| < 2^-27 and |x| >= 2^60).
double LogAfterQuickStage(double x);
double LogOfOtherDoubles(double x);
double AtanAfterQuickStage(double x);
double AtanOfOtherDoubles(double x);

}  // namespace tarvik::crmath
