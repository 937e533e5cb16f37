#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "real_function.hpp"

namespace {

using regula_falsi::Bracket;
using regula_falsi::Sign;

struct KnownSign {
    const char* why;
    double x;
    Sign sign;
};

void PrintTo(const KnownSign& k, std::ostream* os) { *os << k.why << " (x = " << k.x << ")"; }

class ProvenSigns : public testing::TestWithParam<KnownSign> {};

TEST_P(ProvenSigns, AreTheSignsOfTheRealF) {
    EXPECT_EQ(regula_falsi::proven_sign(GetParam().x), GetParam().sign);
}

// The signs of the real f were computed offline with mpmath, at 60 digits
// and again at 4000 and 8000 bits, where 60 digits round 1/x or x^3 too
// coarsely (x below 1e-20 or above 1e20); all agree, and every value is at
// least 7e-17 from 0.
//   f = sin(t**3) + cos(1/t) / (exp(root(t, 5)) + exp(t)),  t = mpf(x)
// Where the sign that binary64 gives differs, the row says so: the proof
// must not follow it.
INSTANTIATE_TEST_SUITE_P(
    Points, ProvenSigns,
    testing::Values(
        KnownSign{"f is 0.021590", 0.5, Sign::positive},
        KnownSign{"f is -0.125658", 1.5, Sign::negative},
        // The two binary64 numbers on either side of the root 1.480950:
        // f is 1.4e-15 and -7.7e-17 there.
        KnownSign{"just below the root", 1.4809498346246954, Sign::positive},
        KnownSign{"just above the root", 1.4809498346246956, Sign::negative},
        // The last ends of three searches that binary64 took for a change
        // of sign; the first of each pair is positive in binary64.
        KnownSign{"1.4e-7 in binary64, -5.6e-8", 1322.5363771338493, Sign::negative},
        KnownSign{"-0.00025", 1322.536377133897, Sign::negative},
        KnownSign{"1.9e-17 in binary64, -5.7e-18", 0.07073044045443513, Sign::negative},
        KnownSign{"-9.7e-16", 0.07073044045443512, Sign::negative},
        KnownSign{"0.18 in binary64, -0.074: 1/x rounded loses cos(1/x)", 7.461394980018954e-19,
                  Sign::negative},
        KnownSign{"-0.42", 7.451680686065281e-19, Sign::negative},
        KnownSign{"-0.19 in binary64, 0.43", 1e-19, Sign::positive},
        KnownSign{"0.38: 1/x is 1e300", 1e-300, Sign::positive},
        KnownSign{"NaN in binary64, -0.45: the smallest subnormal", 5e-324, Sign::negative},
        KnownSign{"e^x overflows binary64: -0.76", 800.0, Sign::negative},
        KnownSign{"-0.82 in binary64, 0.29: x^3 rounded loses the sine", 1e100, Sign::positive},
        KnownSign{"x^3 overflows binary64: 0.98", 1e200, Sign::positive},
        KnownSign{"the largest binary64: 0.13", std::numeric_limits<double>::max(),
                  Sign::positive}),
    [](const auto& row) { return std::to_string(row.index); });

TEST(ProvenSigns, AreUndecidedWhereTheRealFHasNoValue) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double x :
         {0.0, -0.0, -1.0, -5e-324, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(regula_falsi::proven_sign(x), Sign::undecided) << "x = " << x;
    }
}

// In a vicinity, an evaluation starts at no more than the bits that the
// binary64 roots need, from the smallest subnormal to the top of f's
// domain; a point that a far wider vicinity reaches beyond them is left
// undecided, where a binary64 point there is not.
TEST(ProvenSigns, InAVicinityStartAtMostTheBitsOfAnyBinary64Root) {
    using regula_falsi::Vicinity;
    const double smallest = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(regula_falsi::proven_sign_at(Vicinity{smallest, 0.0, 1.0, 1.0}, 0.0),
              Sign::undecided);  // d = 0: no vicinity at all
    EXPECT_EQ(regula_falsi::proven_sign_at(Vicinity{smallest, 0.25, smallest, 3 * smallest}, 0.0),
              Sign::negative);
    EXPECT_EQ(
        regula_falsi::proven_sign_over(Vicinity{smallest, 0.25, smallest, 3 * smallest}, 0.0, 0.0),
        Sign::negative);
    const double top = 5.6e102;
    const Sign at_top = regula_falsi::proven_sign(top);
    ASSERT_NE(at_top, Sign::undecided);
    EXPECT_EQ(regula_falsi::proven_sign_at(Vicinity{top, 0.5, top, 2 * top}, 0.0), at_top);
    // Points at 0 or below, where the real f has no value, though the
    // formula with a real fifth root has one.
    const Vicinity reaching_below_zero{0.75, 1.0, 0.5, 2.0};  // d = 1.5
    EXPECT_EQ(regula_falsi::proven_sign_at(reaching_below_zero, -1.0), Sign::undecided);
    EXPECT_EQ(regula_falsi::proven_sign_at(reaching_below_zero, -0.5), Sign::undecided);  // 0
    // From -1 to about -0.99, where that formula is about -0.1.
    const Vicinity reaching_minus_one{0.5, 1.0, 0.5, 2.0};
    EXPECT_EQ(regula_falsi::proven_sign_over(reaching_minus_one, -1.0, -0.993), Sign::undecided);
    EXPECT_EQ(regula_falsi::proven_sign_at(reaching_minus_one, -1.0), Sign::undecided);
    // x + d = 1e200 + 1.5, whose cube needs 2000 bits.
    const Vicinity wide{1.5, 1.0, 1.5, 1e200};
    EXPECT_NE(regula_falsi::proven_sign(1e200), Sign::undecided);
    EXPECT_EQ(regula_falsi::proven_sign_at(wide, 1.0), Sign::undecided);
    EXPECT_EQ(regula_falsi::proven_sign_over(wide, 1.0, 1.0), Sign::undecided);
}

// The bytes that GMP holds for MPFR and MPFI, as its allocation functions
// count them.
long long gmp_bytes = 0;
void* allocate(std::size_t size) {
    gmp_bytes += static_cast<long long>(size);
    return std::malloc(size);
}
void* reallocate(void* block, std::size_t old_size, std::size_t new_size) {
    gmp_bytes += static_cast<long long>(new_size) - static_cast<long long>(old_size);
    return std::realloc(block, new_size);
}
void release(void* block, std::size_t size) {
    gmp_bytes -= static_cast<long long>(size);
    std::free(block);
}

// Every interval and number that the proof makes is cleared again on its
// way out.  The first two rounds fill MPFR's caches of constants such as pi
// and its pool of numbers; a third then holds no more than before it.
TEST(ProvenSigns, GiveBackAllTheirMemory) {
    const auto round = [] {
        for (const double x : {1.5, 0.07073044045443513, 1e-300, 1e200}) {
            static_cast<void>(regula_falsi::proven_sign(x));
        }
        static_cast<void>(regula_falsi::within(1.0, 0.1, 0.0, 1.0));
        // In a vicinity: a point and a piece decided, one whose points reach
        // 0, and one whose d is not a number.
        for (const double criteria : {1e-3, 1.0, std::nan("")}) {
            const regula_falsi::Vicinity v{1.5, criteria, 0.0, 2.0};
            static_cast<void>(regula_falsi::proven_sign_at(v, -1.0));
            static_cast<void>(regula_falsi::proven_sign_over(v, -1.0, 0.0));
        }
        double t[regula_falsi::proof_phase_points];
        static_cast<void>(regula_falsi::proven_phase_points({1e10, 0.1, 0.0, 1.0}, t));
        static_cast<void>(regula_falsi::proven_phase_points({1e-10, 0.1, 0.0, 1e-10}, t));
    };
    // MPFR keeps the allocation functions that it first saw until told to
    // forget them.
    mpfr_mp_memory_cleanup();
    mp_set_memory_functions(allocate, reallocate, release);
    round();
    round();
    const long long held = gmp_bytes;
    round();
    const long long held_after = gmp_bytes;
    mpfr_mp_memory_cleanup();
    mp_set_memory_functions(nullptr, nullptr, nullptr);
    EXPECT_EQ(held_after, held);
}

// The bracket around a root where f is exactly 0: the binary64 numbers
// within criteria * |b - a| of x, each end rounded towards x.  Expected
// ends computed offline with Python's exact fractions.
struct Within {
    const char* name;
    double x;
    double convergence_criteria;
    double a;
    double b;
    Bracket bracket;
};

void PrintTo(const Within& w, std::ostream* os) { *os << w.name; }

class Brackets : public testing::TestWithParam<Within> {};

TEST_P(Brackets, HoldOnlyPointsWithinTheDistance) {
    const Within& w = GetParam();
    const Bracket got = regula_falsi::within(w.x, w.convergence_criteria, w.a, w.b);
    EXPECT_EQ(got.low, w.bracket.low) << std::hexfloat << got.low;
    EXPECT_EQ(got.high, w.bracket.high) << std::hexfloat << got.high;
}

const double largest = std::numeric_limits<double>::max();
const double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Distances, Brackets,
    testing::Values(
        Within{"ExactEnds", 1.0, 0.25, 0.0, 1.0, {0.75, 1.25}},
        Within{"EndsGivenTheOtherWayRound", 1.0, 0.25, 1.0, 0.0, {0.75, 1.25}},
        // d is the binary64 0.1, a little above 1/10: 1 + d rounded to
        // nearest is 1.1, which lies beyond it.
        Within{"EachEndRoundedInwards", 1.0, 0.1, 0.0, 1.0, {0.9, 0x1.1999999999999p+0}},
        // |b - a| is 0.25 - 2^-60, which binary64 rounds up to 0.25: the
        // ends 0.75 and 1.25 would lie farther than d.
        Within{"WidthTakenExactly",
               1.0,
               1.0,
               0x1p-60,
               0.25,
               {0x1.8000000000001p-1, 0x1.3ffffffffffffp+0}},
        // b - a overflows binary64; d is 3.6e8.
        Within{"WidthBeyondBinary64",
               1.0,
               1e-300,
               -largest,
               largest,
               {-0x1.56e1fc1f8f358p+28, 0x1.56e1fc3f8f358p+28}},
        // |b - a| is 2^1022 - 2^-1074, so d is 2^-52 - 2^-2148: 1 + d lies
        // just below the next binary64 number, and only arithmetic that
        // holds all 2149 bits of it rounds it down to 1.
        Within{"DistanceJustBelowTheSpacing",
               1.0,
               0x1p-1074,
               0x1p-1074,
               0x1p1022,
               {0x1.fffffffffffffp-1, 1.0}},
        // d is 1.5 * 2^-53: the spacing below 1, not the one above it.
        Within{"OneSideBelowTheSpacing", 1.0, 0x1.8p-53, 0.0, 1.0, {0x1.fffffffffffffp-1, 1.0}},
        Within{"BothSidesBelowTheSpacing", 1.0, 1e-20, 0.0, 1.0, {1.0, 1.0}},
        // The most bits that x - d and x + d can need: d is
        // 1 + 2^-52 - 2^-2096 - 2^-2148, and x - d runs from 2^1022 down
        // to 2^-2148, 3171 bits.  Both ends round back to x; rounded
        // outwards they would lie 2^970 and 2^971 from it.
        Within{"WidestExactEnds",
               0x1p1023,
               0x1.0000000000001p-1022,
               0x1p-1074,
               0x1p1022,
               {0x1p1023, 0x1p1023}},
        // d is 2.75 * 2^-1074, below the smallest subnormal's spacing:
        // x - d and x + d are 13.25 and 18.75 times 2^-1074, rounded to
        // 14 and 18 times it.  A d rounded to binary64 first, 3 * 2^-1074,
        // would give 13 and 19.
        Within{"SubnormalDistance",
               0x1p-1070,
               0x0.000000000000bp-1022,
               0.0,
               0.25,
               {0x0.000000000000ep-1022, 0x0.0000000000012p-1022}},
        // Below 0, rounding down is not rounding towards 0.
        Within{"BelowZero", -1.0, 0.1, 0.0, 1.0, {-0x1.1999999999999p+0, -0x1.ccccccccccccdp-1}},
        Within{"CriteriaZero", 1.25, 0.0, 1.0, 1.5, {1.25, 1.25}},
        Within{"CriteriaNegative", 1.25, -1.0, 1.0, 1.5, {1.25, 1.25}},
        Within{"CriteriaNotANumber", 1.25, nan, 1.0, 1.5, {1.25, 1.25}},
        Within{"EqualEnds", 1.25, 0.5, 1.5, 1.5, {1.25, 1.25}}),
    [](const auto& row) { return std::string(row.param.name); });

// The real f at an exact point, evaluated here in MPFR at `truth_bits`,
// step by step in its own way, sharing nothing with the program's
// intervals: close enough for the sign wherever |f| is above 2^-900, as at
// every point below.
constexpr mpfr_prec_t truth_bits = 1200;

int true_sign(mpfr_srcptr x) {
    mpfr_t s;
    mpfr_t c;
    mpfr_t e;
    mpfr_inits2(truth_bits, s, c, e, static_cast<mpfr_ptr>(nullptr));
    mpfr_pow_ui(s, x, 3, MPFR_RNDN);
    mpfr_sin(s, s, MPFR_RNDN);
    mpfr_ui_div(c, 1, x, MPFR_RNDN);
    mpfr_cos(c, c, MPFR_RNDN);
    mpfr_rootn_ui(e, x, 5, MPFR_RNDN);
    mpfr_exp(e, e, MPFR_RNDN);
    mpfr_t e1;
    mpfr_init2(e1, truth_bits);
    mpfr_exp(e1, x, MPFR_RNDN);
    mpfr_add(e, e, e1, MPFR_RNDN);
    mpfr_div(c, c, e, MPFR_RNDN);
    mpfr_add(s, s, c, MPFR_RNDN);
    const int sign = mpfr_sgn(s);
    mpfr_clears(s, c, e, e1, static_cast<mpfr_ptr>(nullptr));
    return sign;
}

// A vicinity of the binary64 number nearest a root of the real f, wide
// enough to hold it, and the root in its terms, found here by bisection.
struct RootCase {
    const char* name;
    double start;     // the root sought is the first that a scan up from here meets
    double step;      // of the scan: below the spacing of the roots there
    double distance;  // d, about; it must reach the root from x
    double piece;     // a width of pieces that no other root comes near
    // An offset from the root at which f lies below what the first bits
    // at a point show, where binary64 t can place a point so near.
    double deep;
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class Vicinities : public testing::TestWithParam<RootCase> {
protected:
    void SetUp() override {
        const RootCase& c = GetParam();
        mpfr_inits2(truth_bits, root_, low_, high_, distance_, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_d(low_, c.start, MPFR_RNDN);
        const int first = true_sign(low_);
        ASSERT_NE(first, 0);
        mpfr_set(high_, low_, MPFR_RNDN);
        int steps = 0;
        do {
            mpfr_set(low_, high_, MPFR_RNDN);
            mpfr_add_d(high_, high_, c.step, MPFR_RNDN);
            ASSERT_LT(++steps, 1000) << "no root near " << c.start;
        } while (true_sign(high_) == first);
        for (int i = 0; i < 400; ++i) {
            mpfr_add(root_, low_, high_, MPFR_RNDN);
            mpfr_div_2ui(root_, root_, 1, MPFR_RNDN);
            mpfr_set(true_sign(root_) == first ? low_ : high_, root_, MPFR_RNDN);
        }
        // The root lies in [low, high], far narrower than anything below.
        const double x = mpfr_get_d(root_, MPFR_RNDN);
        // d = 2^-10 * |b - a| for b - a near 1024 * distance.
        v_ = {x, 0x1p-10, x, x + 1024 * c.distance};
        mpfr_set_d(distance_, v_.b, MPFR_RNDN);
        mpfr_sub_d(distance_, distance_, v_.a, MPFR_RNDN);
        mpfr_mul_d(distance_, distance_, v_.convergence_criteria, MPFR_RNDN);
    }
    void TearDown() override {
        mpfr_clears(root_, low_, high_, distance_, static_cast<mpfr_ptr>(nullptr));
    }
    // The t of the point at `offset` from the root, rounded to binary64.
    double t_at(double offset) const {
        mpfr_t t;
        mpfr_init2(t, truth_bits);
        mpfr_add_d(t, root_, offset, MPFR_RNDN);
        mpfr_sub_d(t, t, v_.x, MPFR_RNDN);
        mpfr_div(t, t, distance_, MPFR_RNDN);
        const double rounded = mpfr_get_d(t, MPFR_RNDN);
        mpfr_clear(t);
        return rounded;
    }
    // The sign of the real f at x + t * d, exactly that point.
    Sign sign_at(double t) const {
        mpfr_t p;
        mpfr_init2(p, truth_bits + 64);
        mpfr_mul_d(p, distance_, t, MPFR_RNDN);
        mpfr_add_d(p, p, v_.x, MPFR_RNDN);
        const int sign = true_sign(p);
        mpfr_clear(p);
        return sign > 0 ? Sign::positive : sign < 0 ? Sign::negative : Sign::undecided;
    }
    // Whether x + t0 * d and x + t1 * d lie on either side of the root.
    bool holds_root(double t0, double t1) const {
        mpfr_t p;
        mpfr_init2(p, truth_bits + 64);
        mpfr_mul_d(p, distance_, t0, MPFR_RNDN);
        mpfr_add_d(p, p, v_.x, MPFR_RNDN);
        const bool below = mpfr_cmp(p, low_) < 0;
        mpfr_mul_d(p, distance_, t1, MPFR_RNDN);
        mpfr_add_d(p, p, v_.x, MPFR_RNDN);
        const bool above = mpfr_cmp(p, high_) > 0;
        mpfr_clear(p);
        return below && above;
    }

    mpfr_t root_;
    mpfr_t low_;
    mpfr_t high_;
    mpfr_t distance_;
    regula_falsi::Vicinity v_{};
};

// Over a piece that holds a root, never a sign; beside it, the sign of the
// real f there, even where the piece lies so near the root that f is far
// below what the first bits show.
TEST_P(Vicinities, GiveNoSignOverAPieceThatHoldsARoot) {
    for (const double scale : {1.0, 1e-5, 1e-10}) {
        const double w = GetParam().piece * scale;
        const double t0 = t_at(-w);
        const double t1 = t_at(w);
        ASSERT_TRUE(holds_root(t0, t1)) << scale;
        EXPECT_EQ(regula_falsi::proven_sign_over(v_, t0, t1), Sign::undecided) << scale;
        // Pieces as wide beside it, on either side.
        for (const double side : {-1.0, 1.0}) {
            const double near = t_at(side * 2 * w);
            const double far = t_at(side * 3 * w);
            const double low = side < 0 ? far : near;
            const double high = side < 0 ? near : far;
            ASSERT_FALSE(holds_root(low, high));
            EXPECT_EQ(regula_falsi::proven_sign_over(v_, low, high), sign_at(low))
                << scale << " on side " << side;
        }
    }
}

// At x + t * d, the sign of the real f at that very point, at points where
// x - t * d has the other sign; and decided near the root, where it takes
// more bits than the first.
TEST_P(Vicinities, GiveTheSignAtTheVeryPoint) {
    int mirrored = 0;
    for (const double t : {0.5, 0.3, 0.1, 0.05, 0.03, 0.01}) {
        for (const double side : {-t, t}) {
            const Sign here = sign_at(side);
            ASSERT_NE(here, Sign::undecided);
            if (sign_at(-side) != here) {
                ++mirrored;
                EXPECT_EQ(regula_falsi::proven_sign_at(v_, side), here) << "t = " << side;
            }
        }
    }
    EXPECT_GE(mirrored, 2);
    if (GetParam().deep > 0.0) {
        for (const double side : {-1.0, 1.0}) {
            const double t = t_at(side * GetParam().deep);
            ASSERT_NE(sign_at(t), Sign::undecided);
            EXPECT_EQ(regula_falsi::proven_sign_at(v_, t), sign_at(t)) << "on side " << side;
        }
    }
}

// Near 1.48 the first precision is 64 bits; near 1322 and 7.5e-19, x^3 and
// 1/x have 31 and 61 integer bits, and the roots lie 6e-7 and 1.7e-36
// apart, the latter far closer than binary64 numbers (1.5e-34): there,
// a point within 1e-50 of a root, which more bits would need, is beyond
// what x + t * d with a binary64 t can place, and the vicinity holds many
// roots.
INSTANTIATE_TEST_SUITE_P(Roots, Vicinities,
                         testing::Values(RootCase{"NearOne", 1.48, 1e-4, 1e-13, 1e-14, 1e-25},
                                         RootCase{"WhereXCubedTurnsFast", 1322.5363771338, 1e-8,
                                                  1e-10, 1e-11, 1e-26},
                                         RootCase{"WhereOneOverXTurnsFast", 7.4613949800189e-19,
                                                  1e-37, 1e-33, 1e-37, 0.0}),
                         [](const auto& row) { return std::string(row.param.name); });

// The points placed by the phase: each within the vicinity, at a point
// where the term that turns fastest, sin(x^3) from 1 up and cos(1/x)
// below, is within 1% of +-1, with the signs of two neighbours opposite;
// none where that term turns less than a turn across the vicinity.
struct PhaseCase {
    const char* name;
    regula_falsi::Vicinity v;
    int points;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class PhasePoints : public testing::TestWithParam<PhaseCase> {};

TEST_P(PhasePoints, LieAtTheExtremesOfTheFastestTurn) {
    const PhaseCase& c = GetParam();
    double t[regula_falsi::proof_phase_points];
    const int n = regula_falsi::proven_phase_points(c.v, t);
    ASSERT_EQ(n, c.points);
    mpfr_t p;
    mpfr_t term;
    mpfr_inits2(truth_bits, p, term, static_cast<mpfr_ptr>(nullptr));
    int signs[regula_falsi::proof_phase_points] = {};
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(std::fabs(t[i]), 1.0);
        mpfr_set_d(p, c.v.b, MPFR_RNDN);
        mpfr_sub_d(p, p, c.v.a, MPFR_RNDN);
        mpfr_abs(p, p, MPFR_RNDN);
        mpfr_mul_d(p, p, c.v.convergence_criteria, MPFR_RNDN);
        mpfr_mul_d(p, p, t[i], MPFR_RNDN);
        mpfr_add_d(p, p, c.v.x, MPFR_RNDN);
        if (c.v.x >= 1.0) {
            mpfr_pow_ui(term, p, 3, MPFR_RNDN);
            mpfr_sin(term, term, MPFR_RNDN);
        } else {
            mpfr_ui_div(term, 1, p, MPFR_RNDN);
            mpfr_cos(term, term, MPFR_RNDN);
        }
        EXPECT_GT(std::fabs(mpfr_get_d(term, MPFR_RNDN)), 0.99) << "point " << i;
        signs[i] = mpfr_sgn(term);
        // The proof then shows the sign of f there to be that of the term.
        EXPECT_EQ(regula_falsi::proven_sign_at(c.v, t[i]),
                  signs[i] > 0 ? Sign::positive : Sign::negative)
            << "point " << i;
    }
    if (n >= 2) {
        EXPECT_NE(signs[0], signs[1]);
    }
    mpfr_clears(p, term, static_cast<mpfr_ptr>(nullptr));
}

// The vicinities of two roots where points fixed in t all showed one sign
// (3.7e8 turns of sin(x^3), 1e10 of cos(1/x)); one of 1/x from 2 to about
// 50, 15 turns; and ones where the fast term turns too little.
INSTANTIATE_TEST_SUITE_P(
    Vicinities, PhasePoints,
    testing::Values(PhaseCase{"ManyTurnsOfTheCube",
                              {62527170.32231596, 0.5307665181689584, 62527170.32231592,
                               62527170.3223161},
                              4},
                    PhaseCase{"ManyTurnsOfTheReciprocal",
                              {1.737653168886657e-25, 0.6777749901716208, 1.737653168886656e-25,
                               1.7376531688866581e-25},
                              4},
                    // k = 0 has no extreme: 1/x = 0 lies at no x.
                    PhaseCase{"FifteenTurnsOfTheReciprocal", {0.26, 0.24, 0.0, 1.0}, 3},
                    PhaseCase{"LessThanATurnOfTheCube", {1.5, 1e-6, 1.0, 2.0}, 0},
                    // [1.3, 1.7] holds one extreme, at 1.676.
                    PhaseCase{"OneExtremeOfTheCube", {1.5, 0.2, 1.0, 2.0}, 0},
                    PhaseCase{"LessThanATurnOfTheReciprocal", {0.3, 1e-3, 0.0, 1.0}, 0},
                    PhaseCase{"NoDistance", {1.5, 0.0, 1.0, 2.0}, 0},
                    // Where the real f has no value.
                    PhaseCase{"NoValueAtX", {-1.5, 1.0, 1.0, 2.0}, 0},
                    PhaseCase{"InfiniteX", {INFINITY, 1.0, 1.0, 2.0}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
