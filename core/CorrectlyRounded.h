#pragma once

// The elementary functions of the computation, correctly rounded: each returns the double nearest
// the exact value of the function at its argument, for every double. The platforms' maths
// libraries round differently from one another (glibc's, mingw-w64's and emscripten's disagree on
// several per cent of the latitudes), so every build takes these instead and gives the same bits.
//
// Special values behave as in the C library: NaN gives NaN, sin, cos and tan of an infinity give
// NaN with the invalid-operation flag, log of zero gives -infinity with the division-by-zero flag
// and log of a negative number NaN with the invalid-operation flag. No other call raises the
// invalid-operation, division-by-zero or overflow flags, whatever the compiler's switches.
//
// How they get there (a quick evaluation, an accurate one, an exact path, each with its bound) is
// core/crmath/'s; core/crmath/Stages.h opens the stages to the tests and benchmarks.
namespace tarvik::crmath {

double Sin(double x);
double Cos(double x);
// Both sin and cos of x; the same two values that Sin and Cos give, for the price of one
// reduction.
void SinCos(double x, double& sine, double& cosine);
double Tan(double x);
double Atan(double x);
double Log(double x);

}  // namespace tarvik::crmath
