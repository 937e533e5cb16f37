#include "screen.hpp"

#include <signal.h>
#include <stdio.h>  // ferror_unlocked (POSIX): one thread, inlined by glibc
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "messages.hpp"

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

// What SIGINT writes to take the progress line off the screen: the handler
// can use nothing but what it finds here.  The terminal may have echoed
// "^C" after the line by then, so it goes back to the line's first column
// from the start of the row, rather than by backspaces.
char interrupt_erase[32];
volatile std::sig_atomic_t interrupt_erase_size = 0;

// Erases the progress line, and then ends the program as SIGINT would have
// without this handler.
extern "C" void erase_and_interrupt(int signal_number) {
    if (interrupt_erase_size > 0) {
        const ssize_t written =
            write(STDERR_FILENO, interrupt_erase, static_cast<std::size_t>(interrupt_erase_size));
        static_cast<void>(written);  // nothing more can be done about it here
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Catches SIGINT once a progress line is drawn, unless it is ignored, as in
// a job started in the background by a shell without job control.
void catch_interrupts() {
    static bool caught = false;
    if (caught) {
        return;
    }
    caught = true;
    struct sigaction action {};
    if (sigaction(SIGINT, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) {
        return;
    }
    action = {};
    action.sa_handler = erase_and_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

// Holds SIGINT off while the progress line and its erase sequence change.
class InterruptsHeld {
public:
    InterruptsHeld() {
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigprocmask(SIG_BLOCK, &interrupt, &before_);
    }
    ~InterruptsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
    InterruptsHeld(InterruptsHeld&&) = delete;
    InterruptsHeld& operator=(InterruptsHeld&&) = delete;

private:
    sigset_t before_{};
};

bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Screen::Screen() : replies_(stdin), dialogue_(stdout), diagnostics_(stderr) {
    shared_ = one_terminal(STDOUT_FILENO, STDERR_FILENO) || one_file(STDOUT_FILENO, STDERR_FILENO);
    if (is_a_terminal(STDERR_FILENO)) {
        terminal_ = STDERR_FILENO;
        dialogue_on_terminal_ = one_terminal(STDOUT_FILENO, STDERR_FILENO);
        echo_on_terminal_ = one_terminal(STDIN_FILENO, STDERR_FILENO);
    }
    if ((shared_ && one_terminal(STDIN_FILENO, STDOUT_FILENO)) || echo_on_terminal_) {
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
    // What was typed ahead of the last text was echoed before it.
    const long ahead =
        n > 0 && n < screen->typed_ahead_ ? static_cast<long>(n) : screen->typed_ahead_;
    screen->typed_ahead_ -= ahead;
    if (n > ahead) {
        const bool ends_a_line = buffer[n - 1] == '\n';
        termios settings{};
        if (tcgetattr(STDIN_FILENO, &settings) == 0) {
            const bool echoes = (settings.c_lflag & static_cast<tcflag_t>(ECHO)) != 0;
            const bool echoes_line_breaks = (settings.c_lflag & static_cast<tcflag_t>(ECHONL)) != 0;
            if (echoes || (echoes_line_breaks && ends_a_line)) {
                screen->at_line_start_ = ends_a_line;
            }
            if (screen->echo_on_terminal_ && echoes) {
                screen->advance({buffer + ahead, static_cast<std::size_t>(n - ahead)});
            } else if (screen->echo_on_terminal_ && echoes_line_breaks && ends_a_line) {
                screen->column_ = 0;
            }
        }
    }
    return n;
}

// A failed flush throws away what it could not write, and only errno says
// why, until the next call that sets it: so the error is taken right after
// the flush that met it.
void Screen::show(std::string_view text) {
    erase_progress();
    // Lines typed before the text is written were echoed before it, and
    // the cursor stands after the text, whatever the reads of them echo.
    // The terminal counts whole lines alone, which end where the echo did.
    int waiting = 0;
    if (owns_replies_ && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0) {
        typed_ahead_ = waiting;
        if (waiting > 0 && echo_on_terminal_) {
            column_ = 0;
        }
    }
    if (dialogue_on_terminal_) {
        advance(text);
    }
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
    erase_progress();
    const bool break_the_line = shared_ && !at_line_start_;
    std::fprintf(diagnostics_, break_the_line ? "\nregula-falsi: %s\n" : "regula-falsi: %s\n",
                 text);
    at_line_start_ = true;
    column_ = 0;
}

// A line break or a carriage return goes back to the start of the line, a
// tab on to the next multiple of 8 and a backspace back by one; a byte that
// continues a UTF-8 character takes no column, and any other control
// character makes the column unknown.
void Screen::advance(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (column_ < 0 && c != '\n' && c != '\r') {
            continue;
        }
        if (c == '\n' || c == '\r') {
            column_ = 0;
        } else if (c == '\t') {
            column_ = (column_ / 8 + 1) * 8;
        } else if (c == '\b') {
            column_ = column_ > 0 ? column_ - 1 : 0;
        } else if (byte < 0x20 || byte == 0x7f) {
            column_ = -1;
        } else if (byte < 0x80 || byte >= 0xc0) {
            ++column_;
        }
    }
}

// Backspaces over the line, or a carriage return where the row holds
// nothing else, and then the rest of the row erased.
std::size_t Screen::erase_bytes(char* bytes) const {
    std::size_t size = 0;
    if (progress_columns_ == 0) {
        return 0;
    }
    if (progress_column_ == 0) {
        bytes[size++] = '\r';
    } else {
        std::memset(bytes, '\b', static_cast<std::size_t>(progress_columns_));
        size = static_cast<std::size_t>(progress_columns_);
    }
    for (const char c : std::string_view("\033[K")) {
        bytes[size++] = c;
    }
    return size;
}

void Screen::progress(const char* text) {
    winsize window{};
    if (terminal_ < 0 || column_ < 0 || ioctl(terminal_, TIOCGWINSZ, &window) != 0 ||
        window.ws_col == 0) {
        return;
    }
    const long width = window.ws_col;
    const long column = column_ % width;
    // A cursor past the last column waits to wrap: no column is left.
    const long left = column_ > 0 && column == 0 ? 0 : width - column;
    const InterruptsHeld held;
    // The old line goes first, in the same write as the new one.
    char bytes[2 * Message::capacity + 16];
    std::size_t size = erase_bytes(bytes);
    progress_columns_ = 0;
    interrupt_erase_size = 0;
    if (left >= 20) {
        // A terminal that echoes control characters shows Ctrl-C as "^C"
        // after the line: room is kept for it, so that it stays on the row
        // that SIGINT erases, and it is written again after the erase, as
        // the screen would show it without the line.
        termios settings{};
        const auto echo_control = static_cast<tcflag_t>(ECHO | ECHOCTL);
        const bool echoes_ctrl_c = tcgetattr(terminal_, &settings) == 0 &&
                                   (settings.c_lflag & echo_control) == echo_control &&
                                   (settings.c_lflag & static_cast<tcflag_t>(ISIG)) != 0;
        const std::size_t room = static_cast<std::size_t>(left - (echoes_ctrl_c ? 3 : 1));
        const std::size_t length = std::strlen(text);
        const std::size_t fits = length < room ? length : room;
        std::memcpy(bytes + size, text, fits);
        size += fits;
        progress_columns_ = static_cast<int>(fits);
        progress_column_ = column;
        const char* again = echoes_ctrl_c ? "^C" : "";
        const int n = column == 0 ? std::snprintf(interrupt_erase, sizeof interrupt_erase,
                                                  "\r\033[K%s", again)
                                  : std::snprintf(interrupt_erase, sizeof interrupt_erase,
                                                  "\r\033[%ldC\033[K%s", column, again);
        interrupt_erase_size = n > 0 ? n : 0;
        catch_interrupts();
    }
    if (size > 0) {
        write_all(terminal_, bytes, size);
    }
}

void Screen::erase_progress() {
    if (progress_columns_ == 0) {
        return;
    }
    const InterruptsHeld held;
    char bytes[Message::capacity + 8];
    write_all(terminal_, bytes, erase_bytes(bytes));
    progress_columns_ = 0;
    interrupt_erase_size = 0;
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
