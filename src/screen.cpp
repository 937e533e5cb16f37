#include "screen.hpp"

#include <signal.h>
#include <stdio.h>  // ferror_unlocked (POSIX): one thread, inlined by glibc
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
// they were opened: the same device, or both the process's controlling
// terminal, which /dev/tty names as well as its own device does.
bool one_terminal(int fd, int other) {
    struct stat first {};
    struct stat second {};
    if (!is_a_terminal(fd) || !is_a_terminal(other)) {
        return false;
    }
    if (fstat(fd, &first) == 0 && fstat(other, &second) == 0 && first.st_rdev == second.st_rdev) {
        return true;
    }
    return tcgetsid(fd) != -1 && tcgetsid(other) != -1;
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

// A terminal that can save and restore the cursor and stop wrapping: any
// but one without a type or of the type that says it can do none of that.
bool cursor_can_move() {
    const char* type = std::getenv("TERM");
    return type != nullptr && type[0] != '\0' && std::strcmp(type, "dumb") != 0;
}

// The progress line is drawn where the cursor is, as
//     ESC 7 (save the cursor), ESC [?7l (no wrapping), the text,
//     ESC [?7h (wrapping again), ESC 8 (the cursor back),
// so the cursor stays where the line begins, whatever the column, and a
// text too long for the row is cut at its end rather than wrapped.  It is
// erased by ESC [J, to the end of the screen, from wherever the cursor is:
// what the terminal echoes meanwhile (a "^C", keys typed) lands where the
// line begins, and the erase leaves it.  A completed line typed during the
// search moves the cursor to the next row; the line is then erased on its
// own row after the typed keys, and the cursor put back.
//
// What the signal handlers use, and so all of it plain data.
constexpr int caught_signals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,
                                  SIGALRM, SIGUSR1, SIGUSR2, SIGTSTP};
constexpr std::size_t signal_count = sizeof caught_signals / sizeof caught_signals[0];
constexpr char draw_start[] = "\0337\033[?7l";
constexpr char draw_end[] = "\033[?7h\0338";
constexpr char erase_here[] = "\033[J";

struct Line {
    int fd = -1;
    volatile std::sig_atomic_t drawn = 0;
    volatile std::sig_atomic_t armed = 0;
    // What a draw written in part still owes the terminal, so that
    // wrapping is never left off; it goes before anything else.
    char owed[96] = {};
    volatile std::sig_atomic_t owed_size = 0;
    // The bytes of whole lines typed ahead when the search began.
    volatile std::sig_atomic_t input_before = 0;
    // The column where the line begins, or -1 where it is not known, as
    // after the program was stopped and the shell wrote meanwhile.
    volatile std::sig_atomic_t column = -1;
    volatile std::sig_atomic_t continued = 0;
    bool catchable[signal_count] = {};
    struct sigaction before[signal_count] = {};
};
Line line;

// All that the handlers hold off, and SIGTTOU, so that a write in the
// background fails rather than stops the program.
sigset_t held_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : caught_signals) {
        sigaddset(&set, s);
    }
    sigaddset(&set, SIGTTOU);
    return set;
}

class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t held = held_signals();
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    SignalsHeld(SignalsHeld&&) = delete;
    SignalsHeld& operator=(SignalsHeld&&) = delete;

private:
    sigset_t before_{};
};

// The terminal is this process group's to write on.
bool in_foreground() { return line.fd >= 0 && tcgetpgrp(line.fd) == getpgrp(); }

// Writes without waiting; how many bytes went.
std::size_t write_some(const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(line.fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Writes, waiting for the terminal as long as it takes, as any write to
// it would; false where it fails.
bool write_whole(const char* bytes, std::size_t size) {
    for (;;) {
        const std::size_t n = write_some(bytes, size);
        bytes += n;
        size -= n;
        if (size == 0) {
            return true;
        }
        pollfd ready{line.fd, POLLOUT, 0};
        if (errno != EAGAIN || (poll(&ready, 1, -1) < 0 && errno != EINTR)) {
            return false;
        }
    }
}

// Copies `text` to `bytes` + `size`, its NUL too; returns the size after it.
std::size_t append(char* bytes, std::size_t size, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(bytes + size, text, length + 1);
    return size + length;
}

// The bytes of whole lines typed at the terminal and not yet read (a
// terminal that reads by lines counts no other), and whether the terminal
// echoes a line break.
struct Input {
    int waiting;
    bool echoes;
    bool echoes_line_breaks;
};

Input input() {
    Input in{0, false, false};
    termios settings{};
    if (ioctl(line.fd, FIONREAD, &in.waiting) != 0 || tcgetattr(line.fd, &settings) != 0) {
        in.waiting = 0;
        return in;
    }
    in.echoes = (settings.c_lflag & static_cast<tcflag_t>(ECHO)) != 0;
    in.echoes_line_breaks = in.echoes || (settings.c_lflag & static_cast<tcflag_t>(ECHONL)) != 0;
    return in;
}

// Writes into `bytes` what takes the drawn line off the screen from where
// the cursor is, after what a draw still owes, and returns its size.  Where
// a line typed during the search has taken the cursor to the next row, the
// line is erased after the keys echoed on its own row, and the cursor goes
// back where the echo left it; keys that the echo shows wider or narrower
// than their bytes (a Tab, "^A", a letter of several bytes) make that
// erase miss by as much.  Safe in a signal handler.
std::size_t erase_bytes(char* bytes) {
    auto size = static_cast<std::size_t>(line.owed_size);
    std::memcpy(bytes, line.owed, size);
    if (line.drawn == 0) {
        return size;
    }
    const Input in = input();
    if (in.waiting <= line.input_before || !in.echoes_line_breaks) {
        return append(bytes, size, erase_here);
    }
    // Up to the line's row, then past the line's start and the keys of the
    // line but its line break: counted from the start of the row where the
    // line's column is known, so that a row scrolled up at the bottom of the
    // window is found too, or else from the position saved.
    long past = in.echoes ? static_cast<long>(in.waiting - line.input_before) - 1 : 0;
    if (line.column >= 0) {
        size = append(bytes, size, "\033[A\r");
        past += line.column;
    } else {
        size = append(bytes, size, "\0338");
    }
    if (past > 0) {
        char digits[24];
        std::size_t n = 0;
        for (; past > 0; past /= 10) {
            digits[n++] = static_cast<char>('0' + past % 10);
        }
        size = append(bytes, size, "\033[");
        while (n > 0) {
            bytes[size++] = digits[--n];
        }
        bytes[size++] = 'C';
    }
    return append(bytes, size, "\033[K\033[B\r");
}

// Puts back what the signals did before the line was drawn.
void disarm() {
    if (line.armed == 0) {
        return;
    }
    for (std::size_t i = 0; i < signal_count; ++i) {
        if (line.catchable[i]) {
            sigaction(caught_signals[i], &line.before[i], nullptr);
        }
    }
    line.armed = 0;
}

// Takes the line off the screen, and then does what the signal would have
// done without the handler: ends the program, or stops it.  After a stop
// the line is drawn again, in the foreground, by the next draw.
extern "C" void erase_and_raise(int signal_number) {
    const int saved_errno = errno;
    if ((line.drawn != 0 || line.owed_size > 0) && in_foreground()) {
        char bytes[sizeof line.owed];
        write_some(bytes, erase_bytes(bytes));
    }
    line.drawn = 0;
    line.owed_size = 0;
    disarm();
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    // Continued after a stop: the shell may have written meanwhile, and
    // the column counted is no longer to be trusted.
    line.continued = 1;
    line.column = -1;
    errno = saved_errno;
}

// Catches the signals while a line is drawn, those that were ignored when
// the program started (as under nohup) left ignored.
void arm() {
    if (line.armed != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = erase_and_raise;
    action.sa_mask = held_signals();
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < signal_count; ++i) {
        if (line.catchable[i]) {
            sigaction(caught_signals[i], &action, &line.before[i]);
        }
    }
    line.armed = 1;
}

// Writes what an earlier draw still owes, without waiting; whether all of
// it went.
bool pay_what_is_owed() {
    const auto owed = static_cast<std::size_t>(line.owed_size);
    const std::size_t n = write_some(line.owed, owed);
    std::memmove(line.owed, line.owed + n, owed - n);
    line.owed_size = static_cast<std::sig_atomic_t>(owed - n);
    return line.owed_size == 0;
}

// Erases the line, or as much as the terminal takes now; the rest is
// owed.
void erase_without_waiting() {
    char bytes[sizeof line.owed];
    const std::size_t size = erase_bytes(bytes);
    const std::size_t n = write_some(bytes, size);
    std::memcpy(line.owed, bytes + n, size - n);
    line.owed_size = static_cast<std::sig_atomic_t>(size - n);
    line.drawn = 0;
}

// Writes `bytes`, an erase of `erase` bytes (0 or 3), the draw's start,
// `text` bytes and the draw's end, and a NUL, without waiting.  What was written in
// part is finished later: an erase begun is completed, a draw begun is
// ended, its text cut.
void write_draw(const char* bytes, std::size_t erase, std::size_t text) {
    const std::size_t start_end = erase + sizeof draw_start - 1;
    const std::size_t text_end = start_end + text;
    const std::size_t size = text_end + sizeof draw_end - 1;
    const std::size_t n = write_some(bytes, size);
    if (n == 0) {
        return;
    }
    std::size_t owed = 0;
    if (n < erase) {
        owed = append(line.owed, 0, erase_here + n);
        line.drawn = 0;
    } else {
        if (n < start_end) {
            owed = append(line.owed, 0, draw_start + (n - erase));
        }
        owed = append(line.owed, owed, n < text_end ? draw_end : bytes + n);
        line.drawn = 1;
    }
    line.owed_size = static_cast<std::sig_atomic_t>(owed);
}

}  // namespace

Screen::Screen() : replies_(stdin), dialogue_(stdout), diagnostics_(stderr) {
    shared_ = one_terminal(STDOUT_FILENO, STDERR_FILENO) || one_file(STDOUT_FILENO, STDERR_FILENO);
    if (is_a_terminal(STDERR_FILENO)) {
        dialogue_on_terminal_ = one_terminal(STDOUT_FILENO, STDERR_FILENO);
        echo_on_terminal_ = one_terminal(STDIN_FILENO, STDERR_FILENO);
        open_line();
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

// The progress line is written through a file description of its own, so
// that it can write without waiting (as when Ctrl-S holds the terminal's
// output) and leave the descriptor that the shell shares as it was.
void Screen::open_line() {
    char name[256];
    struct stat opened {};
    struct stat standard_error {};
    if (!cursor_can_move() || ttyname_r(STDERR_FILENO, name, sizeof name) != 0) {
        return;
    }
    const int fd = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (fstat(fd, &opened) != 0 || fstat(STDERR_FILENO, &standard_error) != 0 ||
        opened.st_rdev != standard_error.st_rdev) {
        close(fd);
        return;
    }
    line_ = fd;
    line.fd = fd;
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    for (std::size_t i = 0; i < signal_count; ++i) {
        struct sigaction action {};
        line.catchable[i] =
            sigaction(caught_signals[i], nullptr, &action) == 0 && action.sa_handler != SIG_IGN;
    }
    interrupt_key_works_ = line.catchable[0] && sigismember(&blocked, SIGINT) == 0;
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
        // Only lines typed since the last text moved the cursor: the rest
        // were echoed before it, and counted then.
        if (waiting > typed_ahead_ && echo_on_terminal_) {
            column_ = 0;
        }
        typed_ahead_ = waiting;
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

void Screen::progress(std::int32_t done, std::int32_t limit, double relative_width) {
    if (line_ < 0 || line_typed_) {
        return;
    }
    const SignalsHeld held;
    if (!in_foreground()) {
        // Whatever was drawn is the foreground's screen now.
        line.drawn = 0;
        line.owed_size = 0;
        disarm();
        return;
    }
    if (!pay_what_is_owed()) {
        return;
    }
    const Input in = input();
    if (!search_begun_ || in.waiting < line.input_before) {
        search_begun_ = true;
        line.input_before = in.waiting;
    }
    char bytes[Message::capacity + 64];
    if (in.waiting > line.input_before) {
        // A line typed has moved the cursor where the terminal put it.
        line_typed_ = true;
        erase_without_waiting();
        if (line.owed_size == 0) {
            disarm();
        }
        return;
    }
    winsize window{};
    long room = 0;
    if (column_ >= 0 && ioctl(line_, TIOCGWINSZ, &window) == 0 && window.ws_col > 0) {
        const long width = window.ws_col;
        // A cursor past the last column waits to wrap: no column is left,
        // and an erase there would take the last character.
        const long left = column_ > 0 && column_ % width == 0 ? 0 : width - column_ % width;
        room = left - 1;
        line.column = line.continued != 0 ? -1 : static_cast<std::sig_atomic_t>(column_ % width);
    }
    termios settings{};
    KeyName key{};
    const bool named = interrupt_key_works_ && tcgetattr(line_, &settings) == 0 &&
                       (settings.c_lflag & static_cast<tcflag_t>(ISIG)) != 0;
    if (named) {
        key = key_name(settings.c_cc[VINTR]);
    }
    const Message text = progress_text(done, limit, relative_width, named ? &key : nullptr, room);
    if (text.size == 0) {
        erase_without_waiting();
        if (line.owed_size == 0) {
            disarm();
        }
        return;
    }
    const std::size_t erase = line.drawn != 0 ? append(bytes, 0, erase_here) : 0;
    // Armed before the line can be on the screen.
    arm();
    std::size_t size = append(bytes, erase, draw_start);
    std::memcpy(bytes + size, text.chars, text.size);
    size += text.size;
    append(bytes, size, draw_end);
    write_draw(bytes, erase, text.size);
    if (line.drawn == 0 && line.owed_size == 0) {
        disarm();
    }
}

void Screen::erase_progress() {
    if (line_ < 0) {
        return;
    }
    const SignalsHeld held;
    if ((line.drawn != 0 || line.owed_size > 0) && in_foreground()) {
        char bytes[sizeof line.owed];
        write_whole(bytes, erase_bytes(bytes));
    }
    line.drawn = 0;
    line.owed_size = 0;
    // Disarmed only once nothing is drawn.
    disarm();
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
