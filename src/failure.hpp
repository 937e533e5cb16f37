// Why a modified regula falsi search found no root: the first cause that
// holds, judged on what the search returned, on f at the ends as given and
// on the settings.  Generic, as the search is; it includes nothing of this
// program but the search, and prints nothing.
#ifndef REGULA_FALSI_FAILURE_HPP
#define REGULA_FALSI_FAILURE_HPP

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
    no_step_allowed,           // a limit of 0 or less
    criteria_not_positive,     // 0 or less, or NaN: no width is below it
    spacing_above_criteria,    // binary64 numbers are too far apart near the root
    factor_made_stored_zero,   // a stored value is 0 where f is not
    estimates_stopped_moving,  // with a factor of 1
    more_iterations_may_reach_it,
};

// A cause, and the iteration that it names, where it names one: that of
// the estimate for the causes of no sign change, the one from which the
// estimates stood still for estimates_stopped_moving.
struct Explanation {
    Failure failure;
    std::int32_t iteration;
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

// Whether the search with a limit of `iterations` starts its last iteration
// from the ends `last_a` and `last_b`.
template <class Function>
bool starts_from(Function f, double a, double b, double convergence_criteria,
                 std::int32_t iterations, double relaxation_factor, double last_a, double last_b) {
    const Solution s = search(f, a, b, convergence_criteria, iterations, relaxation_factor);
    return s.last_a == last_a && s.last_b == last_b;
}

// The first iteration that starts from the ends of the last one, when the
// estimates have stopped moving: with a factor of 1 nothing changes from
// that iteration on, so every later one starts from those ends too, and no
// earlier one does.  Found by searching again with smaller limits, doubling
// and then halving, so that a search that stood still early is found at
// little cost however long it ran.
template <class Function>
std::int32_t first_still_iteration(Function f, double a, double b, double convergence_criteria,
                                   const Solution& solution, double relaxation_factor) {
    std::int32_t low = 1;  // the answer is at least this
    std::int32_t high = solution.iterations;
    std::int32_t probe = 1;
    while (probe < high) {
        if (starts_from(f, a, b, convergence_criteria, probe, relaxation_factor, solution.last_a,
                        solution.last_b)) {
            high = probe;
            break;
        }
        low = probe + 1;
        probe = probe > high / 2 ? high : 2 * probe;
    }
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (starts_from(f, a, b, convergence_criteria, middle, relaxation_factor, solution.last_a,
                        solution.last_b)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return high;
}

}  // namespace failure_detail

// Why `solution`, the search of f from a to b with these settings, found
// no root.  f is evaluated afresh, at the ends as given and at the last
// estimate; a search that stood still is run again to learn where it began
// to, which costs no more than that part of it.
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
    const double spacing = failure_detail::smallest_spacing(
        std::fmin(solution.last_a, solution.last_b), std::fmax(solution.last_a, solution.last_b));
    if (!has_converged(spacing / std::fabs(b - a), convergence_criteria)) {
        return {Failure::spacing_above_criteria, n};
    }
    const double f_last_a = f(solution.last_a);
    const double f_last_b = f(solution.last_b);
    if ((solution.last_fa == 0.0 && f_last_a != 0.0) ||
        (solution.last_fb == 0.0 && f_last_b != 0.0)) {
        return {Failure::factor_made_stored_zero, n};
    }
    if (relaxation_factor == 1.0) {
        // With a factor of 1 the stored values are f at the ends, so the
        // end that the last estimate replaced is the one of f's sign there.
        const double x = solution.last_estimate;
        const double replaced =
            product_is_negative(f_last_a, f(x)) ? solution.last_b : solution.last_a;
        if (x == replaced) {
            return {Failure::estimates_stopped_moving,
                    failure_detail::first_still_iteration(f, a, b, convergence_criteria, solution,
                                                          relaxation_factor)};
        }
    }
    if (!product_is_negative(f(a), f(b))) {
        return {Failure::same_sign_at_both_ends, n};
    }
    return {Failure::more_iterations_may_reach_it, n};
}

}  // namespace regula_falsi

#endif
