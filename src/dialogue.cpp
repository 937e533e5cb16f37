#include "dialogue.hpp"

#include <cstdint>
#include <limits>

#include "root_finding.hpp"

namespace regula_falsi {

namespace {

bool is_space(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' ||
           ch == '\r';
}

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

// Flushed so that the prompt is on the screen before the read waits, even
// when standard output is a pipe that another program is watching.
void prompt(std::FILE* out, const char* text) {
    std::fputs(text, out);
    std::fflush(out);
}

}  // namespace

void read_real(std::FILE* in, double& value) {
    // The outcome is deliberately not tested: a failed read leaves the value
    // as it was, and the dialogue goes on with it.
    static_cast<void>(std::fscanf(in, "%lf", &value));
}

void read_iteration_count(std::FILE* in, std::int32_t& value) {
    int ch = std::getc(in);
    while (is_space(ch)) {
        ch = std::getc(in);
    }
    bool negative = false;
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        ch = std::getc(in);
    }
    if (!is_digit(ch)) {
        if (ch != EOF) {
            std::ungetc(ch, in);
        }
        return;
    }

    // Accumulate no further than one past INT32_MAX, which is all that the
    // saturation needs to know, so that no digit string can overflow.
    constexpr std::int64_t cap =
        static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    while (is_digit(ch)) {
        if (magnitude < cap) {
            magnitude = magnitude * 10 + (ch - '0');
            if (magnitude > cap) {
                magnitude = cap;
            }
        }
        ch = std::getc(in);
    }
    if (ch != EOF) {
        std::ungetc(ch, in);
    }

    if (negative) {
        value = static_cast<std::int32_t>(-magnitude);
    } else {
        value = magnitude == cap ? std::numeric_limits<std::int32_t>::max()
                                 : static_cast<std::int32_t>(magnitude);
    }
}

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
