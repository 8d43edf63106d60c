#pragma once

// The quick evaluations are built twice on x86-64: once for the baseline instruction set, which
// forms a double-double product from Dekker's splitting (some seventeen operations), and once for
// processors with fused multiply-add, which forms it in two (core/crmath/FmaBuild.cpp, compiled
// with -mfma -mavx2). Each call takes the second where the processor has the instructions. Every
// path rounds correctly, so every path gives the same bits, whichever runs; the choice is speed
// alone.
//
// A source file built both ways puts its code in namespace TARVIK_CRMATH_ISA, which is `portable`
// in its own translation unit and `fma` where FmaBuild.cpp includes it; the inline functions of
// DoubleDouble.h carry the same namespace, so that the two builds of them never meet at link time.
#ifndef TARVIK_CRMATH_ISA
#define TARVIK_CRMATH_ISA portable
#endif

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && (defined(__GNUC__) || defined(__clang__))
#define TARVIK_CRMATH_FMA_BUILD 1
#else
#define TARVIK_CRMATH_FMA_BUILD 0
#endif

namespace tarvik::crmath {

// Whether the build with fused multiply-adds runs on this processor: it has FMA and AVX2 and its
// system saves their registers. False before the program's static initialisation has reached it,
// which only sends an early call down the portable path.
extern const bool kProcessorHasFma;

inline bool UseFmaBuild() { return TARVIK_CRMATH_FMA_BUILD && kProcessorHasFma; }

}  // namespace tarvik::crmath
