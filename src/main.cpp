#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogue.hpp"

namespace {

// A terminal echoes each line as it is typed: after Enter the cursor is at
// the start of a line, after Ctrl-D, which echoes nothing, it stays where
// it was.  Reading the terminal through this stream keeps track of that.
ssize_t read_echoed_line(void* cookie, char* buffer, std::size_t size) {
    auto* diagnostics = static_cast<regula_falsi::Diagnostics*>(cookie);
    const ssize_t n = read(STDIN_FILENO, buffer, size);
    if (n > 0) {
        diagnostics->at_line_start = buffer[n - 1] == '\n';
    }
    return n;
}

void report_errno(regula_falsi::Diagnostics& diagnostics, const char* what, int error) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s", what, std::strerror(error));
    diagnostics.report(line);
}

}  // namespace

// The exit status says whether a root was found (0), not found (1), or
// whether there was trouble (2).  SIGPIPE keeps its default action; where
// the caller ignores it, a closed pipe is a write error.
int main() {
    regula_falsi::Diagnostics diagnostics{
        stderr, isatty(STDOUT_FILENO) == 1 && isatty(STDERR_FILENO) == 1};
    std::FILE* in = stdin;
    if (diagnostics.shares_the_screen && isatty(STDIN_FILENO) == 1) {
        std::FILE* echoed = fopencookie(&diagnostics, "r",
                                        {read_echoed_line, nullptr, nullptr, nullptr});
        if (echoed != nullptr) {
            in = echoed;
        }
    }

    regula_falsi::Run run = regula_falsi::run_dialogue(in, stdout, diagnostics);

    // Closing can still fail, for instance on a file system that reports a
    // full disk only when the file is closed.
    errno = 0;
    if (std::fclose(stdout) != 0 && run.stream_errors.write == 0) {
        run.stream_errors.write = errno != 0 ? errno : EIO;
    }

    if (run.stream_errors.read != 0) {
        report_errno(diagnostics, "read error", run.stream_errors.read);
    }
    if (run.stream_errors.write != 0) {
        report_errno(diagnostics, "write error", run.stream_errors.write);
    }
    return regula_falsi::exit_status(run);
}
