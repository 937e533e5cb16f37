// The modified regula falsi method over any function of one real, so that
// tests can drive it with functions whose roots are exact.  The program
// itself uses it only through the functions of root_finding.hpp.
#ifndef REGULA_FALSI_MODIFIED_REGULA_FALSI_HPP
#define REGULA_FALSI_MODIFIED_REGULA_FALSI_HPP

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "root_finding.hpp"

namespace regula_falsi {

// The sign tests compare the factors instead of multiplying them, because
// the rounded product of two tiny values underflows: 1e-200 * -1e-200 is 0,
// yet the exact product is negative.  Each test gives what the exact
// product would: any NaN fails it, and zero times infinity, which has no
// value, is neither negative nor zero.

// p*q < 0, decided as if the product were exact.
inline bool product_is_negative(double p, double q) {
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
//     earlier iteration in which that end stayed put;
//   - nothing has been printed yet.
// Every return prints exactly one outcome and names it.  Nothing is checked
// up front: a NaN fails every comparison, so it ends the search as "no sign
// change".
template <class Function>
Solution search(Function f, double a, double b, double convergence_criteria,
                std::int32_t max_iterations, double relaxation_factor,
                std::FILE* out) {
    double fa = f(a);
    double fb = f(b);
    if (fa == 0.0) {
        std::fputs("\nNo iterations,root was at lower range value\n", out);
        return {a, Outcome::root_at_a};
    }
    if (fb == 0.0) {
        std::fputs("\nNo iterations, root was at upper range value\n", out);
        return {b, Outcome::root_at_b};
    }

    const double initial_width = std::fabs(b - a);
    for (std::int32_t i = 1; i <= max_iterations; ++i) {
        // Secant estimate through the stored end values, in this exact
        // order of operations.
        const double relative_width = (b - a) / initial_width;
        const double x = a - relative_width * initial_width * fa / (fb - fa);
        const double fx = f(x);

        // Judged on the width the interval had before this step.
        if (has_converged(relative_width, convergence_criteria)) {
            std::fprintf(out, "\nModified Regula Falsi Method used %d iterations.",
                         static_cast<int>(i));
            return {x, Outcome::converged};
        }

        // Keep the part that holds the sign change; the end that stays put
        // loses weight.  All three tests use the values stored before this
        // step.
        if (product_is_negative(fa, fx)) {
            b = x;
            fb = fx;
            fa = relaxation_factor * fa;
        } else if (product_is_negative(fx, fb)) {
            a = x;
            fa = fx;
            fb = relaxation_factor * fb;
        } else if (product_is_zero(fa, fx)) {
            std::fprintf(out, "Modified Regula Falsi Method used %d iterations.",
                         static_cast<int>(i));
            return {x, Outcome::exact_zero};
        } else {
            std::fputs("The function doesn't cross the x-axis in this interval."
                       "Root will be set to zero.  Try again.",
                       out);
            return {0.0, Outcome::no_sign_change};
        }

        // Leave before ++i could overflow when max_iterations is INT32_MAX.
        if (i == max_iterations) {
            break;
        }
    }
    std::fputs("Excessive iterations.  Root set to zero.", out);
    return {0.0, Outcome::iteration_limit};
}

}  // namespace regula_falsi

#endif
