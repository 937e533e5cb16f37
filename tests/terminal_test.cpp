#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <utmp.h>  // login_tty
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "process.hpp"

namespace {

// Adds what the program writes next to `screen`; false once nothing more
// comes within the time limit, or the program has closed its side (EIO).
bool read_more(int fd, std::string& screen) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) {
        return false;
    }
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    screen.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Reads until `wanted` has arrived at the end of what was read so far.
bool read_until(int fd, std::string& screen, const std::string& wanted) {
    while (screen.size() < wanted.size() ||
           screen.compare(screen.size() - wanted.size(), wanted.size(), wanted) != 0) {
        if (!read_more(fd, screen)) {
            return false;
        }
    }
    return true;
}

// What the user types once a prompt is on the screen.
struct Keys {
    const char* after_prompt;
    std::string typed;
};

// A whole session on a terminal.  Standard input, output and error are
// all the terminal, which echoes what is typed and shows each line break
// as CR LF.
struct TerminalSession {
    const char* name;
    std::vector<Keys> keys;
    std::string screen;
    int exit_status;
};

void PrintTo(const TerminalSession& s, std::ostream* os) { *os << s.name; }

class TerminalSessions : public testing::TestWithParam<TerminalSession> {};

TEST_P(TerminalSessions, ShowEachPromptBeforeItsReplyAndEachDiagnosticOnItsOwnLine) {
    const TerminalSession& s = GetParam();
    const ProgramCommand command;
    int terminal = -1;
    int program_side = -1;
    ASSERT_EQ(openpty(&terminal, &program_side, nullptr, nullptr, nullptr), 0);
    const pid_t pid = vfork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The terminal becomes the program's controlling terminal and all
        // three of its standard streams.
        close(terminal);
        if (login_tty(program_side) != 0) {
            _exit(127);
        }
        command.exec();
    }
    close(program_side);

    std::string screen;
    for (const Keys& k : s.keys) {
        // The reply is typed only once its prompt is on the screen.
        ASSERT_TRUE(read_until(terminal, screen, k.after_prompt))
            << "\"" << k.after_prompt << "\" never appeared; screen so far: " << screen;
        ASSERT_EQ(write(terminal, k.typed.data(), k.typed.size()),
                  static_cast<ssize_t>(k.typed.size()));
    }
    while (read_more(terminal, screen)) {
    }
    EXPECT_EQ(screen, s.screen);

    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), s.exit_status);
    close(terminal);
}

const char* const prompt_a = "Enter value for a>";
const char* const prompt_b = "Enter value for b>";
const char* const prompt_criteria = "Enter value for convergence criteria>";
const char* const prompt_count = "Enter max iterations>";
const char* const prompt_factor = "Enter relaxation factor (.9 is suggested)>";
const char* const ctrl_d = "\x04";
const std::string excessive =
    "Excessive iterations.  Root set to zero.\r\nroot is 0.000000";

INSTANTIATE_TEST_SUITE_P(
    Typed, TerminalSessions,
    testing::Values(
        TerminalSession{"TypicalRun",
                        {{prompt_a, "1\n"}, {prompt_b, "1.5\n"}, {prompt_criteria, "0.000001\n"},
                         {prompt_count, "100\n"}, {prompt_factor, "0.9\n"}},
                        "Enter value for a>1\r\nEnter value for b>1.5\r\n"
                        "Enter value for convergence criteria>0.000001\r\n"
                        "Enter max iterations>100\r\n"
                        "Enter relaxation factor (.9 is suggested)>0.9\r\n"
                        "\r\nModified Regula Falsi Method used 8 iterations.\r\n"
                        "root is 1.480950",
                        0},
        // The typed line has ended, so the diagnostic starts at once, under
        // the reply, and the later prompts follow without waiting.
        TerminalSession{"TypoAtB",
                        {{prompt_a, "1\n"}, {prompt_b, "l.5\n"}},
                        "Enter value for a>1\r\nEnter value for b>l.5\r\n"
                        "regula-falsi: the reply for b is not a number; it and every later "
                        "value count as 0\r\n"
                        "Enter value for convergence criteria>Enter max iterations>"
                        "Enter relaxation factor (.9 is suggested)>" +
                            excessive,
                        2},
        // Here the typo is read after the prompt for b, which the cursor
        // follows, so the diagnostic needs a line break first.
        TerminalSession{"TypoInALineOfSeveralValues",
                        {{prompt_a, "1 l.5 0.000001 100 0.9\n"}},
                        "Enter value for a>1 l.5 0.000001 100 0.9\r\nEnter value for b>\r\n"
                        "regula-falsi: the reply for b is not a number; it and every later "
                        "value count as 0\r\n"
                        "Enter value for convergence criteria>Enter max iterations>"
                        "Enter relaxation factor (.9 is suggested)>" +
                            excessive,
                        2},
        // Ctrl-D echoes nothing: the cursor stays after the prompt.
        TerminalSession{"CtrlDAtTheThirdPrompt",
                        {{prompt_a, "1\n"}, {prompt_b, "1.5\n"}, {prompt_criteria, ctrl_d}},
                        "Enter value for a>1\r\nEnter value for b>1.5\r\n"
                        "Enter value for convergence criteria>\r\n"
                        "regula-falsi: the input ended before the reply for convergence "
                        "criteria; it and every later value count as 0\r\n"
                        "Enter max iterations>Enter relaxation factor (.9 is suggested)>" +
                            excessive,
                        2},
        // The root line ends without a line break.
        TerminalSession{"UntrustedRoot",
                        {{prompt_a, "1.5 2.2 0.000001 100 0.9\n"}},
                        "Enter value for a>1.5 2.2 0.000001 100 0.9\r\n"
                        "Enter value for b>Enter value for convergence criteria>"
                        "Enter max iterations>Enter relaxation factor (.9 is suggested)>"
                        "\r\nModified Regula Falsi Method used 7 iterations.\r\n"
                        "root is 1.480950\r\n"
                        "regula-falsi: the root printed lies outside the interval "
                        "[1.5, 2.2]: f has the same sign at both ends\r\n",
                        1}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
