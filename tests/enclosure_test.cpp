#include <gtest/gtest.h>
#include <mpfi.h>
#include <mpfr.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "enclosure.hpp"
#include "sampled.hpp"

namespace {

// The true value of each step of f at a point, computed another way than
// the program does, at far more bits than any interval of the proof has:
// x^3 by mpfr_pow_ui, x^(1/5) as e^(ln(x) / 5), and every step rounded to
// nearest.  Their errors are below 2^-4700 relative, where an interval
// end rounded the wrong way is off by up to a unit in its last place, at
// 3200 bits at most.
constexpr mpfr_prec_t true_bits = 4800;

struct Truth {
    mpfr_t steps[10];
    explicit Truth(mpfr_srcptr x) {
        for (mpfr_ptr step : steps) {
            mpfr_init2(step, true_bits);
        }
        mpfr_pow_ui(steps[0], x, 3, MPFR_RNDN);
        mpfr_sin(steps[1], steps[0], MPFR_RNDN);
        mpfr_ui_div(steps[2], 1, x, MPFR_RNDN);
        mpfr_cos(steps[3], steps[2], MPFR_RNDN);
        mpfr_exp(steps[4], x, MPFR_RNDN);
        mpfr_log(steps[5], x, MPFR_RNDN);
        mpfr_div_ui(steps[5], steps[5], 5, MPFR_RNDN);
        mpfr_exp(steps[5], steps[5], MPFR_RNDN);
        mpfr_exp(steps[6], steps[5], MPFR_RNDN);
        mpfr_add(steps[7], steps[6], steps[4], MPFR_RNDN);
        mpfr_div(steps[8], steps[3], steps[7], MPFR_RNDN);
        mpfr_add(steps[9], steps[1], steps[8], MPFR_RNDN);
    }
    ~Truth() {
        for (mpfr_ptr step : steps) {
            mpfr_clear(step);
        }
    }
    Truth(const Truth&) = delete;
    Truth& operator=(const Truth&) = delete;
    Truth(Truth&&) = delete;
    Truth& operator=(Truth&&) = delete;
};

const char* const step_names[10] = {"x^3",          "sin(x^3)", "1/x",         "cos(1/x)",
                                    "e^x",          "x^(1/5)",  "e^(x^(1/5))", "the denominator",
                                    "the quotient", "f"};

struct Steps {
    regula_falsi::Enclosure e;
    explicit Steps(mpfr_prec_t precision) { regula_falsi::init_enclosure(e, precision); }
    ~Steps() { regula_falsi::clear_enclosure(e); }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    Steps(Steps&&) = delete;
    Steps& operator=(Steps&&) = delete;
    mpfi_srcptr operator[](int i) const {
        const mpfi_srcptr all[10] = {e.cube,        e.sine,       e.reciprocal,       e.cosine,
                                     e.exponential, e.fifth_root, e.root_exponential, e.denominator,
                                     e.quotient,    e.value};
        return all[i];
    }
};

// The points: every regime of x from the smallest subnormal to the top of
// binary64, points where x^3 or 1/x lie near a multiple of pi/2 (where sin
// and cos are near 0 or turn), and binary64 numbers beside roots of f.
std::vector<double> points() {
    std::vector<double> xs;
    for (double e = -323.0; e <= 308.0; e += 3.7) {
        xs.push_back(std::pow(10.0, e));
    }
    for (const double k : {1.0, 2.0, 3.0, 1e3, 1e6, 1e12, 1e30, 1e100, 1e250}) {
        xs.push_back(std::cbrt(k * M_PI / 2.0));
        xs.push_back(2.0 / (k * M_PI));
    }
    for (const double x :
         {1.4809498346246954, 1.4809498346246956, 0.07073044045443512, 1322.5363771338493,
          7.461394980018954e-19, 990614.5418598687, 5e-324, std::numeric_limits<double>::max()}) {
        xs.push_back(x);
    }
    return xs;
}

// Every point natively; in a cross build one in 7, a stride prime to the
// list's groups of 2 and 8, so that the sample meets each kind of point.
constexpr std::size_t point_stride = cross_build ? 7 : 1;

// Each interval holds the true value of its step, at the precision that the
// proof starts with and at more, and is narrow: within 2^-40 of it,
// relative to it or to 1, whichever is larger.
TEST(Enclosures, HoldTheTrueValueOfEveryStepAtAPoint) {
    mpfr_t x;
    mpfr_t width;
    mpfr_t bound;
    mpfr_init2(x, 53);
    mpfr_init2(width, 64);
    mpfr_init2(bound, 64);
    const std::vector<double> all = points();
    for (std::size_t k = 0; k < all.size(); k += point_stride) {
        const double point = all[k];
        mpfr_set_d(x, point, MPFR_RNDN);
        const Truth truth(x);
        const mpfr_prec_t start = regula_falsi::starting_precision(mpfr_get_exp(x));
        for (const mpfr_prec_t precision : {start, start + 61}) {
            mpfi_t points;
            mpfi_init2(points, precision);
            mpfi_set_fr(points, x);
            Steps steps(precision);
            regula_falsi::enclose(steps.e, points);
            for (int i = 0; i < 10; ++i) {
                EXPECT_TRUE(mpfi_is_inside_fr(truth.steps[i], steps[i]))
                    << step_names[i] << " at x = " << point << ", " << precision << " bits";
                mpfi_diam_abs(width, steps[i]);
                mpfr_abs(bound, truth.steps[i], MPFR_RNDU);
                if (mpfr_cmp_ui(bound, 1) < 0) {
                    mpfr_set_ui(bound, 1, MPFR_RNDU);
                }
                mpfr_mul_2si(bound, bound, -40, MPFR_RNDU);
                EXPECT_LE(mpfr_cmp(width, bound), 0)
                    << step_names[i] << " at x = " << point << ", " << precision << " bits";
            }
            mpfi_clear(points);
        }
    }
    mpfr_clear(bound);
    mpfr_clear(width);
    mpfr_clear(x);
}

// Over a range of points each interval holds the true value of its step at
// both ends and in the middle.
TEST(Enclosures, HoldTheTrueValueOfEveryStepOverARange) {
    mpfr_t low;
    mpfr_t high;
    mpfr_t middle;
    mpfr_init2(low, 53);
    mpfr_init2(high, 53);
    mpfr_init2(middle, 54);
    const std::vector<double> all = points();
    for (std::size_t k = 0; k < all.size(); k += point_stride) {
        const double point = all[k];
        const double next = std::nextafter(point, INFINITY);
        if (!std::isfinite(next)) {
            continue;
        }
        mpfr_set_d(low, point, MPFR_RNDN);
        mpfr_set_d(high, next, MPFR_RNDN);
        mpfr_add(middle, low, high, MPFR_RNDN);
        mpfr_div_2ui(middle, middle, 1, MPFR_RNDN);
        const mpfr_prec_t precision = regula_falsi::starting_precision(mpfr_get_exp(high)) + 64;
        mpfi_t points;
        mpfi_init2(points, precision);
        mpfi_interv_fr(points, low, high);
        Steps steps(precision);
        regula_falsi::enclose(steps.e, points);
        for (mpfr_srcptr x : {mpfr_srcptr{low}, mpfr_srcptr{middle}, mpfr_srcptr{high}}) {
            const Truth truth(x);
            for (int i = 0; i < 10; ++i) {
                EXPECT_TRUE(mpfi_is_inside_fr(truth.steps[i], steps[i]))
                    << step_names[i] << " over [" << point << ", " << next << "]";
            }
        }
        mpfi_clear(points);
    }
    mpfr_clear(middle);
    mpfr_clear(high);
    mpfr_clear(low);
}

}  // namespace
