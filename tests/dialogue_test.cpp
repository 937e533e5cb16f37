#include <gtest/gtest.h>

#include <stdio.h>  // fopencookie (GNU)

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>

#include "dialogue.hpp"
#include "dialogue_text.hpp"
#include "memory_file.hpp"
#include "real_function.hpp"
#include "screen.hpp"

namespace {

// The proof's functions, linked into the tests: nothing to open.
const regula_falsi::ProofLibrary linked_proof(*regula_falsi_proof_table());

// One reply, given at one prompt after the replies before it: the lines it
// brings on standard error, and the value that the dialogue then stores
// for it.  The replies before it are those of an interval [1, 1] whose
// search ends at once, and what follows the reply fills the later prompts
// so that the search ends at once there too.
struct ReplyCase {
    const char* name;
    int question;  // which prompt, from 0
    std::string reply;
    std::string follows;
    // Standard error but the line about the search, each "regula-falsi: "
    // omitted.
    std::string lines;
    const char* stored;       // as %.17g or %d shows it
    std::string before = "";  // the replies before it, if not those of [1, 1]
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

std::string stored_value(const regula_falsi::Settings& s, int question) {
    char text[32];
    const double reals[] = {s.a, s.b, s.convergence_criteria, 0.0, s.relaxation_factor};
    if (question == 3) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(s.max_iterations));
    } else {
        std::snprintf(text, sizeof text, "%.17g", reals[question]);
    }
    return text;
}

std::string with_prefixes(const std::string& lines) {
    std::string text;
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at);
        text += "regula-falsi: " + lines.substr(at, end - at) + "\n";
        at = end == std::string::npos ? lines.size() : end + 1;
    }
    return text;
}

// Standard error without its line about a search that found no root, which
// the search of these dialogues has whatever the reply.
std::string reply_lines(const std::string& errors) {
    const std::string search_line = "regula-falsi: no root found: ";
    const std::size_t at = errors.rfind(search_line);
    return at == std::string::npos || (at != 0 && errors[at - 1] != '\n') ? errors
                                                                          : errors.substr(0, at);
}

class ReplyLines : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyLines, SayWhatBecameOfTheReplyAndStoreWhatTheySay) {
    const ReplyCase& c = GetParam();
    const char* const before[] = {"1 ", "1 ", "1e-6 ", "5 "};
    std::string input = c.before;
    for (int i = 0; i < c.question && c.before.empty(); ++i) {
        input += before[i];
    }
    MemoryInput in(input + c.reply + c.follows);
    MemoryOutput out;
    MemoryOutput errors;
    regula_falsi::Screen screen(in.stream(), out.stream(), errors.stream());
    const regula_falsi::Run run = regula_falsi::run_dialogue(screen, linked_proof);
    EXPECT_EQ(reply_lines(errors.text()), with_prefixes(c.lines));
    EXPECT_EQ(stored_value(run.settings, c.question), c.stored);
    EXPECT_EQ(regula_falsi::exit_status(run, screen.errors()) == 2, !c.lines.empty())
        << "a line about a reply, and only such a line, is trouble";
}

const std::string rest_goes_on = ", and the rest of it goes to the next prompt";
const std::string later_count_as_0 = "; it and every later value count as 0";

// What "%lf" uses up of a prefix that can begin a number, and where it
// then stops, decides the line: at white space the next prompt waits for a
// reply of its own; at a character that a later read can begin with, that
// read takes it; at anything else every later read stops there too.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLines,
    testing::Values(
        ReplyCase{"Number", 0, "1.5", " 1 1e-6 5 0.9", "", "1.5"},
        ReplyCase{"NumberAtTheEndOfInput", 4, "0.9", "", "", "0.90000000000000002"},
        ReplyCase{"InfinityIsANumber", 0, "1e400", " 1 1e-6 5 0.9", "", "inf"},
        ReplyCase{"PlusAlone", 0, "+", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"MinusAlone", 0, "-", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"PointAlone", 0, ".", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"PlusPoint", 0, "+.", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"HexadecimalPrefix", 0, "0x", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        // glibc takes the blank after "in" too, which ends the reply: nothing
        // of it is left for the next prompt.
        ReplyCase{"InfinityCutShort", 0, "in", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"InfinitCutShortByATab", 1, "infinit", "\t1e-6 5 0.9",
                  "the reply for b is not a number; it counts as 0", "0"},
        ReplyCase{"NanCutShortByABlank", 0, "na", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"ICutShortByABlank", 2, "i", " 5 0.9",
                  "the reply for convergence criteria is not a number; it counts as 0", "0"},
        // A line break that breaks the word off ends the reply: the next
        // line is a reply of its own, not the rest of this one.
        ReplyCase{"InfinityCutShortAtTheEndOfItsLine", 0, "in", "\n1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"InfinitCutShortAtTheEndOfItsLine", 2, "infinit", "\n5 0.9",
                  "the reply for convergence criteria is not a number; it counts as 0", "0"},
        ReplyCase{"InfinitCutShortBeforeALetter", 0, "infinit", "x 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        // glibc uses up the letter that breaks off "na" or "infinit" too.
        ReplyCase{"NanCutShort", 0, "na", "x 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0", "0"},
        ReplyCase{"NanRunningOn", 0, "nan", "( 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as nan and every later value as 0",
                  "nan"},
        // The value a line shows reads back as the one stored, with as many
        // as 17 digits.
        ReplyCase{"SeventeenDigitsRunningOn", 0, "0.30000000000000004x", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 0.30000000000000004 and every "
                  "later value as 0",
                  "0.30000000000000004"},
        // A NaN's sign is the hardware's accident; the line never shows it.
        ReplyCase{"NegativeNanRunningOn", 0, "-nanx", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as nan and every later value as 0",
                  "-nan"},
        // Two replies too long for the reader's first bytes, in a row: the
        // second is read as itself, not with the end of the first.
        ReplyCase{"LongReplyAfterALongerOne", 1, "1.5" + std::string(61, '0'), " 1e-6 5 0.9", "",
                  "1.5", "1" + std::string(63, '0') + "e-69 "},
        ReplyCase{"Letter", 1, "x", " 1e-6 5 0.9",
                  "the reply for b is not a number" + later_count_as_0, "0"},
        ReplyCase{"CommaForAPoint", 1, "1,5", " 1e-6 5 0.9",
                  "the reply for b is not a number; it counts as 1 and every later value as 0",
                  "1"},
        ReplyCase{"TwoPoints", 0, "1.2.3", " 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 1.2" + rest_goes_on, "1.2"},
        // The count cannot begin at the point, so the factor takes ".5".
        ReplyCase{"CriteriaRunningOnPastTheCount", 2, "0.001.5", " 0.9",
                  "the reply for convergence criteria is not a number; it counts as 0.001" +
                      rest_goes_on +
                      "\nthe reply for max iterations is not a number; it counts as 0" +
                      rest_goes_on,
                  "0.001"},
        // "%lf" uses up an exponent marker, its sign and a hexadecimal
        // point even when no digit follows them; the number before them is
        // what counts.
        ReplyCase{"ExponentWithoutDigits", 2, "1e-", " 5 0.9",
                  "the reply for convergence criteria is not a number; it counts as 1", "1"},
        ReplyCase{"HexadecimalExponentWithoutDigits", 1, "0x1p", " 1e-6 5 0.9",
                  "the reply for b is not a number; it counts as 1", "1"},
        ReplyCase{"HexadecimalPointAlone", 4, "0x.", "",
                  "the reply for relaxation factor is not a number; it counts as 0", "0"},
        ReplyCase{"ExponentCutShortBeforeALetter", 0, "1e+x", " 1 1e-6 5 0.9",
                  "the reply for a is not a number; it counts as 1 and every later value as 0",
                  "1"},
        ReplyCase{"ExponentCutShortAtTheEnd", 0, "1e", "",
                  "the reply for a is not a number; it counts as 1 and every later value as 0",
                  "1"},
        ReplyCase{"CountWithAFraction", 3, "100.0", "",
                  "the reply for max iterations is not a number; it counts as 100" + rest_goes_on,
                  "100"},
        ReplyCase{"CountWithAnExponent", 3, "1e3", " 0.9",
                  "the reply for max iterations is not a number; it counts as 1 and every later "
                  "value as 0",
                  "1"},
        // A count cannot begin with a letter of "inf" or "nan"; the factor
        // then reads the word.
        ReplyCase{"InfinityForTheCount", 3, "Inf", "",
                  "the reply for max iterations is not a number; it counts as 0" + rest_goes_on,
                  "0"},
        ReplyCase{"NanForTheCount", 3, "nan", "",
                  "the reply for max iterations is not a number; it counts as 0" + rest_goes_on,
                  "0"},
        ReplyCase{"CountRunningOnIntoALetter", 3, "12x", " 0.9",
                  "the reply for max iterations is not a number; it counts as 12 and every later "
                  "value as 0",
                  "12"},
        ReplyCase{"SignAloneInTheCount", 3, "+", " 0.9",
                  "the reply for max iterations is not a number; it counts as 0", "0"},
        ReplyCase{"CountBeyondTheRange", 3, "4294967296", " 0.9",
                  "the reply for max iterations is out of range; it counts as 2147483647",
                  "2147483647"},
        ReplyCase{"CountBelowTheRange", 3, "-2147483649", " 0.9",
                  "the reply for max iterations is out of range; it counts as -2147483648",
                  "-2147483648"},
        ReplyCase{"SmallestCountIsInRange", 3, "-2147483648", " 0.9", "", "-2147483648"},
        ReplyCase{"CountBeyondTheRangeRunningOn", 3, "4294967296x", " 0.9",
                  "the reply for max iterations is out of range and not a number; it counts "
                  "as 2147483647 and every later value as 0",
                  "2147483647"},
        ReplyCase{"CountBeyondTheRangeWithAFraction", 3, "4294967296.5", "",
                  "the reply for max iterations is out of range and not a number; it counts "
                  "as 2147483647" +
                      rest_goes_on,
                  "2147483647"},
        // At the last prompt no later value is left to speak of.
        ReplyCase{"LastReplyRunningOn", 4, "0.9x", "",
                  "the reply for relaxation factor is not a number; it counts as 0.9",
                  "0.90000000000000002"},
        ReplyCase{"LastReplyALetter", 4, "x", "",
                  "the reply for relaxation factor is not a number; it counts as 0", "0"},
        ReplyCase{"EndOfInputAtA", 0, "", "",
                  "the input ended before the reply for a" + later_count_as_0, "0"},
        ReplyCase{"EndOfInputAtB", 1, "", "",
                  "the input ended before the reply for b" + later_count_as_0, "0"},
        ReplyCase{"EndOfInputAtTheCriteria", 2, "", "",
                  "the input ended before the reply for convergence criteria" + later_count_as_0,
                  "0"},
        ReplyCase{"EndOfInputAtTheCount", 3, "", "",
                  "the input ended before the reply for max iterations" + later_count_as_0, "0"},
        ReplyCase{"EndOfInputAtTheFactor", 4, "", "",
                  "the input ended before the reply for relaxation factor; it counts as 0", "0"},
        ReplyCase{"SignAloneAtTheEnd", 0, "-", "",
                  "the reply for a is not a number" + later_count_as_0, "0"}),
    [](const auto& row) { return std::string(row.param.name); });

// A dialogue stream that takes every write and every flush and fails only
// when it is closed, with `error` in errno, as a file system may report a
// full disk only then.
class OutputFailingAtClose {
public:
    explicit OutputFailingAtClose(int error) : error_(error) {
        file_ = fopencookie(
            this, "w",
            {nullptr, &OutputFailingAtClose::write, nullptr, &OutputFailingAtClose::close});
    }
    OutputFailingAtClose(const OutputFailingAtClose&) = delete;
    OutputFailingAtClose& operator=(const OutputFailingAtClose&) = delete;

    std::FILE* stream() const { return file_; }  // the screen closes it
    const std::string& text() const { return text_; }

private:
    static ssize_t write(void* cookie, const char* buffer, std::size_t size) {
        static_cast<OutputFailingAtClose*>(cookie)->text_.append(buffer, size);
        return static_cast<ssize_t>(size);
    }
    static int close(void* cookie) {
        errno = static_cast<OutputFailingAtClose*>(cookie)->error_;
        return -1;
    }

    int error_;
    std::string text_;
    std::FILE* file_;
};

// The whole dialogue is written, yet the run is trouble: the close alone
// failed.  A close that fails without saying why is an I/O error.
TEST(DialogueStream, FailingOnlyWhenClosedIsAWriteError) {
    const struct {
        int error;
        const char* line;
    } cases[] = {{ENOSPC, "regula-falsi: write error: No space left on device\n"},
                 {0, "regula-falsi: write error: Input/output error\n"}};
    for (const auto& c : cases) {
        MemoryInput in("1 1.5 0.000001 100 0.9\n");
        OutputFailingAtClose out(c.error);
        MemoryOutput errors;
        regula_falsi::Screen screen(in.stream(), out.stream(), errors.stream());
        const regula_falsi::Run run = regula_falsi::run_dialogue(screen, linked_proof);
        EXPECT_EQ(regula_falsi::end_run(screen, run), 2) << c.line;
        EXPECT_EQ(out.text(), piped_prompts() +
                                  "\nModified Regula Falsi Method used 8 iterations.\n"
                                  "root is 1.480950");
        EXPECT_EQ(errors.text(), c.line);
    }
}

// Where the proof's library cannot be opened, or is not one, or is of
// another version, the dialogue is the same and a line after it says why,
// as trouble; a run that needs no proof never tries to open it, and ends as
// always.
TEST(ProofLibrary, ThatCannotBeOpenedIsTroubleOnlyWhereAProofIsNeeded) {
    // A root that the fast path cannot prove: only MPFI does.
    const std::string hard =
        "274526711957427.97 274526711959321.09 2.4594291537169811e-05 100 0.3\n";
    const std::string hard_ending =
        "\nModified Regula Falsi Method used 17 iterations.\nroot is 274526711958095.468750";
    const std::string typical = "1 1.5 0.000001 100 0.9\n";
    const std::string typical_ending =
        "\nModified Regula Falsi Method used 8 iterations.\nroot is 1.480950";
    const std::string opening = "regula-falsi: the proof's library could not be opened: ";
    const std::string missing = "/nonexistent/regula-falsi-proof.so";
    const struct {
        std::string library;
        std::string replies;
        std::string after_prompts;
        std::string errors;
        int status;
    } cases[] = {
        {missing, hard, hard_ending,
         opening + missing + ": cannot open shared object file: No such file or directory\n", 2},
        // A library, but without the table.
        {REGULA_FALSI_WRONG_SINE, hard, hard_ending,
         opening + REGULA_FALSI_WRONG_SINE + ": undefined symbol: regula_falsi_proof_table\n", 2},
        {REGULA_FALSI_OTHER_VERSION_PROOF, hard, hard_ending,
         opening + REGULA_FALSI_OTHER_VERSION_PROOF +
             ": it is the proof's library of another version\n",
         2},
        // The typical root is proven on the fast path, where it is on, without
        // the library.
        {missing, typical, typical_ending,
         regula_falsi::fast_path
             ? ""
             : opening + missing + ": cannot open shared object file: No such file or directory\n",
         regula_falsi::fast_path ? 0 : 2},
        {missing, "1 2 0.000001 100 0.9\n",
         "The function doesn't cross the x-axis in this interval.Root will be set to zero.  "
         "Try again.\nroot is 0.000000",
         "regula-falsi: no root found: f has the same sign at both ends\n", 1},
        {REGULA_FALSI_PROOF_MODULE, hard, hard_ending, "", 0},
    };
    for (const auto& c : cases) {
        MemoryInput in(c.replies);
        MemoryOutput out;
        MemoryOutput errors;
        regula_falsi::Screen screen(in.stream(), out.stream(), errors.stream());
        const regula_falsi::ProofLibrary proof(c.library.c_str());
        const regula_falsi::Run run = regula_falsi::run_dialogue(screen, proof);
        EXPECT_EQ(regula_falsi::exit_status(run, screen.errors()), c.status) << c.library;
        EXPECT_EQ(out.text(), piped_prompts() + c.after_prompts) << c.library;
        EXPECT_EQ(errors.text(), c.errors) << c.library;
    }
}

// Each call through the library's table is the call of its function, with
// the same arguments in the same places.
TEST(ProofLibrary, CallsEachFunctionWithItsArguments) {
    const regula_falsi::ProofLibrary opened(REGULA_FALSI_PROOF_MODULE);
    const regula_falsi::Bracket bracket = opened.around(1.25, 0.01, 1, 3);
    const regula_falsi::Bracket direct = regula_falsi::within(1.25, 0.01, 1, 3);
    EXPECT_EQ(bracket.low, direct.low);
    EXPECT_EQ(bracket.high, direct.high);
    // The root 1.480950... lies between 1.3 and 1.7: their signs differ.
    EXPECT_EQ(opened.sign(1.3), regula_falsi::proven_sign(1.3));
    EXPECT_NE(opened.sign(1.3), opened.sign(1.7));
    const regula_falsi::Vicinity v{1.5, 0.2, 1, 2};
    EXPECT_EQ(opened.sign_at(v, -1), regula_falsi::proven_sign_at(v, -1));
    EXPECT_NE(opened.sign_at(v, -1), opened.sign_at(v, 1));
    EXPECT_EQ(opened.sign_over(v, -1, -0.5), regula_falsi::proven_sign_over(v, -1, -0.5));
    EXPECT_NE(opened.sign_over(v, -1, -0.5), regula_falsi::Sign::undecided);
    // Where sin(x^3) turns hundreds of millions of times within the vicinity.
    const regula_falsi::Vicinity fast{62527170.322316043, 0.5307665181689584, 62527170.32231592,
                                      62527170.3223161};
    double placed[regula_falsi::proof_phase_points];
    double direct_placed[regula_falsi::proof_phase_points];
    const int count = opened.phase_points(fast, placed);
    ASSERT_EQ(count, regula_falsi::proven_phase_points(fast, direct_placed));
    ASSERT_GT(count, 1);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(placed[i], direct_placed[i]);
    }
    EXPECT_EQ(opened.error(), nullptr);
}

}  // namespace
