#include <mpfr.h>

#include "dialogue.hpp"
#include "messages.hpp"
#include "screen.hpp"

// The exit status says whether a root was found and proven (0), none
// was (1), or there was trouble (2).  SIGPIPE keeps its default action; where
// the caller ignores it, a closed pipe is a write error.
int main() {
    regula_falsi::Screen screen;
    const regula_falsi::Run run = regula_falsi::run_dialogue(screen);
    const int status = regula_falsi::end_run(screen, run);
    // The proof leaves MPFR's caches of constants, which nothing else frees
    // at exit; freed here, a run leaves no memory behind for a leak checker
    // to flag.
    mpfr_free_cache();
    return status;
}
