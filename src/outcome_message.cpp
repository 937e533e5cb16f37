#include "outcome_message.hpp"

namespace regula_falsi {

// The texts are fixed, down to the missing space after "iterations,", the
// double spaces, and the line breaks that some have and others lack.
void print_outcome(std::FILE* out, const Solution& solution) {
    switch (solution.outcome) {
    case Outcome::root_at_a:
        std::fputs("\nNo iterations,root was at lower range value\n", out);
        return;
    case Outcome::root_at_b:
        std::fputs("\nNo iterations, root was at upper range value\n", out);
        return;
    case Outcome::converged:
        std::fprintf(out, "\nModified Regula Falsi Method used %d iterations.",
                     static_cast<int>(solution.iterations));
        return;
    case Outcome::exact_zero:
        std::fprintf(out, "Modified Regula Falsi Method used %d iterations.",
                     static_cast<int>(solution.iterations));
        return;
    case Outcome::no_sign_change:
        std::fputs("The function doesn't cross the x-axis in this interval."
                   "Root will be set to zero.  Try again.",
                   out);
        return;
    case Outcome::iteration_limit:
        std::fputs("Excessive iterations.  Root set to zero.", out);
        return;
    }
}

}  // namespace regula_falsi
