#pragma once

#include "core/crmath/DoubleDouble.h"
#include "core/crmath/Isa.h"

// The zone computation's first stage (ZoneQuick.cpp), built for the baseline instruction set and
// again for processors with fused multiply-add (core/crmath/Isa.h): psi and z in pair arithmetic
// with a looser bound than the quick evaluation behind it, and a few operations where that takes
// some thirty.
namespace tarvik::zonequick {

// Where it applies: e^2 <= 2^-7 (the Earth's ellipsoids have some 0.0067), pi b^2 between 2^-400
// and 2^400, and latitudes 2^-400 <= |phi| <= 90 degrees.
inline constexpr double kLargestE2 = 0x1p-7;

// The relative errors of its results (derived in ZoneQuick.cpp at 2^-71.9 and 2^-66.6).
inline constexpr double kPsiBound = 0x1p-70;
inline constexpr double kZoneBound = 0x1p-65;

// The ellipsoid's constants as the stage takes them, each the pair nearest the exact value.
struct Constants {
    crmath::DD e2;      // e^2
    crmath::DD k;       // pi b^2
    crmath::DD degree;  // pi/180
    crmath::DD radian;  // 180/pi
    crmath::DD sixFifths, fourThirds;
};

struct Values {
    crmath::DD psiDegrees, psiRadians, z;
};

// |psi| in degrees and radians and |z| at the latitude p = |phi| in degrees, 2^-400 <= p <= 90.
namespace portable {
Values Evaluate(const Constants& c, double p);
}
#if TARVIK_CRMATH_FMA_BUILD
namespace fma {
Values Evaluate(const Constants& c, double p);
}
#endif

}  // namespace tarvik::zonequick
