// The exception flags of the correctly rounded functions and of the zone computation, built as the
// compiler builds by default (the test builds this with clang and no -ftrapping-math, which lets
// the compiler execute both sides of a branch and keep one: a scaling that overflows, a division
// that underflows). For finite arguments in each function's domain no flag of invalid operation,
// division by zero, overflow or underflow may be raised where the C library raises none; the
// special values raise what the C library raises.
//   flags_check    exits 1 and names each call that differs
#include <cfenv>
#include <initializer_list>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/CorrectlyRounded.h"
#include "core/ZoneCalculation.h"

namespace {

constexpr int kTested = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
int failures = 0;

void Expect(const char* name, double (*f)(double), double x, int flags) {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double result = f(x);
    (void)result;
    const int raised = std::fetestexcept(kTested);
    if (raised != flags) {
        std::printf("%s(%a) raised %#x, not %#x\n", name, x, raised, flags);
        ++failures;
    }
}

}  // namespace

int main() {
    namespace cr = tarvik::crmath;
    const double max = DBL_MAX, inf = std::numeric_limits<double>::infinity();
    // Large arguments: the logarithm's reduction, the arc tangent's reciprocal.
    for (const double x : {0x1p970, 0x1.8p1000, max, 0x1p1023}) Expect("log", cr::Log, x, 0);
    for (const double x : {0x1p60, 0x1p200, 0x1p1022, 0x1.8p1023, max, -max, -0x1p1022}) Expect("atan", cr::Atan, x, 0);
    for (const double x : {max, -max, 0x1p1000, 1e300}) {
        Expect("sin", cr::Sin, x, 0);
        Expect("cos", cr::Cos, x, 0);
        Expect("tan", cr::Tan, x, 0);
    }
    // Subnormal arguments: sin, tan and atan return them (exact: no underflow), the logarithm
    // reduces them.
    for (const double x : {0x1p-1074, 0x1.fffffffffffffp-1023, 0x1p-1030}) {
        Expect("log", cr::Log, x, 0);
        Expect("sin", cr::Sin, x, 0);
        Expect("atan", cr::Atan, x, 0);
    }
    // Special values, as the C library.
    Expect("log", cr::Log, 0.0, FE_DIVBYZERO);
    Expect("log", cr::Log, -1.0, FE_INVALID);
    Expect("sin", cr::Sin, inf, FE_INVALID);
    Expect("tan", cr::Tan, -inf, FE_INVALID);
    Expect("atan", cr::Atan, inf, 0);

    // The zone computation over the doubles: no flag but underflow, which its subnormal results
    // may raise.
    const tarvik::ZoneCalculation& zone = tarvik::ZoneCalculation::Bessel();
    for (const double phi : {45.0, 1e-300, 4.9e-324, 90.0, 180.0, 1e300, max, -max}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile double z = zone.Calculate(phi, 15).z;
        (void)z;
        if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) {
            std::printf("the zone of %a raised %#x\n", phi, std::fetestexcept(kTested));
            ++failures;
        }
    }
    if (failures == 0) std::printf("no call raised a flag that the C library would not\n");
    return failures == 0 ? 0 : 1;
}
