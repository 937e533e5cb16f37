#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue_text.hpp"
#include "process.hpp"
#include "sanitizer.hpp"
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
// A lost reply before the count leaves a count of 0, which allows no step.
const std::string excessive =
    "Excessive iterations.  Root set to zero.\r\nroot is 0.000000\r\n"
    "regula-falsi: no root found: max iterations allows no step\r\n";
// A lost a counts as 0, where f is not a number.
const std::string no_crossing_from_0 =
    "The function doesn't cross the x-axis in this interval."
    "Root will be set to zero.  Try again.\r\nroot is 0.000000\r\n"
    "regula-falsi: no root found: f is not a number at an end\r\n";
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
                            prompt_factor + no_crossing_from_0,
                        2},
        // The line break that breaks off "in" ends the reply: its line
        // comes at once, and so does the next prompt, which waits for a
        // reply of its own.
        TerminalSession{"HalfTypedWordAtA",
                        {{prompt_a, "in\n"}, {prompt_b, "1.5 0.000001 100 0.9\n"}},
                        std::string(prompt_a) + "in\r\n" +
                            "regula-falsi: the reply for a is not a number; it counts as 0\r\n" +
                            prompt_b + "1.5 0.000001 100 0.9\r\n" + prompt_criteria + prompt_count +
                            prompt_factor + no_crossing_from_0,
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
              "count as 0\n"
              "regula-falsi: no root found: max iterations allows no step\n");
    check_call(unlink(errors) == 0, "unlink");
}

// A reply typed before its prompt appeared was echoed before it, so the
// cursor stands after the prompt when the reply is read, and the line about
// it needs a line break first.
TEST(TerminalSessions, ReplyTypedAheadOfItsPromptGetsALineOfItsOwn) {
    const ProgramCommand command;
    std::vector<std::string> words = {"/bin/sh", "-c", "sleep 0.5; exec \"$@\"", "sh"};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal terminal(words);
    terminal.type("abc\n");
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), 2);
    EXPECT_EQ(terminal.screen(),
              std::string("abc\r\n") + prompt_a +
                  "\r\nregula-falsi: the reply for a is not a number; it and every later value "
                  "count as 0\r\n" +
                  prompt_b + prompt_criteria + prompt_count + prompt_factor + excessive);
}

// A search of some seconds, typed or piped in, on a terminal of a given
// width: whether its progress line is drawn, and the screen it leaves.
struct LongSearch {
    const char* name;
    unsigned short columns;
    bool typed;
    bool drawn;  // false: fewer than 20 columns are left after the prompts
};

void PrintTo(const LongSearch& s, std::ostream* os) { *os << s.name; }

// What the long searches test is the screen's, the same on every machine;
// under an emulator they take minutes, and on i386 three times as long as
// natively, so the native build alone runs them.
bool long_searches_skipped(const ProgramCommand& command) {
#if defined(REGULA_FALSI_CROSS_BUILD)
    static_cast<void>(command);
    return true;
#else
    return command.emulated();
#endif
}

class LongSearches : public testing::TestWithParam<LongSearch> {};

// Stands still from iteration 11 and runs on to its limit: about three
// seconds on amd64, three times as long on i386.  Where no progress line is
// drawn nothing is written meanwhile, so the terminal waits longer than
// that for more output.
const std::string long_replies = "1.5 2 0.000001 25000000 1";
constexpr int long_patience_ms = 45000;

// A terminal of `columns` that waits as long as a long search may write
// nothing.
PseudoTerminal::Options long_search_options(unsigned short columns) {
    PseudoTerminal::Options options;
    options.columns = columns;
    options.patience_ms = long_patience_ms;
    return options;
}

// Types Ctrl-C once the progress line shows, and reads the rest.
void interrupt_once_drawn(PseudoTerminal& terminal) {
    while (terminal.screen().find("iteration ") == std::string::npos) {
        ASSERT_TRUE(terminal.read_more()) << "no progress line: " << terminal.screen();
    }
    terminal.type("\x03");
    terminal.read_to_the_end();
}
const std::string long_ending =
    "Excessive iterations.  Root set to zero.\r\nroot is 0.000000\r\n"
    "regula-falsi: no root found: with a relaxation factor of 1 the estimates stopped moving at "
    "iteration 11\r\n";
const std::string all_prompts =
    std::string(prompt_a) + prompt_b + prompt_criteria + prompt_count + prompt_factor;

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_P(LongSearches, ShowTheirProgressAndLeaveTheScreenAsWithout) {
    const LongSearch& s = GetParam();
    const ProgramCommand command;
    if (long_searches_skipped(command)) {
        GTEST_SKIP() << "a search of seconds takes minutes under an emulator, and the native "
                        "build tests the same screen";
    }
    std::vector<std::string> words = command.words();
    if (!s.typed) {
        words = {"/bin/sh", "-c", "r=$1; shift; printf '%s\\n' \"$r\" | \"$@\"", "sh",
                 long_replies};
        words.insert(words.end(), command.words().begin(), command.words().end());
    }
    PseudoTerminal terminal(words, long_search_options(s.columns));
    if (s.typed) {
        ASSERT_TRUE(terminal.read_until(prompt_a)) << terminal.screen();
        terminal.type(long_replies + "\n");
    }
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), 1);
    const std::string without = s.typed
                                    ? prompt_a + long_replies + "\r\n" +
                                          all_prompts.substr(std::strlen(prompt_a)) + long_ending
                                    : all_prompts + long_ending;
    const std::string& with = terminal.screen();
    // Drawn after a second, and rewritten several times a second.
    EXPECT_EQ(count_of(with, "; Ctrl-C stops it") > 2 || count_of(with, "iteration ") > 2, s.drawn)
        << with;
    EXPECT_EQ(count_of(with, "\n"), count_of(without, "\n")) << "it never breaks a line";
    EXPECT_EQ(rendered(with, s.columns), rendered(without, s.columns)) << with;
    // As first drawn, the line fills the row but for the last column and
    // the two that an echoed "^C" would take; at 80 columns it is cut.
    const std::size_t first = with.find("iteration ");
    if (s.drawn && first != std::string::npos) {
        const std::size_t drawn = with.find_first_of("\b\r", first) - first;
        const std::size_t after_prompts =
            (s.typed ? all_prompts.size() - std::strlen(prompt_a) : all_prompts.size()) % s.columns;
        EXPECT_LE(after_prompts + drawn, s.columns - 3u) << with;
        if (s.columns == 80) {
            EXPECT_EQ(after_prompts + drawn, s.columns - 3u) << with;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LongSearches,
                         testing::Values(LongSearch{"TypedAt80Columns", 80, true, true},
                                         LongSearch{"TypedAt200Columns", 200, true, true},
                                         LongSearch{"PipedAt80Columns", 80, false, true},
                                         LongSearch{"PipedAt200Columns", 200, false, true},
                                         // The prompts leave 14 columns, and 0 at 136.
                                         LongSearch{"PipedAt150Columns", 150, false, false},
                                         LongSearch{"PipedAt136Columns", 136, false, false},
                                         // No width known.
                                         LongSearch{"PipedAtAnUnknownWidth", 0, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Ctrl-C ends a long search at once, by SIGINT, and takes its progress line
// with it.
TEST(LongSearches, EndByCtrlCWithoutTheirProgressLine) {
    const ProgramCommand command;
    std::vector<std::string> words = {
        "/bin/sh", "-c", "printf '1.5 2 0.000001 2147483647 1\\n' | exec \"$@\"", "sh"};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal terminal(words, long_search_options(80));
    interrupt_once_drawn(terminal);
    EXPECT_EQ(terminal.wait(), -1) << "ended by a signal";
    // The terminal echoes Ctrl-C as "^C", which stays.
    EXPECT_EQ(rendered(terminal.screen(), 80), rendered(all_prompts + "^C", 80))
        << terminal.screen();
}

// Where SIGINT is ignored, as for a job that a shell without job control
// starts in the background, Ctrl-C does not end the search, which runs on
// to its end.
TEST(LongSearches, KeepAnIgnoredSigint) {
    const ProgramCommand command;
    if (long_searches_skipped(command)) {
        GTEST_SKIP() << "a search of seconds takes minutes under an emulator, and the native "
                        "build tests the same screen";
    }
    std::vector<std::string> words = {"/bin/sh", "-c",
                                      "trap '' INT; r=$1; shift; printf '%s\\n' \"$r\" | \"$@\"",
                                      "sh", long_replies};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal terminal(words, long_search_options(80));
    interrupt_once_drawn(terminal);
    EXPECT_EQ(terminal.wait(), 1);
    EXPECT_NE(terminal.screen().find(long_ending), std::string::npos) << terminal.screen();
}

// Standard error in a file: nothing of the progress line anywhere.
TEST(LongSearches, DrawNothingWithStandardErrorInAFile) {
    const ProgramCommand command;
    if (long_searches_skipped(command)) {
        GTEST_SKIP() << "a search of seconds takes minutes under an emulator, and the native "
                        "build tests the same screen";
    }
    char errors[] = "/tmp/regula-falsi-test-XXXXXX";
    const int fd = mkstemp(errors);
    check_call(fd >= 0 && close(fd) == 0, "mkstemp");
    std::vector<std::string> words = {
        "/bin/sh", "-c",   "f=$1; r=$2; shift 2; printf '%s\\n' \"$r\" | \"$@\" 2>\"$f\"",
        "sh",      errors, long_replies};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal terminal(words, long_search_options(80));
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), 1);
    EXPECT_EQ(terminal.screen(),
              all_prompts + "Excessive iterations.  Root set to zero.\r\nroot is 0.000000");
    EXPECT_EQ(read_file(errors),
              "regula-falsi: no root found: with a relaxation factor of 1 the estimates stopped "
              "moving at iteration 11\n");
    check_call(unlink(errors) == 0, "unlink");
}

// A proven run leaves no memory behind, of any kind of leak: neither MPFR's
// caches of constants, nor the proof's library, which it opens and closes,
// nor the stream that follows the terminal's echo.  The C library's own
// copy of the closed library's thread-local data is let through
// (support/dynamic-tls.supp says why).
// Typed at the terminal, and piped in with the terminal as its output.
TEST(Exit, LeavesNoMemoryBehind) {
#if defined(REGULA_FALSI_ADDRESS_SANITIZER)
    GTEST_SKIP() << "valgrind cannot run a program built with AddressSanitizer";
#elif !defined(REGULA_FALSI_VALGRIND)
    GTEST_SKIP() << "valgrind runs only the native build's program";
#else
    const ProgramCommand command;
    if (command.emulated()) {
        GTEST_SKIP() << "valgrind runs only programs of the machine's own architecture";
    }
    const std::string valgrind = std::string(REGULA_FALSI_VALGRIND) +
                                 " -q --leak-check=full --show-leak-kinds=all "
                                 "--errors-for-leak-kinds=all --error-exitcode=9 "
                                 "--suppressions=" REGULA_FALSI_VALGRIND_SUPPRESSIONS " " +
                                 command.words()[0];
    // A root that only MPFI proves: the proof's library is opened.
    const std::string replies = "274526711957427.97 274526711959321.09 2.4594291537169811e-05 100 0.3";
    for (const bool typed : {true, false}) {
        const std::string line = typed ? valgrind : "printf '" + replies + "\\n' | " + valgrind;
        PseudoTerminal terminal({"/bin/sh", "-c", line});
        if (typed) {
            ASSERT_TRUE(terminal.read_until(prompt_a)) << terminal.screen();
            terminal.type(replies + "\n");
        }
        terminal.read_to_the_end();
        EXPECT_EQ(terminal.wait(), 0) << terminal.screen();
        EXPECT_EQ(terminal.screen().find("=="), std::string::npos) << terminal.screen();
    }
#endif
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
              "count as 0\r\nregula-falsi: no root found: max iterations allows no step\r\n");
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
