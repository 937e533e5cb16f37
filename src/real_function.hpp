// The real f, as opposed to its binary64 evaluation: its sign at a point,
// proven with interval arithmetic, and the points that lie within a given
// distance of a root.  What certify needs to vouch for a root of the real f.
#ifndef REGULA_FALSI_REAL_FUNCTION_HPP
#define REGULA_FALSI_REAL_FUNCTION_HPP

#include "certificate.hpp"

namespace regula_falsi {

// The sign of the real f(x) = sin(x^3) + cos(1/x) / (e^(x^(1/5)) + e^x)
// at the exact binary64 value x, with x^(1/5) the real fifth root.  Every
// step is an interval that holds the true value, its ends rounded outwards,
// at 64 bits and then at twice as many, up to 4096, until the interval of
// f excludes 0.  Undecided where it never does, and for x <= 0, an
// infinite x or a NaN, where the real f has no value.
Sign proven_sign(double x);

// The binary64 numbers that lie within criteria * |b - a| of x, computed
// exactly: x - d rounded up and x + d rounded down.  Where d is not
// positive or a number, or is below the spacing of binary64 on both sides
// of x, that is x alone.
Bracket within(double x, double convergence_criteria, double a, double b);

// The two, as certify takes them.
struct RealFunction {
    Sign sign(double x) const { return proven_sign(x); }
    Bracket around(double x, double convergence_criteria, double a, double b) const {
        return within(x, convergence_criteria, a, b);
    }
};

}  // namespace regula_falsi

#endif
