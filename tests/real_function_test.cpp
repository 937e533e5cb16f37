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
        Within{"CriteriaZero", 1.25, 0.0, 1.0, 1.5, {1.25, 1.25}},
        Within{"CriteriaNegative", 1.25, -1.0, 1.0, 1.5, {1.25, 1.25}},
        Within{"CriteriaNotANumber", 1.25, nan, 1.0, 1.5, {1.25, 1.25}},
        Within{"EqualEnds", 1.25, 0.5, 1.5, 1.5, {1.25, 1.25}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
