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

// The exit status says whether a root was found (0), not found (1), or
// whether there was trouble (2).  SIGPIPE keeps its default action; where
// the caller ignores it, a closed pipe is a write error.
int main() {
    regula_falsi::Screen screen;
    regula_falsi::Run run = regula_falsi::run_dialogue(screen);
    screen.close_dialogue();
    run.stream_errors.write = screen.write_error();

    if (run.stream_errors.read != 0) {
        report_errno(screen, "read error", run.stream_errors.read);
    }
    if (run.stream_errors.write != 0) {
        report_errno(screen, "write error", run.stream_errors.write);
    }
    return regula_falsi::exit_status(run);
}
