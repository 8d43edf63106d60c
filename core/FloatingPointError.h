#pragma once

#include <cfenv>
#include <stdexcept>
#include <string>

namespace tarvik {

// Raised when one of the tested IEEE-754 exception flags (invalid operation, division by zero,
// overflow) is set after a step of a computation. Underflow and inexact results are normal in
// this arithmetic and are never tested.
//
// The flags are read and cleared with the standard functions, which see the status of every
// unit that the maths library may use: on x86-64, glibc's functions run in the SSE unit, while
// mingw-w64's library computes some of its functions (the logarithm among them) in the x87 unit,
// whose flags live in another register.
class FloatingPointError : public std::runtime_error {
public:
    static constexpr int kTestedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

    FloatingPointError(std::string step, int flags);

    // The step after which a flag was found set, e.g. "the quotient of the logarithm".
    const std::string& step() const noexcept { return step_; }
    // The set flags, a combination of FE_INVALID, FE_DIVBYZERO and FE_OVERFLOW.
    int flags() const noexcept { return flags_; }

    // Clears the tested flags; called where a computation begins.
    static void ClearFlags() noexcept { std::feclearexcept(kTestedFlags); }

    // The tested flags that are set.
    static int RaisedFlags() noexcept { return std::fetestexcept(kTestedFlags); }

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
    std::string step_;
    int flags_;
};

}  // namespace tarvik
