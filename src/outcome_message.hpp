// What the program prints about how a search ended.
#ifndef REGULA_FALSI_OUTCOME_MESSAGE_HPP
#define REGULA_FALSI_OUTCOME_MESSAGE_HPP

#include <cstdio>

#include "modified_regula_falsi.hpp"

namespace regula_falsi {

// Prints the outcome's message, and nothing else, to `out`.
void print_outcome(std::FILE* out, const Solution& solution);

// Whether that message ends with a line break.
constexpr bool outcome_ends_a_line(Outcome outcome) {
    return outcome == Outcome::root_at_a || outcome == Outcome::root_at_b;
}

}  // namespace regula_falsi

#endif
