/*
 * Checks a bracketing root search by its outcome, root, message, iteration count and reported
 * ends. Table rows go through regula_falsi::solve, which takes no function argument, while the
 * ExactRoots fixture hands simple polynomials to regula_falsi::search, so that expected doubles
 * are exact and evaluations can be counted. The message constants and helpers at the top feed the
 * table, the standard output test and the message test, so a change of wording is made in one
 * place. The last groups test the sign and stopping predicates alone, on factors and widths where
 * ordinary rounding or NaN would mislead a caller.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "messages.hpp"
#include "root_finding.hpp"
#include "search.hpp"
#include "six_decimals.hpp"

namespace {

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
// With this limit a loop bound computed as limit - 1 would overflow, as limit + 1 would with
// int32_max; the rows that use the two extremes guard against both.
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// The two literals join without a blank, so the expected text runs "interval.Root will be"; adding
// a space or a line break here fails the rows that end in no_sign_change.
const std::string no_crossing =
    "The function doesn't cross the x-axis in this interval."
    "Root will be set to zero.  Try again.";
const std::string excessive = "Excessive iterations.  Root set to zero.";
// Starts with a newline, which is all that tells this text from exact_zero's for the same count.
std::string converged(int iterations) {
    return "\nModified Regula Falsi Method used " + std::to_string(iterations) + " iterations.";
}
std::string exact_zero(int iterations) {
    return "Modified Regula Falsi Method used " + std::to_string(iterations) + " iterations.";
}

// Rows fill this by position, and most fields are doubles, so two swapped values still compile.
// The first five after the name stand in the order of solve's parameters.
struct Problem {
    // Also becomes the test's name through the lambda that closes the table, so it must be unique
    // and hold only letters, digits or underscores.
    const char* name;
    double a;
    double b;
    double convergence_criteria;
    std::int32_t max_iterations;
    double relaxation_factor;
    std::string message;
    regula_falsi::Outcome outcome;
    // Compared as text, which lets a row expect NaN; an == on doubles could not match it.
    const char* root;  // as "%lf" shows it, or "nan"
};

// googletest finds this by argument-dependent lookup, so it must stay in Problem's namespace;
// without it a failing row is shown as raw bytes.
void PrintTo(const Problem& p, std::ostream* os) { *os << p.name; }

using regula_falsi::Outcome;

class SolverProblems : public testing::TestWithParam<Problem> {};

TEST_P(SolverProblems, EndInOneOutcomeAndReturnItsRoot) {
    const Problem& p = GetParam();
    const regula_falsi::Solution solution = regula_falsi::solve(
        p.a, p.b, p.convergence_criteria, p.max_iterations, p.relaxation_factor);
    // For converged and exact_zero rows this also pins the iteration count, since the text
    // contains it: converged(8) passes only if the search reports 8. The two failure texts hold no
    // count.
    EXPECT_EQ(regula_falsi::outcome_message(solution).text(), p.message);
    EXPECT_EQ(solution.outcome, p.outcome);
    EXPECT_EQ(six_decimals(solution.root), p.root);
    // Six decimals would show a stray 1e-9 as 0.000000 too, so failed rows get this exact
    // comparison as well.
    if (!regula_falsi::is_success(p.outcome)) {
        EXPECT_EQ(solution.root, 0.0) << "a failed search returns exactly 0";
    }
}

// Widths are relative to the interval given, so on [1, 1.5] the first is 0.5 / 0.5 = 1. A
// criterion of 2 accepts it at once; a criterion of 1 does not, because the comparison is strict,
// and with a limit of 1 that row ends as excessive. Criteria of 0 or below cannot be met by an
// absolute width. The two rows on [1, 2] differ only in criteria and show that the stopping test
// comes before the sign test: 2 converges where 1e-6 reports no crossing.
INSTANTIATE_TEST_SUITE_P(
    AllOutcomes, SolverProblems,
    testing::Values(Problem{"TypicalRun", 1, 1.5, 1e-6, 100, 0.9, converged(8), Outcome::converged,
                            "1.480950"},
                    Problem{"HalfRelaxation", 1, 1.5, 1e-6, 100, 0.5, converged(19),
                            Outcome::converged, "1.480950"},
                    Problem{"SwappedEnds", 1.5, 1, 1e-6, 100, 0.9, converged(8), Outcome::converged,
                            "1.480950"},
                    Problem{"PlainRegulaFalsi", 1, 1.5, 1e-6, 100, 1.0, converged(9),
                            Outcome::converged, "1.480950"},
                    Problem{"CriteriaAboveOneStopsAtFirstEstimate", 1, 1.5, 2, 100, 0.9,
                            converged(1), Outcome::converged, "1.441089"},
                    // The first update replaces a and scales fb: the width left at the
                    // second iteration is (1.5 - 1.441089) / 0.5, below one half.
                    Problem{"SecondEstimateFollowsFirstUpdate", 1, 1.5, 0.5, 100, 0.9, converged(2),
                            Outcome::converged, "1.481934"},
                    Problem{"CriteriaOfOneNeverStopsAtFirstIteration", 1, 1.5, 1, 1, 0.9, excessive,
                            Outcome::iteration_limit, "0.000000"},
                    Problem{"IterationLimitReached", 1, 1.5, 1e-6, 3, 0.9, excessive,
                            Outcome::iteration_limit, "0.000000"},
                    Problem{"ZeroIterationLimit", 1, 1.5, 1e-6, 0, 0.9, excessive,
                            Outcome::iteration_limit, "0.000000"},
                    Problem{"NegativeIterationLimit", 1, 1.5, 1e-6, -7, 0.9, excessive,
                            Outcome::iteration_limit, "0.000000"},
                    Problem{"MostNegativeIterationLimit", 1, 1.5, 2, int32_min, 0.9, excessive,
                            Outcome::iteration_limit, "0.000000"},
                    Problem{"LargestIterationLimit", 1, 1.5, 1e-6, int32_max, 0.9, converged(8),
                            Outcome::converged, "1.480950"},
                    Problem{"ZeroCriteriaNeverConverges", 1, 1.5, 0, 100, 0.9, excessive,
                            Outcome::iteration_limit, "0.000000"},
                    Problem{"NegativeCriteriaNeverConverges", 1, 1.5, -1, 100, 0.9, excessive,
                            Outcome::iteration_limit, "0.000000"},
                    // f > 0 at both ends: the secant crosses zero at -6.141668, where f is
                    // not a number.
                    Problem{"NoSignChange", 1, 2, 1e-6, 100, 0.9, no_crossing,
                            Outcome::no_sign_change, "0.000000"},
                    Problem{"NoSignChangeButCriteriaAboveOne", 1, 2, 2, 100, 0.9, converged(1),
                            Outcome::converged, "-6.141668"},
                    Problem{"EqualEnds", 1.2, 1.2, 1e-6, 100, 0.9, no_crossing,
                            Outcome::no_sign_change, "0.000000"},
                    Problem{"EqualEndsEvenWithCriteriaAboveOne", 1.2, 1.2, 2, 100, 0.9, no_crossing,
                            Outcome::no_sign_change, "0.000000"},
                    Problem{"LowerEndAtZero", 0, 1.5, 1e-6, 100, 0.9, no_crossing,
                            Outcome::no_sign_change, "0.000000"},
                    Problem{"LowerEndNegative", -1, 1.5, 1e-6, 100, 0.9, no_crossing,
                            Outcome::no_sign_change, "0.000000"},
                    Problem{"NegativeEndWithCriteriaAboveOne", -1, 1.5, 2, 100, 0.9, converged(1),
                            Outcome::converged, "nan"},
                    Problem{"InfiniteEnd", 1, inf, 2, 100, 0.9, no_crossing,
                            Outcome::no_sign_change, "0.000000"},
                    Problem{"NaNRelaxationFactor", 1, 1.5, 1e-6, 100, nan, no_crossing,
                            Outcome::no_sign_change, "0.000000"},
                    // Regressions for sign tests done on the rounded product.  With these
                    // tiny factors the stored end values shrink until fa*fx underflows
                    // to 0 although neither factor is 0.
                    Problem{"ProductUnderflowIsNotAnExactZero", 1.4, 1.5, 0, 100, -1e-160,
                            no_crossing, Outcome::no_sign_change, "0.000000"},
                    Problem{"ProductUnderflowIsNotAnExactZeroAtOtherEnds", 1, 1.5, 0, 100, -5e-162,
                            no_crossing, Outcome::no_sign_change, "0.000000"},
                    Problem{"ProductUnderflowKeepsItsSign", 1.4, 1.5, 1e-6, 100, -1e-320,
                            converged(4), Outcome::converged, "1.479774"},
                    Problem{"SubnormalProductKeepsItsSign", 1, 1.5, 0, 100, -1e-323, exact_zero(4),
                            Outcome::exact_zero, "1.441089"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each argument counts in its own place: any of the reals taken for
// another gives another count of iterations, or another outcome.
TEST(Solver, FiveArgumentFormPrintsToStandardOutput) {
    // Capture must start before the call, and GetCapturedStdout ends it. The whole output is
    // compared, so a trailing newline would fail the test. The values are those of the
    // HalfRelaxation row, hence 19 iterations and not the 8 that a factor of 0.9 gives.
    testing::internal::CaptureStdout();
    const double root = modified_regula_falsi(1, 1.5, 1e-6, 100, 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), converged(19));
    EXPECT_EQ(six_decimals(root), "1.480950");
}

// The method itself, on functions whose roots are exact: test_function has
// no exact binary64 zero, so it reaches no root at an end, and an exact
// zero only through a stored value of 0.
struct Counted {
    double (*f)(double);
    // A pointer, so that copies of the functor add to the same counter and the const call operator
    // can still increment it.
    int* calls;
    double operator()(double x) const {
        ++*calls;
        return f(x);
    }
};

struct ExactRoots : testing::Test {
    // googletest builds a new fixture for each test, which resets this, but several solve calls
    // within one test add up; check it before the next solve.
    int calls = 0;
    regula_falsi::Solution solve(double (*f)(double), double a, double b, double criteria = 1e-6,
                                 std::int32_t max_iterations = 100, double factor = 0.9) {
        return regula_falsi::search(Counted{f, &calls}, a, b, criteria, max_iterations, factor);
    }
};

double minus_one(double x) { return x - 1.0; }
double minus_one_and_a_half(double x) { return x - 1.5; }
double minus_one_and_a_quarter(double x) { return x - 1.25; }
// At x = 1 this is 0 * -1 = -0.0, so a root at an end has to be recognised from a negative zero
// too.
double roots_at_one_and_two(double x) { return (x - 1.0) * (x - 2.0); }

// All of a Solution, for comparing whole results.
std::string describe(const regula_falsi::Solution& s) {
    // %.17g tells any two different finite doubles apart, and 0 from -0, so equal texts mean equal
    // numbers. The longest result is 39 fixed characters, three doubles of 24 and two ints of 11:
    // 133, plus the terminator, which fits.
    char text[160];
    std::snprintf(text, sizeof text, "root %.17g, outcome %d, %d iterations, from [%.17g, %.17g]",
                  s.root, static_cast<int>(s.outcome), static_cast<int>(s.iterations), s.last_a,
                  s.last_b);
    return text;
}

TEST_F(ExactRoots, RootAtAnEndNeedsNoIteration) {
    // The braces fill a Solution in the order root, outcome, iterations, last_a, last_b.
    EXPECT_EQ(describe(solve(minus_one, 1.0, 3.0)),
              describe({1.0, Outcome::root_at_a, 0, 1.0, 3.0}));
    EXPECT_EQ(calls, 2) << "both ends are evaluated before either is tested";
    EXPECT_EQ(describe(solve(minus_one_and_a_half, 1.0, 1.5)),
              describe({1.5, Outcome::root_at_b, 0, 1.0, 1.5}));
}

TEST_F(ExactRoots, LowerEndWinsWhenBothEndsAreRoots) {
    EXPECT_EQ(solve(roots_at_one_and_two, 1.0, 2.0).outcome, Outcome::root_at_a);
}

TEST_F(ExactRoots, EndRootIsFoundEvenWithNoIterationsAllowed) {
    // A limit of 0 does not hide the root: the ends are tested before the limit counts.
    EXPECT_EQ(describe(solve(minus_one, 1.0, 3.0, 1e-6, 0)),
              describe({1.0, Outcome::root_at_a, 0, 1.0, 3.0}));
}

TEST_F(ExactRoots, EstimateOnTheRootIsAnExactZero) {
    // The first secant estimate of x - 1.25 on [1, 1.5] is exactly 1.25.
    EXPECT_EQ(describe(solve(minus_one_and_a_quarter, 1.0, 1.5)),
              describe({1.25, Outcome::exact_zero, 1, 1.0, 1.5}));
    // Two calls for the ends and one for the estimate: the values -0.25 at 1 and 0.25 at 1.5 put
    // the secant's zero midway.
    EXPECT_EQ(calls, 3) << "one evaluation per iteration";
}

TEST_F(ExactRoots, ConvergenceIsTestedBeforeTheExactZero) {
    // The estimate is again 1.25, where the function is 0, but the first relative width, 1, is
    // already below 2, so convergence is reported instead.
    EXPECT_EQ(solve(minus_one_and_a_quarter, 1.0, 1.5, 2.0).outcome, Outcome::converged);
}

// The ends reported are those that the last iteration started from, not
// the ones it left behind.  On x² - 2 over [1, 2] the first estimate is
// 1 + 1/3, where f < 0, so it becomes a; the second iteration starts from
// [1 + 1/3, 2].  Over [2, 1] the same estimate becomes b instead: the
// limit is reached in either branch.
double two_below_square(double x) { return x * x - 2.0; }

TEST_F(ExactRoots, ReportTheEndsThatTheLastIterationStartedFrom) {
    // Criteria of 0 rule out convergence, so the limit of 1 ends the search just after its first
    // update.
    EXPECT_EQ(describe(solve(two_below_square, 1.0, 2.0, 0.0, 1)),
              describe({0.0, Outcome::iteration_limit, 1, 1.0, 2.0}));
    EXPECT_EQ(describe(solve(two_below_square, 2.0, 1.0, 0.0, 1)),
              describe({0.0, Outcome::iteration_limit, 1, 2.0, 1.0}));
    // The first width, 1, is not below 0.9; the second, (2 - 4/3) / 1 or about 0.667, is, so the
    // search stops at iteration 2.
    const regula_falsi::Solution second = solve(two_below_square, 1.0, 2.0, 0.9, 100);
    // The root is copied from the result, so this compares the outcome, count and ends. The new
    // lower end must match 1.0 + 1.0 / 3.0 to the last bit, which a rearranged secant formula in
    // search could change.
    EXPECT_EQ(describe(second),
              describe({second.root, Outcome::converged, 2, 1.0 + 1.0 / 3.0, 2.0}));
}

TEST_F(ExactRoots, NoIterationAllowedReportsTheGivenEnds) {
    // A negative limit reports 0 iterations, not -5.
    EXPECT_EQ(describe(solve(minus_one_and_a_quarter, 1.0, 2.0, 1e-6, -5)),
              describe({0.0, Outcome::iteration_limit, 0, 1.0, 2.0}));
}

// Each outcome's message, exactly, with its line breaks and double spaces.
TEST(OutcomeMessages, AreTheProgramsFixedTexts) {
    const std::pair<Outcome, std::string> messages[] = {
        {Outcome::root_at_a, "\nNo iterations,root was at lower range value\n"},
        {Outcome::root_at_b, "\nNo iterations, root was at upper range value\n"},
        {Outcome::converged, converged(12)},
        {Outcome::exact_zero, exact_zero(12)},
        {Outcome::no_sign_change, no_crossing},
        {Outcome::iteration_limit, excessive},
    };
    for (const auto& [outcome, text] : messages) {
        // The 12 appears only in the converged and exact-zero texts; the root and the ends appear
        // in none.
        EXPECT_EQ(regula_falsi::outcome_message({0.0, outcome, 12, 1.0, 2.0}).text(), text)
            << "outcome " << static_cast<int>(outcome);
    }
}

// Sign tests must behave as if the product were exact.
struct SignCase {
    double p;
    double q;
    // Never true together with zero, and both are false for a positive product or one that is not
    // a number, such as 0 times infinity.
    bool negative;
    bool zero;
};

void PrintTo(const SignCase& c, std::ostream* os) { *os << c.p << " times " << c.q; }

class ExactProductSign : public testing::TestWithParam<SignCase> {};

TEST_P(ExactProductSign, MatchesTheExactProduct) {
    const SignCase& c = GetParam();
    EXPECT_EQ(regula_falsi::product_is_negative(c.p, c.q), c.negative);
    EXPECT_EQ(regula_falsi::product_is_zero(c.p, c.q), c.zero);
}

// Rows with tiny factors are the ones a rounded product gets wrong: it is
// 0 for 1e-200 * -1e-200.
INSTANTIATE_TEST_SUITE_P(
    Factors, ExactProductSign,
    testing::Values(SignCase{2.0, -3.0, true, false}, SignCase{-2.0, -3.0, false, false},
                    SignCase{1e-200, -1e-200, true, false},
                    SignCase{-1e-200, -1e-200, false, false},
                    SignCase{4.9e-324, -4.9e-324, true, false},
                    SignCase{1e300, -1e300, true, false}, SignCase{0.0, -3.0, false, true},
                    SignCase{-0.0, 3.0, false, true}, SignCase{inf, -1e-300, true, false},
                    SignCase{0.0, inf, false, false}, SignCase{nan, -1.0, false, false},
                    SignCase{0.0, nan, false, false}));

TEST(StoppingTest, ComparesTheAbsoluteWidthStrictly) {
    EXPECT_TRUE(regula_falsi::has_converged(-0.5, 0.6));
    EXPECT_FALSE(regula_falsi::has_converged(0.6, 0.6));
    // Comparisons with NaN are false, so an undefined width does not count as converged even under
    // infinite criteria; a test written as "not (width >= criteria)" would fail here.
    EXPECT_FALSE(regula_falsi::has_converged(nan, inf));
    EXPECT_TRUE(regula_falsi::has_converged(1e300, inf));
}

}  // namespace
