#pragma once

#include <cfenv>
#include <stdexcept>
#include <string>

#if defined(__x86_64__) && defined(__SSE2__)
#include <xmmintrin.h>
#define TARVIK_FLAGS_IN_MXCSR 1
#endif

namespace tarvik {

// Raised when one of the tested IEEE-754 exception flags (invalid operation, division by zero,
// overflow) is set after a step of a computation. Underflow and inexact results are normal in
// this arithmetic and are never tested.
//
// On x86-64 all double arithmetic, the math library's included, runs in the SSE unit, whose
// flags live in the MXCSR register. There the flags are read and cleared in that register
// directly: std::feclearexcept also rewrites the whole x87 environment, which costs more than
// the computation itself, and std::fetestexcept is an out-of-line call for every test. The bits
// of the three tested flags in MXCSR are those of FE_INVALID, FE_DIVBYZERO and FE_OVERFLOW.
// Elsewhere the standard functions are used.
class FloatingPointError : public std::runtime_error {
public:
    static constexpr int kTestedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

    FloatingPointError(std::string step, int flags);

    // The step after which a flag was found set, e.g. "the quotient of the logarithm".
    const std::string& step() const noexcept { return step_; }
    // The set flags, a combination of FE_INVALID, FE_DIVBYZERO and FE_OVERFLOW.
    int flags() const noexcept { return flags_; }

    // Clears the tested flags; called where a computation begins.
    static void ClearFlags() noexcept {
#ifdef TARVIK_FLAGS_IN_MXCSR
        _mm_setcsr(_mm_getcsr() & ~static_cast<unsigned>(kTestedFlags));
#else
        std::feclearexcept(kTestedFlags);
#endif
    }

    // The tested flags that are set.
    static int RaisedFlags() noexcept {
#ifdef TARVIK_FLAGS_IN_MXCSR
        return static_cast<int>(_mm_getcsr()) & kTestedFlags;
#else
        return std::fetestexcept(kTestedFlags);
#endif
    }

    // Returns value, or throws when a tested flag is set. The value passes through a volatile
    // store first: that makes the compiler finish the operation that produced it before the
    // flags are read, so the test really comes after the step it names.
    template <typename Real>
    static Real Check(Real value, const char* step) {
        volatile Real settled = value;
        (void)settled;
        if (const int raised = RaisedFlags()) {
            throw FloatingPointError(step, raised);
        }
        return value;
    }

private:
#ifdef TARVIK_FLAGS_IN_MXCSR
    static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08,
                  "the tested flags must have their MXCSR bit positions");
#endif
    std::string step_;
    int flags_;
};

}  // namespace tarvik
