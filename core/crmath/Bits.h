#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/crmath/Isa.h"

// A double's bits, and its value as an integer times a power of two, read from those bits alone:
// frexp and ldexp are library calls on some platforms, and a scaling of subnormals by a
// multiplication would be executed for every argument by some compilers (as a select) and
// overflow for large ones.
namespace tarvik::crmath {

// The functions carry the build's namespace (Isa.h), as DoubleDouble.h's do: a fast stage built
// with fused multiply-adds may include this header.
inline namespace TARVIK_CRMATH_ISA {

// The product of two 64-bit words, the limbs' carries and the like.
__extension__ typedef unsigned __int128 UInt128;

inline std::uint64_t BitsOf(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double DoubleOf(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// |x| = M 2^E with 2^52 <= M < 2^53, for a finite nonzero x, subnormals included (their M is
// brought up to 53 significant bits, their E below -1074).
inline std::uint64_t IntegerMantissa(double x, int& exponent) {
    constexpr std::uint64_t kFraction = 0x000fffffffffffffu;
    const std::uint64_t bits = BitsOf(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & kFraction;
    if (biased == 0) {  // |x| = fraction 2^-1074: its top bit brought to bit 52
        const int shift = std::countl_zero(fraction) - 11;
        exponent = -1074 - shift;
        return fraction << shift;
    }
    exponent = biased - 1075;
    return fraction | (kFraction + 1);
}

}  // namespace TARVIK_CRMATH_ISA

}  // namespace tarvik::crmath
