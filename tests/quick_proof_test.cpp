#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "quick_proof.hpp"
#include "real_function.hpp"
#include "root_finding.hpp"
#include "sampled.hpp"

namespace {

using regula_falsi::Bracket;
using regula_falsi::Proof;
using regula_falsi::Sign;
using regula_falsi::Vicinity;
using regula_falsi::binary64::down;
using regula_falsi::binary64::up;

// x = 1 and d = 2^-10 (criteria 2^-10 times |2 - 1|), so that x +- d and
// x + t d are binary64 numbers.
constexpr double x0 = 1.0;
constexpr double d = 0x1p-10;
constexpr Vicinity vicinity{x0, d, 1.0, 2.0};

// A real function negative below its root and positive above, whose sign
// is undecided within `band` of the root; it counts its calls.
struct Step {
    double root;
    double band;
    bool undecided_near_the_ends = false;  // beyond 0.9 d from x0, as far ends may be
    mutable int calls = 0;
    Sign operator()(double p) const {
        ++calls;
        return std::fabs(p - root) <= band ||
                       (undecided_near_the_ends && std::fabs(p - x0) > 0.9 * d)
                   ? Sign::undecided
               : p < root ? Sign::negative
                          : Sign::positive;
    }
};

struct QuickCase {
    const char* name;
    Vicinity v;
    Bracket last;
    double root;
    double band;
    bool undecided_near_the_ends;
    Proof proof;
    int calls;  // the signs asked for
};

void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name; }

class QuickProofs : public testing::TestWithParam<QuickCase> {};

TEST_P(QuickProofs, ProveOnlyWithPointsShownWithin) {
    const QuickCase& c = GetParam();
    const Step sign{c.root, c.band, c.undecided_near_the_ends};
    EXPECT_EQ(regula_falsi::prove_quickly(sign, c.v, c.last), c.proof);
    EXPECT_EQ(sign.calls, c.calls);
}

constexpr double ulp = 0x1p-52;
constexpr double ulp_below_1 = 0x1p-53;
const Bracket around_x{x0 - d / 4, x0 + d / 4};
const Bracket x_alone{x0, x0};

INSTANTIATE_TEST_SUITE_P(
    Cases, QuickProofs,
    testing::Values(
        QuickCase{"the last two ends decide first", vicinity, around_x, x0, 0.0, false,
                  Proof::root_within, 2},
        QuickCase{"an end undecided steps an ulp farther out", vicinity, around_x,
                  x0 - d / 4 + ulp_below_1, 1.5 * ulp_below_1, false, Proof::root_within, 3},
        QuickCase{"ends undecided for more than three ulps leave it to x's vicinity", vicinity,
                  around_x, x0 - d / 4, 16 * ulp_below_1, false, Proof::root_within, 7},
        QuickCase{"x and the vicinity's ends, where there is no last bracket", vicinity, x_alone,
                  x0 - d / 2, 0.0, false, Proof::root_within, 2},
        QuickCase{"a spread point, where the vicinity's ends are undecided", vicinity, x_alone,
                  x0 + 0.6 * d, 0.0, true, Proof::root_within, 7},
        QuickCase{"a root beyond x + d, however close, proves nothing", vicinity, x_alone,
                  x0 + d + 2 * ulp, 0.0, false, Proof::undecided, 7},
        QuickCase{"nor one between x + d and the last point shown within below it", vicinity,
                  x_alone, x0 + d - ulp / 2, 0.0, false, Proof::undecided, 7},
        QuickCase{"last ends beyond the vicinity are not used", vicinity,
                  Bracket{x0 - 3 * d, x0 + 3 * d}, x0 - 2 * d, 0.0, false, Proof::undecided, 7},
        QuickCase{"no distance", Vicinity{x0, 0.0, 1.0, 2.0}, around_x, x0, 0.0, false,
                  Proof::undecided, 0},
        QuickCase{"a criteria that is not a number", Vicinity{x0, NAN, 1.0, 2.0}, around_x, x0, 0.0,
                  false, Proof::undecided, 0},
        QuickCase{"an infinite end", Vicinity{x0, d, 1.0, INFINITY}, around_x, x0, 0.0, false,
                  Proof::undecided, 0},
        QuickCase{"a distance that underflows to 0", Vicinity{x0, 0x1p-1030, 1.0, 1.0 + ulp},
                  around_x, x0, 0.0, false, Proof::undecided, 0}));

// A point shown within d of x is within it exactly, whatever the roundings
// of the distance's lower bound and of |p - x|: over random vicinities,
// for points on either side of x + d and x - d.
TEST(QuickProofProperty, PointsShownWithinAreWithinExactly) {
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005U + 1442695040888963407U;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    mpfr_t exact;
    mpfr_t distance;
    mpfr_init2(exact, 4400);
    mpfr_init2(distance, 4400);
    const int cases = sampled(20000);
    int shown = 0;
    for (int i = 0; i < cases; ++i) {
        const double x = std::ldexp(1.0 + next(), static_cast<int>(next() * 200) - 100);
        const double a = x * (1.0 - next() * 0.5);
        const double b = x * (1.0 + std::ldexp(next(), -static_cast<int>(next() * 60)));
        const double c = std::ldexp(next(), -static_cast<int>(next() * 40));
        const Vicinity v{x, c, a, b};
        const double low = regula_falsi::distance_at_least(v);
        // Candidates around x - d and x + d, a few ulps either side.
        double p = (next() < 0.5 ? x - low : x + low);
        for (int k = static_cast<int>(next() * 7) - 3; k != 0; k += k < 0 ? 1 : -1) {
            p = k < 0 ? down(p) : up(p);
        }
        if (!regula_falsi::shown_within(p, x, low)) {
            continue;
        }
        ++shown;
        mpfr_set_d(distance, b, MPFR_RNDN);
        mpfr_sub_d(distance, distance, a, MPFR_RNDN);
        mpfr_abs(distance, distance, MPFR_RNDN);
        mpfr_mul_d(distance, distance, c, MPFR_RNDN);
        mpfr_set_d(exact, p, MPFR_RNDN);
        mpfr_sub_d(exact, exact, x, MPFR_RNDN);
        mpfr_abs(exact, exact, MPFR_RNDN);
        ASSERT_LE(mpfr_cmp(exact, distance), 0) << "x = " << x << ", p = " << p;
    }
    EXPECT_GT(shown, cases / 4);
    mpfr_clear(distance);
    mpfr_clear(exact);
}

// ------------------------------------------------------------------------
// certify with and without the fast path, on the real f.

// The MPFI proof alone: the program's real function without quick_proof.
struct MpfiOnly {
    regula_falsi::RealFunction real;
    Sign sign(double x) const { return real.sign(x); }
    Bracket around(double x, double c, double a, double b) const { return real.around(x, c, a, b); }
    Sign sign_at(const Vicinity& v, double t) const { return real.sign_at(v, t); }
    Sign sign_over(const Vicinity& v, double t0, double t1) const {
        return real.sign_over(v, t0, t1);
    }
    int phase_points(const Vicinity& v, double (&t)[regula_falsi::proof_phase_points]) const {
        return real.phase_points(v, t);
    }
};

// The fast path made to decide nothing.
struct NeverQuick : MpfiOnly {
    Proof quick_proof(const Vicinity& v, const Bracket& last) const {
        return regula_falsi::prove_quickly([](double) { return Sign::undecided; }, v, last);
    }
};

struct Dialogue {
    double a;
    double b;
    double criteria;
    std::int32_t iterations;
    double relaxation;
};

std::vector<Dialogue> dialogues() {
    std::vector<Dialogue> all = {
        {1, 1.5, 1e-6, 100, 0.9},
        {1, 2, 1e-6, 100, 0.9},
        {3.189953560332975e-17, 3.189953560281823e-17, 0.016, 100, 0.9},
        {2.3131800606023226e-253, 2.313180063923759e-253, 0.00029, 1000, 0.5},
        {320053.9885645603, 320053.9885644707, 0.021, 1000, 1.0},
        {4.485097013326912e+100, 4.485097013321791e+100, 0.001969781340254224, 1000, 0.5},
        {1322.536310007375, 1322.5363783432012, 1e-06, 1000, 1.0},
        {1.4809498346246954, 1.4809498346246956, 1e-6, 100, 1.0},
        {1.4809498346246954, 1.4809498346246954, 1e-6, 100, 1.0},
        {0.5, 1.5, 0.0, 100, 0.9},
        {0.5, 1.5, 1e-6, 100, 1.5},
    };
    // Random searches in the regimes of x near 1, large and small.
    std::uint64_t state = 2027;
    auto next = [&state] {
        state = state * 6364136223846793005U + 1442695040888963407U;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    const double exponents[][2] = {{-0.5, 1.7}, {1.7, 100}, {-300, -8}};
    for (int i = 0; i < sampled(150, 10); ++i) {
        const double* range = exponents[i % 3];
        const double a = std::pow(10.0, range[0] + next() * (range[1] - range[0]));
        const double b = a * (1.0 + std::ldexp(next(), -static_cast<int>(next() * 45)));
        if (!(test_function(a) < 0.0 && test_function(b) > 0.0) &&
            !(test_function(a) > 0.0 && test_function(b) < 0.0)) {
            --i;
            continue;
        }
        all.push_back(
            {a, b, std::ldexp(1.0, -static_cast<int>(next() * 30)), 1000, 0.5 + next() * 0.5});
    }
    return all;
}

// Made to decide nothing, the fast path leaves every certificate as the
// MPFI proof gives it; deciding, it proves every root that the MPFI proof
// proves, and none of those that it shows to have no real root near.
TEST(QuickProofCertify, LeavesEveryStatusTheMpfiProofDecides) {
    int quick = 0;
    int proven = 0;
    for (const Dialogue& g : dialogues()) {
        const regula_falsi::Solution s =
            regula_falsi::solve(g.a, g.b, g.criteria, g.iterations, g.relaxation);
        const auto run = [&](const auto& real) {
            return regula_falsi::certify(test_function, real, s, g.a, g.b, g.criteria,
                                         g.relaxation);
        };
        const regula_falsi::Certificate mpfi = run(MpfiOnly{});
        const regula_falsi::Certificate never = run(NeverQuick{});
        const regula_falsi::Certificate fast = run(regula_falsi::RealFunction{});
        const auto same = [](const regula_falsi::Certificate& p,
                             const regula_falsi::Certificate& q) {
            return p.proven == q.proven && p.doubt == q.doubt && p.cause == q.cause;
        };
        proven += mpfi.proven ? 1 : 0;
        EXPECT_TRUE(same(never, mpfi)) << g.a << " " << g.b << " " << g.criteria;
        if (mpfi.proven || mpfi.cause == regula_falsi::Cause::no_real_root_within) {
            EXPECT_TRUE(same(fast, mpfi)) << g.a << " " << g.b << " " << g.criteria;
        } else {
            EXPECT_TRUE(same(fast, mpfi) || fast.proven) << g.a << " " << g.b << " " << g.criteria;
        }
        quick += fast.proven && regula_falsi::RealFunction{}.quick_proof(
                                    Vicinity{s.root, g.criteria, g.a, g.b},
                                    Bracket{std::fmin(s.last_a, s.last_b),
                                            std::fmax(s.last_a, s.last_b)}) == Proof::root_within
                     ? 1
                     : 0;
    }
    // The fast path decides nearly every proof.
    if (regula_falsi::fast_path) {
        EXPECT_GE(quick, proven * 9 / 10);
    }
}

}  // namespace

namespace {

// The points that the phase places lie within reach, and where the term
// that turns fastest (sin(x^3) from x = 3^(-1/4) up, cos(1/x) below) is
// near an extreme of the sign wanted: by the angle's slope where a turn
// spans many binary64 numbers, by the best step of a few ulps where it
// spans a few.  Where the angle per ulp is past telling, they are x's
// neighbours.
TEST(QuickProofPhase, PlacesPointsNearAnExtremeOfTheSignWanted) {
    const struct {
        const char* name;
        double x;
        double reach;
        bool near_an_extreme;  // false: x's two neighbours
    } cases[] = {
        {"x^3 by its slope", 1322.5363771338493, 1e-5, true},
        {"1/x by its slope", 1.0e-3, 1e-4, true},
        {"x^3 a turn in a few ulps", 320053.9885645603, 1e-9, true},
        {"1/x a turn in a few ulps", 3.1899535602987479e-17, 8.18e-30, true},
        {"x^3 past telling", 1e10, 1e-3, false},
    };
    for (const auto& c : cases) {
        for (const Sign wanted : {Sign::negative, Sign::positive}) {
            double points[2];
            const int count = regula_falsi::fast_phase_points(c.x, wanted, c.reach, points);
            ASSERT_EQ(count, 2) << c.name;
            for (const double p : points) {
                EXPECT_NE(p, c.x) << c.name;
                EXPECT_LE(std::fabs(p - c.x), c.reach) << c.name;
                if (!c.near_an_extreme) {
                    EXPECT_TRUE(p == up(c.x) || p == down(c.x)) << c.name;
                    continue;
                }
                // The nearest such extremes: within a turn of x, or within
                // 32 ulps where a turn spans a few.
                const bool cube = 3.0 * c.x * c.x * c.x * c.x > 1.0;
                const double turn =
                    2.0 * 3.141592653589793 / (cube ? 3.0 * c.x * c.x : 1.0 / (c.x * c.x));
                EXPECT_LE(std::fabs(p - c.x), std::fmax(turn, 32.0 * (up(c.x) - c.x))) << c.name;
                regula_falsi::FastSteps steps{};
                ASSERT_TRUE(regula_falsi::fast_steps(p, steps)) << c.name;
                const regula_falsi::binary64::Range term = cube ? steps.sine : steps.cosine;
                const double middle = 0.5 * (term.low + term.high);
                EXPECT_GT(wanted == Sign::positive ? middle : -middle, 0.9)
                    << c.name << " at " << p;
            }
        }
    }
}

// Where cos(1/x) turns every 14 ulps, the last ends, x and the spread
// points of this vicinity all fall on one sign: only the points placed by
// the phase decide it.
TEST(QuickProofPhase, DecidesWhereEveryOtherPointHasOneSign) {
    const double a = 3.189953560332975e-17;
    const double b = 3.189953560281823e-17;
    const regula_falsi::Solution s = regula_falsi::solve(a, b, 0.016, 100, 0.9);
    const Vicinity v{s.root, 0.016, a, b};
    const Bracket last{std::fmin(s.last_a, s.last_b), std::fmax(s.last_a, s.last_b)};
    const auto sign = [](double x) { return regula_falsi::fast_sign(x); };
    EXPECT_EQ(regula_falsi::prove_quickly(sign, v, last), Proof::undecided);
    EXPECT_EQ(regula_falsi::fast_proof(v, last), Proof::root_within);
}

// Nothing is placed where the function turns less than half a turn within
// reach, nor for a point outside the fast path's range.
TEST(QuickProofPhase, PlacesNothingWhereNothingTurnsFast) {
    double points[2];
    EXPECT_EQ(regula_falsi::fast_phase_points(1.0, Sign::negative, 0x1p-10, points), 0);
    EXPECT_EQ(regula_falsi::fast_phase_points(1e200, Sign::negative, 1e190, points), 0);
    EXPECT_EQ(regula_falsi::fast_phase_points(-1.0, Sign::negative, 1.0, points), 0);
    EXPECT_EQ(regula_falsi::fast_phase_points(1e-5, Sign::undecided, 1e-8, points), 0);
}

}  // namespace
