#pragma once

#include <algorithm>
#include <iterator>
#include <string>

#include "core/crmath/Bits.h"

namespace tarvik::cli {

// A 128-bit integer, GCC's and Clang's extension of the language, for exact decimal arithmetic
// with more digits than 64 bits hold.
__extension__ typedef __int128 WideInteger;
using UnsignedWideInteger = crmath::UInt128;

// Appends the decimal digits of a whole number, with a minus sign before a negative one (the
// standard library writes no 128-bit integers).
inline void AppendDecimal(WideInteger value, std::string& out) {
    const std::size_t start = out.size();
    const bool negative = value < 0;
    UnsignedWideInteger magnitude = negative ? -static_cast<UnsignedWideInteger>(value) : value;
    do {
        out += static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) out += '-';
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

}  // namespace tarvik::cli
