// The console dialogue: five prompts, five replies, one search, the root.
#ifndef REGULA_FALSI_DIALOGUE_HPP
#define REGULA_FALSI_DIALOGUE_HPP

#include <cstdio>

namespace regula_falsi {

// Where diagnostics go: one line each, beginning "regula-falsi: ".  When
// standard output and standard error are one terminal, a diagnostic must
// not run on from a prompt or from the root line, so it then begins with a
// line break wherever the cursor is not at the start of a line.
struct Diagnostics {
    std::FILE* stream;
    bool shares_the_screen = false;
    // Where the cursor is, as far as the program can tell: set by its own
    // output, and by each line of input that the terminal echoes.
    bool at_line_start = true;

    void report(const char* text);
};

// How the streams fared during a run: the errno of the first failure to
// read the replies and of the first failure to write the output, each 0
// where there was none.  The end of input and a reply that is no number
// are not failures of a stream.
struct StreamErrors {
    int read = 0;
    int write = 0;
};

// What a run found, for its exit status.
struct Run {
    bool root_found = false;  // a success, with a finite root between a and b
    bool reply_lost = false;  // a reply was no number, or the input ended early
    StreamErrors stream_errors;
};

// Runs the whole dialogue once, reading replies from `in` and writing the
// prompts, the solver's outcome and the root line to `out`.  A lost reply
// and an untrusted root are reported as they happen; the stream failures
// are only returned, for the caller to report once `out` is closed.  None
// of them changes the dialogue: after a failed read every later read stores
// nothing, as at the end of input, and after a failed write it goes on.
Run run_dialogue(std::FILE* in, std::FILE* out, Diagnostics& diagnostics);

// 0 when a root was found, 1 when none was, 2 on trouble: a reply lost or a
// stream failed.  Where several apply, the highest wins.
int exit_status(const Run& run);

}  // namespace regula_falsi

#endif
