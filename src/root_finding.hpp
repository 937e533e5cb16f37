// The root-finding unit: the fixed function whose root is sought, and the
// modified regula falsi method that seeks it.
#ifndef REGULA_FALSI_ROOT_FINDING_HPP
#define REGULA_FALSI_ROOT_FINDING_HPP

#include <cstdint>
#include <cstdio>

// f(x) = sin(x^3) + cos(1/x) / (e^(x^0.2) + e^x).
// Real-valued only for x > 0; elsewhere the result is NaN, silently.
double test_function(double x);

// Searches for a root of test_function between a and b.  Prints how the
// search ended to standard output and returns the root, or 0 when it found
// none.  No parameter is checked: every combination ends normally.
double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations,
                             double relaxation_factor);

// The same search, printing its outcome to `out` instead of standard output.
double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations,
                             double relaxation_factor, std::FILE* out);

namespace regula_falsi {

// How a search ended, in the order in which the outcomes are tested.  A
// returned 0 cannot tell a failure from a root at 0; this can.
enum class Outcome {
    root_at_a,        // f(a) is exactly 0
    root_at_b,        // f(b) is exactly 0
    converged,        // the width was below the criteria
    exact_zero,       // a sign test met an exact zero
    no_sign_change,   // the root returned is 0
    iteration_limit,  // the root returned is 0
};

// The first four outcomes say that the search found the root it returns.
inline bool found_a_root(Outcome outcome) {
    return outcome != Outcome::no_sign_change && outcome != Outcome::iteration_limit;
}

struct Solution {
    double root;
    Outcome outcome;
};

// The search of modified_regula_falsi, telling how it ended beside the root.
Solution solve(double a, double b, double convergence_criteria,
               std::int32_t max_iterations, double relaxation_factor, std::FILE* out);

}  // namespace regula_falsi

#endif
