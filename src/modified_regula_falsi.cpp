/*
 * Binds the generic search to test_function and offers it at two levels: solve keeps the outcome,
 * and the modified_regula_falsi overloads pass through it and keep only the root.
 */
#include "modified_regula_falsi.hpp"

#include "root_finding.hpp"

regula_falsi::Solution regula_falsi::solve(double a, double b, double convergence_criteria,
                                           std::int32_t max_iterations,
                                           double relaxation_factor, std::FILE* out) {
    // With max_iterations of 0 or less, only the two ends are tested before the search gives up.
    return search(test_function, a, b, convergence_criteria, max_iterations,
                  relaxation_factor, out);
}

double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations,
                             double relaxation_factor, std::FILE* out) {
    // Dropping the outcome makes a returned 0.0 ambiguous: a failed search gives it, and so does a
    // root at 0.
    return regula_falsi::solve(a, b, convergence_criteria, max_iterations,
                               relaxation_factor, out)
        .root;
}

double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations,
                             double relaxation_factor) {
    // The seventh argument selects the overload above, so this does not call itself.
    return modified_regula_falsi(a, b, convergence_criteria, max_iterations,
                                 relaxation_factor, stdout);
}
