#include "screen.hpp"

#include <stdio.h>  // ferror_unlocked (POSIX): one thread, inlined by glibc
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace regula_falsi {

namespace {

// What isatty does, through the one call that the echo needs anyway.
bool is_a_terminal(int fd) {
    termios settings{};
    return tcgetattr(fd, &settings) == 0;
}

// Whether two descriptors are one and the same terminal, by whatever paths
// they were opened.
bool one_terminal(int fd, int other) {
    struct stat first {};
    struct stat second {};
    return is_a_terminal(fd) && is_a_terminal(other) && fstat(fd, &first) == 0 &&
           fstat(other, &second) == 0 && first.st_rdev == second.st_rdev;
}

// Whether two descriptors write into one file or one pipe, as `>log 2>&1`
// or `2>&1 |` makes them: a log that a diagnostic would run on in from a
// prompt or the root line, as on a shared terminal.
bool one_file(int fd, int other) {
    struct stat first {};
    struct stat second {};
    return fstat(fd, &first) == 0 && fstat(other, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

Screen::Screen() : replies_(stdin), dialogue_(stdout), diagnostics_(stderr) {
    shared_ = one_terminal(STDOUT_FILENO, STDERR_FILENO) || one_file(STDOUT_FILENO, STDERR_FILENO);
    if (shared_ && one_terminal(STDIN_FILENO, STDOUT_FILENO)) {
        std::FILE* echoed =
            fopencookie(this, "r", {&Screen::read_echoed, nullptr, nullptr, nullptr});
        // The stream is the screen's own, and close_dialogue closes it.
        if (echoed != nullptr) {
            replies_ = echoed;
            owns_replies_ = true;
        }
    }
}

Screen::Screen(std::FILE* replies, std::FILE* dialogue, std::FILE* diagnostics)
    : replies_(replies), dialogue_(dialogue), diagnostics_(diagnostics) {}

// A terminal that echoes shows each line as it is typed: after Enter the
// cursor is at the start of a line, after Ctrl-D, which echoes nothing, it
// stays where it was.  One that does not echo (stty -echo) shows nothing,
// and the cursor stays after the prompt, unless it still echoes the line
// break alone (stty -echo echonl).  Reading the terminal through this
// stream keeps track of that.
ssize_t Screen::read_echoed(void* cookie, char* buffer, std::size_t size) {
    auto* screen = static_cast<Screen*>(cookie);
    const ssize_t n = read(STDIN_FILENO, buffer, size);
    if (n > 0) {
        const bool ends_a_line = buffer[n - 1] == '\n';
        termios settings{};
        if (tcgetattr(STDIN_FILENO, &settings) == 0) {
            const bool echoes = (settings.c_lflag & static_cast<tcflag_t>(ECHO)) != 0;
            const bool echoes_line_breaks = (settings.c_lflag & static_cast<tcflag_t>(ECHONL)) != 0;
            if (echoes || (echoes_line_breaks && ends_a_line)) {
                screen->at_line_start_ = ends_a_line;
            }
        }
    }
    return n;
}

// A failed flush throws away what it could not write, and only errno says
// why, until the next call that sets it: so the error is taken right after
// the flush that met it.
void Screen::show(std::string_view text) {
    errno = 0;
    std::fwrite(text.data(), 1, text.size(), dialogue_);
    std::fflush(dialogue_);
    if (errors_.write == 0 && ferror_unlocked(dialogue_)) {
        errors_.write = errno != 0 ? errno : EIO;
    }
    if (!text.empty()) {
        at_line_start_ = text.back() == '\n';
    }
}

void Screen::report(const char* text) {
    const bool break_the_line = shared_ && !at_line_start_;
    std::fprintf(diagnostics_, break_the_line ? "\nregula-falsi: %s\n" : "regula-falsi: %s\n",
                 text);
    at_line_start_ = true;
}

void Screen::close_dialogue() {
    // Nothing is read after the dialogue, and closing the terminal's own
    // stream cannot fail: it has no close of its own.
    if (owns_replies_) {
        std::fclose(replies_);
        replies_ = stdin;
        owns_replies_ = false;
    }
    errno = 0;
    if (std::fclose(dialogue_) != 0 && errors_.write == 0) {
        errors_.write = errno != 0 ? errno : EIO;
    }
}

}  // namespace regula_falsi
