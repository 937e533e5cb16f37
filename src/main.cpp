#include "dialogue.hpp"
#include "messages.hpp"
#include "screen.hpp"

// The exit status says whether a root was found and certified (0), none
// was (1), or there was trouble (2).  SIGPIPE keeps its default action; where
// the caller ignores it, a closed pipe is a write error.
int main() {
    regula_falsi::Screen screen;
    const regula_falsi::Run run = regula_falsi::run_dialogue(screen);
    return regula_falsi::end_run(screen, run);
}
