#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interval.hpp"
#include "real_function.hpp"

namespace {

// The fast path's intervals are sound only where +, -, * and / round to
// nearest, ties to even, as IEEE 754 has them, in hardware or in software:
// these are the cases that a rounding by truncation, a lost sticky bit, a
// tie to the wrong side, a flush of subnormals or excess precision gets
// wrong.  The operands pass through volatile, so that the compiler cannot
// fold them in its own, correct arithmetic.
enum class Op { add, subtract, multiply, divide };

struct Rounded {
    const char* name;
    Op op;
    double a;
    double b;
    double result;
};

constexpr double ulp1 = 0x1p-52;
constexpr double tiny = std::numeric_limits<double>::denorm_min();
constexpr double big = std::numeric_limits<double>::max();
constexpr double inf = std::numeric_limits<double>::infinity();

const Rounded cases[] = {
    {"a tie goes to even, down", Op::add, 1.0, 0x1p-53, 1.0},
    {"a tie goes to even, up", Op::add, 1.0 + ulp1, 0x1p-53, 1.0 + 2 * ulp1},
    {"just above a tie rounds up (sticky bit)", Op::add, 1.0, 0x1p-53 + 0x1p-105, 1.0 + ulp1},
    {"just below a tie rounds down", Op::subtract, 1.0 + ulp1, 0x1p-53 + 0x1p-105, 1.0},
    {"cancellation is exact", Op::subtract, 1.0 + ulp1, 1.0, ulp1},
    {"below 1 the spacing halves", Op::subtract, 1.0, 0x1p-54, 1.0},
    {"below 1, a tie to even", Op::subtract, 1.0, 0x1p-53 + 0x1p-54, 1.0 - 0x1p-52},
    {"a product just below a tie to odd", Op::multiply, 1.0 + 2 * ulp1, 1.0 - 0x1p-53, 1.0 + ulp1},
    {"a product's low bits", Op::multiply, 1.0 + ulp1, 1.0 + ulp1, 1.0 + 2 * ulp1},
    {"a product that is a tie", Op::multiply, 1.0 + ulp1, 1.5, 1.5 + 2 * ulp1},
    {"a quotient just above a tie", Op::divide, 1.0, 1.0 - 0x1p-53, 1.0 + ulp1},
    {"a third", Op::divide, 1.0, 3.0, 0x1.5555555555555p-2},
    {"two thirds", Op::divide, 2.0, 3.0, 0x1.5555555555555p-1},
    {"a quotient rounded up", Op::divide, 5.0, 3.0, 0x1.aaaaaaaaaaaabp+0},
    {"a subnormal sum is exact", Op::add, 0x1p-1022, -3 * tiny, 0x1p-1022 - 3 * tiny},
    {"a subnormal product, a tie to even", Op::multiply, 3 * tiny, 0.5, 2 * tiny},
    {"half the smallest subnormal, a tie to 0", Op::multiply, tiny, 0.5, 0.0},
    {"a little more than half of it", Op::multiply, tiny, 0.5 + 0x1p-53, tiny},
    {"a gradual underflow, not a flush", Op::divide, 0x1p-1022, 4.0, 0x1p-1024},
    {"just below overflow's tie", Op::add, big, 0x1p970 - 0x1p918, big},
    {"overflow's tie goes to even, infinity", Op::add, big, 0x1p970, inf},
    {"a product that overflows", Op::multiply, big, 1.0 + ulp1, inf},
};

double volatile_apply(Op op, double a, double b) {
    const volatile double x = a;
    const volatile double y = b;
    switch (op) {
    case Op::add:
        return x + y;
    case Op::subtract:
        return x - y;
    case Op::multiply:
        return x * y;
    case Op::divide:
        return x / y;
    }
    return NAN;
}

const char* const refusal =
    " -- this architecture does not round binary64 to nearest as IEEE 754 does, and the fast "
    "path's proofs rely on it: configure with -DREGULA_FALSI_FAST_PATH=OFF (its column of "
    "cmake/architectures)";

TEST(Rounding, BasicOperationsAreCorrectlyRounded) {
    int wrong = 0;
    for (const Rounded& c : cases) {
        const double got = volatile_apply(c.op, c.a, c.b);
        // Its negation too: rounding to nearest is symmetric.
        const double negated =
            volatile_apply(c.op, -c.a, c.op == Op::add || c.op == Op::subtract ? -c.b : c.b);
        if (got != c.result || negated != -c.result) {
            ++wrong;
            ADD_FAILURE_AT(__FILE__, __LINE__)
                << c.name << ": got " << got << " and " << negated << ", not " << c.result;
        }
    }
    if (wrong > 0 && !regula_falsi::fast_path) {
        GTEST_SKIP() << wrong << " cases rounded otherwise; the fast path is off here";
    }
    EXPECT_EQ(wrong, 0) << refusal;
}

// The one-ulp steps that widen every interval, against nextafter.
TEST(Rounding, StepsAreNextafter) {
    using regula_falsi::binary64::down;
    using regula_falsi::binary64::up;
    for (const double x : {0.0, -0.0, tiny, -tiny, 0x1p-1022, -0x1p-1022, 1.0, -1.0, 1.5, 0x1p-53,
                           big, -big, 3.0e300, -7.0e-310}) {
        EXPECT_EQ(up(x), std::nextafter(x, inf)) << x;
        EXPECT_EQ(down(x), std::nextafter(x, -inf)) << x;
    }
    EXPECT_EQ(up(inf), inf);
    EXPECT_EQ(down(inf), big);
    EXPECT_EQ(up(-inf), -big);
    EXPECT_TRUE(std::isnan(up(NAN)));
    EXPECT_TRUE(std::isnan(down(NAN)));
}

}  // namespace

namespace {

using regula_falsi::binary64::Range;

// Each operation on intervals of every mix of signs, with ends whose exact
// results are binary64 numbers: the result is the exact hull widened by
// one ulp each way, no more and no less.  A product or quotient that
// misses one of its four extremes is off by far more than an ulp here.
enum class IntervalOp { add, subtract, multiply, divide, square };

struct IntervalCase {
    IntervalOp op;
    Range a;
    Range b;
    Range hull;  // the exact result
};

const IntervalCase interval_cases[] = {
    {IntervalOp::add, {1, 2}, {-8, 4}, {-7, 6}},
    {IntervalOp::subtract, {1, 2}, {-8, 4}, {-3, 10}},
    {IntervalOp::multiply, {2, 3}, {4, 5}, {8, 15}},
    {IntervalOp::multiply, {2, 3}, {-5, -4}, {-15, -8}},
    {IntervalOp::multiply, {2, 3}, {-4, 5}, {-12, 15}},
    {IntervalOp::multiply, {-3, -2}, {4, 5}, {-15, -8}},
    {IntervalOp::multiply, {-3, -2}, {-5, -4}, {8, 15}},
    {IntervalOp::multiply, {-3, -2}, {-4, 5}, {-15, 12}},
    {IntervalOp::multiply, {-4, 5}, {2, 3}, {-12, 15}},
    {IntervalOp::multiply, {-4, 5}, {-3, -2}, {-15, 12}},
    {IntervalOp::multiply, {-4, 5}, {-3, 2}, {-15, 12}},
    {IntervalOp::multiply, {-5, 4}, {-3, 2}, {-12, 15}},
    {IntervalOp::divide, {1, 2}, {4, 8}, {0.125, 0.5}},
    {IntervalOp::divide, {-2, -1}, {4, 8}, {-0.5, -0.125}},
    {IntervalOp::divide, {-1, 2}, {4, 8}, {-0.25, 0.5}},
    {IntervalOp::divide, {1, 2}, {-8, -4}, {-0.5, -0.125}},
    {IntervalOp::divide, {-1, 2}, {-8, -4}, {-0.5, 0.25}},
    {IntervalOp::divide, {-2, -1}, {-8, -4}, {0.125, 0.5}},
    {IntervalOp::square, {2, 3}, {}, {4, 9}},
    {IntervalOp::square, {-3, -2}, {}, {4, 9}},
    {IntervalOp::square, {-2, 3}, {}, {0, 9}},
    {IntervalOp::square, {-3, 2}, {}, {0, 9}},
};

Range apply(const IntervalCase& c) {
    switch (c.op) {
    case IntervalOp::add:
        return c.a + c.b;
    case IntervalOp::subtract:
        return c.a - c.b;
    case IntervalOp::multiply:
        return c.a * c.b;
    case IntervalOp::divide:
        return c.a / c.b;
    case IntervalOp::square:
        return regula_falsi::binary64::square(c.a);
    }
    return {NAN, NAN};
}

TEST(Intervals, HoldTheExactHullWidenedByAnUlp) {
    using regula_falsi::binary64::down;
    using regula_falsi::binary64::up;
    for (const IntervalCase& c : interval_cases) {
        const Range r = apply(c);
        // A square that reaches 0 starts at 0 itself: no square is below.
        const double low = c.op == IntervalOp::square && c.hull.low == 0.0 ? 0.0 : down(c.hull.low);
        EXPECT_EQ(r.low, low) << static_cast<int>(c.op) << " [" << c.a.low << ", " << c.a.high
                              << "] [" << c.b.low << ", " << c.b.high << "]";
        EXPECT_EQ(r.high, up(c.hull.high))
            << static_cast<int>(c.op) << " [" << c.a.low << ", " << c.a.high << "] [" << c.b.low
            << ", " << c.b.high << "]";
    }
}

}  // namespace
