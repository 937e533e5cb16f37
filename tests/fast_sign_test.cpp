#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fast_sign.hpp"
#include "real_function.hpp"
#include "root_finding.hpp"
#include "sampled.hpp"

namespace {

using regula_falsi::ReducedAngle;
using regula_falsi::Sign;
using regula_falsi::binary64::Range;

// Far more bits than any constant or step of the fast path holds: x^3 of a
// binary64 number below 2^341 has 159 significant bits, and 1/x reduced
// modulo pi/2 needs 1074 + 53 bits of 2/pi; the errors of these values are
// below 2^-4700 relative.
constexpr mpfr_prec_t true_bits = 4800;

struct Real {
    mpfr_t v;
    Real() { mpfr_init2(v, true_bits); }
    ~Real() { mpfr_clear(v); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
    Real(Real&&) = delete;
    Real& operator=(Real&&) = delete;
    operator mpfr_ptr() { return v; }  // NOLINT(google-explicit-constructor)
};

// Narrow: within 2^-40 of its size or of 1, whichever is larger.  A
// reduced angle, whose error is absolute, within 2^-90 and 2^-48 of its
// size.
bool narrow(Range r) {
    const double size = std::fmax(1.0, std::fmax(std::fabs(r.low), std::fabs(r.high)));
    return r.high - r.low <= 0x1p-40 * size;
}
bool narrow_angle(const ReducedAngle& a) {
    const double size = std::fmax(std::fabs(a.theta.low), std::fabs(a.theta.high));
    return a.theta.high - a.theta.low <= 0x1p-90 + 0x1p-48 * size;
}

bool holds(Range r, mpfr_srcptr value) {
    return mpfr_cmp_d(value, r.low) >= 0 && mpfr_cmp_d(value, r.high) <= 0;
}

bool adjacent_around(double low, double high, mpfr_srcptr value) {
    return mpfr_cmp_d(value, low) > 0 && mpfr_cmp_d(value, high) < 0 &&
           regula_falsi::binary64::up(low) == high;
}

// ------------------------------------------------------------------------
// The constants, each on its own: a bound a little too small would hide
// under the ulp by which every operation is widened.

TEST(FastSignConstants, TwoOverPiHasItsBits) {
    Real t;
    mpfr_const_pi(t, MPFR_RNDN);
    mpfr_ui_div(t, 2, t, MPFR_RNDN);
    for (int i = 0; i < regula_falsi::fast_two_over_pi_word_count; ++i) {
        mpfr_mul_2ui(t, t, 32, MPFR_RNDN);
        const unsigned long w = mpfr_get_ui(t, MPFR_RNDZ);
        mpfr_sub_ui(t, t, w, MPFR_RNDN);
        EXPECT_EQ(regula_falsi::fast_two_over_pi_words[i], w) << "word " << i;
    }
}

TEST(FastSignConstants, HalfPiAndLn2LieBetweenNeighbours) {
    Real t;
    mpfr_const_pi(t, MPFR_RNDN);
    mpfr_div_2ui(t, t, 1, MPFR_RNDN);
    EXPECT_TRUE(
        adjacent_around(regula_falsi::fast_half_pi_low, regula_falsi::fast_half_pi_high, t));
    mpfr_const_log2(t, MPFR_RNDN);
    EXPECT_TRUE(adjacent_around(regula_falsi::fast_ln2_low, regula_falsi::fast_ln2_high, t));
}

// Each coefficient of a Taylor polynomial is +-1/n!: exact, or between two
// neighbours.
void expect_factorial_bounds(const Range* coefficients, int terms, int first, int step,
                             bool alternate, const char* name) {
    Real c;
    for (int j = 0; j < terms; ++j) {
        const int n = first + step * j;
        mpfr_fac_ui(c, static_cast<unsigned long>(n), MPFR_RNDN);
        mpfr_ui_div(c, 1, c, MPFR_RNDN);
        if (alternate && j % 2 == 1) {
            mpfr_neg(c, c, MPFR_RNDN);
        }
        const Range r = coefficients[j];
        const bool exact = r.low == r.high && mpfr_cmp_d(c, r.low) == 0;
        EXPECT_TRUE(exact || adjacent_around(r.low, r.high, c)) << name << " coefficient " << j;
    }
}

TEST(FastSignConstants, SixteenthsOfPowersOfTwoLieBetweenNeighbours) {
    EXPECT_EQ(regula_falsi::fast_two_to_sixteenths[0].low, 1.0);
    EXPECT_EQ(regula_falsi::fast_two_to_sixteenths[0].high, 1.0);
    Real t;
    for (int j = 1; j < regula_falsi::fast_exp_steps; ++j) {
        mpfr_set_si(t, j, MPFR_RNDN);
        mpfr_div_si(t, t, regula_falsi::fast_exp_steps, MPFR_RNDN);
        mpfr_exp2(t, t, MPFR_RNDN);
        const Range r = regula_falsi::fast_two_to_sixteenths[j];
        EXPECT_TRUE(adjacent_around(r.low, r.high, t)) << j;
    }
}

TEST(FastSignConstants, TaylorCoefficientsHoldTheirFactorials) {
    expect_factorial_bounds(regula_falsi::fast_sine_coefficients, regula_falsi::fast_sine_terms, 1,
                            2, true, "sine");
    expect_factorial_bounds(regula_falsi::fast_cosine_coefficients, regula_falsi::fast_cosine_terms,
                            0, 2, true, "cosine");
    expect_factorial_bounds(regula_falsi::fast_exp_coefficients, regula_falsi::fast_exp_terms, 0, 1,
                            false, "exp");
}

// limit^power / n! (times e^limit for the exponential), rounded up.
double remainder_bound(double limit, int power, int n, bool times_exp) {
    Real r;
    Real t;
    mpfr_set_d(r, limit, MPFR_RNDN);
    mpfr_pow_ui(r, r, static_cast<unsigned long>(power), MPFR_RNDU);
    mpfr_fac_ui(t, static_cast<unsigned long>(n), MPFR_RNDD);
    mpfr_div(r, r, t, MPFR_RNDU);
    if (times_exp) {
        mpfr_set_d(t, limit, MPFR_RNDN);
        mpfr_exp(t, t, MPFR_RNDU);
        mpfr_mul(r, r, t, MPFR_RNDU);
    }
    return mpfr_get_d(r, MPFR_RNDU);
}

// The Lagrange remainders after the last term that each polynomial has.
// sin: theta S(theta^2) stops at theta^(2 terms - 1), so the remainder is
// at most |theta|^(2 terms + 1) / (2 terms + 1)!, |theta| times
// limit^(2 terms) / (2 terms + 1)!.  cos stops at theta^(2 terms - 2):
// limit^(2 terms) / (2 terms)!.  e^r stops at r^(terms - 1): limit^terms /
// terms! times e^limit.
TEST(FastSignConstants, RemainderBoundsHoldTheTaylorRemainders) {
    const double angle = regula_falsi::fast_angle_limit;
    const double argument = regula_falsi::fast_exp_argument_limit;
    const int sine = regula_falsi::fast_sine_terms;
    const int cosine = regula_falsi::fast_cosine_terms;
    const int exp = regula_falsi::fast_exp_terms;
    EXPECT_LE(remainder_bound(angle, 2 * sine, 2 * sine + 1, false),
              regula_falsi::fast_sine_remainder);
    EXPECT_LE(remainder_bound(angle, 2 * cosine, 2 * cosine, false),
              regula_falsi::fast_cosine_remainder);
    EXPECT_LE(remainder_bound(argument, exp, exp, true), regula_falsi::fast_exp_remainder);
}

// Above the cutoff the quotient is bounded without its exponentials:
// e^cutoff > 1 / bound.  The limits of the reductions hold what they
// leave: pi/4 (and a little) for an angle, ln(2)/32 (and a little) for e^r.
TEST(FastSignConstants, CutoffAndLimitsHoldWhatTheyBound) {
    Real t;
    mpfr_set_d(t, regula_falsi::fast_exp_cutoff, MPFR_RNDN);
    mpfr_exp(t, t, MPFR_RNDD);
    mpfr_mul_d(t, t, regula_falsi::fast_quotient_bound, MPFR_RNDD);
    EXPECT_GT(mpfr_cmp_ui(t, 1), 0);
    mpfr_const_pi(t, MPFR_RNDU);
    mpfr_div_2ui(t, t, 2, MPFR_RNDU);
    EXPECT_LT(mpfr_get_d(t, MPFR_RNDU) * (1 + 0x1p-40), regula_falsi::fast_angle_limit);
    mpfr_const_log2(t, MPFR_RNDU);
    mpfr_div_si(t, t, 2 * regula_falsi::fast_exp_steps, MPFR_RNDU);
    EXPECT_LT(mpfr_get_d(t, MPFR_RNDU) * (1 + 0x1p-40), regula_falsi::fast_exp_argument_limit);
}

// ------------------------------------------------------------------------
// The steps against their true values.

// The true value of each step at x, and of f; 1/x and x^3 reduced modulo
// pi/2 as t = y * 2/pi.
struct Truth {
    Real cube, sine, reciprocal, cosine, exponential, fifth_root, root_exponential, denominator,
        quotient, value, cube_units, reciprocal_units;
    explicit Truth(double point) {
        Real x;
        Real pi;
        mpfr_set_d(x, point, MPFR_RNDN);
        mpfr_const_pi(pi, MPFR_RNDN);
        mpfr_pow_ui(cube, x, 3, MPFR_RNDN);
        mpfr_sin(sine, cube, MPFR_RNDN);
        mpfr_ui_div(reciprocal, 1, x, MPFR_RNDN);
        mpfr_cos(cosine, reciprocal, MPFR_RNDN);
        mpfr_exp(exponential, x, MPFR_RNDN);
        mpfr_rootn_ui(fifth_root, x, 5, MPFR_RNDN);
        mpfr_exp(root_exponential, fifth_root, MPFR_RNDN);
        mpfr_add(denominator, root_exponential, exponential, MPFR_RNDN);
        mpfr_div(quotient, cosine, denominator, MPFR_RNDN);
        mpfr_add(value, sine, quotient, MPFR_RNDN);
        mpfr_mul_2ui(cube_units, cube, 1, MPFR_RNDN);
        mpfr_div(cube_units, cube_units, pi, MPFR_RNDN);
        mpfr_mul_2ui(reciprocal_units, reciprocal, 1, MPFR_RNDN);
        mpfr_div(reciprocal_units, reciprocal_units, pi, MPFR_RNDN);
    }
};

// Whether the reduced angle is y modulo 2 pi, y = units * pi/2: for the
// integer n nearest units, or a neighbour (the reduction rounds a truncated
// value), n = quadrant modulo 4 and (units - n) pi/2 lies in theta.
bool reduces(const ReducedAngle& angle, mpfr_ptr units) {
    Real n;
    Real rest;
    mpfr_round(n, units);
    mpfr_sub_ui(n, n, 1, MPFR_RNDN);
    for (int k = 0; k < 3; ++k, mpfr_add_ui(n, n, 1, MPFR_RNDN)) {
        Real four;
        mpfr_fmod_ui(four, n, 4, MPFR_RNDN);
        if (mpfr_sgn(four.v) < 0) {
            mpfr_add_ui(four, four, 4, MPFR_RNDN);
        }
        if (mpfr_cmp_si(four, angle.quadrant) != 0) {
            continue;
        }
        Real pi;
        mpfr_const_pi(pi, MPFR_RNDN);
        mpfr_sub(rest, units, n, MPFR_RNDN);
        mpfr_mul(rest, rest, pi, MPFR_RNDN);
        mpfr_div_2ui(rest, rest, 1, MPFR_RNDN);
        return holds(angle.theta, rest);
    }
    return false;
}

std::vector<double> nearest_to(const char* what, const std::vector<double>& ks) {
    std::vector<double> xs;
    for (const double k : ks) {
        Real y;
        mpfr_const_pi(y, MPFR_RNDN);
        mpfr_mul_d(y, y, k / 2.0, MPFR_RNDN);
        if (what[0] == 'c') {
            mpfr_cbrt(y, y, MPFR_RNDN);
        } else {
            mpfr_ui_div(y, 1, y, MPFR_RNDN);
        }
        const double x = mpfr_get_d(y, MPFR_RNDN);
        for (const double p : {regula_falsi::binary64::down(x), x, regula_falsi::binary64::up(x)}) {
            xs.push_back(p);
        }
    }
    return xs;
}

// Every regime of x from the smallest subnormal to the fast path's limit;
// the binary64 numbers nearest where x^3 or 1/x is a multiple of pi/2
// (sin and cos near 0 or turning) up to the largest multiples of pi/2 that
// the fast path meets; and binary64 numbers beside roots of f.
std::vector<double> points() {
    std::vector<double> xs;
    for (double e = -323.0; e <= 102.6; e += 1.3) {
        xs.push_back(std::pow(10.0, e));
    }
    for (const double x :
         nearest_to("cube", {1, 2, 3, 4, 5, 1e3, 1e6, 1e12, 1e30, 1e100, 1e250, 1e300, 1e306})) {
        xs.push_back(x);
    }
    for (const double x :
         nearest_to("reciprocal", {1, 2, 3, 1e3, 1e6, 1e12, 1e30, 1e100, 1e250, 1e300, 1e307})) {
        xs.push_back(x);
    }
    for (const double x :
         {1.4809498346246954, 1.4809498346246956, 0.07073044045443512, 1322.5363771338493,
          7.461394980018954e-19, 990614.5418598687, 320053.9885645603, 4.485097013321791e+100,
          2.3131800606023226e-253, 3.189953560332975e-17, 5e-324, 699.99999999999989, 700.0, 0.93,
          1.25, 2.0, std::nextafter(regula_falsi::fast_sign_limit, 0.0)}) {
        xs.push_back(x);
    }
    // Three binary64 numbers either side of the roots that searches find in
    // each regime, where f is as near 0 as binary64 points come.
    const double ends[][2] = {{1.0, 1.5},
                              {0.3, 0.5},
                              {40.0, 40.01},
                              {1e5, 1.0000001e5},
                              {1e60, 1.000000000001e60},
                              {1e-12, 1.001e-12},
                              {1e-250, 1.00000001e-250}};
    for (const auto& e : ends) {
        double x = regula_falsi::solve(e[0], e[1], 0.0, 1000, 1.0).root;
        for (int k = 0; k < 3; ++k) {
            x = regula_falsi::binary64::down(x);
        }
        for (int k = 0; k < 7; ++k, x = regula_falsi::binary64::up(x)) {
            xs.push_back(x);
        }
    }
    return xs;
}

// Each interval holds the true value of its step, and a sign that the fast
// path decides is the true sign.  A wrong bit of 2/pi, a remainder left
// out, a quadrant off by one or a rounding the wrong way shows here.
TEST(FastSignSteps, HoldTheTrueValueOfEveryStep) {
    int decided = 0;
    const std::vector<double> all = points();
    for (const double x : all) {
        regula_falsi::FastSteps s{};
        if (!regula_falsi::fast_steps(x, s)) {
            EXPECT_EQ(regula_falsi::fast_sign(x), Sign::undecided) << x;
            continue;
        }
        Truth t(x);
        EXPECT_TRUE(holds(s.cube, t.cube)) << "x^3 at " << x;
        EXPECT_TRUE(reduces(s.reduced_cube, t.cube_units)) << "x^3 reduced at " << x;
        EXPECT_TRUE(holds(s.sine, t.sine)) << "sin(x^3) at " << x;
        EXPECT_TRUE(holds(s.reciprocal, t.reciprocal)) << "1/x at " << x;
        EXPECT_TRUE(reduces(s.reduced_reciprocal, t.reciprocal_units)) << "1/x reduced at " << x;
        EXPECT_TRUE(holds(s.cosine, t.cosine)) << "cos(1/x) at " << x;
        if (s.exponentials) {
            EXPECT_TRUE(holds(s.exponential, t.exponential)) << "e^x at " << x;
            EXPECT_TRUE(holds(s.fifth_root, t.fifth_root)) << "x^(1/5) at " << x;
            EXPECT_TRUE(holds(s.root_exponential, t.root_exponential)) << "e^(x^(1/5)) at " << x;
            EXPECT_TRUE(holds(s.denominator, t.denominator)) << "the denominator at " << x;
        } else {
            EXPECT_GE(x, regula_falsi::fast_exp_cutoff);
        }
        EXPECT_TRUE(holds(s.quotient, t.quotient)) << "the quotient at " << x;
        EXPECT_TRUE(holds(s.value, t.value)) << "f at " << x;
        for (const Range r : {s.cube, s.sine, s.reciprocal, s.cosine, s.quotient, s.value}) {
            EXPECT_TRUE(narrow(r)) << "[" << r.low << ", " << r.high << "] at " << x;
        }
        if (s.exponentials) {
            for (const Range r : {s.exponential, s.fifth_root, s.root_exponential}) {
                EXPECT_TRUE(narrow(r)) << "[" << r.low << ", " << r.high << "] at " << x;
            }
        }
        // Where 1/x or x^3 is reduced (and x is normal, m at least 2^52).
        if (x >= 0x1p-1022) {
            EXPECT_TRUE(s.reciprocal.high <= regula_falsi::fast_angle_limit ||
                        narrow_angle(s.reduced_reciprocal))
                << "1/x reduced at " << x;
            EXPECT_TRUE(s.cube.high <= regula_falsi::fast_angle_limit ||
                        narrow_angle(s.reduced_cube))
                << "x^3 reduced at " << x;
        }
        const Sign sign = regula_falsi::fast_sign(x);
        if (sign != Sign::undecided) {
            ++decided;
            EXPECT_EQ(sign, mpfr_sgn(t.value.v) > 0 ? Sign::positive : Sign::negative) << x;
        }
    }
    // Nearly every point is decided: a fast path that decides nothing is
    // sound, and useless.
    EXPECT_GE(decided, static_cast<int>(all.size()) * 9 / 10);
}

// The reductions on their own, up to the last bit of 2/pi that they read:
// x^3 = m^3 2^(3e) reads up to bit 3e + 254, 1/x = 2^-e / m up to bit
// 64 - e, and beyond the table each refuses.
struct Reduction {
    bool cube;
    std::uint64_t m;
    int e;
    bool reduced;
};

TEST(FastSignSteps, ReductionsHoldTheirAnglesToTheEndOfTheTable) {
    const int last = 32 * regula_falsi::fast_two_over_pi_word_count;
    const std::uint64_t odd = 0x1b7e151628aed3U;  // 53 bits
    const Reduction cases[] = {
        {true, odd, -60, true},
        {true, 1, 1, true},
        {true, odd, (last - 254) / 3, true},
        {true, (std::uint64_t{1} << 53) - 1, (last - 254) / 3, true},
        {true, odd, (last - 254) / 3 + 1, false},
        {true, std::uint64_t{1} << 53, 0, false},
        {false, odd, -52, true},
        {false, 1, -1074, true},
        {false, odd, 64 - last, true},
        {false, 3, 64 - last, true},
        {false, odd, 63 - last, false},
        {false, odd, 1, false},
    };
    for (const Reduction& c : cases) {
        ReducedAngle angle{};
        const bool reduced = c.cube ? regula_falsi::fast_reduce_cube(c.m, c.e, angle)
                                    : regula_falsi::fast_reduce_reciprocal(c.m, c.e, angle);
        EXPECT_EQ(reduced, c.reduced) << c.cube << " " << c.m << " " << c.e;
        if (!reduced) {
            continue;
        }
        Real units;
        Real pi;
        mpfr_const_pi(pi, MPFR_RNDN);
        mpfr_set_ui(units, 2, MPFR_RNDN);
        mpfr_div(units, units, pi, MPFR_RNDN);
        Real m;
        mpfr_set_d(m, static_cast<double>(c.m), MPFR_RNDN);
        if (c.cube) {
            mpfr_pow_ui(m, m, 3, MPFR_RNDN);
            mpfr_mul(units, units, m, MPFR_RNDN);
            mpfr_mul_2si(units, units, 3 * c.e, MPFR_RNDN);
        } else {
            mpfr_div(units, units, m, MPFR_RNDN);
            mpfr_mul_2si(units, units, -c.e, MPFR_RNDN);
        }
        EXPECT_TRUE(reduces(angle, units)) << c.cube << " " << c.m << " " << c.e;
    }
}

// e^r's polynomial holds only near 0: an interval that its reduction by
// ln 2 cannot bring within the limit, or beyond the cutoff, is refused;
// within, e^x is held.
TEST(FastSignSteps, ExponentialsHoldOrRefuse) {
    const struct {
        Range x;
        bool held;
    } cases[] = {{{0.0, 0.0}, true},
                 {{0x1p-1074, 0x1p-1074}, true},
                 {{0.34657359027997264, 0.34657359027997264}, true},
                 {{0.02166, 0.02166}, true},
                 {{0.0, 0.1}, false},
                 {{3.7, 3.7000000000000006}, true},
                 {{699.0, 699.0}, true},
                 {{0.0, 1.0}, false},
                 {{699.0, 700.0}, false},
                 {{-1.0, -1.0}, false}};
    for (const auto& c : cases) {
        Range e{};
        ASSERT_EQ(regula_falsi::fast_exp(c.x, e), c.held) << c.x.low << " " << c.x.high;
        if (!c.held) {
            continue;
        }
        for (const double end : {c.x.low, c.x.high}) {
            Real t;
            mpfr_set_d(t, end, MPFR_RNDN);
            mpfr_exp(t, t, MPFR_RNDN);
            EXPECT_TRUE(holds(e, t)) << end;
        }
        EXPECT_TRUE(narrow(e)) << c.x.low;
    }
}

// The polynomials themselves, far beyond the angles and arguments they
// serve, where a term too many or too few, or a coefficient in the wrong
// place, is far larger than the ulps of the result: each bounds the sum of
// its own coefficients' powers, computed by MPFR from the table's lower
// ends (which are within 2^-52 relative of the upper ones).
TEST(FastSignSteps, PolynomialsHaveTheirTermsAndNoOthers) {
    for (const double theta : {1.5, 3.0}) {
        Real sum;
        Real power;
        for (const bool sine : {true, false}) {
            const Range* c = sine ? regula_falsi::fast_sine_coefficients
                                  : regula_falsi::fast_cosine_coefficients;
            const int terms =
                sine ? regula_falsi::fast_sine_terms : regula_falsi::fast_cosine_terms;
            mpfr_set_ui(sum, 0, MPFR_RNDN);
            for (int j = 0; j < terms; ++j) {
                mpfr_set_d(power, theta, MPFR_RNDN);
                mpfr_pow_ui(power, power, static_cast<unsigned long>(2 * j + (sine ? 1 : 0)),
                            MPFR_RNDN);
                mpfr_mul_d(power, power, c[j].low, MPFR_RNDN);
                mpfr_add(sum, sum, power, MPFR_RNDN);
            }
            const ReducedAngle angle{{theta, theta}, 0};
            const Range r = sine ? regula_falsi::fast_sin(angle) : regula_falsi::fast_cos(angle);
            const double s = mpfr_get_d(sum, MPFR_RNDN);
            EXPECT_TRUE(std::fabs(s - r.low) <= 1e-12 * std::fabs(s) &&
                        std::fabs(s - r.high) <= 1e-12 * std::fabs(s))
                << (sine ? "sine" : "cosine") << " at " << theta << ": " << s << " in [" << r.low
                << ", " << r.high << "]";
        }
        mpfr_set_ui(sum, 0, MPFR_RNDN);
        for (int j = 0; j < regula_falsi::fast_exp_terms; ++j) {
            mpfr_set_d(power, theta, MPFR_RNDN);
            mpfr_pow_ui(power, power, static_cast<unsigned long>(j), MPFR_RNDN);
            mpfr_mul_d(power, power, regula_falsi::fast_exp_coefficients[j].low, MPFR_RNDN);
            mpfr_add(sum, sum, power, MPFR_RNDN);
        }
        const double s = mpfr_get_d(sum, MPFR_RNDN);
        const double low = regula_falsi::fast_exp_series_down(theta);
        const double high = regula_falsi::fast_exp_series_up(theta);
        EXPECT_TRUE(low <= s * (1 + 1e-15) && s <= high * (1 + 1e-15) && high - low <= 1e-13 * s)
            << "e^t's series at " << theta << ": " << s << " in [" << low << ", " << high << "]";
    }
}

// The fifth root, the one step that is not a chain of operations: its
// candidates are verified, in every regime, and refused where they fail.
TEST(FastSignSteps, FifthRootsHoldTheRoot) {
    for (const double x : points()) {
        Range root{};
        if (!regula_falsi::fast_fifth_root(x, root)) {
            continue;
        }
        Real r;
        mpfr_set_d(r, x, MPFR_RNDN);
        mpfr_rootn_ui(r, r, 5, MPFR_RNDN);
        EXPECT_TRUE(holds(root, r)) << x;
        EXPECT_LE(root.high, std::nextafter(std::nextafter(root.low, 1e300), 1e300) * (1 + 0x1p-48))
            << x;
    }
}

// Over tens of thousands of random binary64 numbers spread over every
// binade, the fast path never contradicts MPFI's proof, and decides nearly
// all that it proves.
TEST(FastSignProperty, NeverContradictsTheMpfiProof) {
    std::uint64_t state = 0x9e3779b97f4a7c15U;
    const int cases = sampled(20000);
    int both = 0;
    int mpfi_only = 0;
    for (int i = 0; i < cases; ++i) {
        state = state * 6364136223846793005U + 1442695040888963407U;
        // A random fraction, an exponent from 2^-1074 to beyond 2^341.
        const std::uint64_t exponent = (state >> 11) % 1420 + 1;
        const std::uint64_t bits = exponent << 52 | ((state * 0x2545f4914f6cdd1dU) >> 12);
        double x = 0.0;
        std::memcpy(&x, &bits, sizeof x);
        const Sign fast = regula_falsi::fast_sign(x);
        const Sign proven = regula_falsi::proven_sign(x);
        if (fast != Sign::undecided) {
            ASSERT_EQ(fast, proven) << "x = " << x;
            ++both;
        } else if (proven != Sign::undecided && x >= 1e-300 && x <= 1e100) {
            ++mpfi_only;
        }
    }
    EXPECT_LE(mpfi_only, both / 100 + 1);
}

}  // namespace
