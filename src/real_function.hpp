// The real f, as opposed to its binary64 evaluation: its sign at a point
// and over a range of points, proven with interval arithmetic, and the
// points that lie within a given distance of a root.  What certify needs to
// vouch for a root of the real f, or to show that there is none.
#ifndef REGULA_FALSI_REAL_FUNCTION_HPP
#define REGULA_FALSI_REAL_FUNCTION_HPP

#include "certificate.hpp"
#include "fast_sign.hpp"

namespace regula_falsi {

// The sign of the real f(x) = sin(x^3) + cos(1/x) / (e^(x^(1/5)) + e^x)
// at the exact binary64 value x, with x^(1/5) the real fifth root.  Every
// step is an interval that holds the true value, its ends rounded outwards,
// first at the precision that the size of x^3 and 1/x calls for and then at
// twice as many bits, and again, up to `most_bits`, until the interval of f
// excludes 0.  Undecided where it never does, and for x <= 0, an infinite x
// or a NaN, where the real f has no value.
Sign proven_sign(double x);

// The same at the exact point x + t * d of a vicinity, d = criteria *
// |b - a| taken exactly, for t in [-1, 1]: a point that need not be a
// binary64 number, such as x + d itself.  Undecided, too, at a point
// whose evaluation would start above `most_starting_bits`.
Sign proven_sign_at(const Vicinity& v, double t);

// The sign that the real f has at every point from x + t0 * d to x + t1 * d
// (t0 <= t1), where one interval evaluation of f over all of them proves it:
// then no root lies among them.  Undecided where the interval holds 0,
// where the points reach down to 0 or below, or where they would need more
// than `most_starting_bits`.
Sign proven_sign_over(const Vicinity& v, double t0, double t1);

// Up to proof_phase_points values of t, in `t`, at which x + t * d lies
// near an extreme of the part of f that turns fastest there: sin(x^3) for
// x >= 1, where x^3 is near pi/2 + k * pi, and cos(1/x) below, where 1/x
// is near k * pi; the two extremes nearest x first, then the next on
// either side.  Only those within the vicinity are given, and none where
// fewer than two neighbouring extremes lie in it: the part turns less than
// about a turn across it.  Says how many.  It computes no sign: only the
// signs then proven at those points count.
int proven_phase_points(const Vicinity& v, double (&t)[proof_phase_points]);

// Bits beyond which a sign at a point is not sought (but for points whose
// x^3 or 1/x need more to start with, which get twice their start).
inline constexpr long most_bits = 4096;

// The most bits that an evaluation in a vicinity may start with: enough for
// every binary64 root, from the smallest subnormal (1/x below 2^1075) to
// the top of f's binary64 domain (x^3 below 2^1024).  A point beyond, which
// only a vicinity far wider than its root reaches, would cost several
// times as much (x^3 near 1e900 needs 3000 bits), and is left undecided.
inline constexpr long most_starting_bits = 1152;

// The binary64 numbers that lie within criteria * |b - a| of x, computed
// exactly: x - d rounded up and x + d rounded down.  Where d is not
// positive or a number, or is below the spacing of binary64 on both sides
// of x, that is x alone.
Bracket within(double x, double convergence_criteria, double a, double b);

// The four, and the quick proof, as certify takes them.
struct RealFunction {
    Proof quick_proof(const Vicinity& v, const Bracket& last) const { return fast_proof(v, last); }
    Sign sign(double x) const { return proven_sign(x); }
    Bracket around(double x, double convergence_criteria, double a, double b) const {
        return within(x, convergence_criteria, a, b);
    }
    Sign sign_at(const Vicinity& v, double t) const { return proven_sign_at(v, t); }
    Sign sign_over(const Vicinity& v, double t0, double t1) const {
        return proven_sign_over(v, t0, t1);
    }
    int phase_points(const Vicinity& v, double (&t)[proof_phase_points]) const {
        return proven_phase_points(v, t);
    }
};

}  // namespace regula_falsi

#endif
