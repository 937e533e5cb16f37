#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogue.hpp"

// A run whose replies could not be read, or whose output did not all
// arrive, ends with a diagnostic and status 1, so that a script that checks
// the status is never told that all went well.  SIGPIPE keeps its default
// action; where the caller ignores it, a closed pipe is a write error.
int main() {
    regula_falsi::StreamErrors errors = regula_falsi::run_dialogue(stdin, stdout);

    // Closing can still fail, for instance on a file system that reports a
    // full disk only when the file is closed.
    errno = 0;
    if (std::fclose(stdout) != 0 && errors.write == 0) {
        errors.write = errno != 0 ? errno : EIO;
    }

    if (errors.read != 0) {
        std::fprintf(stderr, "regula-falsi: read error: %s\n",
                     std::strerror(errors.read));
    }
    if (errors.write != 0) {
        std::fprintf(stderr, "regula-falsi: write error: %s\n",
                     std::strerror(errors.write));
    }
    return errors.read != 0 || errors.write != 0 ? 1 : 0;
}
