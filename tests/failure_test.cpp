#include "failure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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

// The state at the top of every iteration of a search, from the first on.
struct State {
    double a, b, fa, fb;
    bool operator==(const State&) const = default;
};
struct Recorder {
    std::vector<State>* states;
    void each_iteration(std::int32_t i, double a, double b, double fa, double fb) {
        EXPECT_EQ(i, static_cast<std::int32_t>(states->size()) + 1);
        states->push_back({a, b, fa, fb});
    }
    void operator()(std::int32_t /*done*/, std::int32_t /*limit*/, double /*width*/) {}
};
std::vector<State> states_of(double (*f)(double), double a, double b, double criteria,
                             std::int32_t limit, double factor) {
    std::vector<State> states;
    regula_falsi::search(f, a, b, criteria, limit, factor, Recorder{&states});
    return states;
}

// So small beside f(1) that the first secant step rounds to b itself.
double tiny_at_two(double x) { return x < 1.5 ? -1.0 : 1e-300; }

// Convex on [0, 10], so that with a factor of 1 the end at 10 stays, and
// the estimates creep up on the root of 2 until they stop moving, late.
double cube_less_two(double x) { return x * x * x - 2.0; }

// A search that repeated itself: its state (both ends and both stored
// values) comes back after the period from the iteration named on, and not
// from the one before; no shorter period does.  Found at the limit too,
// from the state that the last estimate leads to.
struct RepeatCase {
    double (*f)(double);
    double a, b, criteria;
    std::int32_t limit;
    double factor;
    Failure failure;
    std::int32_t from;
    std::int32_t period;
};

TEST(FailureCauses, FindTheFirstIterationAndThePeriodOfARepeat) {
    const RepeatCase cases[] = {
        {test_function, 1.5, 2.0, 1e-6, 100, 1.0, Failure::estimates_stopped_moving, 11, 1},
        {test_function, 1.5, 2.0, 1e-6, 11, 1.0, Failure::estimates_stopped_moving, 11, 1},
        // The last end b moves at iteration 7, a last at 5.
        {test_function, 12326.155319845466, 12326.155319868389, 0.00026011142660930587, 100, 1.0,
         Failure::estimates_stopped_moving, 7, 1},
        {tiny_at_two, 1.0, 2.0, 1e-15, 10, 1.0, Failure::estimates_stopped_moving, 1, 1},
        {cube_less_two, 0.0, 10.0, 1e-15, 1000, 1.0, Failure::estimates_stopped_moving, 822, 1},
        // Each estimate lands on an end, and the stored values take turns.
        {test_function, 1.0, 1.5, 1e-6, 100, 1e-300, Failure::search_repeated, 2, 2},
        {test_function, 1.0, 1.5, 1e-6, 3, 1e-300, Failure::search_repeated, 2, 2},
    };
    for (const RepeatCase& c : cases) {
        const Explanation why = explained(c.f, c.a, c.b, c.criteria, c.limit, c.factor);
        EXPECT_EQ(why.failure, c.failure) << c.a << ", " << c.limit;
        EXPECT_EQ(why.iteration, c.from) << c.a << ", " << c.limit;
        EXPECT_EQ(why.period, c.period) << c.a << ", " << c.limit;
        const std::vector<State> s =
            states_of(c.f, c.a, c.b, c.criteria, c.from + c.period + 1, c.factor);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(c.from + c.period + 1));
        const auto at = [&s](std::int32_t i) { return s[static_cast<std::size_t>(i - 1)]; };
        EXPECT_EQ(at(c.from), at(c.from + c.period));
        if (c.from > 1) {
            EXPECT_NE(at(c.from - 1), at(c.from - 1 + c.period));
        }
        for (std::int32_t shorter = 1; shorter < c.period; ++shorter) {
            EXPECT_NE(at(c.from), at(c.from + shorter));
        }
    }
    const std::vector<State> s = states_of(test_function, 1.0, 1.5, 1e-6, 3, 1e-300);
    EXPECT_TRUE(s[1].a == 1.4410894204257771 && s[1].b == 1.5);
    EXPECT_TRUE(s[1].fb < 0.0 && s[1].fb > -1e-300 && s[2].fa > 0.0 && s[2].fa < 1e-300);
}

// Neither a limit that stops the search before its state comes back, nor a
// factor below 1 that keeps the estimates moving, is a repeat.
TEST(FailureCauses, FindNoRepeatBeforeItComesBack) {
    EXPECT_EQ(explained(test_function, 1.0, 1.5, 1e-6, 2, 1e-300).failure,
              Failure::more_iterations_may_reach_it);
    EXPECT_EQ(explained(test_function, 1.5, 2.0, 1e-6, 10, 1.0).failure,
              Failure::more_iterations_may_reach_it);
    EXPECT_EQ(explained(test_function, 1.0, 1.5, 1e-6, 3, 0.9).failure,
              Failure::more_iterations_may_reach_it);
}

// Where a search did not repeat itself, learning so takes at most about
// 4/3 of its iterations: runs again of 16, 64, 256 and 1000 here.
TEST(FailureCauses, FindNoRepeatAtLittleMoreThanTheCostOfTheSearch) {
    static long calls = 0;
    const auto counted = [](double x) {
        ++calls;
        return cube_less_two(x);
    };
    const Solution s = regula_falsi::search(counted, 0.0, 10.0, 1e-15, 1000, 0.999);
    calls = 0;
    const Explanation why =
        regula_falsi::explain_failure(counted, s, 0.0, 10.0, 1e-15, 1000, 0.999);
    EXPECT_EQ(why.failure, Failure::more_iterations_may_reach_it);
    EXPECT_LE(calls, 1336 + 4 * 2 + 10);
}

// Finding where a long search repeated itself costs about as much as the
// search up to there, not as much as the whole of it.
TEST(FailureCauses, FindWhereALongSearchRepeatedItselfCheaply) {
    static long calls = 0;
    const auto counted = [](double x) {
        ++calls;
        return test_function(x);
    };
    const std::int32_t limit = 200'000;
    for (const double factor : {1.0, 1e-300}) {
        const double a = factor == 1.0 ? 1.5 : 1.0;
        const double b = factor == 1.0 ? 2.0 : 1.5;
        const Solution s = regula_falsi::search(counted, a, b, 1e-6, limit, factor);
        calls = 0;
        const Explanation why =
            regula_falsi::explain_failure(counted, s, a, b, 1e-6, limit, factor);
        EXPECT_NE(why.period, 0) << factor;
        EXPECT_LT(calls, 2000) << factor;
    }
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

// An observer with each_iteration sees the state that each iteration
// starts from, the first one's the ends as given and f there, and the
// search ends as it does unwatched.
TEST(SearchObserver, SeesTheStateOfEachIterationAndChangesNothing) {
    std::vector<State> s;
    const Solution watched =
        regula_falsi::search(test_function, 1.0, 1.5, 1e-6, 100, 0.9, Recorder{&s});
    const Solution alone = regula_falsi::search(test_function, 1.0, 1.5, 1e-6, 100, 0.9);
    EXPECT_TRUE(watched.root == alone.root && watched.outcome == alone.outcome &&
                watched.iterations == alone.iterations);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(alone.iterations));
    EXPECT_EQ(s.front(), (State{1.0, 1.5, test_function(1.0), test_function(1.5)}));
    EXPECT_EQ(s.back(), (State{alone.last_a, alone.last_b, alone.last_fa, alone.last_fb}));
}

}  // namespace
