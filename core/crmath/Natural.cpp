/*
 * Arithmetic on whole numbers kept as 64-bit limbs, least significant first, with carries and
 * borrows passed through 128-bit intermediates. Zero is the empty vector, and results are trimmed
 * of leading zero limbs; the comparisons rely on that single form. Decimal text enters through
 * FromDecimal, which feeds runs of digits to MultiplyAdd, as TimesPowerOfTen does with powers of
 * ten.
 */
#include "core/crmath/Natural.h"

#include "core/crmath/Bits.h"

#include <algorithm>

namespace tarvik::crmath {

namespace {


constexpr long kLargestExponent = 100000;
constexpr std::uint64_t kTenToThe19 = 10000000000000000000ULL;  // the largest power of ten in 64 bits

}  // namespace

Natural::Natural(std::uint64_t n) {
    if (n != 0) limbs_.push_back(n);
}

void Natural::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void Natural::MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
    std::uint64_t carry = addend;
    for (std::uint64_t& limb : limbs_) {
        // Cannot overflow: (2^64 - 1)^2 + (2^64 - 1) is below 2^128, so the new carry fits one
        // limb.
        const UInt128 product = static_cast<UInt128>(limb) * factor + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = static_cast<std::uint64_t>(product >> 64);
    }
    // On zero the loop does nothing and the addend itself becomes the first limb.
    if (carry != 0) limbs_.push_back(carry);
    Trim();
}

// Digits gather in chunk, up to 19 at a time, before one multiplication of the whole number.
// "6377397.155" gives integer 6377397155 and scale -3. The outputs may already be changed when the
// result is false.
bool Natural::FromDecimal(std::string_view text, Natural& integer, long& scale) {
    integer = Natural();
    std::size_t i = 0;
    std::uint64_t chunk = 0;
    std::uint64_t chunkPower = 1;
    long fractionDigits = 0;
    long digitCount = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            chunk = chunk * 10 + static_cast<std::uint64_t>(c - '0');
            chunkPower *= 10;
            ++digitCount;
            if (point) ++fractionDigits;
            if (chunkPower == kTenToThe19) {
                integer.MultiplyAdd(chunkPower, chunk);
                chunk = 0;
                chunkPower = 1;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (chunkPower != 1) integer.MultiplyAdd(chunkPower, chunk);
    if (digitCount == 0) return false;
    long exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return false;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == text.size()) return false;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            exponent = exponent * 10 + (text[i] - '0');
            // Tested at each digit, so that a long exponent stops here before it can overflow.
            if (exponent > kLargestExponent) return false;
        }
        if (negativeExponent) exponent = -exponent;
    }
    scale = exponent - fractionDigits;
    // The fraction digits count too: "0.1e-100000" has scale -100001 and is refused.
    return scale >= -kLargestExponent && scale <= kLargestExponent;
}

Natural operator*(const Natural& a, const Natural& b) {
    Natural product;
    if (a.IsZero() || b.IsZero()) return product;
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
            const UInt128 sum = static_cast<UInt128>(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j] + carry;
            product.limbs_[i + j] = static_cast<std::uint64_t>(sum);
            carry = static_cast<std::uint64_t>(sum >> 64);
        }
        // Earlier rows reached only the limb below this one, so plain assignment loses nothing.
        product.limbs_[i + b.limbs_.size()] = carry;
    }
    product.Trim();
    return product;
}

Natural operator-(const Natural& a, const Natural& b) {
    Natural difference = a;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < difference.limbs_.size(); ++i) {
        const std::uint64_t subtrahend = i < b.limbs_.size() ? b.limbs_[i] : 0;
        // Needs 128 bits: a subtrahend of 2^64 - 1 with a borrow makes 2^64, which leaves the limb
        // unchanged and borrows again.
        const UInt128 taken = static_cast<UInt128>(subtrahend) + borrow;
        borrow = static_cast<UInt128>(difference.limbs_[i]) < taken ? 1 : 0;
        difference.limbs_[i] = static_cast<std::uint64_t>(difference.limbs_[i] - taken);
    }
    difference.Trim();
    return difference;
}

bool operator<(const Natural& a, const Natural& b) {
    // Without leading zero limbs, the longer number is the larger.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(), b.limbs_.rend());
}

Natural Natural::Shifted(long bits) const {
    Natural shifted;
    if (IsZero()) return shifted;
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int part = static_cast<int>(bits % 64);
    shifted.limbs_.assign(whole + limbs_.size() + 1, 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        shifted.limbs_[whole + i] |= limbs_[i] << part;
        // A shift by 64 would be undefined, hence the test. The assigned high bits are joined by
        // the next limb's low bits through the |= above.
        if (part != 0) shifted.limbs_[whole + i + 1] = limbs_[i] >> (64 - part);
    }
    shifted.Trim();
    return shifted;
}

Natural Natural::TimesPowerOfTen(long n) const {
    Natural product = *this;
    // For n = 40: twice 10^19, then once 10^2.
    for (; n >= 19; n -= 19) product.MultiplyAdd(kTenToThe19, 0);
    std::uint64_t rest = 1;
    for (; n > 0; --n) rest *= 10;
    product.MultiplyAdd(rest, 0);
    return product;
}

}  // namespace tarvik::crmath
