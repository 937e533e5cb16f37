#include "failure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "search.hpp"
#include "test_function.hpp"

namespace {

using regula_falsi::Explanation;
using regula_falsi::Failure;
using regula_falsi::Outcome;
using regula_falsi::Solution;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

template <class Function>
Explanation explained(Function f, double a, double b, double criteria, std::int32_t limit,
                      double factor) {
    const Solution s = regula_falsi::search(f, a, b, criteria, limit, factor);
    EXPECT_FALSE(regula_falsi::is_success(s.outcome));
    return regula_falsi::explain_failure(f, s, a, b, criteria, limit, factor);
}

// -1 below 0.6 and 1 above 0.9, with no value between: the first estimate
// is 0.5, the second 0.763, where f is not a number.
double step_with_a_gap(double x) { return x < 0.6 ? -1.0 : x > 0.9 ? 1.0 : nan; }

// Infinite at 0: the secant step from it is NaN, where this f is 0, which
// is no sign at all beside an infinite stored value.
double infinite_at_zero(double x) { return std::isnan(x) ? 0.0 : x == 0.0 ? -inf : 1.0; }

// The causes that name the estimate of an iteration, on functions that reach
// them at a known iteration: f as the program computes it reaches them only
// through a factor so tiny that it wipes out a stored value.
TEST(FailureCauses, NameTheIterationOfAnEstimateWithoutASign) {
    const Explanation gap = explained(step_with_a_gap, 0.0, 1.0, 1e-6, 100, 0.9);
    EXPECT_EQ(gap.failure, Failure::f_not_a_number_at_the_estimate);
    EXPECT_EQ(gap.iteration, 2);
    const Explanation zero = explained(infinite_at_zero, 0.0, 1.0, 1e-6, 100, 0.9);
    EXPECT_EQ(zero.failure, Failure::estimate_has_the_sign_of_both);
    EXPECT_EQ(zero.iteration, 1);
}

// The estimates stand still from the iteration that the cause names on, and
// not before it.
TEST(FailureCauses, FindWhereTheEstimatesStoppedMoving) {
    const Explanation still = explained(test_function, 1.5, 2.0, 1e-6, 100, 1.0);
    ASSERT_EQ(still.failure, Failure::estimates_stopped_moving);
    const auto ends_of = [](std::int32_t limit) {
        const Solution s = regula_falsi::search(test_function, 1.5, 2.0, 1e-6, limit, 1.0);
        EXPECT_EQ(s.outcome, Outcome::iteration_limit);
        return s;
    };
    const Solution at = ends_of(still.iteration);
    const Solution before = ends_of(still.iteration - 1);
    const Solution last = ends_of(100);
    EXPECT_TRUE(at.last_a == last.last_a && at.last_b == last.last_b);
    EXPECT_TRUE(at.last_estimate == at.last_a || at.last_estimate == at.last_b);
    EXPECT_FALSE(before.last_a == last.last_a && before.last_b == last.last_b);
}

// So small beside f(1) that the first secant step rounds to b itself.
double tiny_at_two(double x) { return x < 1.5 ? -1.0 : 1e-300; }

TEST(FailureCauses, FindEstimatesThatNeverMoved) {
    const Explanation still = explained(tiny_at_two, 1.0, 2.0, 1e-15, 10, 1.0);
    EXPECT_EQ(still.failure, Failure::estimates_stopped_moving);
    EXPECT_EQ(still.iteration, 1);
}

// Finding where a long search stood still costs about as much as the search
// up to there, not as much as the whole of it.
TEST(FailureCauses, FindWhereALongSearchStoodStillCheaply) {
    static long calls = 0;
    const auto counted = [](double x) {
        ++calls;
        return test_function(x);
    };
    const std::int32_t limit = 200'000;
    const Solution s = regula_falsi::search(counted, 1.5, 2.0, 1e-6, limit, 1.0);
    calls = 0;
    const Explanation still = regula_falsi::explain_failure(counted, s, 1.5, 2.0, 1e-6, limit, 1.0);
    EXPECT_EQ(still.failure, Failure::estimates_stopped_moving);
    EXPECT_LT(calls, 2000);
}

// The spacing of binary64 numbers where they lie closest between two ends:
// at the end nearer 0, upwards from it in size, and at 0 where the ends
// hold it.
TEST(FailureCauses, TakeTheSmallestSpacingBetweenTheEnds) {
    using regula_falsi::failure_detail::smallest_spacing;
    const struct {
        double low;
        double high;
        double spacing;
    } cases[] = {
        {1.0, 1.5, 0x1p-52},         {0.3, 0.6, 0x1p-54},     {-0.6, -0.3, 0x1p-54},
        {0.25, 0.75, 0x1p-54},       {-1.0, 2.0, 0x1p-1074},  {0.0, 1.0, 0x1p-1074},
        {1e-300, 2e-300, 0x1p-1049}, {1e300, 1e301, 0x1p944},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(smallest_spacing(c.low, c.high), c.spacing) << c.low << ", " << c.high;
    }
}

// A success has no cause of failure.
TEST(FailureCauses, AreNoneForASuccess) {
    const Solution s = regula_falsi::search(test_function, 1.0, 1.5, 1e-6, 100, 0.9);
    ASSERT_TRUE(regula_falsi::is_success(s.outcome));
    EXPECT_EQ(regula_falsi::explain_failure(test_function, s, 1.0, 1.5, 1e-6, 100, 0.9).failure,
              Failure::none);
}

}  // namespace

namespace {

// The observer hears of a search after each full chunk of progress_period
// iterations, never after the last, and the search ends as it does unwatched.
TEST(SearchObserver, IsCalledAfterEachFullChunkAndChangesNothing) {
    struct Calls {
        std::int32_t done[8] = {};
        std::int32_t limit = 0;
        int count = 0;
    } calls;
    const auto observe = [&calls](std::int32_t done, std::int32_t limit, double width) {
        EXPECT_TRUE(width > 0.0 && width < 1.0);
        if (calls.count < 8) {
            calls.done[calls.count] = done;
        }
        ++calls.count;
        calls.limit = limit;
    };
    const std::int32_t limit = 3 * regula_falsi::progress_period + 5;
    const Solution watched =
        regula_falsi::search(test_function, 1.0, 1.5, 0.0, limit, 1.0, observe);
    const Solution alone = regula_falsi::search(test_function, 1.0, 1.5, 0.0, limit, 1.0);
    ASSERT_EQ(calls.count, 3);
    EXPECT_EQ(calls.done[0], regula_falsi::progress_period);
    EXPECT_EQ(calls.done[2], 3 * regula_falsi::progress_period);
    EXPECT_EQ(calls.limit, limit);
    EXPECT_EQ(watched.outcome, Outcome::iteration_limit);
    EXPECT_EQ(watched.iterations, limit);
    EXPECT_TRUE(watched.last_a == alone.last_a && watched.last_b == alone.last_b &&
                watched.iterations == alone.iterations);
}

}  // namespace
