#include "core/FloatingPointError.h"

#include <utility>

namespace tarvik {

namespace {

std::string DescribeFlags(int flags) {
    std::string text;
    auto add = [&text](const char* name) {
        if (!text.empty()) {
            text += " and ";
        }
        text += name;
    };
    if (flags & FE_INVALID) add("invalid operation");
    if (flags & FE_DIVBYZERO) add("division by zero");
    if (flags & FE_OVERFLOW) add("overflow");
    return text;
}

}  // namespace

FloatingPointError::FloatingPointError(std::string step, int flags)
    : std::runtime_error("floating-point " + DescribeFlags(flags) + " after " + step),
      step_(std::move(step)),
      flags_(flags) {}

}  // namespace tarvik
