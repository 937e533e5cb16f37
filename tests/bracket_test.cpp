#include <gtest/gtest.h>

#include "real_function.hpp"

namespace {

// The bracket that certify gets from the real f: every argument in its own
// place.  With x = 1.25, criteria 0.01 and [1, 3], d is twice the binary64
// 0.01, and the ends, from Python's exact fractions, are 1.25 - d rounded up
// and 1.25 + d rounded down; any argument taken for another, or either end
// rounded to nearest, gives others.
TEST(RealFunctionBracket, IsThePointsWithinCriteriaTimesTheWidthOfX) {
    const regula_falsi::Bracket bracket = regula_falsi::RealFunction{}.around(1.25, 0.01, 1, 3);
    EXPECT_EQ(bracket.low, 1.2300000000000002);
    EXPECT_EQ(bracket.high, 1.2699999999999998);
}

}  // namespace
