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
// DoubleDouble.h and Bits.h carry the same namespace, so that the two builds of them never meet at
// link time.
//
// The pattern, as core/crmath/QuickTrigonometric.cpp follows it:
// - the file is a source of tarvik_core of its own (the portable build) and FmaBuild.cpp includes
//   it once more, after setting the namespace and before anything else;
// - its functions sit in tarvik::crmath::isa::TARVIK_CRMATH_ISA (isa::portable, isa::fma), a
//   namespace that is never inline, so that the two builds' entry points have names of their own
//   beside the public functions; Stages.h declares both builds' (isa::fma only where
//   TARVIK_CRMATH_FMA_BUILD is 1);
// - it includes only DoubleDouble.h and Bits.h (whose inline functions carry the build's namespace),
//   declarations and constant data (Stages.h's declarations and constants, Tables.h), and no other
//   header with inline functions of its own or templates that it instantiates: the linker keeps one
//   copy of such a function for the whole program, and were it the copy built with -mavx2, a
//   processor without AVX would meet it in the portable path;
// - what it leaves to the other stages it hands to functions of the portable build, by plain calls;
// - the public function, in a file built once, calls isa::fma's where UseFmaBuild() is true and
//   isa::portable's otherwise: one predictable branch, no function pointer.
// The fma build must also compile, and be correct, without -mfma (the flag-variant tests compile
// every source with one set of switches): DoubleDouble.h's TwoProd and MulAdd take the fused
// instruction only where the compiler says that the target has it.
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
