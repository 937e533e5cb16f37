#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "dialogue_text.hpp"
#include "process.hpp"

namespace {

const std::string typical_ending =
    "\nModified Regula Falsi Method used 8 iterations.\nroot is 1.480950";
const std::string no_crossing_ending =
    "The function doesn't cross the x-axis in this interval."
    "Root will be set to zero.  Try again.\nroot is 0.000000";
const std::string excessive_ending =
    "Excessive iterations.  Root set to zero.\nroot is 0.000000";

struct Session {
    const char* name;
    std::string input;
    std::string after_prompts;  // everything the program prints after them
};

void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

class PipedSessions : public testing::TestWithParam<Session> {};

TEST_P(PipedSessions, PrintExactlyTheExpectedBytes) {
    const ProgramRun run = run_program(GetParam().input);
    EXPECT_EQ(run.output, piped_prompts + GetParam().after_prompts);
    EXPECT_EQ(run.errors, "") << "an ordinary run is silent on standard error";
    EXPECT_EQ(run.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PipedSessions,
    testing::Values(
        Session{"TypicalRun", "1\n1.5\n0.000001\n100\n0.9\n", typical_ending},
        Session{"SeveralValuesOnOneLine", "1 1.5\t0.000001 100\n0.9", typical_ending},
        Session{"NoSignChange", "1\n2\n0.000001\n100\n0.9\n", no_crossing_ending},
        Session{"IterationLimit", "1\n1.5\n0.000001\n3\n0.9\n", excessive_ending},
        Session{"CriteriaAboveOne", "1\n1.5\n2\n100\n0.9\n",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is 1.441089"},
        // Every read fails on the x, so all five values stay 0.
        Session{"NotANumberAtFirstPrompt", "x\n1.5\n0.000001\n100\n0.9\n",
                excessive_ending},
        // The criteria and the count stay 0; the count of 0 runs no iteration.
        Session{"NotANumberAtLaterPrompt", "1\n1.5\nabc\n100\n0.9\n",
                excessive_ending},
        Session{"EndOfInputAfterTwoValues", "1\n1.5\n", excessive_ending},
        // 4294967295 saturates to INT32_MAX iterations; read as -1 it would
        // allow none.
        Session{"IterationCountBeyond32Bits", "1 1.5 0.000001 4294967295 0.9",
                typical_ending},
        Session{"IterationCountBelow32Bits", "1 1.5 0.000001 -4294967295 0.9",
                excessive_ending},
        // 1e400 is infinite: with infinite criteria the first estimate is
        // returned, and the reads after it still work.
        Session{"OverflowingCriteriaIsInfinite", "1 1.5 1e400 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is 1.441089"},
        // An infinite end makes the relative width NaN, which never
        // converges; read as the largest finite value it would.
        Session{"OverflowingEndIsInfinite", "1 1e400 2 100 0.9", no_crossing_ending},
        // Bad input of every kind still gives the whole dialogue and a
        // defined root line.
        Session{"EmptyInput", "", excessive_ending},
        Session{"OnlyWhiteSpace", " \t\n\r\n\v\f ", excessive_ending},
        Session{"NulByteStopsTheReading", std::string("1\0" "1.5 0.000001 100 0.9", 21),
                excessive_ending},
        // A relaxation factor of 0 wipes out the stored value of the end that
        // stays, and the search then runs to its limit.
        Session{"NulByteAsLastReply", std::string("1 1.5 0.000001 100 \0", 20),
                excessive_ending},
        Session{"NonTextBytes", "\xff\xfe\x01 1 1.5 0.000001 100 0.9",
                excessive_ending},
        Session{"CommaAsDecimalPoint", "1,5 2,5 0,000001 100 0,9", excessive_ending},
        // "1.5.5" reads as 1.5 and then .5, which becomes b; [0.5, 1.5] holds
        // the same root.
        Session{"TwoDecimalPoints", "1.5.5 0.000001 100 0.9",
                "\nModified Regula Falsi Method used 9 iterations.\nroot is 1.480950"},
        Session{"ThousandDigitMantissa",
                "1 1.5" + std::string(997, '0') + "1 0.000001 100 0.9", typical_ending},
        Session{"ThousandDigitIterationCount",
                "1 1.5 0.000001 " + std::string(1000, '9') + " 0.9", typical_ending},
        Session{"SubnormalEnd", "4.9e-324 1.5 0.000001 100 0.9", no_crossing_ending},
        Session{"SmallestIterationCount", "1 1.5 0.000001 -2147483648 0.9",
                excessive_ending},
        Session{"LargestIterationCount", "1 1.5 0.000001 2147483647 0.9",
                typical_ending},
        Session{"SignsAndExponentsEverywhere", "+1 +15e-1 +1E-6 +100 +9e-1",
                typical_ending},
        // Criteria of -1e-6 never converge, and the count reads "1e2" as 1,
        // leaving "e2" to fail the last read.
        Session{"NegativeExponentsAndSigns", "1e0 15E-1 -1e-6 1e2 .9",
                excessive_ending},
        Session{"SignWithoutDigitsInTheCount", "1 1.5 0.000001 +-100 0.9",
                excessive_ending},
        Session{"HexadecimalReal", "1 0x1.8p0 0.000001 100 0.9", typical_ending},
        // The convergence test looks only at the width, so a success can
        // come with an estimate that is no root of the interval.
        Session{"NegativeFactorLeavesTheInterval", "0.1 1.2 0.9 100 -0.5",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is -0.374108"},
        Session{"FactorOfMinusOneLeavesTheInterval", "1 1.5 0.5 100 -1",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is 1.556933"},
        Session{"NaNFactorConvergesOnANaNEstimate", "1 1.5 0.9 100 nan",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is nan"},
        // The count stops at the point, and ".5" becomes the factor.
        Session{"FractionalIterationCount", "1 1.5 0.000001 100.5 0.9",
                "\nModified Regula Falsi Method used 19 iterations.\nroot is 1.480950"}),
    [](const auto& row) { return std::string(row.param.name); });

// Failures of the streams themselves.  The dialogue runs on (after a read
// failure, as at the end of input), and the run ends with one diagnostic
// and status 1; only an unignored SIGPIPE ends it at once.
struct StreamFault {
    const char* name;
    std::string input;
    Streams streams;
    std::string output;  // all of standard output that the test can see
    std::string errors;
    int exit_status;
};

void PrintTo(const StreamFault& f, std::ostream* os) { *os << f.name; }

class StreamFaults : public testing::TestWithParam<StreamFault> {};

TEST_P(StreamFaults, AreReportedAfterTheDialogue) {
    const StreamFault& f = GetParam();
    const ProgramRun run = run_program(f.input, f.streams);
    EXPECT_EQ(run.output, f.output);
    EXPECT_EQ(run.errors, f.errors);
    EXPECT_EQ(run.exit_status, f.exit_status);
}

using Input = Streams::Input;
using Output = Streams::Output;
const std::string typical_replies = "1 1.5 0.000001 100 0.9\n";
const std::string as_at_end_of_input = piped_prompts + excessive_ending;

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamFaults,
    testing::Values(
        StreamFault{"OutputToAFullDevice", typical_replies, {Input::file, Output::full_device},
                    "", "regula-falsi: write error: No space left on device\n", 1},
        StreamFault{"OutputClosed", typical_replies, {Input::file, Output::closed}, "",
                    "regula-falsi: write error: Bad file descriptor\n", 1},
        StreamFault{"InputClosed", typical_replies, {Input::closed, Output::pipe},
                    as_at_end_of_input,
                    "regula-falsi: read error: Bad file descriptor\n", 1},
        StreamFault{"InputIsADirectory", "", {Input::directory, Output::pipe},
                    as_at_end_of_input, "regula-falsi: read error: Is a directory\n", 1},
        StreamFault{"PipeClosedEarlyWithSigpipeIgnored", typical_replies,
                    {Input::file, Output::pipe_closed_early, true}, "",
                    "regula-falsi: write error: Broken pipe\n", 1},
        // SIGPIPE keeps its default action, which ends the program at once.
        StreamFault{"PipeClosedEarlyEndsTheProgramBySignal", typical_replies,
                    {Input::file, Output::pipe_closed_early, false}, "", "", -1}),
    [](const auto& row) { return std::string(row.param.name); });

#if defined(__SANITIZE_ADDRESS__)
#define REGULA_FALSI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REGULA_FALSI_ADDRESS_SANITIZER 1
#endif
#endif

// glibc holds a whole numeric reply in memory; when that fails, the read
// fails without setting either indicator of the stream.  Taken as the end of
// input, the later replies would be read into the wrong values.
TEST(StreamFaults, ReplyTooLongForTheMemoryIsAReadError) {
#ifdef REGULA_FALSI_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer cannot run under a limit on the address space";
#else
    Streams limited;
    limited.address_space_limit = std::size_t{64} << 20;
    const std::string reply = "1." + std::string(100'000'000, '0');
    const ProgramRun run = run_program(reply + " 1.5 0.000001 100 0.9", limited);
    EXPECT_EQ(run.output, as_at_end_of_input);
    EXPECT_EQ(run.errors, "regula-falsi: read error: Cannot allocate memory\n");
    EXPECT_EQ(run.exit_status, 1);
#endif
}

}  // namespace
