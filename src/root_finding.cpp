#include "root_finding.hpp"

#include "outcome_message.hpp"

regula_falsi::Solution regula_falsi::solve(double a, double b, double convergence_criteria,
                                           std::int32_t max_iterations,
                                           double relaxation_factor, std::FILE* out) {
    const Solution solution =
        search(test_function, a, b, convergence_criteria, max_iterations, relaxation_factor);
    print_outcome(out, solution);
    return solution;
}

double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations, double relaxation_factor) {
    return regula_falsi::solve(a, b, convergence_criteria, max_iterations, relaxation_factor,
                               stdout)
        .root;
}
