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
    // Hangs up the terminal, which ends a program that still waits for
    // it, and waits for the program: its exit status, or -1 if a signal
    // ended it.
    int wait();

    const std::string& screen() const { return screen_; }

private:
    int terminal_ = -1;
    pid_t pid_ = -1;
    int patience_ms_;
    std::string screen_;
};

// What a terminal `columns` wide shows after `bytes`, each row without its
// trailing blanks, the rows joined by line breaks.  It knows what the
// program writes: printable ASCII, which wraps at the last column, CR, LF,
// backspace, and ESC [ K and ESC [ n C; any other byte is shown as "?".
std::string rendered(const std::string& bytes, int columns);

#endif
