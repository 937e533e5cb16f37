#include "dialogue.hpp"

#include <cstdint>

#include "reading.hpp"
#include "root_finding.hpp"

namespace regula_falsi {

namespace {

// Flushed so that the prompt is on the screen before the read waits, even
// when standard output is a pipe that another program is watching.
void prompt(std::FILE* out, const char* text) {
    std::fputs(text, out);
    std::fflush(out);
}

}  // namespace

void run_dialogue(std::FILE* in, std::FILE* out) {
    // Every value starts at 0 so that a failed read leaves a defined one.
    double a = 0.0;
    double b = 0.0;
    double convergence_criteria = 0.0;
    std::int32_t max_iterations = 0;
    double relaxation_factor = 0.0;

    prompt(out, "Enter value for a>");
    read_real(in, a);
    prompt(out, "Enter value for b>");
    read_real(in, b);
    prompt(out, "Enter value for convergence criteria>");
    read_real(in, convergence_criteria);
    prompt(out, "Enter max iterations>");
    read_iteration_count(in, max_iterations);
    prompt(out, "Enter relaxation factor (.9 is suggested)>");
    read_real(in, relaxation_factor);

    const double root = modified_regula_falsi(
        a, b, convergence_criteria, max_iterations, relaxation_factor, out);
    std::fprintf(out, "\nroot is %lf", root);
    std::fflush(out);
}

}  // namespace regula_falsi
