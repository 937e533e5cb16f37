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

#endif
