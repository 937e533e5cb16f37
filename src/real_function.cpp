#include "real_function.hpp"

#include <mpfi.h>
#include <mpfr.h>

#include <cmath>

namespace regula_falsi {

namespace {

// The sign of f at x in intervals of `precision` bits; x > 0 and finite.
// x itself is exact at any precision of 53 bits or more, so every interval
// below holds the true value of its step at that very x.
Sign sign_at_precision(double x, mpfr_prec_t precision) {
    mpfi_t point;
    mpfi_t sine;
    mpfi_t cosine;
    mpfi_t exponential;
    mpfi_t step;
    mpfi_init2(point, precision);
    mpfi_init2(sine, precision);
    mpfi_init2(cosine, precision);
    mpfi_init2(exponential, precision);
    mpfi_init2(step, precision);

    mpfi_set_d(point, x);
    // The cube of a 53-bit number is exact from 159 bits on; below that a
    // large cube is wide enough to hold whole turns, and the sine says so.
    mpfi_sqr(step, point);
    mpfi_mul(step, step, point);
    mpfi_sin(sine, step);

    mpfi_ui_div(step, 1, point);
    mpfi_cos(cosine, step);

    mpfi_exp(exponential, point);

    // MPFI has no root function.  The fifth root is increasing, so the root
    // of the lower end rounded down and that of the upper end rounded up
    // hold every fifth root of the interval.
    mpfr_rootn_ui(&step->left, &point->left, 5, MPFR_RNDD);
    mpfr_rootn_ui(&step->right, &point->right, 5, MPFR_RNDU);
    mpfi_exp(step, step);

    mpfi_add(step, step, exponential);
    mpfi_div(cosine, cosine, step);
    mpfi_add(sine, sine, cosine);

    const Sign sign = mpfi_is_strictly_pos(sine) > 0   ? Sign::positive
                      : mpfi_is_strictly_neg(sine) > 0 ? Sign::negative
                                                       : Sign::undecided;
    mpfi_clear(step);
    mpfi_clear(exponential);
    mpfi_clear(cosine);
    mpfi_clear(sine);
    mpfi_clear(point);
    return sign;
}

// Wide enough that every step of the bracket is exact.  |b - a| has bits
// from at most 2^1024 down to 2^-1074 at least: 2099 of them.  Times the
// 53 bits of the criteria, d = criteria * |b - a| has at most 2152, the
// lowest no lower than 2^-2148, so a d that reaches down to 2^-2148 is
// below 16.  x - d and x + d then run from x's highest bit, 2^1023 at most,
// down to d's lowest: 1023 + 2148 + 1 = 3172 bits at most, for instance
// for x = 2^1023 and a d whose lowest bit is 2^-2148.  A larger d starts
// higher but ends higher too, no lower than 2^-1074 or 2151 bits below its
// highest, and needs fewer.  These 3406 bits hold them all.
constexpr mpfr_prec_t exact_precision = 3 * 1100 + 2 * 53;

}  // namespace

Sign proven_sign(double x) {
    if (!(x > 0.0) || std::isinf(x)) {
        return Sign::undecided;
    }
    for (mpfr_prec_t precision = 64; precision <= 4096; precision *= 2) {
        const Sign sign = sign_at_precision(x, precision);
        if (sign != Sign::undecided) {
            return sign;
        }
    }
    return Sign::undecided;
}

Bracket within(double x, double convergence_criteria, double a, double b) {
    mpfr_t distance;
    mpfr_t end;
    mpfr_init2(distance, exact_precision);
    mpfr_init2(end, exact_precision);

    // Each step exact, so that only the two ends are rounded, inwards.
    mpfr_set_d(distance, b, MPFR_RNDN);
    mpfr_sub_d(distance, distance, a, MPFR_RNDN);
    mpfr_abs(distance, distance, MPFR_RNDN);
    mpfr_mul_d(distance, distance, convergence_criteria, MPFR_RNDN);

    Bracket bracket{x, x};
    if (mpfr_sgn(distance) > 0 && std::isfinite(x)) {
        mpfr_d_sub(end, x, distance, MPFR_RNDN);
        bracket.low = mpfr_get_d(end, MPFR_RNDU);
        mpfr_add_d(end, distance, x, MPFR_RNDN);
        bracket.high = mpfr_get_d(end, MPFR_RNDD);
    }
    mpfr_clear(end);
    mpfr_clear(distance);
    return bracket;
}

}  // namespace regula_falsi
