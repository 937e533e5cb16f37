// Texts of the dialogue that more than one test looks for.
#ifndef REGULA_FALSI_TESTS_DIALOGUE_TEXT_HPP
#define REGULA_FALSI_TESTS_DIALOGUE_TEXT_HPP

#include <string>

// The five prompts as they come out when nothing echoes the replies, as
// with piped input: run together, with nothing between them.
inline const std::string piped_prompts =
    "Enter value for a>"
    "Enter value for b>"
    "Enter value for convergence criteria>"
    "Enter max iterations>"
    "Enter relaxation factor (.9 is suggested)>";

#endif
