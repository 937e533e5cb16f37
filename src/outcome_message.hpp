// What the program prints about how a search ended.
#ifndef REGULA_FALSI_OUTCOME_MESSAGE_HPP
#define REGULA_FALSI_OUTCOME_MESSAGE_HPP

#include <cstdio>

#include "modified_regula_falsi.hpp"

namespace regula_falsi {

// Prints the outcome's message, and nothing else, to `out`.
void print_outcome(std::FILE* out, const Solution& solution);

}  // namespace regula_falsi

#endif
