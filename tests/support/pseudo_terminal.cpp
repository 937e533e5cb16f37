/*
 * Starts a program on a new pseudo-terminal, gathers what it shows and types to it, and can also
 * work out the screen that such bytes leave. The constructor settles the terminal's modes and
 * width before the child exists. After that all output enters through read_more(), which the other
 * two readers repeat until their condition holds or it returns false. wait() and the destructor
 * share terminal_ and pid_, where -1 means already closed or reaped. rendered() uses none of that
 * state.
 */
#include "pseudo_terminal.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>  // login_tty

#include <algorithm>

#include "system_call.hpp"

namespace {

// The pointers lead into the caller's strings, hence the non-const reference: `words` must outlive
// them and stay unchanged. The null at the end is what exec takes as the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

PseudoTerminal::PseudoTerminal(const std::vector<std::string>& argv, const Options& options)
    : patience_ms_(options.patience_ms) {
    // Everything that allocates is done before vfork(), because the child borrows this process's
    // memory until it execs.
    std::vector<std::string> words = argv;
    std::vector<std::string> environment = options.environment;
    const std::vector<char*> args = pointers_to(words);
    const std::vector<char*> env = pointers_to(environment);

    termios settings{};
    int program_side = -1;
    winsize window{};
    window.ws_row = 24;
    window.ws_col = options.columns;
    check_call(openpty(&terminal_, &program_side, nullptr, nullptr, &window) == 0, "openpty");
    check_call(tcgetattr(program_side, &settings) == 0, "tcgetattr");
    if (!options.echo) {
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    }
    if (options.echo_line_breaks) {
        settings.c_lflag |= static_cast<tcflag_t>(ECHONL);
    }
    check_call(tcsetattr(program_side, TCSANOW, &settings) == 0, "tcsetattr");

    // vfork, not fork: under qemu-user a child forked by a dynamically
    // linked aarch64 program hangs before it reaches exec, and a vforked
    // one does not.  The child makes nothing but system calls, and it
    // execs or _exits without returning.
    const pid_t child = vfork();
    if (child == 0) {
        // The child shares memory but has its own descriptor table, so this leaves the parent's
        // terminal_ open.
        close(terminal_);
        if (login_tty(program_side) != 0) {
            _exit(126);
        }
        if (environment.empty()) {
            execvp(args[0], args.data());
        } else {
            execve(args[0], args.data(), env.data());
        }
        _exit(127);
    }
    // The parent resumes only after the child has exec'd or exited. A failed exec therefore
    // doesn't show here, but as status 127 from wait().
    check_call(child >= 0, "vfork");
    pid_ = child;
    // While this copy stayed open, the read in read_more() would never report that the program had
    // closed its side.
    check_call(close(program_side) == 0, "close");
}

PseudoTerminal::~PseudoTerminal() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) {
        close(terminal_);
    }
}

bool PseudoTerminal::read_more() {
    pollfd p{terminal_, POLLIN, 0};
    // The patience starts afresh at each call, so a program that keeps writing can hold a reading
    // loop for longer than patience_ms_.
    const int ready = poll(&p, 1, patience_ms_);
    check_call(ready >= 0, "poll");
    if (ready == 0) {
        return false;
    }
    char buffer[512];
    const ssize_t n = read(terminal_, buffer, sizeof buffer);
    // EIO is how the terminal says that the program has closed its side.
    check_call(n >= 0 || errno == EIO, "read from the terminal");
    if (n <= 0) {
        return false;
    }
    screen_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool PseudoTerminal::read_until(const std::string& wanted) {
    // Only the very end of the screen is compared, so a text that more output has already followed
    // doesn't match. The size test comes first to keep the subtraction from wrapping below zero.
    while (screen_.size() < wanted.size() ||
           screen_.compare(screen_.size() - wanted.size(), wanted.size(), wanted) != 0) {
        if (!read_more()) {
            return false;
        }
    }
    return true;
}

void PseudoTerminal::read_to_the_end() {
    while (read_more()) {
    }
}

void PseudoTerminal::type(const std::string& keys) {
    check_call(write(terminal_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()),
               "write to the terminal");
}

int PseudoTerminal::wait() {
    if (terminal_ >= 0) {
        check_call(close(terminal_) == 0, "close the terminal");
        terminal_ = -1;
    }
    int status = 0;
    check_call(waitpid(pid_, &status, 0) == pid_, "waitpid");
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string rendered(const std::string& bytes, int columns) {
    std::vector<std::string> rows(1);
    std::size_t row = 0;
    int column = 0;
    // With 3 columns, "abc" leaves the cursor on row 0, so a CR returns to "a"; only a following
    // "d" moves to row 1. With 0 columns no row wraps.
    bool wrap_pending = false;  // after the last column, until the next character
    const auto at_row = [&rows](std::size_t r) -> std::string& {
        if (rows.size() <= r) {
            rows.resize(r + 1);
        }
        return rows[r];
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            column = 0;
            wrap_pending = false;
        } else if (c == '\n') {
            ++row;
            wrap_pending = false;
        } else if (c == '\b') {
            column = column > 0 ? column - 1 : 0;
            wrap_pending = false;
        } else if (c == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t end = i + 2;
            int n = 0;
            while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
                n = 10 * n + (bytes[end] - '0');
                ++end;
            }
            if (end < bytes.size() && bytes[end] == 'K') {
                std::string& r = at_row(row);
                if (r.size() > static_cast<std::size_t>(column)) {
                    r.resize(static_cast<std::size_t>(column));
                }
            } else if (end < bytes.size() && bytes[end] == 'C') {
                column = std::min(columns - 1, column + std::max(n, 1));
            }
            wrap_pending = false;
            // The loop's own increment then steps past the final letter.
            i = end;
        } else {
            if (wrap_pending) {
                ++row;
                column = 0;
                wrap_pending = false;
            }
            std::string& r = at_row(row);
            // The cursor may stand beyond the row's text, after a line feed without CR for
            // instance; the gap is filled with blanks.
            if (r.size() <= static_cast<std::size_t>(column)) {
                r.resize(static_cast<std::size_t>(column) + 1, ' ');
            }
            r[static_cast<std::size_t>(column)] = c >= ' ' && c <= '~' ? c : '?';
            if (column == columns - 1) {
                wrap_pending = true;
            } else {
                ++column;
            }
        }
    }
    std::string screen;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string text = at_row(r);
        // In a row of blanks nothing is found, and npos + 1 is 0, so the whole row is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        screen += (r == 0 ? "" : "\n") + text;
    }
    return screen;
}
