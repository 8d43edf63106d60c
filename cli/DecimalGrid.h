#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/WideInteger.h"

namespace tarvik::cli {

// The latitudes of a table, from + i * step for i = 0, 1, ... up to and including `to` when it
// lies on the grid, each worked out in exact decimal and only then turned into the nearest
// double: a step of 0.1 gives 0.1, 0.2, 0.3 and never 0.30000000000000004. A step may also be a
// decimal over a whole number, 1/120, whose multiples are no decimals.
class DecimalGrid {
public:
    // Reads the three numbers (decimal, with decimalSeparator and an optional exponent) and
    // returns an empty text, or why they make no table: a number that is no decimal, a step of
    // 0, a step that leads away from `to`, more rows than maxRows, more digits than the grid
    // can keep exactly, a first or last row beyond the poles (|latitude| above 90).
    std::string Set(std::string_view from, std::string_view to, std::string_view step, std::string_view decimalSeparator,
                    std::uint64_t maxRows);

    std::uint64_t Rows() const { return rows_; }

    // The latitude of the given row (below Rows()), the double nearest its decimal value.
    double At(std::uint64_t row) const;

private:
    // The double nearest the row's exact decimal value; nothing beyond the range of doubles.
    std::optional<double> RowValue(std::uint64_t row) const;

    // Values are whole multiples of 10^exponent_ / divisor_ (1 for a decimal step, N for a
    // step A/N).
    std::uint64_t divisor_ = 1;
    WideInteger from_ = 0;
    WideInteger step_ = 0;
    int exponent_ = 0;
    std::uint64_t rows_ = 0;
};

}  // namespace tarvik::cli
