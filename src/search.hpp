// The modified regula falsi search for a root of any function of one real,
// how a search ended, and the sign tests it makes.
//
// The method is regula falsi (false position) with a relaxation factor: each
// step takes the secant through the two stored end values, keeps the end
// across which f changes sign, and multiplies the stored value of the end
// that stays put by the factor.  A factor below 1 moves the next estimate
// towards that end, so that the interval shrinks from both sides instead of
// from one alone, as plain regula falsi's does where f is convex.  It belongs to
// the family of modified regula falsi methods studied by M. Dowell and
// P. Jarratt, "A modified regula falsi method for computing the root of an
// equation", BIT 11 (1971) 168-174, whose Illinois method halves the
// retained value.  Unlike the Illinois method it scales the end that stays
// put at every step, not only when the same end is kept twice in a row, and
// any factor may be given: 1 is plain regula falsi.
//
// Generic, so that tests can drive it with functions whose roots are exact;
// it includes nothing of this program but standard headers, and prints
// nothing.
#ifndef REGULA_FALSI_SEARCH_HPP
#define REGULA_FALSI_SEARCH_HPP

#include <cmath>
#include <cstdint>
#include <limits>

namespace regula_falsi {

// Every step is one binary64 operation, rounded to nearest; a wider or
// decimal double would give other roots.
static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE 754 binary64");

// How a search ended.  A returned 0 cannot tell a failure from a root at
// 0; this can.
enum class Outcome {
    root_at_a,        // f(a) is exactly 0
    root_at_b,        // f(b) is exactly 0
    converged,        // the width, relative to the first one, was below the criteria
    exact_zero,       // f at the estimate, or the stored value of a, was exactly 0
    no_sign_change,   // the root returned is 0
    iteration_limit,  // the root returned is 0
};

// The first four outcomes are the search's successes: it returns a root.
// Whether that root can be trusted is a question of its own.
constexpr bool is_success(Outcome outcome) {
    return outcome != Outcome::no_sign_change && outcome != Outcome::iteration_limit;
}

// Everything a caller needs to know of one search.
struct Solution {
    double root;
    Outcome outcome;
    // The iterations run, the last one included; 0 when none ran, because
    // f is 0 at an end or the limit is below 1.
    std::int32_t iterations;
    // The ends that the last iteration started from, before it moved
    // either of them: the ends as given when no iteration ran.
    double last_a;
    double last_b;
    // What the last iteration saw, so that a caller can tell why a search
    // failed: its estimate, and the values of f stored for the two ends
    // above, relaxed as the search had them.  With no iteration run the
    // estimate is a NaN and the values are f at the ends.
    double last_estimate = std::numeric_limits<double>::quiet_NaN();
    double last_fa = 0.0;
    double last_fb = 0.0;
};

// The observer of a search that nobody watches.  A search calls its
// observer after every progress_period iterations with the iterations done,
// the limit and the width of the ends it goes on from, relative to the
// first one, so that a long search can show that it is alive.
struct NoProgress {
    void operator()(std::int32_t /*done*/, std::int32_t /*limit*/, double /*relative_width*/) {}
};

// An observer that also wants the state at the top of every iteration: its
// index, both ends and both stored values, from which the rest of the search
// follows.  The explanation of a failure runs a search again with one, to
// see whether it repeated itself.  Other observers have no each_iteration,
// and their search compiles to the loop without the call.
template <class Observer>
concept watches_each_iteration = requires(Observer& observe, std::int32_t i, double v) {
    observe.each_iteration(i, v, v, v, v);
};

// A power of two, and long enough that the call costs nothing beside the
// iterations: a search runs it in chunks of this many, so each iteration
// costs what it would without an observer.
inline constexpr std::int32_t progress_period = std::int32_t{1} << 16;

// The sign tests compare the factors instead of multiplying them, because
// the rounded product of two tiny values underflows: 1e-200 * -1e-200 is 0,
// yet the exact product is negative.  Each test gives what the exact
// product would: any NaN fails it, and zero times infinity, which has no
// value, is neither negative nor zero.

// p*q < 0, decided as if the product were exact.
constexpr bool product_is_negative(double p, double q) {
    return (p < 0.0 && q > 0.0) || (p > 0.0 && q < 0.0);
}

// p*q == 0, decided as if the product were exact.
inline bool product_is_zero(double p, double q) {
    return (p == 0.0 && std::isfinite(q)) || (q == 0.0 && std::isfinite(p));
}

// The stopping test.  A NaN width never converges.
inline bool has_converged(double relative_width, double convergence_criteria) {
    return std::fabs(relative_width) < convergence_criteria;
}

// Invariants at the top of each iteration i:
//   - initial_width = |b - a| of the ends as first given;
//   - fa and fb are f(a) and f(b) times the relaxation factor once for each
//     iteration since that end last moved.
// Nothing is checked up front: a NaN fails every comparison, so a NaN end
// or a NaN at the first estimate ends the search as "no sign change", and
// NaN criteria never converge.
template <class Function, class Observer = NoProgress>
Solution search(Function f, double a, double b, double convergence_criteria,
                std::int32_t max_iterations, double relaxation_factor,
                Observer observe = Observer{}) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    double fa = f(a);
    double fb = f(b);
    if (fa == 0.0) {
        return {a, Outcome::root_at_a, 0, a, b, none, fa, fb};
    }
    if (fb == 0.0) {
        return {b, Outcome::root_at_b, 0, a, b, none, fa, fb};
    }

    const double initial_width = std::fabs(b - a);
    // The iterations run in chunks, each ending where the observer is due
    // or at the limit, so that the test of the inner loop is the one it
    // would need anyway.
    std::int32_t i = 1;
    while (i <= max_iterations) {
        const std::int32_t chunk_end =
            max_iterations - i < progress_period ? max_iterations : i + (progress_period - 1);
        for (; i <= chunk_end; ++i) {
            if constexpr (watches_each_iteration<Observer>) {
                observe.each_iteration(i, a, b, fa, fb);
            }
            // Secant estimate through the stored end values, in this exact
            // order of operations.
            const double relative_width = (b - a) / initial_width;
            const double x = a - relative_width * initial_width * fa / (fb - fa);
            const double fx = f(x);

            // Judged on the width the interval had before this step.
            if (has_converged(relative_width, convergence_criteria)) {
                return {x, Outcome::converged, i, a, b, x, fa, fb};
            }

            // Keep the part that holds the sign change; the end that stays
            // put loses weight.  All three tests use the values stored
            // before this step.
            if (product_is_negative(fa, fx)) {
                if (i == max_iterations) {
                    return {0.0, Outcome::iteration_limit, i, a, b, x, fa, fb};
                }
                b = x;
                fb = fx;
                fa = relaxation_factor * fa;
            } else if (product_is_negative(fx, fb)) {
                if (i == max_iterations) {
                    return {0.0, Outcome::iteration_limit, i, a, b, x, fa, fb};
                }
                a = x;
                fa = fx;
                fb = relaxation_factor * fb;
            } else if (product_is_zero(fa, fx)) {
                return {x, Outcome::exact_zero, i, a, b, x, fa, fb};
            } else {
                return {0.0, Outcome::no_sign_change, i, a, b, x, fa, fb};
            }
        }
        observe(chunk_end, max_iterations, (b - a) / initial_width);
    }
    // Only a limit of 0 or less gets here: no iteration ran.
    return {0.0, Outcome::iteration_limit, 0, a, b, none, fa, fb};
}

}  // namespace regula_falsi

#endif
