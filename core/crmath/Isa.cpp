#include "core/crmath/Isa.h"

namespace tarvik::crmath {

namespace {

bool DetectFma() {
#if TARVIK_CRMATH_FMA_BUILD
    // Run before the compiler's own start-up code may have read the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

const bool kProcessorHasFma = DetectFma();

}  // namespace tarvik::crmath
