#pragma once

namespace tarvik::cli {

// tarvik-zone's exit status: 0 when every latitude was computed, 1 when one failed or the output
// could not be written, 2 for a usage error or an input that cannot be read.
constexpr int kLineFailed = 1;
constexpr int kUsageError = 2;

}  // namespace tarvik::cli
