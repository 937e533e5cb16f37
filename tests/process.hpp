// Runs the built program as a user would, for the end-to-end tests.
#ifndef REGULA_FALSI_TESTS_PROCESS_HPP
#define REGULA_FALSI_TESTS_PROCESS_HPP

#include <string>

struct ProgramRun {
    std::string output;  // the whole of standard output
    int exit_status;     // -1 unless the program exited normally
};

// Runs the program with `input` as its standard input, read from a file as
// a shell redirection or pipe would give it: every byte, then the end.
ProgramRun run_program(const std::string& input);

#endif
