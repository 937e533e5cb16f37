// Why a modified regula falsi search found no root: the first cause that
// holds, judged on what the search returned, on f at the ends as given and
// on the settings.  Generic, as the search is; it includes nothing of this
// program but the search, and prints nothing.
#ifndef REGULA_FALSI_FAILURE_HPP
#define REGULA_FALSI_FAILURE_HPP

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "search.hpp"

namespace regula_falsi {

// The causes of a failure, in the order in which they are looked for.
enum class Failure {
    none,  // the search found a root
    // No sign change at an iteration:
    f_not_a_number_at_an_end,
    ends_equal,  // or their difference is not a finite number other than 0
    same_sign_at_both_ends,
    factor_outside_zero_to_one,
    f_not_a_number_at_the_estimate,
    estimate_has_the_sign_of_both,
    // The iteration limit:
    no_step_allowed,          // a limit of 0 or less
    criteria_not_positive,    // 0 or less, or NaN: no width is below it
    spacing_above_criteria,   // binary64 numbers are too far apart near the root
    factor_made_stored_zero,  // a stored value is 0 where f is not
    // The search's state at an iteration came back at a later one, so it
    // would go round for ever: after one iteration, or after `period`.
    estimates_stopped_moving,
    search_repeated,
    more_iterations_may_reach_it,
};

// A cause, and the iteration that it names, where it names one: that of
// the estimate for the causes of no sign change, the first iteration of
// the repeat for a search that repeated itself.
struct Explanation {
    Failure failure;
    std::int32_t iteration;
    // How many iterations the repeat takes, for a search that repeated
    // itself; 0 for the other causes.
    std::int32_t period = 0;
};

namespace failure_detail {

constexpr bool factor_in_zero_to_one(double factor) { return factor > 0.0 && factor <= 1.0; }

// The distance from the binary64 number nearest 0 in [low, high] to the
// next one away from 0: no two binary64 numbers between the ends lie closer.
inline double smallest_spacing(double low, double high) {
    if (low <= 0.0 && high >= 0.0) {
        return std::numeric_limits<double>::denorm_min();
    }
    const double nearest = low > 0.0 ? low : -high;
    return std::nextafter(nearest, std::numeric_limits<double>::infinity()) - nearest;
}

// What a search goes on from at the top of an iteration: nothing else
// (the iteration's index aside, which only the limit looks at) decides what
// it does next.
struct State {
    double a;
    double b;
    double fa;
    double fb;
};

// Bit for bit, so that two states are the same only where the search goes
// on from them in exactly the same way.
inline bool same(const State& p, const State& q) {
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    return bits(p.a) == bits(q.a) && bits(p.b) == bits(q.b) && bits(p.fa) == bits(q.fa) &&
           bits(p.fb) == bits(q.fb);
}

// Watches a search run again, through a pointer, as the search takes its
// observer by value.  `Record` takes each iteration's state.
template <class Record>
struct Watching {
    Record* record;
    void each_iteration(std::int32_t i, double a, double b, double fa, double fb) {
        record->take(i, State{a, b, fa, fb});
    }
    void operator()(std::int32_t /*done*/, std::int32_t /*limit*/, double /*relative_width*/) {}
};

// The first two iterations that start from `state`.
struct Returns {
    State state;
    std::int32_t first = 0;
    std::int32_t second = 0;
    void take(std::int32_t i, const State& s) {
        if (second == 0 && same(s, state)) {
            (first == 0 ? first : second) = i;
        }
    }
};

// The states at the top of two iterations.
struct Snapshots {
    std::int32_t at[2];
    State state[2] = {};
    void take(std::int32_t i, const State& s) {
        for (int k = 0; k < 2; ++k) {
            if (i == at[k]) {
                state[k] = s;
            }
        }
    }
};

// Where a search repeated itself: from iteration `from` on, its state at
// every iteration is that of `period` iterations later.  A period of 0: it
// did not, as far as it went.
struct Repeat {
    std::int32_t from;
    std::int32_t period;
};

// Whether the search of `solution`, which ran to its limit of n iterations
// and would have gone on from `next` at iteration n + 1, repeated itself
// by then.  It did exactly where `next` is the state of an earlier
// iteration: the search is run again to find the first two iterations with
// that state (n + 1 the second, where no earlier one is), whose distance is
// the period.  The first iteration of the repeat lies less than a period
// before the first of them, as every state of the repeat comes within a
// period; it is the first whose state comes back a period later, as every
// later one's does.  Each run takes limits growing fourfold, so that a
// search that repeated itself early is found at little cost however long
// it ran.
template <class Function>
Repeat find_repeat(Function f, double a, double b, double convergence_criteria,
                   double relaxation_factor, std::int32_t n, const State& next) {
    const auto returns_within = [&](std::int32_t limit) {
        Returns returns{next};
        search(f, a, b, convergence_criteria, limit, relaxation_factor,
               Watching<Returns>{&returns});
        return returns;
    };
    std::int32_t limit = std::min(n, std::int32_t{16});
    Returns returns = returns_within(limit);
    while (returns.second == 0 && limit < n) {
        limit = limit > n / 4 ? n : 4 * limit;
        returns = returns_within(limit);
    }
    if (returns.first == 0) {
        return {0, 0};
    }
    // n + 1 - first, without overflowing where n is the largest count.
    const std::int32_t period =
        returns.second != 0 ? returns.second - returns.first : n - returns.first + 1;
    std::int32_t low = std::max(std::int32_t{1}, returns.first - period + 1);
    std::int32_t high = returns.first;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        Snapshots snapshots{{middle, middle + period}};
        search(f, a, b, convergence_criteria, middle + period, relaxation_factor,
               Watching<Snapshots>{&snapshots});
        if (same(snapshots.state[0], snapshots.state[1])) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return {high, period};
}

}  // namespace failure_detail

// Why `solution`, the search of f from a to b with these settings, found
// no root.  f is evaluated afresh, at the ends as given and at the last
// estimate; a search that ran to its limit may be run again, to learn
// whether it repeated itself: the runs again take at most about 4/3 of its
// iterations, and where it repeated, a few times as many as led to it.
template <class Function>
Explanation explain_failure(Function f, const Solution& solution, double a, double b,
                            double convergence_criteria, std::int32_t max_iterations,
                            double relaxation_factor) {
    using failure_detail::factor_in_zero_to_one;
    const std::int32_t n = solution.iterations;
    if (solution.outcome == Outcome::no_sign_change) {
        const double fa = f(a);
        const double fb = f(b);
        const double width = b - a;
        if (std::isnan(fa) || std::isnan(fb)) {
            return {Failure::f_not_a_number_at_an_end, n};
        }
        if (!std::isfinite(width) || width == 0.0) {
            return {Failure::ends_equal, n};
        }
        if (!product_is_negative(fa, fb)) {
            return {Failure::same_sign_at_both_ends, n};
        }
        if (!factor_in_zero_to_one(relaxation_factor)) {
            return {Failure::factor_outside_zero_to_one, n};
        }
        if (std::isnan(f(solution.last_estimate))) {
            return {Failure::f_not_a_number_at_the_estimate, n};
        }
        return {Failure::estimate_has_the_sign_of_both, n};
    }
    if (solution.outcome != Outcome::iteration_limit) {
        return {Failure::none, 0};
    }

    if (max_iterations <= 0) {
        return {Failure::no_step_allowed, n};
    }
    if (!(convergence_criteria > 0.0)) {
        return {Failure::criteria_not_positive, n};
    }
    if (!factor_in_zero_to_one(relaxation_factor)) {
        return {Failure::factor_outside_zero_to_one, n};
    }
    // The state that the search would have gone on from after its last
    // estimate, picked and relaxed as it picks and relaxes them: the limit
    // stopped it in one of its two steps that go on.  Every later interval
    // lies within its ends.
    const double x = solution.last_estimate;
    const double fx = f(x);
    const failure_detail::State next =
        product_is_negative(solution.last_fa, fx)
            ? failure_detail::State{solution.last_a, x, relaxation_factor * solution.last_fa, fx}
            : failure_detail::State{x, solution.last_b, fx, relaxation_factor * solution.last_fb};
    const double spacing =
        failure_detail::smallest_spacing(std::fmin(next.a, next.b), std::fmax(next.a, next.b));
    if (!has_converged(spacing / std::fabs(b - a), convergence_criteria)) {
        return {Failure::spacing_above_criteria, n};
    }
    if ((solution.last_fa == 0.0 && f(solution.last_a) != 0.0) ||
        (solution.last_fb == 0.0 && f(solution.last_b) != 0.0)) {
        return {Failure::factor_made_stored_zero, n};
    }
    const failure_detail::Repeat repeat =
        failure_detail::find_repeat(f, a, b, convergence_criteria, relaxation_factor, n, next);
    if (repeat.period == 1) {
        return {Failure::estimates_stopped_moving, repeat.from, 1};
    }
    if (repeat.period > 1) {
        return {Failure::search_repeated, repeat.from, repeat.period};
    }
    if (!product_is_negative(f(a), f(b))) {
        return {Failure::same_sign_at_both_ends, n};
    }
    return {Failure::more_iterations_may_reach_it, n};
}

}  // namespace regula_falsi

#endif
