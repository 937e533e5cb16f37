#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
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
    PseudoTerminal::Options options;
    options.typed_before_start = "abc\n";
    PseudoTerminal terminal(command.words(), options);
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), 2);
    EXPECT_EQ(terminal.screen(),
              std::string("abc\r\n") + prompt_a +
                  "\r\nregula-falsi: the reply for a is not a number; it and every later value "
                  "count as 0\r\n" +
                  prompt_b + prompt_criteria + prompt_count + prompt_factor + excessive);
}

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

// Stands still from iteration 11 and runs on to its limit: a few seconds
// on amd64 for a search that ends by itself, minutes for one that a signal
// ends.  Where no progress line is drawn nothing is written meanwhile, so
// the terminal waits longer than that for more output.
const std::string ends_by_itself = "50000000";
const std::string ends_by_a_signal = "2147483647";
std::string long_replies(const std::string& limit) { return "1.5 2 0.000001 " + limit + " 1"; }
constexpr int long_patience_ms = 60000;

const std::string long_ending =
    "Excessive iterations.  Root set to zero.\r\nroot is 0.000000\r\n"
    "regula-falsi: no root found: with a relaxation factor of 1 the estimates stopped moving at "
    "iteration 11\r\n";
const std::string all_prompts =
    std::string(prompt_a) + prompt_b + prompt_criteria + prompt_count + prompt_factor;
const std::string later_prompts = all_prompts.substr(std::strlen(prompt_a));

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// How a long search ends, once its line is on the screen.
enum class Ending { by_itself, ctrl_c, ctrl_backslash, ctrl_g, sigint, sigterm, sighup, ctrl_z };

int ending_signal(Ending ending) {
    switch (ending) {
    case Ending::ctrl_c:
    case Ending::ctrl_g:
    case Ending::sigint:
    case Ending::ctrl_z:
        return SIGINT;
    case Ending::ctrl_backslash:
        return SIGQUIT;
    case Ending::sigterm:
        return SIGTERM;
    case Ending::sighup:
        return SIGHUP;
    default:
        return 0;
    }
}

// How the progress line is drawn.
const std::string draw_start = "\0337\033[?7l";
const std::string draw_end = "\033[?7h\0338";

// The bytes of a run with its progress line taken out: the dialogue and
// the terminal's echo as they came, which is what the run would have
// shown without the line.
std::string without_line(const std::string& bytes) {
    std::string kept;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes.compare(i, draw_start.size(), draw_start) == 0) {
            const std::size_t end = bytes.find(draw_end, i);
            i = end == std::string::npos ? bytes.size() : end + draw_end.size();
        } else if (bytes.compare(i, 3, "\033[J") == 0) {
            i += 3;
        } else if (bytes.compare(i, 3, "\0338\033") == 0 || bytes.compare(i, 4, "\033[A\r") == 0) {
            // The erase after a typed line: back to the line, on past the
            // keys, the rest of the row, and back where the echo left the
            // cursor.
            const std::size_t end = bytes.find("\033[K\033[B\r", i);
            i = end == std::string::npos ? bytes.size() : end + 7;
        } else {
            kept += bytes[i++];
        }
    }
    return kept;
}

// One run of a long search on a terminal: how it is started, what is
// typed when, how it ends; and the screen it must leave, as the same run
// would leave it without the line.
struct ScreenCase {
    const char* name = "";
    // The shell's words that run the program, which is "$@"; the replies,
    // on one line, are in the file "$r", and "$o" is a file to write to.
    std::string script{};
    std::vector<Keys> replies{};  // typed once their prompt shows; LIMIT for the limit
    unsigned short columns = 80;
    Ending ending = Ending::by_itself;
    std::string during{};  // keys typed once the line shows
    bool drawn = true;
    // What the screen shows, but for the line: the dialogue and the
    // terminal's echo as they came; empty where the shell writes too, and
    // the run's own bytes, the line taken out, are the judge.
    std::string expected{};
    const char* names = nullptr;  // part of the text that the line must show
    bool typed_before_start = false;
    unsigned short narrowed_to = 0;  // the window narrowed while the line shows
    int rows = 0;                    // the window's height, where it matters
    bool names_a_key = true;         // false: no key stops the program
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ProgressLines : public testing::TestWithParam<ScreenCase> {};

// Waits, with all the patience that a loaded machine needs, until the
// screen shows `wanted` after `from`.
bool shows(PseudoTerminal& terminal, const std::string& wanted, std::size_t from = 0) {
    while (terminal.screen().find(wanted, from) == std::string::npos) {
        if (!terminal.read_more()) {
            return false;
        }
    }
    return true;
}

// Ends the search as the case says, once its line is on the screen.
void end(PseudoTerminal& terminal, Ending ending) {
    switch (ending) {
    case Ending::ctrl_c:
        terminal.type("\x03");
        break;
    case Ending::ctrl_backslash:
        terminal.type("\x1c");
        break;
    case Ending::ctrl_g:
        terminal.type("\x07");
        break;
    case Ending::ctrl_z: {
        // Drawn again once the job is back in the foreground.
        const std::size_t stopped = terminal.screen().size();
        terminal.type("\x1a");
        EXPECT_TRUE(shows(terminal, draw_start, stopped)) << terminal.screen();
        terminal.type("\x03");
        break;
    }
    case Ending::sigint:
    case Ending::sigterm:
    case Ending::sighup:
        terminal.signal(ending_signal(ending));
        break;
    case Ending::by_itself:
        break;
    }
}

// What the terminal echoes of `keys` under the settings that `script`
// makes: a line break as CR LF, a control key as "^" and its letter, or
// under -echo echonl the line breaks alone.
std::string echo_of(const std::string& keys, const std::string& script) {
    std::string echo;
    for (const char key : keys) {
        if (key == '\n') {
            echo += "\r\n";
        } else if (script.find("-echo echonl") != std::string::npos) {
        } else if (static_cast<unsigned char>(key) < 0x20 && key != '\t' &&
                   script.find("-echoctl") == std::string::npos) {
            echo += {'^', static_cast<char>(key + '@')};
        } else {
            echo += key;
        }
    }
    return echo;
}

TEST_P(ProgressLines, LeaveTheScreenAsWithoutThem) {
    const ScreenCase& c = GetParam();
    const ProgramCommand command;
    // A search that Ctrl-C ends runs only until its line shows, about a
    // second on any machine: every build runs those cases, a sample of all.
    const bool ended_by_the_user = c.ending == Ending::ctrl_c || c.ending == Ending::ctrl_z;
    if (!ended_by_the_user && long_searches_skipped(command)) {
        GTEST_SKIP() << "a search of seconds takes minutes under an emulator, and the native "
                        "build tests the same screen";
    }
    const int signal = ending_signal(c.ending);
    const std::string& limit = signal == 0 ? ends_by_itself : ends_by_a_signal;
    char replies_file[] = "/tmp/regula-falsi-test-XXXXXX";
    char output_file[] = "/tmp/regula-falsi-test-XXXXXX";
    for (char* name : {replies_file, output_file}) {
        const int fd = mkstemp(name);
        check_call(fd >= 0 && close(fd) == 0, "mkstemp");
    }
    // Gone however the test ends.
    const std::unique_ptr<char, int (*)(const char*)> replies_gone(replies_file, unlink);
    const std::unique_ptr<char, int (*)(const char*)> output_gone(output_file, unlink);
    std::FILE* file = std::fopen(replies_file, "w");
    check_call(file != nullptr && std::fprintf(file, "%s\n", long_replies(limit).c_str()) > 0 &&
                   std::fclose(file) == 0,
               "write the replies");
    std::vector<std::string> words = {
        "/bin/sh", "-c",         "export TERM=xterm; ulimit -c 0; r=$1; o=$2; shift 2; " + c.script,
        "sh",      replies_file, output_file};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal::Options options;
    options.columns = c.columns;
    options.patience_ms = long_patience_ms;
    if (c.typed_before_start) {
        options.typed_before_start = long_replies(limit) + "\n";
    }
    PseudoTerminal terminal(words, options);
    for (const Keys& k : c.replies) {
        ASSERT_TRUE(terminal.read_until(k.after_prompt)) << terminal.screen();
        std::string typed = k.typed;
        const std::size_t at = typed.find("LIMIT");
        if (at != std::string::npos) {
            typed.replace(at, 5, limit);
        }
        terminal.type(typed);
    }
    if (c.drawn) {
        ASSERT_TRUE(shows(terminal, draw_start)) << "no progress line: " << terminal.screen();
        if (c.names != nullptr) {
            ASSERT_TRUE(shows(terminal, c.names)) << terminal.screen();
        }
        if (!c.during.empty() || c.narrowed_to != 0) {
            // Held still meanwhile, so that the keys come during the search
            // whatever the machine's load, and their echo before its end.
            terminal.signal(SIGSTOP);
            if (!c.during.empty()) {
                const std::size_t typed_at = terminal.screen().size();
                terminal.type(c.during);
                ASSERT_TRUE(shows(terminal, echo_of(c.during, c.script), typed_at))
                    << terminal.screen();
            }
            if (c.narrowed_to != 0) {
                terminal.resize(c.narrowed_to);
            }
            // Once the search has gone on and drawn again, or erased the
            // line for good, a signal ends it.
            const std::size_t continued = terminal.screen().size();
            terminal.signal(SIGCONT);
            const std::string next = c.narrowed_to != 0                         ? "\033[J"
                                     : c.during.find('\n') != std::string::npos ? "\033[K\033[B\r"
                                                                                : draw_start;
            ASSERT_TRUE(shows(terminal, next, continued)) << terminal.screen();
        }
        end(terminal, c.ending);
    }
    terminal.read_to_the_end();
    EXPECT_EQ(terminal.wait(), signal == 0 ? 1 : 128 + signal);
    const std::string& with = terminal.screen();
    const int columns = c.narrowed_to != 0 ? c.narrowed_to : c.columns;
    EXPECT_EQ(with.find(draw_start) != std::string::npos, c.drawn) << with;
    const bool named =
        with.find(" stops it") != std::string::npos || with.find(" ^C\033") != std::string::npos;
    EXPECT_EQ(named, c.drawn && c.names_a_key) << with;
    EXPECT_EQ(rendered(with, columns, c.rows, true),
              rendered(without_line(with), columns, c.rows, true))
        << with;
    if (!c.expected.empty()) {
        std::string expected = c.expected;
        for (std::size_t at = expected.find("LIMIT"); at != std::string::npos;
             at = expected.find("LIMIT")) {
            expected.replace(at, 5, limit);
        }
        EXPECT_EQ(rendered(without_line(with), columns, c.rows, true),
                  rendered(expected, columns, c.rows, true))
            << with;
    }
    // Nothing but the line's own bytes: no NUL after them, no byte owed
    // that was never due.
    EXPECT_EQ(with.find('\0'), std::string::npos) << with;
    // A draw is always ended: wrapping is never left off.
    EXPECT_EQ(count_of(with, "\033[?7l"), count_of(with, "\033[?7h")) << with;
}

const std::string from_file = "exec \"$@\" <\"$r\"";
const std::string piped = "cat \"$r\" | exec \"$@\"";
const std::string typed_in = "exec \"$@\"";

const std::vector<Keys> one_per_line = {{prompt_a, "1.5\n"},
                                        {prompt_b, "2\n"},
                                        {prompt_criteria, "0.000001\n"},
                                        {prompt_count, "LIMIT\n"},
                                        {prompt_factor, "1\n"}};
const std::vector<Keys> on_one_line = {{prompt_a, "1.5 2 0.000001 LIMIT 1\n"}};
const std::vector<Keys> pasted = {{prompt_a, "1.5\n2\n0.000001\nLIMIT\n1\n"}};
const std::string typed_on_one_line =
    std::string(prompt_a) + "1.5 2 0.000001 LIMIT 1\r\n" + later_prompts;
const std::string diagnostic =
    "regula-falsi: no root found: with a relaxation factor of 1 the estimates stopped moving at "
    "iteration 11\r\n";

INSTANTIATE_TEST_SUITE_P(
    Searches, ProgressLines,
    testing::Values(ScreenCase{.name = "TypedOnePerLine",
                               .script = typed_in,
                               .replies = one_per_line,
                               .expected = std::string(prompt_a) + "1.5\r\n" + prompt_b + "2\r\n" +
                                           prompt_criteria + "0.000001\r\n" + prompt_count +
                                           "LIMIT\r\n" + prompt_factor + "1\r\n" + long_ending},
                    ScreenCase{.name = "TypedOnOneLine",
                               .script = typed_in,
                               .replies = on_one_line,
                               .expected = typed_on_one_line + long_ending,
                               .names = "; Ctrl-C stops it"},
                    ScreenCase{.name = "TypedOnOneLineAt200Columns",
                               .script = typed_in,
                               .replies = on_one_line,
                               .columns = 200,
                               .expected = typed_on_one_line + long_ending,
                               .names = ", relative width "},
                    // The prompts leave 2 columns.
                    ScreenCase{.name = "TypedOnOneLineAt20Columns",
                               .script = typed_in,
                               .replies = on_one_line,
                               .columns = 20,
                               .drawn = false,
                               .expected = typed_on_one_line + long_ending},
                    // The prompts leave 24 columns.
                    ScreenCase{.name = "Piped",
                               .script = piped,
                               .expected = all_prompts + long_ending,
                               .names = "/50000000 ^C"},
                    ScreenCase{.name = "PipedAt200Columns",
                               .script = piped,
                               .columns = 200,
                               .expected = all_prompts + long_ending,
                               .names = " of 50000000; Ctrl-C stops it"},
                    // The prompts end at the right margin, where no column is left.
                    ScreenCase{.name = "FromAFileAt68Columns",
                               .script = from_file,
                               .columns = 68,
                               .drawn = false,
                               .expected = all_prompts + long_ending},
                    ScreenCase{.name = "FromAFileAtAnUnknownWidth",
                               .script = from_file,
                               .columns = 0,
                               .drawn = false,
                               .expected = all_prompts + long_ending},
                    ScreenCase{.name = "PastedAtTheFirstPrompt",
                               .script = typed_in,
                               .replies = pasted,
                               .expected = std::string(prompt_a) +
                                           "1.5\r\n2\r\n0.000001\r\nLIMIT\r\n1\r\n" +
                                           later_prompts + long_ending,
                               .names = "; Ctrl-C stops it"},
                    ScreenCase{.name = "TypedBeforeTheProgramStarts",
                               .script = typed_in,
                               .expected = "1.5 2 0.000001 LIMIT 1\r\n" + all_prompts + long_ending,
                               .names = "/50000000 ^C",
                               .typed_before_start = true},
                    // Keys typed during the search are echoed where the line begins,
                    // and stay; a line typed moves the cursor on, and the line is
                    // erased after it.
                    ScreenCase{.name = "KeysTypedDuringTheSearch",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .during = "ab\xc3\xa9\x01z",
                               .expected = all_prompts + "ab\xc3\xa9^Az"},
                    ScreenCase{.name = "LineTypedDuringTheSearch",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .during = "abc\n",
                               .expected = all_prompts + "abc\r\n"},
                    // On the last row the typed line scrolls the line up a row.
                    ScreenCase{.name = "LineTypedOnTheLastRow",
                               .script = "printf '%030d' 0 | tr 0 '\\n'; " + from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .during = "abc\n",
                               .expected = std::string(30, '\n') + all_prompts + "abc\r\n",
                               .rows = 24},
                    ScreenCase{.name = "LineTypedUnechoedDuringTheSearch",
                               .script = "stty -echo echonl; " + from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .during = "abc\n",
                               .expected = all_prompts + "\r\n"},
                    ScreenCase{.name = "ControlKeyTypedUnderMinusEchoctl",
                               .script = "stty -echoctl; " + from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .during = "\x01z",
                               .expected = all_prompts + "z"},
                    ScreenCase{.name = "TypedUnderMinusIcrnl",
                               .script = "stty -icrnl; " + typed_in,
                               .replies = on_one_line,
                               .expected = typed_on_one_line + long_ending},
                    ScreenCase{.name = "StandardOutputInAFile",
                               .script = "exec \"$@\" <\"$r\" >\"$o\"",
                               .ending = Ending::ctrl_c,
                               .expected = "^C",
                               .names = "iteration "},
                    ScreenCase{.name = "StandardErrorAsDevTty",
                               .script = "exec \"$@\" <\"$r\" 2>/dev/tty",
                               .expected = all_prompts + long_ending},
                    // Each signal takes the line with it, and ends the program as it
                    // would have without it.
                    ScreenCase{.name = "CtrlC",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::ctrl_c,
                               .expected = all_prompts + "^C",
                               .names = "; Ctrl-C stops it"},
                    ScreenCase{.name = "CtrlBackslash",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::ctrl_backslash,
                               .expected = all_prompts + "^\\"},
                    ScreenCase{.name = "KillInt",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::sigint,
                               .expected = all_prompts},
                    ScreenCase{.name = "KillTerm",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .expected = all_prompts},
                    ScreenCase{.name = "KillHup",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::sighup,
                               .expected = all_prompts},
                    ScreenCase{.name = "AnotherInterruptKey",
                               .script = "stty intr ^G; " + from_file,
                               .columns = 200,
                               .ending = Ending::ctrl_g,
                               .expected = all_prompts + "^G",
                               .names = "; Ctrl-G stops it"},
                    // No key stops it: the line names none, and Ctrl-C is a key like
                    // any other.
                    ScreenCase{.name = "MinusIsig",
                               .script = "stty -isig; " + from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .during = "\x03",
                               .expected = all_prompts + "^C",
                               .names = ", relative width ",
                               .names_a_key = false},
                    ScreenCase{.name = "SigintIgnored",
                               .script = "trap '' INT; " + from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .during = "\x03",
                               .expected = all_prompts + "^C",
                               .names = ", relative width ",
                               .names_a_key = false},
                    // Stopped, the line is erased; back in the foreground, drawn again.
                    ScreenCase{.name = "CtrlZThenFg",
                               .script = "set -m; \"$@\" <\"$r\"; fg >/dev/null",
                               .columns = 200,
                               .ending = Ending::ctrl_z},
                    ScreenCase{.name = "NarrowedFrom200To150",
                               .script = from_file,
                               .columns = 200,
                               .ending = Ending::sigterm,
                               .expected = all_prompts,
                               .narrowed_to = 150},
                    ScreenCase{.name = "TermDumb",
                               .script = "TERM=dumb; " + from_file,
                               .drawn = false,
                               .expected = all_prompts + long_ending},
                    ScreenCase{.name = "TermUnset",
                               .script = "unset TERM; " + from_file,
                               .drawn = false,
                               .expected = all_prompts + long_ending},
                    // In the background nothing is drawn, and the job never stops for
                    // the line: with tostop, the root line is in its file by the time
                    // its own diagnostic stops it.
                    ScreenCase{.name = "BackgroundJob",
                               .script = "set -m; \"$@\" <\"$r\" >\"$o\" & wait $!",
                               .drawn = false,
                               .expected = diagnostic},
                    ScreenCase{.name = "BackgroundJobUnderTostop",
                               .script = "set -m; stty tostop; exec 3>&2 2>/dev/null; "
                                         "\"$@\" <\"$r\" >\"$o\" 2>&3 & "
                                         "wait $!; tail -n 1 \"$o\"; kill -9 $!; exit 1; exit 1",
                               .drawn = false,
                               .expected = "root is 0.000000"}),
    [](const auto& row) { return std::string(row.param.name); });

#if defined(REGULA_FALSI_TMUX)
// What tmux shows, or "" once it is gone: each row without its trailing
// blanks, the empty rows at the bottom left out.
std::string tmux_pane(const std::string& tmux) {
    std::string pane;
    std::FILE* out = popen((tmux + " capture-pane -p -S - -t t 2>/dev/null").c_str(), "r");
    check_call(out != nullptr, "popen");
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        pane.append(buffer, n);
    }
    pclose(out);
    pane.erase(pane.find_last_not_of('\n') + 1);
    return pane;
}

// Waits, with all the patience that a loaded machine needs, until tmux
// shows `wanted`.
// Gives up after 40 s, so that a test that fails says so, and cleans up,
// before ctest's time for it runs out.
bool tmux_shows(const std::string& tmux, const std::string& wanted) {
    timespec start{};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    do {
        if (tmux_pane(tmux).find(wanted) != std::string::npos) {
            return true;
        }
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (now.tv_sec - start.tv_sec < 40);
    return false;
}

// A tmux server of the test's own, and the folder of its socket, both
// gone when the test ends, however it ends.  Its one window lives on for
// ten minutes at most, should the test be killed.
struct TmuxServer {
    TmuxServer(std::string folder_, std::string tmux_)
        : folder(std::move(folder_)), tmux(std::move(tmux_)) {}
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;
    ~TmuxServer() {
        static_cast<void>(std::system((tmux + " kill-server 2>/dev/null").c_str()));
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::string tmux;
};
#endif

// tmux reflows the rows of a window that narrows, and with them a line
// drawn after the prompts: the line is erased all the same, to the end of
// the screen, from where the cursor went.
TEST(ProgressLines, LeaveNothingWhenTmuxNarrowsTheWindow) {
#if !defined(REGULA_FALSI_TMUX)
    GTEST_SKIP() << "tmux runs only the native build's program";
#else
    const ProgramCommand command;
    if (long_searches_skipped(command)) {
        GTEST_SKIP() << "a search of seconds takes minutes under an emulator";
    }
    char folder[] = "/tmp/regula-falsi-test-XXXXXX";
    check_call(mkdtemp(folder) != nullptr, "mkdtemp");
    const TmuxServer server{
        folder, std::string(REGULA_FALSI_TMUX) + " -S " + folder + "/socket -f /dev/null"};
    const std::string& tmux = server.tmux;
    const std::string replies = std::string(folder) + "/replies";
    std::FILE* file = std::fopen(replies.c_str(), "w");
    check_call(file != nullptr &&
                   std::fprintf(file, "%s\n", long_replies(ends_by_itself).c_str()) > 0 &&
                   std::fclose(file) == 0,
               "write the replies");
    const std::string run = "'" + command.words()[0] + "' <'" + replies +
                            "'; printf '\\n[ended %s]' \\$?; exec sleep 600";
    check_call(
        std::system((tmux + " new-session -d -s t -x 80 -y 24 \"" + run + "\"").c_str()) == 0,
        "tmux new-session");
    ASSERT_TRUE(tmux_shows(tmux, "/50000000 ^C")) << tmux_pane(tmux);
    // Held still while the window narrows, so that it narrows during the
    // search whatever the machine's load.
    std::FILE* pid_out = popen((tmux + " display-message -p -t t '#{pane_pid}'").c_str(), "r");
    check_call(pid_out != nullptr, "popen");
    int pane = 0;
    check_call(std::fscanf(pid_out, "%d", &pane) == 1 && pclose(pid_out) == 0, "pane_pid");
    check_call(kill(-pane, SIGSTOP) == 0, "kill");
    check_call(std::system((tmux + " resize-window -t t -x 30 -y 24").c_str()) == 0,
               "tmux resize-window");
    check_call(kill(-pane, SIGCONT) == 0, "kill");
    ASSERT_TRUE(tmux_shows(tmux, "[ended 1]")) << tmux_pane(tmux);
    EXPECT_EQ(tmux_pane(tmux), rendered(all_prompts + long_ending + "\r\n[ended 1]", 30));
#endif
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
        "sh",      errors, long_replies(ends_by_itself)};
    words.insert(words.end(), command.words().begin(), command.words().end());
    PseudoTerminal::Options options;
    options.patience_ms = long_patience_ms;
    PseudoTerminal terminal(words, options);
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
    const std::string replies =
        "274526711957427.97 274526711959321.09 2.4594291537169811e-05 100 0.3";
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
