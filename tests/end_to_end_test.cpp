#include <gtest/gtest.h>

#include <stdlib.h>  // mkdtemp (POSIX)

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "dialogue_text.hpp"
#include "process.hpp"
#include "sanitizer.hpp"

namespace {

const std::string typical_ending =
    "\nModified Regula Falsi Method used 8 iterations.\nroot is 1.480950";
const std::string no_crossing_ending =
    "The function doesn't cross the x-axis in this interval."
    "Root will be set to zero.  Try again.\nroot is 0.000000";
const std::string excessive_ending = "Excessive iterations.  Root set to zero.\nroot is 0.000000";

// The diagnostics, and the exit status that goes with each.
constexpr int found = 0;
constexpr int not_found = 1;
constexpr int trouble = 2;

std::string line(const std::string& text) { return "regula-falsi: " + text + "\n"; }
std::string not_a_number(const std::string& value,
                         const std::string& counts_as = "it and every later value count as 0") {
    return line("the reply for " + value + " is not a number; " + counts_as);
}
std::string input_ended(const std::string& value) {
    return line(
        "the input ended before the reply for " + value +
        (value == name_factor ? "; it counts as 0" : "; it and every later value count as 0"));
}
std::string untrusted(const std::string& what, const std::string& why) {
    return line("the root printed " + what + ": " + why);
}
const std::string same_sign = "f has the same sign at both ends";
const std::string bad_factor = "the relaxation factor is outside (0, 1]";
const std::string f_not_a_number = "f is not a number at an end";
const std::string rounded = "the secant step rounded it past an end";
const std::string criteria_too_big = "the convergence criteria is not below 1";
const std::string to_the_next = ", and the rest of it goes to the next prompt";
std::string no_root(const std::string& why) { return line("no root found: " + why); }
const std::string no_step = no_root("max iterations allows no step");

struct Session {
    const char* name;
    std::string input;
    std::string after_prompts;  // everything the program prints after them
    std::string errors = "";
    int exit_status = found;
};

void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

class PipedSessions : public testing::TestWithParam<Session> {};

TEST_P(PipedSessions, PrintExactlyTheExpectedBytes) {
    const ProgramRun run = run_program(GetParam().input);
    EXPECT_EQ(run.output, piped_prompts() + GetParam().after_prompts);
    EXPECT_EQ(run.errors, GetParam().errors);
    EXPECT_EQ(run.exit_status, GetParam().exit_status);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PipedSessions,
    testing::Values(
        Session{"TypicalRun", "1\n1.5\n0.000001\n100\n0.9\n", typical_ending},
        Session{"SeveralValuesOnOneLine", "1 1.5\t0.000001 100\n0.9", typical_ending},
        Session{"NoSignChange", "1\n2\n0.000001\n100\n0.9\n", no_crossing_ending,
                no_root(same_sign), not_found},
        Session{"IterationLimit", "1\n1.5\n0.000001\n3\n0.9\n", excessive_ending,
                no_root("none within 3 iterations; more may reach the criteria"), not_found},
        Session{"CriteriaAboveOne", "1\n1.5\n2\n100\n0.9\n",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is 1.441089"},
        // Every read fails on the x, so all five values stay 0.
        Session{"NotANumberAtFirstPrompt", "x\n1.5\n0.000001\n100\n0.9\n", excessive_ending,
                not_a_number(name_a) + no_step, trouble},
        // The criteria and the count stay 0; the count of 0 runs no iteration.
        Session{"NotANumberAtLaterPrompt", "1\n1.5\nabc\n100\n0.9\n", excessive_ending,
                not_a_number(name_criteria) + no_step, trouble},
        Session{"EndOfInputAfterTwoValues", "1\n1.5\n", excessive_ending,
                input_ended(name_criteria) + no_step, trouble},
        // 4294967295 saturates to INT32_MAX iterations; read as -1 it would
        // allow none.
        Session{"IterationCountBeyond32Bits", "1 1.5 0.000001 4294967295 0.9", typical_ending,
                line("the reply for max iterations is out of range; it counts as 2147483647"),
                trouble},
        Session{"IterationCountBelow32Bits", "1 1.5 0.000001 -4294967295 0.9", excessive_ending,
                line("the reply for max iterations is out of range; it counts as -2147483648") +
                    no_step,
                trouble},
        // 1e400 is infinite: with infinite criteria the first estimate is
        // returned, and the reads after it still work.
        Session{"OverflowingCriteriaIsInfinite", "1 1.5 1e400 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is 1.441089"},
        // An infinite end makes the relative width NaN, which never
        // converges; read as the largest finite value it would.
        Session{"OverflowingEndIsInfinite", "1 1e400 2 100 0.9", no_crossing_ending,
                no_root(f_not_a_number), not_found},
        // Bad input of every kind still gives the whole dialogue and a
        // defined root line.
        Session{"EmptyInput", "", excessive_ending, input_ended(name_a) + no_step, trouble},
        Session{"OnlyWhiteSpace", " \t\n\r\n\v\f ", excessive_ending, input_ended(name_a) + no_step,
                trouble},
        Session{"NulByteStopsTheReading",
                std::string("1\0"
                            "1.5 0.000001 100 0.9",
                            21),
                excessive_ending,
                not_a_number(name_a, "it counts as 1 and every later value as 0") + no_step,
                trouble},
        // A relaxation factor of 0 wipes out the stored value of the end that
        // stays, and the search then runs to its limit.
        Session{"NulByteAsLastReply", std::string("1 1.5 0.000001 100 \0", 20), excessive_ending,
                not_a_number(name_factor, "it counts as 0") + no_root(bad_factor), trouble},
        Session{"NonTextBytes", "\xff\xfe\x01 1 1.5 0.000001 100 0.9", excessive_ending,
                not_a_number(name_a) + no_step, trouble},
        Session{"CommaAsDecimalPoint", "1,5 2,5 0,000001 100 0,9", excessive_ending,
                not_a_number(name_a, "it counts as 1 and every later value as 0") + no_step,
                trouble},
        // "1.5.5" reads as 1.5 and then .5, which becomes b; [0.5, 1.5] holds
        // the same root.
        Session{"TwoDecimalPoints", "1.5.5 0.000001 100 0.9",
                "\nModified Regula Falsi Method used 9 iterations.\nroot is 1.480950",
                not_a_number(name_a, "it counts as 1.5" + to_the_next), trouble},
        Session{"ThousandDigitMantissa", "1 1.5" + std::string(997, '0') + "1 0.000001 100 0.9",
                typical_ending},
        Session{"ThousandDigitIterationCount", "1 1.5 0.000001 " + std::string(1000, '9') + " 0.9",
                typical_ending,
                line("the reply for max iterations is out of range; it counts as 2147483647"),
                trouble},
        Session{"SubnormalEnd", "4.9e-324 1.5 0.000001 100 0.9", no_crossing_ending,
                no_root(f_not_a_number), not_found},
        Session{"SmallestIterationCount", "1 1.5 0.000001 -2147483648 0.9", excessive_ending,
                no_step, not_found},
        Session{"LargestIterationCount", "1 1.5 0.000001 2147483647 0.9", typical_ending},
        Session{"SignsAndExponentsEverywhere", "+1 +15e-1 +1E-6 +100 +9e-1", typical_ending},
        // Criteria of -1e-6 never converge, and the count reads "1e2" as 1,
        // leaving "e2" to fail the last read.
        Session{"NegativeExponentsAndSigns", "1e0 15E-1 -1e-6 1e2 .9", excessive_ending,
                not_a_number(name_count, "it counts as 1 and every later value as 0") +
                    no_root("no width is below a convergence criteria of -1e-06"),
                trouble},
        // The "+" is used up; "-100" then goes to the factor.
        Session{"SignWithoutDigitsInTheCount", "1 1.5 0.000001 +-100 0.9", excessive_ending,
                not_a_number(name_count, "it counts as 0" + to_the_next) + no_step, trouble},
        Session{"HexadecimalReal", "1 0x1.8p0 0.000001 100 0.9", typical_ending},
        // "1e-" is a typo for a criteria of 1e-6, not the criteria 1 that
        // "%lf" makes of it.
        Session{"ExponentWithoutDigits", "1 1.5 1e- 100 0.9",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is 1.481934",
                not_a_number(name_criteria, "it counts as 1"), trouble},
        // The convergence test looks only at the width, so a success can
        // come with an estimate that is no root of the interval.
        Session{"NegativeFactorLeavesTheInterval", "0.1 1.2 0.9 100 -0.5",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is -0.374108",
                untrusted("lies outside the interval [0.1, 1.2]", bad_factor), not_found},
        Session{"FactorOfMinusOneLeavesTheInterval", "1 1.5 0.5 100 -1",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is 1.556933",
                untrusted("lies outside the interval [1, 1.5]", bad_factor), not_found},
        Session{"NaNFactorConvergesOnANaNEstimate", "1 1.5 0.9 100 nan",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is nan",
                untrusted("is not a number", bad_factor), not_found},
        // The count stops at the point, and ".5" becomes the factor.
        Session{"FractionalIterationCount", "1 1.5 0.000001 100.5 0.9",
                "\nModified Regula Falsi Method used 19 iterations.\nroot is 1.480950",
                not_a_number(name_count, "it counts as 100" + to_the_next), trouble},
        // "%d" reads "1e3" as 1; the "e3" then fails the factor's read.
        Session{"ExponentInTheCount", "1 1.5 0.000001 1e3 0.9", excessive_ending,
                not_a_number(name_count, "it counts as 1 and every later value as 0") +
                    no_root(bad_factor),
                trouble},
        // A fifth reply that runs on into text is reported; what follows
        // it after white space is never read, so it is no fault.
        Session{"TextRunningOnFromTheFifthReply", "1 1.5 0.000001 100 0.9x", typical_ending,
                not_a_number(name_factor, "it counts as 0.9"), trouble},
        Session{"TextAfterTheFifthReply", "1 1.5 0.000001 100 0.9 x", typical_ending},
        // A lost reply is trouble even where the search then finds a root
        // in the interval: it ran on settings that were not asked for.
        Session{"TroubleOutranksAFoundRoot", "1 1.5 2 100 x",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is 1.441089",
                not_a_number(name_factor, "it counts as 0"), trouble},
        // Successes whose root is no root of the interval, with the likeliest
        // reason why.
        Session{"SameSignAtBothEndsGivesARootOutside", "1.5 2.2 0.000001 100 0.9",
                "\nModified Regula Falsi Method used 7 iterations.\nroot is 1.480950",
                untrusted("lies outside the interval [1.5, 2.2]", same_sign), not_found},
        // The interval is shown smaller end first.
        Session{"IntervalWithoutARoot", "0.45 0.25 0.000001 100 0.9",
                "\nModified Regula Falsi Method used 9 iterations.\nroot is 0.487372",
                untrusted("lies outside the interval [0.25, 0.45]", same_sign), not_found},
        // The last estimate is 1.5700000000000003, one step of binary64
        // past b, although f changes sign at the ends.
        Session{"RoundingCarriesTheRootPastAnEnd", "0.01 1.57 0.9 100 1e-100",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is 1.570000",
                untrusted("lies outside the interval [0.01, 1.57]", rounded), not_found},
        // Here the last estimate lies inside the interval given, but one
        // step of binary64 below both ends that it was taken from.
        Session{"RoundingCarriesTheRootPastTheLastEnds",
                "1.8713899018574942 0.35055203351275632 0.28936488300480501 300 1",
                "\nModified Regula Falsi Method used 15 iterations.\nroot is 0.487372",
                untrusted("is not bracketed by a change of sign of f", rounded), not_found},
        Session{"CriteriaAboveOneWithoutASignChange", "1 2 2 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is -6.141668",
                untrusted("lies outside the interval [1, 2]", same_sign), not_found},
        // f is positive at both ends, below 1 at b.
        Session{"CriteriaAboveOneWithoutASignChangeDownwards", "2 1 2 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is -6.141668",
                untrusted("lies outside the interval [1, 2]", same_sign), not_found},
        // x86 makes this NaN with its sign bit set; it prints as "nan"
        // all the same, as it does on every other machine.
        Session{"CriteriaAboveOneOutsideTheDomain", "0 1 2 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is nan",
                untrusted("is not a number", f_not_a_number), not_found},
        Session{"HugeFactorGivesAnInfiniteRoot", "13 24 1 18 1e308",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is inf",
                untrusted("is infinite", bad_factor), not_found},
        // Roots that f as computed vouches for, whose last ends the real f
        // has one sign at, because rounding gave f there the wrong sign;
        // the real f changes sign elsewhere within criteria * |b - a|.
        // Each was refused once.  At 1e-19, 1/x rounded has lost cos(1/x).
        Session{"RealFChangesSignOneUlpOutsideTheLastEnds",
                "1322.536310007375 1322.5363783432012 1e-06 1000 1.0",
                "\nModified Regula Falsi Method used 10 iterations.\nroot is 1322.536377"},
        Session{"RealFChangesSignBeyondTheLastEndsNearZero",
                "6.472184208678719e-19 7.618029478912381e-19 0.01 100 1.0",
                "\nModified Regula Falsi Method used 6 iterations.\nroot is 0.000000"},
        Session{"RealFChangesSignBeyondTheLastEndsOneApart",
                "0.14044965202321935 0.07022482601160968 2.2e-16 1000 0.5",
                "\nModified Regula Falsi Method used 47 iterations.\nroot is 0.070730"},
        // Where the real f turns faster than binary64 numbers are spaced,
        // only points spread over the whole distance find a change of sign.
        Session{"RealFTurnsFasterThanTheSpacingAboveAMillion",
                "990614.5418598687 990614.5418599851 0.004000509403208363 100 0.653744",
                "\nModified Regula Falsi Method used 9 iterations.\nroot is 990614.541860"},
        Session{"RealFTurnsFasterThanTheSpacingNearZero",
                "2.797781649900214e-22 2.79778165001576e-22 2.0935851397499613e-05 100 0.5",
                "\nModified Regula Falsi Method used 13 iterations.\nroot is 0.000000"},
        // The change of sign lies between the last binary64 number within
        // criteria * |b - a| and the exact x + d.
        Session{"RealFChangesSignBeyondTheLastBinary64Number",
                "8.356264824168425e-217 8.356264863720204e-217 5.0774392892628044e-08 1000 0.9",
                "\nModified Regula Falsi Method used 33 iterations.\nroot is 0.000000"},
        Session{"RealFChangesSignBetweenTheRootAndTheNextNumber",
                "7.383182958312288 7.380294054800626 2.94692097927157e-07 10000 1.0",
                "\nModified Regula Falsi Method used 5 iterations.\nroot is 7.381077"},
        // Near 4e-16 the rounding of 1/x has lost cos(1/x): f as computed
        // changes sign where the real f has no root within criteria *
        // |b - a| (checked with mpmath's intervals), and the proof shows it.
        Session{"RealFHasNoRootNearTheChangeOfSignOfFAsComputed",
                "4.076306411823361e-16 4.076306411660997e-16 3.1848865880721293e-06 100 0.5",
                "\nModified Regula Falsi Method used 16 iterations.\nroot is 0.000000",
                untrusted("is not bracketed by a change of sign of f",
                          "the real f has no root within criteria * |b - a| of it"),
                not_found},
        // f is NaN at b alone: the cause looks at both ends.
        Session{"CriteriaAboveOneWithNaNAtB", "1 -1 2 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is nan",
                untrusted("is not a number", f_not_a_number), not_found},
        // A change of sign at the ends and a factor in (0, 1]: only the
        // criteria of 1 let the search stop outside the interval.
        Session{"CriteriaOfOneStopsOutsideTheInterval",
                "2.2700629454897103 0.09096406639088013 1 100 0.9",
                "\nModified Regula Falsi Method used 3 iterations.\nroot is 0.090964",
                untrusted("lies outside the interval [0.09096406639088013, 2.2700629454897103]",
                          criteria_too_big),
                not_found},
        // The longest interval that the line shows: both ends 23 characters
        // long in their shortest form.
        Session{"LongestEndsOfTheInterval",
                "1.1049135167112177e-100 1.1081736394019886e-100 2 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is 0.000000",
                untrusted("lies outside the interval [1.1049135167112177e-100, "
                          "1.1081736394019886e-100]",
                          same_sign),
                not_found},
        Session{"EndsOfElevenDigits", "1.0000000001 2.0000000001 2 100 0.9",
                "\nModified Regula Falsi Method used 1 iterations.\nroot is -6.141668",
                untrusted("lies outside the interval [1.0000000001, 2.0000000001]", same_sign),
                not_found},
        // A factor of 0 wipes out the stored value of a, and 0 times f at
        // the estimate is no change of sign.
        Session{"FactorOfZeroWipesOutTheSignChange",
                "0.9655344840712142 0.21367661171880928 0.3 34 0", no_crossing_ending,
                no_root(bad_factor), not_found},
        // The limit is reached only by an iteration that would go on.
        Session{"ConvergedAtTheLastIterationAllowed", "1 1.5 0.1 3 0.9",
                "\nModified Regula Falsi Method used 3 iterations.\nroot is 1.480817"},
        // The bracket reaches criteria * |b - a| beyond the root on both
        // sides, and only so far does the real f change sign.
        Session{"ProvenWithTheWholeBracket", "0.4 1.5 0.1 50 0.1",
                "\nModified Regula Falsi Method used 13 iterations.\nroot is 0.449594"},
        // Upper-case hexadecimal digits and words are numbers too.
        Session{"UpperCaseHexadecimalDigit", "1 0xA 0.000001 100 0.9", no_crossing_ending,
                no_root(same_sign), not_found},
        Session{"UpperCaseInfinity", "1 INFINITY 0.000001 100 0.9", no_crossing_ending,
                no_root(f_not_a_number), not_found},
        // The value in a line is in its shortest form, even where that is
        // not the plainest.
        Session{"ShortestFormOfTen", "10x", excessive_ending,
                not_a_number(name_a, "it counts as 1e+01 and every later value as 0") +
                    no_root("max iterations allows no step"),
                trouble},
        // A factor outside (0, 1] is no fault in itself.
        Session{"InfiniteFactorWithARootInside", "1 1.5 0.9 100 inf",
                "\nModified Regula Falsi Method used 2 iterations.\nroot is 1.441089"}),
    [](const auto& row) { return std::string(row.param.name); });

// The proof's other ending, on the program itself: with a sine that is
// wrong on a small range preloaded, f as computed crosses 0 at x =
// 1.6^(1/3), where the real f is about 1.  Under an emulator the preload
// goes to the program, not to the emulator.
class WrongSine : public testing::TestWithParam<Session> {
protected:
    void SetUp() override {
        // AddressSanitizer wants its runtime first among the libraries,
        // before any preloaded one; this one only defines sin.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asan_options =
            (asan != nullptr ? std::string(asan) + ":" : "") + "verify_asan_link_order=0";
        setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
        const std::string preload = std::string("LD_PRELOAD=") + REGULA_FALSI_WRONG_SINE;
        if (ProgramCommand().emulated()) {
            setenv("QEMU_SET_ENV", preload.c_str(), 1);
        } else {
            setenv("LD_PRELOAD", REGULA_FALSI_WRONG_SINE, 1);
        }
    }
    void TearDown() override {
        unsetenv("QEMU_SET_ENV");
        unsetenv("LD_PRELOAD");
    }
};

TEST_P(WrongSine, ShowsThatTheRealFHasNoRootNear) {
    const ProgramRun run = run_program(GetParam().input);
    EXPECT_EQ(run.output, piped_prompts() + GetParam().after_prompts);
    EXPECT_EQ(run.errors, GetParam().errors);
    EXPECT_EQ(run.exit_status, GetParam().exit_status);
}

const std::string no_real_root = "the real f has no root within criteria * |b - a| of it";

INSTANTIATE_TEST_SUITE_P(
    Preloaded, WrongSine,
    testing::Values(
        Session{"RootOfFAsComputedOnly", "1.15 1.2 0.001 100 0.9",
                "\nModified Regula Falsi Method used 12 iterations.\nroot is 1.169614",
                untrusted("is not bracketed by a change of sign of f", no_real_root), not_found},
        // A lost reply outranks it.
        Session{"TroubleOutranksARootShownFalse", "1.15 1.2 0.001 100 0.9x",
                "\nModified Regula Falsi Method used 12 iterations.\nroot is 1.169614",
                not_a_number(name_factor, "it counts as 0.9") +
                    untrusted("is not bracketed by a change of sign of f", no_real_root),
                trouble}),
    [](const auto& row) { return std::string(row.param.name); });

// Each cause of a failure, and where two hold at once, the first in the
// order of the causes wins.
struct FailedSearch {
    const char* name;
    std::string replies;
    bool crossing;  // false: no sign change; true: the iteration limit
    std::string cause;
};

void PrintTo(const FailedSearch& f, std::ostream* os) { *os << f.name; }

class FailedSearches : public testing::TestWithParam<FailedSearch> {};

TEST_P(FailedSearches, SayWhyAfterTheRootLine) {
    const FailedSearch& f = GetParam();
    const ProgramRun run = run_program(f.replies + "\n");
    EXPECT_EQ(run.output, piped_prompts() + (f.crossing ? excessive_ending : no_crossing_ending));
    EXPECT_EQ(run.errors, no_root(f.cause));
    EXPECT_EQ(run.exit_status, not_found);
}

const std::string no_width = "no width is below a convergence criteria of ";
const std::string too_close =
    "the interval cannot get narrower than the convergence criteria, as binary64 numbers near "
    "the root are farther apart";
const std::string repeated =
    "with a relaxation factor of 1e-300 the search repeated itself every 2 iterations from "
    "iteration 2";
const std::string stood_still =
    "with a relaxation factor of 1 the estimates stopped moving at "
    "iteration 11";

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedSearches,
    testing::Values(
        FailedSearch{"EndWhereFIsNotANumber", "0 1.5 0.000001 100 0.9", false, f_not_a_number},
        FailedSearch{"EndBeyondTheDomainBeforeABadFactor", "1e300 1.5 0.000001 100 2", false,
                     f_not_a_number},
        FailedSearch{"EqualEnds", "1 1 2 100 0.9", false, "the ends are equal"},
        FailedSearch{"EqualEndsBeforeABadFactor", "1 1 0.000001 100 -1", false,
                     "the ends are equal"},
        FailedSearch{"SameSign", "1 2 0.000001 100 0.9", false, same_sign},
        FailedSearch{"SameSignBeforeABadFactor", "1 2 0.000001 100 1.5", false, same_sign},
        FailedSearch{"NegativeFactor", "1 1.5 0.000001 100 -0.5", false, bad_factor},
        // A factor this small makes one stored value tiny beside the other,
        // and the second estimate lands outside f's domain.
        FailedSearch{"EstimateWhereFIsNotANumber", "1.4541234911265564 1e-300 1e-9 2961 4.9e-324",
                     false, "f is not a number at the estimate of iteration 2"},
        FailedSearch{"EstimateWithTheSignOfBothStoredValues",
                     "1.7632180053412103 1.91e-17 1e-3 105 4.9e-324", false,
                     "f at the estimate of iteration 2 has the sign of both stored values"},
        FailedSearch{"NoStep", "1 1.5 0.000001 0 0.9", true, "max iterations allows no step"},
        FailedSearch{"NoStepBeforeCriteriaAndFactor", "1 1.5 0 -3 2", true,
                     "max iterations allows no step"},
        FailedSearch{"CriteriaZero", "1 1.5 0 100 0.9", true, no_width + "0"},
        FailedSearch{"CriteriaNegative", "1 1.5 -1 100 0.9", true, no_width + "-1"},
        FailedSearch{"CriteriaNaN", "1 1.5 nan 100 0.9", true, no_width + "nan"},
        FailedSearch{"CriteriaZeroBeforeStandingStill", "1.5 2 0 100 1", true, no_width + "0"},
        FailedSearch{"FactorAboveOne", "1 1.5 0.000001 100 1.5", true, bad_factor},
        FailedSearch{"FactorAboveOneBeforeTheSpacing", "1 1.5 1e-17 100 1.5", true, bad_factor},
        FailedSearch{"CriteriaBelowTheSpacing", "1 1.5 1e-16 100 0.9", true, too_close},
        // Near the root binary64 numbers lie 2.2e-16 apart, 4.4e-16 of the
        // width 0.5; a criteria of 5e-16 converges.
        FailedSearch{"CriteriaJustBelowTheSpacingOverTheWidth", "1 1.5 4e-16 100 0.9", true,
                     too_close},
        FailedSearch{"SpacingBeforeStandingStill", "1.5 2 1e-17 100 1", true, too_close},
        FailedSearch{"SpacingBeforeAFactorThatWipesOut", "1 1.5 1e-17 100 4.9e-324", true,
                     too_close},
        // The value stored for b, and with the ends swapped that for a.
        FailedSearch{"FactorWipesOutTheStoredValueAtB", "1 1.5 0.000001 100 4.9e-324", true,
                     "the relaxation factor 5e-324 made the stored value of f 0"},
        FailedSearch{"FactorWipesOutTheStoredValueAtA", "1.5 1 0.000001 100 4.9e-324", true,
                     "the relaxation factor 5e-324 made the stored value of f 0"},
        FailedSearch{"EstimatesStandStill", "1.5 2 0.000001 100 1", true, stood_still},
        // At the iteration where they first stand still, and not before.
        FailedSearch{"EstimatesStandStillAtTheLimit", "1.5 2 0.000001 11 1", true, stood_still},
        FailedSearch{"EstimatesStillMovingAtTheLimit", "1.5 2 0.000001 10 1", true,
                     "none within 10 iterations; more may reach the criteria"},
        // The first iteration from which both ends stay: b last moved at
        // iteration 7, a at 5.
        FailedSearch{"EstimatesStandStillOnceBothEndsStay",
                     "12326.155319845466 12326.155319868389 0.00026011142660930587 100 1.0", true,
                     "with a relaxation factor of 1 the estimates stopped moving at iteration 7"},
        // Each estimate lands on an end, and the stored values take turns:
        // iteration 4 starts where iteration 2 did, and the limit of 3 stops
        // the search on its way there.
        FailedSearch{"SearchRepeatsItself", "1 1.5 0.000001 100 1e-300", true, repeated},
        FailedSearch{"SearchRepeatsItselfAtTheLimit", "1 1.5 0.000001 3 1e-300", true, repeated},
        FailedSearch{"SearchStoppedBeforeItRepeats", "1 1.5 0.000001 2 1e-300", true,
                     "none within 2 iterations; more may reach the criteria"},
        // The spacing wins over the limit, judged on the ends that the last
        // estimate leaves, all above 2: [1.9, 2.2] holds numbers closer.
        FailedSearch{"SpacingOfTheNextEndsBeforeTheLimit", "1.9 2.2 1e-15 1 0.9", true, too_close},
        // f has the same sign at both ends, and a sign change between: the
        // spacing wins over the signs and the limit.
        FailedSearch{"SpacingBeforeTheSignsAndTheLimit", "1.2 1.9 1e-300 5 0.9", true, too_close},
        FailedSearch{"SameSignAtTheLimit", "1.5 2.2 0.000001 3 0.9", true, same_sign},
        FailedSearch{"MoreMayReachIt", "1 1.5 0.000001 3 0.9", true,
                     "none within 3 iterations; more may reach the criteria"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each of the five replies lost in turn, by a letter and by the end of the
// input: the replies before it are taken, it and the later ones count as 0,
// which the line says, but at the last prompt, where no later one is left.
// Every such run then reaches the iteration limit: a lost reply before the
// count leaves a count of 0, which allows no iteration, and a lost factor
// of 0 stalls the search.
struct LostReply {
    const char* value;  // as the prompt names it
    std::string replies_before;
};

void PrintTo(const LostReply& r, std::ostream* os) { *os << r.value; }

class LostReplies : public testing::TestWithParam<LostReply> {};

TEST_P(LostReplies, AreReportedOnceAndCountAsTrouble) {
    const LostReply& r = GetParam();
    for (const bool by_a_letter : {true, false}) {
        const ProgramRun run =
            run_program(r.replies_before + (by_a_letter ? "q 1.5 0.000001 100 0.9\n" : ""));
        EXPECT_EQ(run.output, piped_prompts() + excessive_ending);
        const std::string at_a_letter = r.value == std::string(name_factor)
                                            ? not_a_number(r.value, "it counts as 0")
                                            : not_a_number(r.value);
        // A lost factor counts as 0, which no search can use; any other lost
        // reply leaves a count of 0, which allows no step.
        const std::string why = r.value == std::string(name_factor) ? no_root(bad_factor) : no_step;
        EXPECT_EQ(run.errors, (by_a_letter ? at_a_letter : input_ended(r.value)) + why);
        EXPECT_EQ(run.exit_status, trouble);
    }
}

INSTANTIATE_TEST_SUITE_P(EachReply, LostReplies,
                         testing::Values(LostReply{name_a, ""}, LostReply{name_b, "1 "},
                                         LostReply{name_criteria, "1 1.5 "},
                                         LostReply{name_count, "1 1.5 0.000001 "},
                                         LostReply{name_factor, "1 1.5 0.000001 100 "}),
                         [](const auto& row) {
                             std::string name = row.param.value;
                             std::erase(name, ' ');
                             return name;
                         });

// Failures of the streams themselves.  The dialogue runs on (after a read
// failure, as at the end of input), and the run ends with one diagnostic
// and status 2; only an unignored SIGPIPE ends it at once.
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
const std::string as_at_end_of_input = piped_prompts() + excessive_ending;

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamFaults,
    testing::Values(StreamFault{"OutputToAFullDevice",
                                typical_replies,
                                {Input::file, Output::full_device},
                                "",
                                "regula-falsi: write error: No space left on device\n",
                                trouble},
                    StreamFault{"OutputClosed",
                                typical_replies,
                                {Input::file, Output::closed},
                                "",
                                "regula-falsi: write error: Bad file descriptor\n",
                                trouble},
                    StreamFault{"InputClosed",
                                typical_replies,
                                {Input::closed, Output::pipe},
                                as_at_end_of_input,
                                no_step + "regula-falsi: read error: Bad file descriptor\n",
                                trouble},
                    StreamFault{"InputIsADirectory",
                                "",
                                {Input::directory, Output::pipe},
                                as_at_end_of_input,
                                no_step + "regula-falsi: read error: Is a directory\n",
                                trouble},
                    StreamFault{"PipeClosedEarlyWithSigpipeIgnored",
                                typical_replies,
                                {Input::file, Output::pipe_closed_early, true},
                                "",
                                "regula-falsi: write error: Broken pipe\n",
                                trouble},
                    // Both streams fail: the read error is told first.
                    StreamFault{"InputADirectoryAndOutputToAFullDevice",
                                "",
                                {Input::directory, Output::full_device},
                                "",
                                "regula-falsi: no root found: max iterations allows no step\n"
                                "regula-falsi: read error: Is a directory\n"
                                "regula-falsi: write error: No space left on device\n",
                                trouble},
                    // Two files, on one device: a diagnostic after a prompt
                    // needs no line break first, as it would in one file.
                    StreamFault{"OutputAndErrorsInTwoFiles",
                                "1 x",
                                {Input::file, Output::file},
                                as_at_end_of_input,
                                "regula-falsi: the reply for b is not a number; it and every "
                                "later value count as 0\n"
                                "regula-falsi: no root found: max iterations allows no step\n",
                                trouble},
                    StreamFault{"OutputToDevNullBesideAFile",
                                "1 x",
                                {Input::file, Output::null},
                                "",
                                "regula-falsi: the reply for b is not a number; it and every "
                                "later value count as 0\n"
                                "regula-falsi: no root found: max iterations allows no step\n",
                                trouble},
                    // SIGPIPE keeps its default action, which ends the program at once.
                    StreamFault{"PipeClosedEarlyEndsTheProgramBySignal",
                                typical_replies,
                                {Input::file, Output::pipe_closed_early, false},
                                "",
                                "",
                                -1}),
    [](const auto& row) { return std::string(row.param.name); });

// Standard output and standard error in one file or one pipe, as `>log
// 2>&1` and `2>&1 |` make them: each diagnostic starts a line, as on a
// shared terminal, and standard output's bytes are those it has alone.
struct SharedLog {
    const char* name;
    std::string input;
    Streams streams;
    std::string log;
    int exit_status;
};

void PrintTo(const SharedLog& l, std::ostream* os) { *os << l.name; }

class SharedLogs : public testing::TestWithParam<SharedLog> {};

TEST_P(SharedLogs, StartEachDiagnosticOnALineOfItsOwn) {
    const SharedLog& l = GetParam();
    const ProgramRun run = run_program(l.input, l.streams);
    EXPECT_EQ(run.output, l.log);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, l.exit_status);
}

const Streams log_file{.output = Output::file, .errors_to_output = true};
const Streams log_pipe{.errors_to_output = true};
const std::string untrusted_at_the_root_line =
    "\nModified Regula Falsi Method used 7 iterations.\nroot is 1.480950\n" +
    untrusted("lies outside the interval [1.5, 2.2]", same_sign);

INSTANTIATE_TEST_SUITE_P(
    Logs, SharedLogs,
    testing::Values(SharedLog{"FileWithoutDiagnostics", typical_replies, log_file,
                              piped_prompts() + typical_ending, found},
                    SharedLog{"FileAfterTheRootLine", "1.5 2.2 0.000001 100 0.9", log_file,
                              piped_prompts() + untrusted_at_the_root_line, not_found},
                    SharedLog{"PipeAfterAPrompt", "1 x", log_pipe,
                              std::string(prompt_a) + prompt_b + "\n" + not_a_number(name_b) +
                                  prompt_criteria + prompt_count + prompt_factor +
                                  excessive_ending + "\n" + no_step,
                              trouble},
                    // The second line follows the first without a line break of its own.
                    SharedLog{"PipeWithTwoLinesInARow",
                              "1.5 2.2 0.000001 100 0.9",
                              {.input = Input::connection_reset, .errors_to_output = true},
                              piped_prompts() + untrusted_at_the_root_line +
                                  "regula-falsi: read error: Connection reset by peer\n",
                              trouble}),
    [](const auto& row) { return std::string(row.param.name); });

// A read that fails after a reply of any kind is told with the errno of
// that read, whether it failed within the reply, at the character after a
// word, or after a number that set errno of its own (1e999 overflows).
TEST(StreamFaults, ConnectionResetAfterAnyReplyIsToldWithItsOwnErrno) {
    for (const char* replies :
         {"1", "1 1.5", "1e999", "nan", "inf", "infinity", "NaN", "in", "1e", "0x1p-", "+",
          "1 1.5 0.000001 100", "1 1.5 0.000001 +", "1 1.5 0.000001 100 0.9"}) {
        const ProgramRun run = run_program(replies, {.input = Input::connection_reset});
        // The last line, after the line about the search that the lost
        // replies left, where it has one.
        const std::string reset = "regula-falsi: read error: Connection reset by peer\n";
        EXPECT_TRUE(run.errors.ends_with(reset)) << replies << ": " << run.errors;
        EXPECT_EQ(run.errors.find("read error"), run.errors.size() - reset.size() + 14)
            << replies << ": " << run.errors;
        EXPECT_EQ(run.exit_status, trouble) << replies;
    }
}

// glibc holds a whole numeric reply in memory; when that fails, the read
// fails without setting either indicator of the stream.  Taken as the end of
// input, the later replies would be read into the wrong values.
TEST(StreamFaults, ReplyTooLongForTheMemoryIsAReadError) {
#ifdef REGULA_FALSI_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer cannot run under a limit on the address space";
#else
    if (ProgramCommand().emulated()) {
        GTEST_SKIP() << "under an emulator the limit on the address space binds the "
                        "emulator, not the program";
    }
    Streams limited;
    limited.address_space_limit = std::size_t{64} << 20;
    const std::string reply = "1." + std::string(100'000'000, '0');
    const ProgramRun run = run_program(reply + " 1.5 0.000001 100 0.9", limited);
    EXPECT_EQ(run.output, as_at_end_of_input);
    EXPECT_EQ(run.errors, no_step + "regula-falsi: read error: Cannot allocate memory\n");
    EXPECT_EQ(run.exit_status, trouble);
    // It stops reading where the memory ran out, so an endless reply ends too.
    EXPECT_LT(run.input_read, static_cast<long>(reply.size()));
#endif
}

// The program finds its proof's library from its own file: a copy of the
// program alone ends its dialogue as always, then says that the library is
// missing, as trouble; with the library copied beside it as an install lays
// it out, the copy proves its root, also when started through a link from
// another folder.
TEST(ProofLibrary, IsFoundFromTheProgramsOwnFileWhereverItIs) {
    namespace fs = std::filesystem;
    char folder[] = "/tmp/regula-falsi-copy-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path root = folder;
    const fs::path program = root / "bin" / "regula-falsi";
    fs::create_directories(program.parent_path());
    fs::copy_file(REGULA_FALSI_PROGRAM, program);
    // A root that the fast path cannot prove: only MPFI does.
    const std::string replies =
        "274526711957427.97 274526711959321.09 2.4594291537169811e-05 100 0.3";
    const std::string ending =
        "\nModified Regula Falsi Method used 17 iterations.\nroot is 274526711958095.468750";
    Streams copy;
    copy.program = program.c_str();

    // The path named is the one the program looked at, its "../" resolved.
    const fs::path library =
        (program.parent_path() / REGULA_FALSI_PROOF_LIBRARY).lexically_normal();
    const ProgramRun alone = run_program(replies, copy);
    EXPECT_EQ(alone.output, piped_prompts() + ending);
    EXPECT_EQ(alone.errors, line("the proof's library could not be opened: " + library.string() +
                                 ": cannot open shared object file: No such file or directory"));
    EXPECT_EQ(alone.exit_status, trouble);

    fs::create_directories(library.parent_path());
    fs::copy_file(REGULA_FALSI_PROOF_MODULE, library);
    const fs::path link = root / "elsewhere" / "regula-falsi";
    fs::create_directories(link.parent_path());
    fs::create_symlink(program, link);
    for (const fs::path& started : {program, link}) {
        Streams installed;
        installed.program = started.c_str();
        const ProgramRun run = run_program(replies, installed);
        EXPECT_EQ(run.output, piped_prompts() + ending) << started;
        EXPECT_EQ(run.errors, "") << started;
        EXPECT_EQ(run.exit_status, found) << started;
    }
    fs::remove_all(root);
}

}  // namespace
