// The sign of the real f(x) = sin(x^3) + cos(1/x) / (e^(x^(1/5)) + e^x) at
// a binary64 point, proven in binary64 interval arithmetic (interval.hpp)
// in a few thousand instructions: the proof's cheap first try, before MPFI.
#ifndef REGULA_FALSI_FAST_SIGN_HPP
#define REGULA_FALSI_FAST_SIGN_HPP

#include <cstdint>

#include "certificate.hpp"
#include "interval.hpp"

namespace regula_falsi {

// Whether the proof tries the fast path first: a setting of each
// architecture at configure time.
#ifndef REGULA_FALSI_FAST_PATH
#define REGULA_FALSI_FAST_PATH 1
#endif
inline constexpr bool fast_path = REGULA_FALSI_FAST_PATH != 0;

// The proof's cheap first try (quick_proof.hpp) with fast_sign: a root
// within criteria * |b - a| of x proven, or undecided, as it always is
// where the fast path is off.  `last` holds the last two ends of a
// converged search, or x alone.
Proof fast_proof(const Vicinity& v, const Bracket& last);

// The proven sign of the real f at x, or undecided where the intervals
// cannot exclude 0 or x lies outside fast_sign_limit: never a guess.
Sign fast_sign(double x);

// Up to two binary64 points within `reach` of x where the term of f that
// turns fastest near x (sin(x^3) for a large x, cos(1/x) for a tiny one) is
// predicted to be near an extreme of the sign `wanted`; none where it turns
// less than half a turn within reach.  A guess, in plain binary64, that
// only places points: their signs still have to be proven.  Returns how
// many it wrote.
int fast_phase_points(double x, Sign wanted, double reach, double (&points)[2]);

// x^3 is reduced against fast_two_over_pi_words, which hold bits far
// enough for x below 2^341 (x^3 below 2^1023); 1/x of every positive
// binary64 number is.
inline constexpr double fast_sign_limit = 0x1p341;

// The first bits of 2/pi, 32 to a word, the highest first: bit i of the
// fraction has the weight 2^-i.
inline constexpr int fast_two_over_pi_word_count = 40;
extern const std::uint32_t fast_two_over_pi_words[fast_two_over_pi_word_count];

// Two neighbouring binary64 numbers around pi/2 and around ln 2.
inline constexpr double fast_half_pi_low = 0x1.921fb54442d18p+0;
inline constexpr double fast_half_pi_high = 0x1.921fb54442d19p+0;
inline constexpr double fast_ln2_low = 0x1.62e42fefa39efp-1;
inline constexpr double fast_ln2_high = 0x1.62e42fefa39f0p-1;

// The reduced angles that the polynomials of sin and cos take, and the
// reduced arguments of e^r.
inline constexpr double fast_angle_limit = 0.8;
inline constexpr double fast_exp_argument_limit = 0.022;

// e^x = 2^q 2^(j/16) e^r: the sixteen 2^(j/16), j = 0 to 15, each between
// two neighbours (the first exact).
inline constexpr int fast_exp_steps = 16;
extern const binary64::Range fast_two_to_sixteenths[fast_exp_steps];

// The Taylor polynomials: sin theta = theta S(theta^2) with S of degree 8
// (to theta^17), cos theta = C(theta^2) of degree 9 (to theta^18), e^r to
// r^8.  Their coefficients, the lowest first, each an interval of two
// neighbouring binary64 numbers (one where it is exact) around +-1/n!.
inline constexpr int fast_sine_terms = 9;
inline constexpr int fast_cosine_terms = 10;
inline constexpr int fast_exp_terms = 9;
extern const binary64::Range fast_sine_coefficients[fast_sine_terms];
extern const binary64::Range fast_cosine_coefficients[fast_cosine_terms];
extern const binary64::Range fast_exp_coefficients[fast_exp_terms];

// Their remainders.  On |theta| <= 0.8 every derivative of sin and cos is
// at most 1 in size, so Lagrange's remainder after theta^17 is at most
// |theta|^19 / 19! <= |theta| * 0.8^18 / 19! (1.481e-19 |theta|), and after
// theta^18 at most 0.8^20 / 20! (4.739e-21).  On |r| <= 0.022 the 9th
// derivative of e^r is at most e^0.022, so after r^8 it is at most
// 0.022^9 / 9! * e^0.022 (3.401e-21).  Each is checked against MPFR.
inline constexpr double fast_sine_remainder = 1.5e-19;  // times |theta|
inline constexpr double fast_cosine_remainder = 4.8e-21;
inline constexpr double fast_exp_remainder = 3.5e-21;

// At and above fast_exp_cutoff, e^x > 2^1009 (e^700 = 2^1009.9), so
// |cos(1/x) / (e^(x^(1/5)) + e^x)| < 2^-1009 = fast_quotient_bound, and
// the exponentials are not evaluated: they would overflow.
inline constexpr double fast_exp_cutoff = 700.0;
inline constexpr double fast_quotient_bound = 0x1p-1009;

// An angle known as theta + quadrant * pi/2, modulo 2 pi.
struct ReducedAngle {
    binary64::Range theta;
    int quadrant;  // 0 to 3
};

// Every step of the evaluation, each an interval that holds its true value:
// what the tests compare with MPFR.
struct FastSteps {
    binary64::Range cube;  // wider than pi where x is large: the sine uses the reduction
    ReducedAngle reduced_cube;
    binary64::Range sine;
    binary64::Range reciprocal;
    ReducedAngle reduced_reciprocal;
    binary64::Range cosine;
    bool exponentials;  // false at and above fast_exp_cutoff: none of the next four
    binary64::Range exponential;
    binary64::Range fifth_root;
    binary64::Range root_exponential;
    binary64::Range denominator;
    binary64::Range quotient;
    binary64::Range value;
};

// Fills every step for 0 < x < fast_sign_limit; false where x lies outside
// or a step cannot be bounded (a fifth root not verified, say).
bool fast_steps(double x, FastSteps& steps);

// The pieces, for the tests: x^3 = m^3 * 2^(3e) and 1/x = 2^-e / m reduced
// modulo pi/2 (m below 2^53, above 0); sin and cos of a reduced angle;
// e^r for an r that fast_exp reduces by multiples of ln 2.
bool fast_reduce_cube(std::uint64_t m, int e, ReducedAngle& angle);
bool fast_reduce_reciprocal(std::uint64_t m, int e, ReducedAngle& angle);
binary64::Range fast_sin(const ReducedAngle& angle);
binary64::Range fast_cos(const ReducedAngle& angle);
bool fast_exp(binary64::Range r, binary64::Range& result);
// The polynomial of e^t (without its remainder) at t >= 0, from below and
// from above.
double fast_exp_series_down(double t);
double fast_exp_series_up(double t);
bool fast_fifth_root(double x, binary64::Range& root);

}  // namespace regula_falsi

#endif
