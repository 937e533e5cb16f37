/*
 * Runs a program on a pseudo-terminal and, separately, works out what a terminal would show for a
 * string of bytes. The constructor opens the terminal, sets its modes and starts the child;
 * reading gathers the output in screen_, and typing, signals and resizing act on the running
 * child. These calls belong before wait(), which closes the terminal and reaps the child; the
 * destructor kills a child not yet waited for. rendered() shares no state with the class: it feeds
 * the bytes to a fresh Model, which moves a cursor over a grid of cells, and then joins the cells
 * into text.
 */
#include "pseudo_terminal.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>  // login_tty

#include <algorithm>

#include "system_call.hpp"

namespace {

// The pointers lead into `words` itself, which must outlive them unchanged. The null at the end is
// how exec finds the end of the list: two words give three pointers.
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
    // Copies, since exec takes pointers to non-const characters. All of this is built before the
    // vfork, because the child shares the parent's memory and must not allocate.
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
    // ECHONL works with ECHO off too, so the two options together can show line breaks and hide
    // the other keys.
    if (options.echo_line_breaks) {
        settings.c_lflag |= static_cast<tcflag_t>(ECHONL);
    }
    check_call(tcsetattr(program_side, TCSANOW, &settings) == 0, "tcsetattr");
    if (!options.typed_before_start.empty()) {
        const std::string& keys = options.typed_before_start;
        check_call(write(terminal_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()),
                   "type ahead");
        // The terminal takes the keys in, and echoes them, in a moment of
        // its own: the program starts once it has.
        const auto lines = std::count(keys.begin(), keys.end(), '\n');
        // Counts line breaks only: "ab\ncd\n" waits for two, keys without one are not waited for.
        // With both kinds of echo off a typed line break never shows, and the wait ends in an
        // exception.
        while (std::count(screen_.begin(), screen_.end(), '\n') < lines) {
            check_call(read_more(), "the echo of the keys typed ahead");
        }
    }

    // vfork, not fork: under qemu-user a child forked by a dynamically
    // linked aarch64 program hangs before it reaches exec, and a vforked
    // one does not.  The child makes nothing but system calls, and it
    // execs or _exits without returning.
    const pid_t child = vfork();
    if (child == 0) {
        // A copy of this descriptor left in the child would keep the terminal open after wait()
        // closes the parent's, and no hangup would come.
        close(terminal_);
        // Also makes the child the leader of a new session and process group, which signal()
        // relies on.
        if (login_tty(program_side) != 0) {
            _exit(126);
        }
        if (environment.empty()) {
            execvp(args[0], args.data());
        } else {
            execve(args[0], args.data(), env.data());
        }
        // Reached only when exec fails; 127 is what a shell gives for a command not found. exit()
        // would instead run the parent's exit handlers in the memory they share.
        _exit(127);
    }
    check_call(child >= 0, "vfork");
    pid_ = child;
    // While the parent held this side open, reading would not end when the program does.
    check_call(close(program_side) == 0, "close");
}

PseudoTerminal::~PseudoTerminal() {
    // After wait() pid_ is -1, and kill(-1) would reach every process the caller may signal.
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
    // The patience starts anew at each call, so it limits the silence between outputs, not the
    // whole time. A hangup wakes poll as well, and the read below then tells of it.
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

// Looks at what is already on the screen first: if that ends in `wanted`, it returns without
// reading. The size test keeps the subtraction from going below zero.
bool PseudoTerminal::read_until(const std::string& wanted) {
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

// A negative pid names the process group, whose number is the child's own pid.
void PseudoTerminal::signal(int signal) const { check_call(kill(-pid_, signal) == 0, "kill"); }

void PseudoTerminal::resize(unsigned short columns) {
    winsize window{};
    window.ws_row = 24;
    window.ws_col = columns;
    check_call(ioctl(terminal_, TIOCSWINSZ, &window) == 0, "TIOCSWINSZ");
}

int PseudoTerminal::wait() {
    // Output not read by now is lost, so read_to_the_end() comes first where it matters. Both
    // members go back to -1 so that the destructor neither closes nor kills again.
    if (terminal_ >= 0) {
        check_call(close(terminal_) == 0, "close the terminal");
        terminal_ = -1;
    }
    int status = 0;
    check_call(waitpid(pid_, &status, 0) == pid_, "waitpid");
    pid_ = -1;
    // A program ended by SIGHUP, signal 1, gives 129.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// The screen of a terminal, one cell a column, each holding the bytes of
// the character shown there.
class Model {
public:
    Model(int columns, int rows) : columns_(columns > 0 ? columns : 1 << 20), rows_(rows) {}

    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == '\033') {
                // escape() returns the last byte it used, and the loop steps past it.
                i = escape(bytes, i);
            } else if (c == '\r') {
                go(row_, 0);
            } else if (c == '\n') {
                down(true);
                wrap_pending_ = false;
            } else if (c == '\b') {
                go(row_, column_ - 1);
            } else if (c == '\t') {
                // From column 0 to 7 the cursor goes to 8, from 10 to 16, but not past the last
                // column.
                go(row_, std::min(columns_ - 1, (column_ / 8 + 1) * 8));
            } else if (c >= 0x20 && c != 0x7f) {
                // A character of several bytes, as UTF-8 spells it.
                std::size_t end = i + 1;
                while (c >= 0xc0 && end < bytes.size() &&
                       (static_cast<unsigned char>(bytes[end]) & 0xc0) == 0x80) {
                    ++end;
                }
                put(bytes.substr(i, end - i));
                i = end - 1;
            }
        }
    }

    std::string text(bool show_cursor) const {
        std::vector<std::vector<std::string>> cells = cells_;
        if (show_cursor) {
            cells.resize(std::max(cells.size(), static_cast<std::size_t>(row_) + 1));
            std::vector<std::string>& r = cells[static_cast<std::size_t>(row_)];
            r.resize(std::max(r.size(), static_cast<std::size_t>(column_) + 1));
            r[static_cast<std::size_t>(column_)] = "\u2588";
        }
        std::string screen;
        for (std::size_t r = 0; r < cells.size(); ++r) {
            std::string row;
            // The length in bytes up to the last cell that is not blank: cells "a", empty, "b", "
            // " give "a b", with `kept` at 3.
            std::size_t kept = 0;
            for (const std::string& cell : cells[r]) {
                row += cell.empty() ? " " : cell;
                kept = cell.empty() || cell == " " ? kept : row.size();
            }
            row.resize(kept);
            screen += (r == 0 ? "" : "\n") + row;
        }
        return screen;
    }

private:
    std::vector<std::string>& at(int row) {
        if (cells_.size() <= static_cast<std::size_t>(row)) {
            cells_.resize(static_cast<std::size_t>(row) + 1);
        }
        return cells_[static_cast<std::size_t>(row)];
    }

    void go(int row, int column) {
        row_ = std::max(0, rows_ > 0 ? std::min(row, rows_ - 1) : row);
        column_ = std::clamp(column, 0, columns_ - 1);
        wrap_pending_ = false;
    }

    // A line feed, which scrolls at the last row of a screen of known
    // height; a cursor movement, which stops there.
    void down(bool scrolls) {
        if (rows_ > 0 && row_ == rows_ - 1) {
            if (scrolls) {
                // The first call makes sure the bottom row exists, so that erasing the top one
                // moves the rest up by one; the second adds the new blank row. Rows a, b, c become
                // b, c and a blank, and row_ stays.
                at(row_);
                cells_.erase(cells_.begin());
                at(row_);
            }
            return;
        }
        ++row_;
        at(row_);
    }

    void put(const std::string& character) {
        // The wrap waits for the next character: on 3 columns "abc" leaves the cursor on c, and a
        // CR LF then moves down one row, not two. With wrapping off, "abcd" shows "abd".
        if (wrap_pending_) {
            down(true);
            column_ = 0;
            wrap_pending_ = false;
        }
        std::vector<std::string>& r = at(row_);
        if (r.size() <= static_cast<std::size_t>(column_)) {
            r.resize(static_cast<std::size_t>(column_) + 1);
        }
        r[static_cast<std::size_t>(column_)] = character;
        if (column_ < columns_ - 1) {
            ++column_;
        } else if (wraps_) {
            wrap_pending_ = true;
        }
    }

    // Cuts the row instead of filling it, as cells beyond its end count as blank.
    void erase_row_from(int column) {
        std::vector<std::string>& r = at(row_);
        if (r.size() > static_cast<std::size_t>(column)) {
            r.resize(static_cast<std::size_t>(column));
        }
    }

    // Acts on the sequence that starts at `i`; returns where it ends.
    std::size_t escape(const std::string& bytes, std::size_t i) {
        if (i + 1 >= bytes.size()) {
            return i;
        }
        if (bytes[i + 1] == '7') {
            saved_row_ = row_;
            saved_column_ = column_;
            return i + 1;
        }
        if (bytes[i + 1] == '8') {
            go(saved_row_, saved_column_);
            return i + 1;
        }
        std::size_t end = i + 2;
        const bool private_mode = end < bytes.size() && bytes[end] == '?';
        end += private_mode ? 1 : 0;
        int n = 0;
        bool has_n = false;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
            n = 10 * n + (bytes[end] - '0');
            has_n = true;
            ++end;
        }
        const char final = end < bytes.size() ? bytes[end] : '\0';
        // A missing number and 0 both move by one.
        const int by = has_n && n > 0 ? n : 1;
        if (bytes[i + 1] != '[') {
            final_unknown(bytes, i, i + 1);
            return i + 1;
        }
        if (private_mode && n == 7 && (final == 'h' || final == 'l')) {
            wraps_ = final == 'h';
        } else if (!private_mode && final == 'K') {
            erase_row_from(column_);
        } else if (!private_mode && final == 'J') {
            erase_row_from(column_);
            if (cells_.size() > static_cast<std::size_t>(row_) + 1) {
                cells_.resize(static_cast<std::size_t>(row_) + 1);
            }
        } else if (!private_mode && final == 'A') {
            go(row_ - by, column_);
        } else if (!private_mode && final == 'B') {
            const int column = column_;
            // Unlike go(), down() adds the rows it passes, so they appear in the text even when
            // empty.
            for (int k = 0; k < by; ++k) {
                down(false);
            }
            go(row_, column);
        } else if (!private_mode && final == 'C') {
            go(row_, column_ + by);
        } else if (!private_mode && final == 'D') {
            go(row_, column_ - by);
        } else {
            final_unknown(bytes, i, end);
        }
        // A wrap still waiting is dropped: on 3 columns, "abc", ESC [ K and "d" show "abd", all in
        // one row.
        wrap_pending_ = false;
        return end;
    }

    // `from` is the ESC and `to` the last byte to show. The text goes through put(), so
    // "<ESC[31m>" takes nine columns and can wrap.
    void final_unknown(const std::string& bytes, std::size_t from, std::size_t to) {
        for (const char c : "<ESC" + bytes.substr(from + 1, to - from) + ">") {
            put(std::string(1, c));
        }
    }

    int columns_;
    int rows_;
    std::vector<std::vector<std::string>> cells_ = {{}};
    int row_ = 0;
    int column_ = 0;
    bool wrap_pending_ = false;  // after the last column, until the next character
    bool wraps_ = true;
    int saved_row_ = 0;
    int saved_column_ = 0;
};

}  // namespace

std::string rendered(const std::string& bytes, int columns, int rows, bool show_cursor) {
    Model model(columns, rows);
    model.feed(bytes);
    return model.text(show_cursor);
}
