// The fast stages built again for processors with fused multiply-add (core/crmath/Isa.h): the
// same sources, in namespace fma, compiled with -mfma -mavx2 where the build has that build
// (TARVIK_CRMATH_FMA_BUILD), and correct without those switches too (the flag-variant tests
// compile every source with one set of switches). Nothing may come before the namespace is set:
// DoubleDouble.h, included first by the sources below, takes it when it is first read.
#include "core/crmath/Isa.h"

#if TARVIK_CRMATH_FMA_BUILD
#undef TARVIK_CRMATH_ISA
#define TARVIK_CRMATH_ISA fma
#include "core/crmath/QuickLogarithm.cpp"
#include "core/crmath/QuickArcTangent.cpp"
#include "core/crmath/QuickTrigonometric.cpp"
#include "core/ZoneQuick.cpp"
#endif
