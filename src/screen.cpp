#include "screen.hpp"

#include <stdio.h>  // ferror_unlocked (POSIX): one thread, inlined by glibc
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

}  // namespace

Screen::Screen() : replies_(stdin), dialogue_(stdout), diagnostics_(stderr) {
    shared_ = is_a_terminal(STDOUT_FILENO) && is_a_terminal(STDERR_FILENO);
    if (shared_ && is_a_terminal(STDIN_FILENO)) {
        std::FILE* echoed =
            fopencookie(this, "r", {&Screen::read_echoed, nullptr, nullptr, nullptr});
        // The stream lives as long as the process, and exit closes it.
        if (echoed != nullptr) {
            replies_ = echoed;
        }
    }
}

Screen::Screen(std::FILE* replies, std::FILE* dialogue, std::FILE* diagnostics)
    : replies_(replies), dialogue_(dialogue), diagnostics_(diagnostics) {}

// A terminal that echoes shows each line as it is typed: after Enter the
// cursor is at the start of a line, after Ctrl-D, which echoes nothing, it
// stays where it was.  One that does not echo (stty -echo) shows nothing,
// and the cursor stays after the prompt.  Reading the terminal through
// this stream keeps track of that.
ssize_t Screen::read_echoed(void* cookie, char* buffer, std::size_t size) {
    auto* screen = static_cast<Screen*>(cookie);
    const ssize_t n = read(STDIN_FILENO, buffer, size);
    if (n > 0) {
        termios settings{};
        const bool echoes = tcgetattr(STDIN_FILENO, &settings) == 0 &&
                            (settings.c_lflag & static_cast<tcflag_t>(ECHO)) != 0;
        if (echoes) {
            screen->at_line_start_ = buffer[n - 1] == '\n';
        }
    }
    return n;
}

void Screen::show(const char* text) {
    errno = 0;
    std::fputs(text, dialogue_);
    bool ends_a_line = at_line_start_;
    for (const char* c = text; *c != '\0'; ++c) {
        ends_a_line = *c == '\n';
    }
    flush_dialogue(ends_a_line);
}

// A failed flush throws away what it could not write, so a later check
// would find nothing left to fail: the error is caught right after the
// step that met it, before anything else can change errno.
void Screen::flush_dialogue(bool ends_a_line) {
    std::fflush(dialogue_);
    if (write_error_ == 0 && ferror_unlocked(dialogue_)) {
        write_error_ = errno != 0 ? errno : EIO;
    }
    at_line_start_ = ends_a_line;
}

void Screen::report(const char* text) {
    const bool break_the_line = shared_ && !at_line_start_;
    std::fprintf(diagnostics_, break_the_line ? "\nregula-falsi: %s\n" : "regula-falsi: %s\n",
                 text);
    at_line_start_ = true;
}

void Screen::close_dialogue() {
    errno = 0;
    if (std::fclose(dialogue_) != 0 && write_error_ == 0) {
        write_error_ = errno != 0 ? errno : EIO;
    }
}

}  // namespace regula_falsi
