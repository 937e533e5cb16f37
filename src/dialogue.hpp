// The console dialogue: five prompts, five replies, one search, the root.
#ifndef REGULA_FALSI_DIALOGUE_HPP
#define REGULA_FALSI_DIALOGUE_HPP

#include <cstdint>

#include "certificate.hpp"
#include "proof_library.hpp"
#include "screen.hpp"

namespace regula_falsi {

// The five values as the search was given them.
struct Settings {
    double a = 0.0;
    double b = 0.0;
    double convergence_criteria = 0.0;
    std::int32_t max_iterations = 0;
    double relaxation_factor = 0.0;
};

// What a run found, for its exit status.  How the streams fared is the
// screen's to say (Screen::errors), since the last write, the close, comes
// after the run.
struct Run {
    Settings settings;
    Solution solution{};
    Certificate certificate;
    bool reply_reported = false;     // a line said that a reply was not wholly taken
    bool proof_unavailable = false;  // the proof's library could not be opened
};

// Runs the whole dialogue once on `screen`, with the real f's signs proven
// by `proof`.  Each reply that is not wholly a number and each count out of
// range (until a line has said that every later value counts as 0), and a
// root that is not proven, or whose proof's library could not be opened, is
// reported as it happens; the stream failures are left for the caller to report once
// the dialogue's stream is closed.  None of them changes the dialogue: after
// a failed read every later read stores nothing, as at the end of input, and
// after a failed write it goes on.
Run run_dialogue(Screen& screen, const ProofLibrary& proof);

// 0 for a proven root, 1 when there is none, 2 on trouble: a line about
// a reply, a proof's library that could not be opened, or a stream failed.  Where several apply,
// the highest wins.
int exit_status(const Run& run, const StreamErrors& errors);

// Ends a run on `screen`: closes the dialogue's stream, reports a failed
// read and then a failed write, the close included, and returns the exit
// status.
int end_run(Screen& screen, const Run& run);

}  // namespace regula_falsi

#endif
