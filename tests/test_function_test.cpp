#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "test_function.hpp"
#include "six_decimals.hpp"

namespace {

struct Value {
    double x;
    const char* shown;
};

class TestFunctionValues : public testing::TestWithParam<Value> {};

TEST_P(TestFunctionValues, PrintsAsExpectedWithSixDecimals) {
    EXPECT_EQ(six_decimals(test_function(GetParam().x)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(KnownPoints, TestFunctionValues,
                         testing::Values(Value{0.5, "0.021590"}, Value{1.0, "0.940854"},
                                         Value{1.2, "1.097160"}, Value{1.4, "0.495610"},
                                         Value{1.5, "-0.125658"}, Value{2.0, "1.072596"},
                                         Value{3.0, "0.996483"}));

TEST(TestFunction, ChangesSignBetweenOnePointFourAndOnePointFive) {
    EXPECT_GT(test_function(1.4), 0.0);
    EXPECT_LT(test_function(1.5), 0.0);
}

TEST(TestFunction, IsNotANumberOutsideItsDomain) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {0.0, -0.0, -1.0, -1e-300, 5.7e102, 1e300, inf, -inf,
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(test_function(x))) << "x = " << x;
    }
}

TEST(TestFunction, KeepsOnlyTheSineTermOnceTheExponentialOverflows) {
    // e^710 is infinite, so the quotient is exactly 0 and only sin(x^3) is left.
    for (double x : {710.0, 1000.0, 1e100}) {
        EXPECT_EQ(test_function(x), std::sin(std::pow(x, 3.0))) << "x = " << x;
    }
}

double with_cube(double cube, double x) {
    return std::cos(1.0 / x) / (std::exp(std::pow(x, 0.2)) + std::exp(x)) + std::sin(cube);
}

TEST(TestFunction, TakesTheCubeWithPowNotByMultiplying) {
    // The two cubes differ in the last bit at some x, and near x = 20 one
    // bit of the cube moves the sine visibly; the results follow pow.
    double x = 20.0;
    while (std::pow(x, 3.0) == x * x * x) {
        x += 1e-3;
        ASSERT_LT(x, 21.0) << "no x where the two cubes differ";
    }
    EXPECT_EQ(test_function(x), with_cube(std::pow(x, 3.0), x));
    EXPECT_NE(test_function(x), with_cube(x * x * x, x));
}

}  // namespace
