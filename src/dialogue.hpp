// The console dialogue: five prompts, five replies, one search, the root.
#ifndef REGULA_FALSI_DIALOGUE_HPP
#define REGULA_FALSI_DIALOGUE_HPP

#include <cstdio>

namespace regula_falsi {

// How the streams fared during a run: the errno of the first failure to
// read the replies and of the first failure to write the output, each 0
// where there was none.  The end of input and a reply that is no number
// are ordinary outcomes of the dialogue, not failures.
struct StreamErrors {
    int read = 0;
    int write = 0;
};

// Runs the whole dialogue once, reading replies from `in` and writing the
// prompts, the solver's outcome and the root line to `out`.  A failure of
// either stream does not change the dialogue: after a failed read every
// later read stores nothing, as at the end of input, and after a failed
// write the dialogue goes on.  Both are returned for the caller to report.
StreamErrors run_dialogue(std::FILE* in, std::FILE* out);

}  // namespace regula_falsi

#endif
