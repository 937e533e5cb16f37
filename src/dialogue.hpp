// The console dialogue: five prompts, five replies, one search, the root.
#ifndef REGULA_FALSI_DIALOGUE_HPP
#define REGULA_FALSI_DIALOGUE_HPP

#include <cstdint>
#include <cstdio>

namespace regula_falsi {

// Runs the whole dialogue once, reading replies from `in` and writing the
// prompts, the solver's outcome and the root line to `out`.
void run_dialogue(std::FILE* in, std::FILE* out);

}  // namespace regula_falsi

#endif
