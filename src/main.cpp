#include "dialogue.hpp"
#include "proof_library.hpp"
#include "screen.hpp"

// The exit status says whether a root was found and proven (0), none
// was (1), or there was trouble (2).  SIGPIPE keeps its default action; where
// the caller ignores it, a closed pipe is a write error.  The proof's library
// is closed before exit, where it frees what it holds, so that a run leaves
// no memory behind for a leak checker to flag.
int main() {
    regula_falsi::Screen screen;
    const regula_falsi::ProofLibrary proof;
    const regula_falsi::Run run = regula_falsi::run_dialogue(screen, proof);
    return regula_falsi::end_run(screen, run);
}
