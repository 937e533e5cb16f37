// The dialogue's own words, for every test, the example checker and the
// benchmarks: the five prompts, and the names that diagnostics give the
// values they ask for.
#ifndef REGULA_FALSI_TESTS_DIALOGUE_TEXT_HPP
#define REGULA_FALSI_TESTS_DIALOGUE_TEXT_HPP

#include <string>

struct Question {
    const char* prompt;
    const char* name;
};

inline constexpr Question questions[] = {
    {"Enter value for a>", "a"},
    {"Enter value for b>", "b"},
    {"Enter value for convergence criteria>", "convergence criteria"},
    {"Enter max iterations>", "max iterations"},
    {"Enter relaxation factor (.9 is suggested)>", "relaxation factor"},
};

inline constexpr const char* prompt_a = questions[0].prompt;
inline constexpr const char* prompt_b = questions[1].prompt;
inline constexpr const char* prompt_criteria = questions[2].prompt;
inline constexpr const char* prompt_count = questions[3].prompt;
inline constexpr const char* prompt_factor = questions[4].prompt;

inline constexpr const char* name_a = questions[0].name;
inline constexpr const char* name_b = questions[1].name;
inline constexpr const char* name_criteria = questions[2].name;
inline constexpr const char* name_count = questions[3].name;
inline constexpr const char* name_factor = questions[4].name;

// The five prompts as they come out when nothing echoes the replies, as
// with piped input: run together, with nothing between them.  A function,
// so that a program which includes this only for the prompts, such as a
// benchmark, initialises no string at start-up.
inline std::string piped_prompts() {
    std::string all;
    for (const Question& q : questions) {
        all += q.prompt;
    }
    return all;
}

#endif
