// A program run on a terminal of its own, as a user at a keyboard would
// run it: the terminal is its controlling terminal and all three of its
// standard streams, echoes what is typed, and shows each line break as
// CR LF.
#ifndef REGULA_FALSI_TESTS_PSEUDO_TERMINAL_HPP
#define REGULA_FALSI_TESTS_PSEUDO_TERMINAL_HPP

#include <sys/types.h>

#include <string>
#include <vector>

class PseudoTerminal {
public:
    struct Options {
        bool echo = true;               // as `stty -echo` would leave it when false
        bool echo_line_breaks = false;  // as `stty echonl` would leave it when true
        // The whole environment of the program; empty for the caller's own.
        std::vector<std::string> environment;
        int patience_ms = 10000;  // how long to wait for more output
        // The terminal's width, which the program can ask for; 0 for none
        // known.
        unsigned short columns = 0;
        // Keys typed before the program starts, which the terminal has
        // echoed by then.
        std::string typed_before_start;
    };

    // Starts argv[0] with the arguments that follow: found on PATH with the
    // caller's environment, taken as a path with an environment of its own.
    PseudoTerminal(const std::vector<std::string>& argv, const Options& options);
    explicit PseudoTerminal(const std::vector<std::string>& argv)
        : PseudoTerminal(argv, Options{}) {}
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    PseudoTerminal(PseudoTerminal&&) = delete;
    PseudoTerminal& operator=(PseudoTerminal&&) = delete;

    // Adds what the program shows next to screen(); false once nothing
    // more comes in time, or the program has closed the terminal.
    bool read_more();
    // Reads until the screen ends in `wanted`; false if it never does.
    bool read_until(const std::string& wanted);
    // Reads until the program has closed the terminal or gone quiet.
    void read_to_the_end();
    void type(const std::string& keys);
    // Sends `signal` to the program's process group, as `kill` from
    // another terminal would.
    void signal(int signal) const;
    // Makes the window `columns` wide, which tells the program by SIGWINCH.
    void resize(unsigned short columns);
    // Hangs up the terminal, which ends a program that still waits for
    // it, and waits for the program: its exit status, or 128 and the
    // signal that ended it, as a shell gives it.
    int wait();

    const std::string& screen() const { return screen_; }

private:
    int terminal_ = -1;
    pid_t pid_ = -1;
    int patience_ms_;
    std::string screen_;
};

// What a terminal `columns` wide (0: wider than any line) shows after
// `bytes`, each row without its trailing blanks, the rows joined by line
// breaks, as xterm would: printable characters (those of several UTF-8
// bytes take one column), which wrap at the last column unless ESC [?7l
// has turned wrapping off, CR, LF, backspace, Tab (to the next multiple of
// 8), ESC 7 and ESC 8 (the cursor saved and restored), ESC [ n A, B, C
// and D (the cursor moved), ESC [ K and ESC [ J (erased to the end of the
// row and of the screen) and ESC [?7h.  Other control characters show
// nothing, other escape sequences are kept as "<ESC...>" so that a test
// sees them.  A screen of `rows` > 0 scrolls up at its last row.  Where
// `show_cursor`, a block shows where the cursor is.
std::string rendered(const std::string& bytes, int columns, int rows = 0, bool show_cursor = false);

#endif
