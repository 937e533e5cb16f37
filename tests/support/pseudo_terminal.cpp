#include "pseudo_terminal.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>  // login_tty

#include "system_call.hpp"

namespace {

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
    std::vector<std::string> words = argv;
    std::vector<std::string> environment = options.environment;
    const std::vector<char*> args = pointers_to(words);
    const std::vector<char*> env = pointers_to(environment);

    termios settings{};
    int program_side = -1;
    check_call(openpty(&terminal_, &program_side, nullptr, nullptr, nullptr) == 0, "openpty");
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
    check_call(child >= 0, "vfork");
    pid_ = child;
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
