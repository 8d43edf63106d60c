#include "core/crmath/Stages.h"

#include <atomic>

namespace tarvik::crmath {

namespace {

std::atomic<std::uint64_t> accuratePathCalls{0};
std::atomic<std::uint64_t> exactPathCalls{0};

}  // namespace

void CountAccuratePath() { accuratePathCalls.fetch_add(1, std::memory_order_relaxed); }
void CountExactPath() { exactPathCalls.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t AccuratePathCount() { return accuratePathCalls.load(std::memory_order_relaxed); }
std::uint64_t ExactPathCount() { return exactPathCalls.load(std::memory_order_relaxed); }

}  // namespace tarvik::crmath
