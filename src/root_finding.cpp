/*
 * Both entries run one search over test_function: solve() returns the whole Solution, while
 * modified_regula_falsi() goes through solve(), prints the outcome and keeps only the root.
 */
#include "root_finding.hpp"

#include <cstdio>

#include "messages.hpp"

regula_falsi::Solution regula_falsi::solve(double a, double b, double convergence_criteria,
                                           std::int32_t max_iterations, double relaxation_factor,
                                           Watcher watcher) {
    return search(test_function, a, b, convergence_criteria, max_iterations, relaxation_factor,
                  watcher);
}

double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations, double relaxation_factor) {
    // The watcher is left at its default, whose null call makes each progress report a no-op.
    const regula_falsi::Solution solution =
        regula_falsi::solve(a, b, convergence_criteria, max_iterations, relaxation_factor);
    const regula_falsi::Message message = regula_falsi::outcome_message(solution);
    // Written by its stated size, so no terminating null is needed.
    std::fwrite(message.chars, 1, message.size, stdout);
    return solution.root;
}
