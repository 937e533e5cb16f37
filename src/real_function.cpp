#include "real_function.hpp"

#include <mpfi.h>
#include <mpfr.h>

#include <cmath>

#include "enclosure.hpp"

namespace regula_falsi {

namespace {

constexpr int step_count = 10;

void steps_of(Enclosure& e, mpfi_ptr (&steps)[step_count]) {
    mpfi_ptr all[step_count] = {e.cube,        e.sine,       e.reciprocal,       e.cosine,
                                e.exponential, e.fifth_root, e.root_exponential, e.denominator,
                                e.quotient,    e.value};
    for (int i = 0; i < step_count; ++i) {
        steps[i] = all[i];
    }
}

}  // namespace

void init_enclosure(Enclosure& e, mpfr_prec_t precision) {
    mpfi_ptr steps[step_count];
    steps_of(e, steps);
    for (mpfi_ptr step : steps) {
        mpfi_init2(step, precision);
    }
}

void clear_enclosure(Enclosure& e) {
    mpfi_ptr steps[step_count];
    steps_of(e, steps);
    for (mpfi_ptr step : steps) {
        mpfi_clear(step);
    }
}

void enclose(Enclosure& e, mpfi_srcptr points) {
    // Below 159 bits the cube of a 53-bit number is rounded, and a large
    // cube is then wide enough to hold whole turns: the sine says so.
    mpfi_sqr(e.cube, points);
    mpfi_mul(e.cube, e.cube, points);
    mpfi_sin(e.sine, e.cube);

    mpfi_ui_div(e.reciprocal, 1, points);
    mpfi_cos(e.cosine, e.reciprocal);

    mpfi_exp(e.exponential, points);

    // MPFI has no root function.  The fifth root is increasing, so the root
    // of the lower end rounded down and that of the upper end rounded up
    // hold every fifth root of the interval.
    mpfr_rootn_ui(&e.fifth_root->left, &points->left, 5, MPFR_RNDD);
    mpfr_rootn_ui(&e.fifth_root->right, &points->right, 5, MPFR_RNDU);
    mpfi_exp(e.root_exponential, e.fifth_root);

    mpfi_add(e.denominator, e.root_exponential, e.exponential);
    mpfi_div(e.quotient, e.cosine, e.denominator);
    mpfi_add(e.value, e.sine, e.quotient);
}

mpfr_prec_t starting_precision(mpfr_exp_t exponent) {
    // x lies in [2^(exponent - 1), 2^exponent): x^3 has at most 3 * exponent
    // integer bits, 1/x at most 1 - exponent.  Their intervals are then at
    // most 2^-48 wide, and x near 1 gets 64 bits, one limb.
    const mpfr_exp_t cube_bits = exponent > 0 ? 3 * exponent : 0;
    const mpfr_exp_t reciprocal_bits = exponent < 1 ? 1 - exponent : 0;
    const mpfr_exp_t bits = cube_bits > reciprocal_bits ? cube_bits : reciprocal_bits;
    return 64 + static_cast<mpfr_prec_t>(bits > 16 ? bits - 16 : 0);
}

namespace {

Sign sign_of(mpfi_srcptr value) {
    return mpfi_is_strictly_pos(value) > 0   ? Sign::positive
           : mpfi_is_strictly_neg(value) > 0 ? Sign::negative
                                             : Sign::undecided;
}

// The sign of f over the points from `low` to `high` (low > 0), evaluated in
// intervals of `precision` bits.  The interval of the points is rounded
// outwards from them, so it holds them all at any precision.
Sign sign_at_precision(mpfr_srcptr low, mpfr_srcptr high, mpfr_prec_t precision) {
    mpfi_t points;
    mpfi_init2(points, precision);
    mpfi_interv_fr(points, low, high);
    Enclosure e;
    init_enclosure(e, precision);
    enclose(e, points);
    const Sign sign = sign_of(e.value);
    clear_enclosure(e);
    mpfi_clear(points);
    return sign;
}

// The sign of f at the exact point `x` > 0, at the starting precision and
// then twice as many bits, and again, until one is proven.
Sign sign_at_point(mpfr_srcptr x, mpfr_prec_t start) {
    const mpfr_prec_t last = start > most_bits / 2 ? 2 * start : most_bits;
    for (mpfr_prec_t precision = start; precision <= last; precision *= 2) {
        const Sign sign = sign_at_precision(x, x, precision);
        if (sign != Sign::undecided) {
            return sign;
        }
    }
    return Sign::undecided;
}

// Wide enough that every step of the distance and of the vicinity's ends
// is exact.  |b - a| has bits from at most 2^1024 down to 2^-1074 at
// least: 2099 of them.  Times the 53 bits of the criteria, d = criteria *
// |b - a| has at most 2152, the lowest no lower than 2^-2148, so a d that
// reaches down to 2^-2148 is below 16.  x - d and x + d then run from x's
// highest bit, 2^1023 at most, down to d's lowest: 1023 + 2148 + 1 = 3172
// bits at most, for instance for x = 2^1023 and a d whose lowest bit is
// 2^-2148.  A larger d starts higher but ends higher too, no lower than
// 2^-1074 or 2151 bits below its highest, and needs fewer.  These 3406 bits
// hold them all.
constexpr mpfr_prec_t exact_precision = 3 * 1100 + 2 * 53;

// d = criteria * |b - a|, exactly.
void set_distance(mpfr_ptr distance, double convergence_criteria, double a, double b) {
    mpfr_set_d(distance, b, MPFR_RNDN);
    mpfr_sub_d(distance, distance, a, MPFR_RNDN);
    mpfr_abs(distance, distance, MPFR_RNDN);
    mpfr_mul_d(distance, distance, convergence_criteria, MPFR_RNDN);
}

// The point x + t * d of a vicinity.  The points between x - d and x + d
// need at most 53 more bits than those two, so that every point is exact
// for a t of 53 bits; and as rounding is monotonic, the points are in the
// order of their t and lie between x - d and x + d even where t has more.
// Returns false where d is not a finite number above 0, which has no such
// points.
bool set_point(mpfr_ptr point, const Vicinity& v, double t) {
    mpfr_t distance;
    mpfr_init2(distance, exact_precision);
    set_distance(distance, v.convergence_criteria, v.a, v.b);
    const bool spread = mpfr_sgn(distance) > 0 && mpfr_number_p(distance) != 0;
    if (spread) {
        mpfr_mul_d(point, distance, t, MPFR_RNDN);
        mpfr_add_d(point, point, v.x, MPFR_RNDN);
    }
    mpfr_clear(distance);
    return spread;
}

constexpr mpfr_prec_t point_precision = exact_precision + 64;

}  // namespace

Sign proven_sign(double x) {
    if (!(x > 0.0) || std::isinf(x)) {
        return Sign::undecided;
    }
    mpfr_t point;
    mpfr_init2(point, 53);
    mpfr_set_d(point, x, MPFR_RNDN);
    const Sign sign = sign_at_point(point, starting_precision(mpfr_get_exp(point)));
    mpfr_clear(point);
    return sign;
}

Sign proven_sign_at(const Vicinity& v, double t) {
    mpfr_t point;
    mpfr_init2(point, point_precision);
    Sign sign = Sign::undecided;
    if (set_point(point, v, t) && mpfr_sgn(point) > 0) {
        const mpfr_prec_t start = starting_precision(mpfr_get_exp(point));
        if (start <= most_starting_bits) {
            sign = sign_at_point(point, start);
        }
    }
    mpfr_clear(point);
    return sign;
}

Sign proven_sign_over(const Vicinity& v, double t0, double t1) {
    mpfr_t low;
    mpfr_t high;
    mpfr_init2(low, point_precision);
    mpfr_init2(high, point_precision);
    Sign sign = Sign::undecided;
    if (set_point(low, v, t0) && set_point(high, v, t1) && mpfr_sgn(low) > 0) {
        // The points' own width makes the interval of f as wide as it is;
        // rounding need only stay well below it.
        const mpfr_prec_t start_low = starting_precision(mpfr_get_exp(low));
        const mpfr_prec_t start_high = starting_precision(mpfr_get_exp(high));
        const mpfr_prec_t start = start_low > start_high ? start_low : start_high;
        if (start <= most_starting_bits) {
            sign = sign_at_precision(low, high, start + 64);
        }
    }
    mpfr_clear(high);
    mpfr_clear(low);
    return sign;
}

namespace {

// The point p of the extreme of index k of the part of f that turns fastest:
// p^3 = (k + 1/2) * pi, or 1/p = k * pi.
void set_extreme(mpfr_ptr p, mpfr_srcptr k, mpfr_srcptr pi, bool cube) {
    if (cube) {
        mpfr_add_d(p, k, 0.5, MPFR_RNDN);
        mpfr_mul(p, p, pi, MPFR_RNDN);
        mpfr_cbrt(p, p, MPFR_RNDN);
    } else {
        mpfr_mul(p, k, pi, MPFR_RNDN);
        mpfr_ui_div(p, 1, p, MPFR_RNDN);
    }
}

}  // namespace

// Any sequence of points fixed in t, dyadic or golden, is aliased by some
// count of turns within the vicinity: every point then falls at the same
// phase and shows the same sign, however many roots lie between them.
// Points placed by the phase itself cannot be: at an extreme of sin(x^3),
// x >= 1, f is within e^-x of +1 or -1; at one of cos(1/x), x < 1, it is
// +-1 over e^(x^(1/5)) + e^x, at least 0.18 of either sign, against a
// sin(x^3) below x^3 that only a vicinity turning many times for a
// small x leaves far below it.  Two neighbouring extremes then have
// opposite signs that a point evaluation shows.  The points need not be
// exact: the error of these precisions is 2^-100 of the spacing of the
// extremes and t's own rounding 2^-53 of its distance from x, a period
// or two; and only the signs proven there count, so a point a little off
// is as sound as any other.
int proven_phase_points(const Vicinity& v, double (&t)[proof_phase_points]) {
    if (!(v.x > 0.0) || std::isinf(v.x)) {
        return 0;
    }
    const bool cube = v.x >= 1.0;
    const mpfr_exp_t exponent = std::ilogb(v.x) + 1;
    const mpfr_prec_t precision = starting_precision(exponent) + 64;
    if (precision > most_starting_bits + 64) {
        return 0;
    }
    mpfr_t distance;
    mpfr_t pi;
    mpfr_t k;
    mpfr_t p;
    mpfr_init2(distance, exact_precision);
    mpfr_init2(pi, precision);
    mpfr_init2(k, precision);
    mpfr_init2(p, precision);
    set_distance(distance, v.convergence_criteria, v.a, v.b);
    int placed = 0;
    if (mpfr_sgn(distance) > 0 && mpfr_number_p(distance) != 0) {
        mpfr_const_pi(pi, MPFR_RNDN);
        // The index of the extremes at x, rounded down: the extremes of
        // k0 and k0 + 1 lie on either side of x.
        mpfr_set_d(p, v.x, MPFR_RNDN);
        if (cube) {
            mpfr_pow_ui(k, p, 3, MPFR_RNDN);
            mpfr_div(k, k, pi, MPFR_RNDN);
            mpfr_sub_d(k, k, 0.5, MPFR_RNDN);
        } else {
            mpfr_mul(k, p, pi, MPFR_RNDN);
            mpfr_ui_div(k, 1, k, MPFR_RNDN);
        }
        mpfr_floor(k, k);
        const int steps[proof_phase_points] = {0, 1, -2, 3};  // k0, k0 + 1, k0 - 1, k0 + 2
        for (const int step : steps) {
            mpfr_add_si(k, k, step, MPFR_RNDN);
            if (!cube && mpfr_sgn(k) <= 0) {
                continue;
            }
            set_extreme(p, k, pi, cube);
            mpfr_sub_d(p, p, v.x, MPFR_RNDN);
            mpfr_div(p, p, distance, MPFR_RNDN);
            const double at = mpfr_get_d(p, MPFR_RNDN);
            if (-1.0 <= at && at <= 1.0) {
                t[placed++] = at;
            }
        }
    }
    mpfr_clear(p);
    mpfr_clear(k);
    mpfr_clear(pi);
    mpfr_clear(distance);
    return placed >= 2 ? placed : 0;
}

Bracket within(double x, double convergence_criteria, double a, double b) {
    mpfr_t distance;
    mpfr_t end;
    mpfr_init2(distance, exact_precision);
    mpfr_init2(end, exact_precision);

    // Each step exact, so that only the two ends are rounded, inwards.
    set_distance(distance, convergence_criteria, a, b);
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
