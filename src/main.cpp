#include <cstdio>
#include <cstring>

#include "dialogue.hpp"
#include "screen.hpp"

namespace {

void report_errno(regula_falsi::Screen& screen, const char* what, int error) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s", what, std::strerror(error));
    screen.report(line);
}

}  // namespace

// The exit status says whether a root was found and certified (0), none
// was (1), or there was trouble (2).  SIGPIPE keeps its default action; where
// the caller ignores it, a closed pipe is a write error.
int main() {
    regula_falsi::Screen screen;
    const regula_falsi::Run run = regula_falsi::run_dialogue(screen);
    screen.close_dialogue();

    if (run.read_error != 0) {
        report_errno(screen, "read error", run.read_error);
    }
    if (screen.write_error() != 0) {
        report_errno(screen, "write error", screen.write_error());
    }
    return regula_falsi::exit_status(run, screen);
}
