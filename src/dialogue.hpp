// The console dialogue: five prompts, five replies, one search, the root.
#ifndef REGULA_FALSI_DIALOGUE_HPP
#define REGULA_FALSI_DIALOGUE_HPP

#include "screen.hpp"

namespace regula_falsi {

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

// Runs the whole dialogue once on `screen`.  A lost reply and an untrusted
// root are reported as they happen; the stream failures are only
// returned, for the caller to report once the dialogue's stream is closed.
// None of them changes the dialogue: after a failed read every later read
// stores nothing, as at the end of input, and after a failed write it goes
// on.
Run run_dialogue(Screen& screen);

// 0 when a root was found, 1 when none was, 2 on trouble: a reply lost or a
// stream failed.  Where several apply, the highest wins.
int exit_status(const Run& run);

}  // namespace regula_falsi

#endif
