// The same dialogue as regula-falsi without the search: five prompts, five
// replies read by the same code, and a fixed root line.  What a run of
// regula-falsi costs beyond this is the cost of the search itself.
#include <cstdint>
#include <cstdio>

#include "dialogue_text.hpp"
#include "reading.hpp"

namespace {

void prompt(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

int main() {
    int read_error = 0;
    regula_falsi::Replies replies{stdin, read_error};
    double a = 0.0;
    double b = 0.0;
    double convergence_criteria = 0.0;
    std::int32_t max_iterations = 0;
    double relaxation_factor = 0.0;

    prompt(prompt_a);
    regula_falsi::read_real(replies, a);
    prompt(prompt_b);
    regula_falsi::read_real(replies, b);
    prompt(prompt_criteria);
    regula_falsi::read_real(replies, convergence_criteria);
    prompt(prompt_count);
    regula_falsi::read_iteration_count(replies, max_iterations);
    prompt(prompt_factor);
    regula_falsi::read_real(replies, relaxation_factor);

    std::fputs("\nModified Regula Falsi Method used 8 iterations.", stdout);
    std::printf("\nroot is %lf", 1.480950);
    std::fflush(stdout);
    return 0;
}
