// The quick evaluations built again for processors with fused multiply-add (core/crmath/Isa.h):
// the same sources, in namespace fma, compiled with -mfma -mavx2.
#include "core/crmath/Isa.h"

#if TARVIK_CRMATH_FMA_BUILD
#undef TARVIK_CRMATH_ISA
#define TARVIK_CRMATH_ISA fma
#include "core/ZoneQuick.cpp"
#endif
