#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue_text.hpp"
#include "process.hpp"
#include "pseudo_terminal.hpp"
#include "read_file.hpp"
#include "system_call.hpp"

namespace {

// What the user types once a prompt is on the screen.
struct Keys {
    const char* after_prompt;
    std::string typed;
};

// A whole session on a terminal, which echoes what is typed and shows each
// line break as CR LF.
struct TerminalSession {
    const char* name;
    std::vector<Keys> keys;
    std::string screen;
    int exit_status;
    bool echo = true;               // false: as after `stty -echo`
    bool echo_line_breaks = false;  // true: as after `stty echonl`
};

void PrintTo(const TerminalSession& s, std::ostream* os) { *os << s.name; }

class TerminalSessions : public testing::TestWithParam<TerminalSession> {};

TEST_P(TerminalSessions, ShowEachPromptBeforeItsReplyAndEachDiagnosticOnItsOwnLine) {
    const TerminalSession& s = GetParam();
    const ProgramCommand command;
    PseudoTerminal::Options options;
    options.echo = s.echo;
    options.echo_line_breaks = s.echo_line_breaks;
    PseudoTerminal terminal(command.words(), options);
    for (const Keys& k : s.keys) {
        // The reply is typed only once its prompt is on the screen.
        ASSERT_TRUE(terminal.read_until(k.after_prompt))
            << "\"" << k.after_prompt << "\" never appeared; screen so far: " << terminal.screen();
        terminal.type(k.typed);
    }
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.screen(), s.screen);
    EXPECT_EQ(terminal.wait(), s.exit_status);
}

const char* const ctrl_d = "\x04";
const std::string excessive = "Excessive iterations.  Root set to zero.\r\nroot is 0.000000";
const std::string long_one = "1." + std::string(80, '0');

INSTANTIATE_TEST_SUITE_P(
    Typed, TerminalSessions,
    testing::Values(
        TerminalSession{"TypicalRun",
                        {{prompt_a, "1\n"},
                         {prompt_b, "1.5\n"},
                         {prompt_criteria, "0.000001\n"},
                         {prompt_count, "100\n"},
                         {prompt_factor, "0.9\n"}},
                        std::string(prompt_a) + "1\r\n" + prompt_b + "1.5\r\n" + prompt_criteria +
                            "0.000001\r\n" + prompt_count + "100\r\n" + prompt_factor + "0.9\r\n" +
                            "\r\nModified Regula Falsi Method used 8 iterations.\r\n"
                            "root is 1.480950",
                        0},
        // The typed line has ended, so the diagnostic starts at once, under
        // the reply, and the later prompts follow without waiting.
        TerminalSession{"TypoAtB",
                        {{prompt_a, "1\n"}, {prompt_b, "l.5\n"}},
                        std::string(prompt_a) + "1\r\n" + prompt_b + "l.5\r\n" +
                            "regula-falsi: the reply for b is not a number; it and every later "
                            "value count as 0\r\n" +
                            prompt_criteria + prompt_count + prompt_factor + excessive,
                        2},
        // Here the typo is read after the prompt for b, which the cursor
        // follows, so the diagnostic needs a line break first.
        TerminalSession{"TypoInALineOfSeveralValues",
                        {{prompt_a, "1 l.5 0.000001 100 0.9\n"}},
                        std::string(prompt_a) + "1 l.5 0.000001 100 0.9\r\n" + prompt_b +
                            "\r\nregula-falsi: the reply for b is not a number; it and every "
                            "later value count as 0\r\n" +
                            prompt_criteria + prompt_count + prompt_factor + excessive,
                        2},
        // Ctrl-D echoes nothing: the cursor stays after the prompt.
        TerminalSession{"CtrlDAtTheThirdPrompt",
                        {{prompt_a, "1\n"}, {prompt_b, "1.5\n"}, {prompt_criteria, ctrl_d}},
                        std::string(prompt_a) + "1\r\n" + prompt_b + "1.5\r\n" + prompt_criteria +
                            "\r\nregula-falsi: the input ended before the reply for convergence "
                            "criteria; it and every later value count as 0\r\n" +
                            prompt_count + prompt_factor + excessive,
                        2},
        // An empty line, then Ctrl-D: the read of the end returns nothing,
        // and the cursor stays at the start of the line that Enter began.
        TerminalSession{
            "EnterThenCtrlDAtTheThirdPrompt",
            {{prompt_a, "1\n"}, {prompt_b, "1.5\n"}, {prompt_criteria, std::string("\n") + ctrl_d}},
            std::string(prompt_a) + "1\r\n" + prompt_b + "1.5\r\n" + prompt_criteria +
                "\r\nregula-falsi: the input ended before the reply for convergence "
                "criteria; it and every later value count as 0\r\n" +
                prompt_count + prompt_factor + excessive,
            2},
        // Ctrl-D hands over a typed word without a line break: the cursor
        // is after it.
        TerminalSession{"WordHandedOverByCtrlD",
                        {{prompt_a, std::string("abc") + ctrl_d}},
                        std::string(prompt_a) + "abc" +
                            "\r\nregula-falsi: the reply for a is not a number; it and every "
                            "later value count as 0\r\n" +
                            prompt_b + prompt_criteria + prompt_count + prompt_factor + excessive,
                        2},
        // The first Ctrl-D hands the number over, the second ends the input.
        // The reply is longer than the reader's first bytes, so it holds
        // memory of its own, which it gives back.
        TerminalSession{"LongNumberEndedByCtrlD",
                        {{prompt_a, long_one + ctrl_d + ctrl_d}},
                        std::string(prompt_a) + long_one + prompt_b +
                            "\r\nregula-falsi: the input ended before the reply for b; it and "
                            "every later value count as 0\r\n" +
                            prompt_criteria + prompt_count + prompt_factor + excessive,
                        2},
        // The "+" is used up and the line break ends the reply, so the next
        // prompt waits for a reply of its own.
        TerminalSession{"SignAloneAtA",
                        {{prompt_a, "+\n"}, {prompt_b, "1.5 0.000001 100 0.9\n"}},
                        std::string(prompt_a) + "+\r\n" +
                            "regula-falsi: the reply for a is not a number; it counts as 0\r\n" +
                            prompt_b + "1.5 0.000001 100 0.9\r\n" + prompt_criteria + prompt_count +
                            prompt_factor +
                            "The function doesn't cross the x-axis in this interval."
                            "Root will be set to zero.  Try again.\r\nroot is 0.000000",
                        2},
        // The line break that breaks off "in" ends the reply: its line
        // comes at once, and so does the next prompt, which waits for a
        // reply of its own.
        TerminalSession{"HalfTypedWordAtA",
                        {{prompt_a, "in\n"}, {prompt_b, "1.5 0.000001 100 0.9\n"}},
                        std::string(prompt_a) + "in\r\n" +
                            "regula-falsi: the reply for a is not a number; it counts as 0\r\n" +
                            prompt_b + "1.5 0.000001 100 0.9\r\n" + prompt_criteria + prompt_count +
                            prompt_factor +
                            "The function doesn't cross the x-axis in this interval."
                            "Root will be set to zero.  Try again.\r\nroot is 0.000000",
                        2},
        // Ctrl-D hands over "1e" without a line break, and the reader,
        // still in the number, reads on: the line break alone comes in a
        // read of one byte, and it puts the cursor at the start of a line.
        TerminalSession{
            "CutShortNumberHandedOverByCtrlD",
            {{prompt_a, std::string("1e") + ctrl_d + "\n"}, {prompt_b, "1.5 0.000001 100 0.9\n"}},
            std::string(prompt_a) + "1e\r\n" +
                "regula-falsi: the reply for a is not a number; it counts as 1\r\n" + prompt_b +
                "1.5 0.000001 100 0.9\r\n" + prompt_criteria + prompt_count + prompt_factor +
                "\r\nModified Regula Falsi Method used 8 iterations.\r\n"
                "root is 1.480950",
            2},
        // Nothing echoes the reply, so the cursor is still after the prompt.
        TerminalSession{"TypoWithEchoOff",
                        {{prompt_a, "1\n"}, {prompt_b, "l.5\n"}},
                        std::string(prompt_a) + prompt_b +
                            "\r\nregula-falsi: the reply for b is not a number; it and every "
                            "later value count as 0\r\n" +
                            prompt_criteria + prompt_count + prompt_factor + excessive,
                        2,
                        false},
        // Only the line break is echoed, so the cursor is at the start of a
        // line again.
        TerminalSession{"TypoWithOnlyLineBreaksEchoed",
                        {{prompt_a, "1\n"}, {prompt_b, "l.5\n"}},
                        std::string(prompt_a) + "\r\n" + prompt_b + "\r\n" +
                            "regula-falsi: the reply for b is not a number; it and every "
                            "later value count as 0\r\n" +
                            prompt_criteria + prompt_count + prompt_factor + excessive,
                        2,
                        false,
                        true},
        TerminalSession{"RootNotBracketed",
                        {{prompt_a, "1 1.5 0.000001 100 -1e-300\n"}},
                        std::string(prompt_a) + "1 1.5 0.000001 100 -1e-300\r\n" + prompt_b +
                            prompt_criteria + prompt_count + prompt_factor +
                            "\r\nModified Regula Falsi Method used 4 iterations.\r\n"
                            "root is 1.441089\r\n"
                            "regula-falsi: the root printed is not bracketed by a change of sign "
                            "of f: the relaxation factor is outside (0, 1]\r\n",
                        1},
        // The root line ends without a line break.
        TerminalSession{"UntrustedRoot",
                        {{prompt_a, "1.5 2.2 0.000001 100 0.9\n"}},
                        std::string(prompt_a) + "1.5 2.2 0.000001 100 0.9\r\n" + prompt_b +
                            prompt_criteria + prompt_count + prompt_factor +
                            "\r\nModified Regula Falsi Method used 7 iterations.\r\n"
                            "root is 1.480950\r\n"
                            "regula-falsi: the root printed lies outside the interval "
                            "[1.5, 2.2]: f has the same sign at both ends\r\n",
                        1}),
    [](const auto& row) { return std::string(row.param.name); });

// Standard error in a file of its own, beside a terminal: no line of the
// terminal runs on into its lines, so they get no line break first, even
// where the cursor stands after a prompt.
TEST(TerminalSessions, StandardErrorElsewhereGetsNoLineBreak) {
    char errors[] = "/tmp/regula-falsi-test-XXXXXX";
    const int fd = mkstemp(errors);
    check_call(fd >= 0 && close(fd) == 0, "mkstemp");
    const ProgramCommand command;
    std::vector<std::string> words = {"/bin/sh", "-c", "f=$1; shift; exec \"$@\" 2>\"$f\"", "sh",
                                      errors};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal terminal(words);
    EXPECT_TRUE(terminal.read_until(prompt_a)) << terminal.screen();
    terminal.type(ctrl_d);
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), 2);
    EXPECT_EQ(read_file(errors),
              "regula-falsi: the input ended before the reply for a; it and every later value "
              "count as 0\n");
    check_call(unlink(errors) == 0, "unlink");
}

// Standard output in a file, standard error on the terminal: the prompts
// are not on the screen, so the diagnostics need no line break first.
TEST(TerminalSessions, StandardOutputElsewhereLeavesTheDiagnosticsAlone) {
    char output[] = "/tmp/regula-falsi-test-XXXXXX";
    const int fd = mkstemp(output);
    check_call(fd >= 0 && close(fd) == 0, "mkstemp");
    const ProgramCommand command;
    std::vector<std::string> words = {"/bin/sh", "-c", "f=$1; shift; exec \"$@\" >\"$f\"", "sh",
                                      output};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal terminal(words);
    terminal.type("1 x\n");
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), 2);
    EXPECT_EQ(terminal.screen(),
              "1 x\r\nregula-falsi: the reply for b is not a number; it and every later value "
              "count as 0\r\n");
    check_call(unlink(output) == 0, "unlink");
}

// The replies typed on one terminal, the dialogue shown on another: what
// the first echoes moves no cursor of the second, so a diagnostic there
// after a prompt still needs a line break first.
TEST(TerminalSessions, RepliesFromAnotherTerminalMoveNoCursor) {
    int keyboard = -1;
    int keyboard_side = -1;
    char keyboard_path[64] = "";
    check_call(openpty(&keyboard, &keyboard_side, keyboard_path, nullptr, nullptr) == 0, "openpty");
    const ProgramCommand command;
    std::vector<std::string> words = {"/bin/sh", "-c", "f=$1; shift; exec \"$@\" <\"$f\"", "sh",
                                      keyboard_path};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal terminal(words);
    ASSERT_TRUE(terminal.read_until(prompt_a)) << terminal.screen();
    check_call(write(keyboard, "x\n", 2) == 2, "write to the other terminal");
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), 2);
    EXPECT_EQ(terminal.screen(),
              std::string(prompt_a) +
                  "\r\nregula-falsi: the reply for a is not a number; it and every later value "
                  "count as 0\r\n" +
                  prompt_b + prompt_criteria + prompt_count + prompt_factor + excessive);
    check_call(close(keyboard_side) == 0 && close(keyboard) == 0, "close the other terminal");
}

}  // namespace
