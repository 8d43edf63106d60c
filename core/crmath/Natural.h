#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvik::crmath {

// A whole number of any size, exact: for the decimals of an ellipsoid's definition as they are
// written, and for the decisions that no fixed precision can make, where a value that tends to a
// rational number may lie exactly on a midpoint between two roundings.
class Natural {
public:
    Natural() = default;
    explicit Natural(std::uint64_t n);

    // A decimal written with ASCII digits, an optional point and an optional exponent
    // ("6377397.155", "3.4e-3"; nothing else, no sign) as the whole number of its digits and the
    // power of ten that scales it: value = integer x 10^scale. False where the text is none, or its
    // exponent lies beyond +-100000.
    static bool FromDecimal(std::string_view text, Natural& integer, long& scale);

    bool IsZero() const { return limbs_.empty(); }
    // The limbs, least significant first, without leading zero limbs (none for zero).
    const std::vector<std::uint64_t>& Limbs() const { return limbs_; }

    friend Natural operator*(const Natural& a, const Natural& b);
    // a - b for a >= b.
    friend Natural operator-(const Natural& a, const Natural& b);
    friend bool operator==(const Natural& a, const Natural& b) = default;
    friend bool operator<(const Natural& a, const Natural& b);

    // Times 2^bits, times 10^n (bits, n >= 0).
    Natural Shifted(long bits) const;
    Natural TimesPowerOfTen(long n) const;

private:
    // this = this x factor + addend.
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend);
    void Trim();

    std::vector<std::uint64_t> limbs_;
};

}  // namespace tarvik::crmath
