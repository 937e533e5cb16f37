#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "certificate.hpp"
#include "real_function.hpp"
#include "test_function.hpp"

namespace {

using regula_falsi::Bracket;
using regula_falsi::Cause;
using regula_falsi::Doubt;
using regula_falsi::Outcome;
using regula_falsi::Sign;

double square_minus_two(double x) { return x * x - 2.0; }
double minus_one(double x) { return x - 1.0; }
double minus_one_and_a_half(double x) { return x - 1.5; }
double minus_one_and_a_quarter(double x) { return x - 1.25; }
// Defined only for x > 0, like the program's f.
double minus_one_for_positive(double x) {
    return x > 0.0 ? x - 1.0 : std::numeric_limits<double>::quiet_NaN();
}

// The exact signs of the real functions that these stand for.  A fused
// multiply-add rounds x*x - c once, and no binary64 x makes it underflow to
// 0, so its sign is that of the exact value.
Sign sign_of(double value) {
    return value < 0.0 ? Sign::negative : value > 0.0 ? Sign::positive : Sign::undecided;
}
Sign sign_of_square_minus(double x, double c) {
    return std::isfinite(x) ? sign_of(std::fma(x, x, -c)) : Sign::undecided;
}
Sign exact_square_minus_two(double x) { return sign_of_square_minus(x, 2.0); }
// Binary64 differences have the sign of the exact ones.
Sign exact_minus_one(double x) { return sign_of(x - 1.0); }
Sign exact_minus_one_and_a_half(double x) { return sign_of(x - 1.5); }
Sign exact_minus_one_and_a_quarter(double x) { return sign_of(x - 1.25); }
Sign exact_minus_one_for_positive(double x) { return x > 0.0 ? sign_of(x - 1.0) : Sign::undecided; }
// Real functions that f as computed only comes near: each has its root a
// little beyond the root of f, past the bracket that a search leaves.
Sign exact_square_minus_a_little_more_than_two(double x) {
    return sign_of_square_minus(x, 2.0000001);
}
Sign exact_minus_a_little_more_than_one_and_a_quarter(double x) { return sign_of(x - 1.2500001); }
// A real function whose sign cannot be proven on one side of its root, as
// where 4096 bits do not suffice.
Sign square_minus_two_proven_only_above(double x) {
    const Sign sign = exact_square_minus_two(x);
    return sign == Sign::positive ? sign : Sign::undecided;
}
Sign square_minus_two_proven_only_below(double x) {
    const Sign sign = exact_square_minus_two(x);
    return sign == Sign::negative ? sign : Sign::undecided;
}

int sign_calls = 0;

// The real function as certify takes it: the signs given, and the program's
// own bracket around a root where f is exactly 0.
struct KnownSigns {
    Sign (*exact)(double);
    Sign sign(double x) const {
        ++sign_calls;
        return exact(x);
    }
    static Bracket around(double x, double criteria, double a, double b) {
        return regula_falsi::within(x, criteria, a, b);
    }
};

// One search on a function whose roots are exact, and what its certificate
// must say.  A certified root promises a root of f within criteria * |b - a|.
struct CertificateCase {
    const char* name;
    double (*f)(double);
    Sign (*real)(double);
    double a;
    double b;
    double convergence_criteria;
    std::int32_t max_iterations;
    double relaxation_factor;
    Outcome outcome;
    bool certified;
    Doubt doubt;
    Cause cause;
};

void PrintTo(const CertificateCase& c, std::ostream* os) { *os << c.name; }

class Certificates : public testing::TestWithParam<CertificateCase> {};

TEST_P(Certificates, CertifyOnlyARootThatTheSearchCanPromise) {
    const CertificateCase& c = GetParam();
    const regula_falsi::Solution s = regula_falsi::search(c.f, c.a, c.b, c.convergence_criteria,
                                                          c.max_iterations, c.relaxation_factor);
    ASSERT_EQ(s.outcome, c.outcome);
    sign_calls = 0;
    const regula_falsi::Certificate k = regula_falsi::certify(
        c.f, KnownSigns{c.real}, s, c.a, c.b, c.convergence_criteria, c.relaxation_factor);
    EXPECT_EQ(k.certified, c.certified);
    EXPECT_EQ(k.doubt, c.doubt);
    EXPECT_EQ(k.cause, c.cause);
    // The proof is the dearest test: a root that f as computed already
    // refutes is never put to it.
    if (!k.certified && k.cause != Cause::rounding_hides_the_sign) {
        EXPECT_EQ(sign_calls, 0);
    }
}

const double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Searches, Certificates,
    testing::Values(
        CertificateCase{"ConvergedInsideABracket", square_minus_two, exact_square_minus_two, 1, 2,
                        1e-6, 100, 0.9, Outcome::converged, true, Doubt::none, Cause::none},
        // The estimate 1 + 1/7 lies outside the last ends [1 + 1/3, 2],
        // although those still bracket the root.
        CertificateCase{"NegativeFactorLeavesTheLastEnds", square_minus_two, exact_square_minus_two,
                        1, 2, 0.9, 100, -0.5, Outcome::converged, false, Doubt::not_bracketed,
                        Cause::factor_outside_zero_to_one},
        // The kept interval shrinks to the single point 1 + 1/3.
        CertificateCase{"NegativeFactorCollapsesTheInterval", square_minus_two,
                        exact_square_minus_two, 1, 2, 1e-12, 100, -1e-300, Outcome::converged,
                        false, Doubt::not_bracketed, Cause::factor_outside_zero_to_one},
        // The estimate 2 is no root, but one lies within 0.9 of it.
        CertificateCase{"FactorOfZeroKeepsTheBracket", square_minus_two, exact_square_minus_two, 1,
                        2, 0.9, 100, 0.0, Outcome::converged, true, Doubt::none, Cause::none},
        // With the stored value of a wiped out, the estimate is b plus the
        // width, rounded: here one step of binary64 past b.  A factor of 0
        // is as much outside (0, 1] as one below it.
        CertificateCase{"FactorOfZeroRoundsPastB", square_minus_two, exact_square_minus_two, 0.93,
                        1.93, 0.9, 100, 0.0, Outcome::converged, false, Doubt::outside_interval,
                        Cause::factor_outside_zero_to_one},
        CertificateCase{"CriteriaAboveOneWithABracket", square_minus_two, exact_square_minus_two, 1,
                        2, 2, 100, 0.9, Outcome::converged, true, Doubt::none, Cause::none},
        CertificateCase{"CriteriaOfOneWithABracket", square_minus_two, exact_square_minus_two, 1, 2,
                        1, 100, 0.9, Outcome::converged, true, Doubt::none, Cause::none},
        CertificateCase{"CriteriaAboveOneWithoutABracket", square_minus_two, exact_square_minus_two,
                        2, 3, 2, 100, 0.9, Outcome::converged, false, Doubt::outside_interval,
                        Cause::same_sign_at_both_ends},
        // Equal stored values put the secant's zero at infinity.
        CertificateCase{"InfiniteEstimate", square_minus_two, exact_square_minus_two, -1, 1, 2, 100,
                        0.9, Outcome::converged, false, Doubt::infinite,
                        Cause::same_sign_at_both_ends},
        CertificateCase{"ExactZeroWhereFIsZero", minus_one_and_a_quarter,
                        exact_minus_one_and_a_quarter, 1, 1.5, 1e-6, 100, 0.9, Outcome::exact_zero,
                        true, Doubt::none, Cause::none},
        // A tiny negative factor scales the stored value of a to 0, and the
        // sign test takes that for an exact zero at the estimate 1.
        CertificateCase{"ExactZeroThroughAStoredZero", square_minus_two, exact_square_minus_two, 0,
                        2, 0, 100, -1e-320, Outcome::exact_zero, false, Doubt::not_bracketed,
                        Cause::factor_outside_zero_to_one},
        CertificateCase{"NoIterationsAtA", minus_one, exact_minus_one, 1, 3, 1e-6, 100, 0.9,
                        Outcome::root_at_a, true, Doubt::none, Cause::none},
        CertificateCase{"NoIterationsAtB", minus_one_and_a_half, exact_minus_one_and_a_half, 1, 1.5,
                        1e-6, 100, 0.9, Outcome::root_at_b, true, Doubt::none, Cause::none},
        // f as computed is NaN at the other end: a root at an end needs
        // nothing of it.
        CertificateCase{"NoIterationsAtBWithNaNAtA", minus_one_for_positive,
                        exact_minus_one_for_positive, -1, 1, 1e-6, 100, 0.9, Outcome::root_at_b,
                        true, Doubt::none, Cause::none},
        CertificateCase{"NoIterationsAllowedStillFindsAnEnd", minus_one, exact_minus_one, 1, 3,
                        1e-6, 0, 0.9, Outcome::root_at_a, true, Doubt::none, Cause::none},
        CertificateCase{"EndOutsideTheDomain", minus_one_for_positive, exact_minus_one_for_positive,
                        -1, 3, 2, 100, 0.9, Outcome::converged, false, Doubt::not_a_number,
                        Cause::f_not_a_number_at_an_end},
        // The same sign at both ends, a factor outside (0, 1] and criteria
        // above 1 all hold; the one named is the first of them.
        CertificateCase{"SameSignIsTheFirstCause", square_minus_two, exact_square_minus_two, 3, 4,
                        2, 100, -1, Outcome::converged, false, Doubt::outside_interval,
                        Cause::same_sign_at_both_ends},
        // The program's own f: the last secant step lands one unit in
        // the last place below both of the ends it was taken from, which
        // lie inside the interval given.  A factor of exactly 1 is no
        // cause.
        CertificateCase{"StepRoundedPastTheLastEnds", test_function, regula_falsi::proven_sign,
                        1.8713899018574942, 0.35055203351275632, 0.28936488300480501, 300, 1,
                        Outcome::converged, false, Doubt::not_bracketed,
                        Cause::rounded_past_an_end},
        CertificateCase{"InfiniteEndIsNoBracket", square_minus_two, exact_square_minus_two, 1, inf,
                        2, 100, 0.9, Outcome::no_sign_change, false, Doubt::none, Cause::none},
        // The rule on the real function.  Its ends are proven: certified.
        // Where the real function has the same sign at the last ends, f as
        // computed notwithstanding, it is not.
        CertificateCase{"RealFunctionWithTheSameSignAtTheLastEnds", square_minus_two,
                        exact_square_minus_a_little_more_than_two, 1, 2, 1e-12, 100, 0.9,
                        Outcome::converged, false, Doubt::not_bracketed,
                        Cause::rounding_hides_the_sign},
        // A root where f is exactly 0 is proven on the points within
        // criteria * |b - a| = 5e-7 of it (ExactZeroWhereFIsZero above); with
        // d of 0 or below the spacing of binary64 at 1.25 there is no
        // bracket, and with the real root beyond d there is no change of sign.
        CertificateCase{"ExactZeroWithCriteriaZero", minus_one_and_a_quarter,
                        exact_minus_one_and_a_quarter, 1, 1.5, 0, 100, 0.9, Outcome::exact_zero,
                        false, Doubt::not_bracketed, Cause::rounding_hides_the_sign},
        CertificateCase{"ExactZeroWithinLessThanTheSpacing", minus_one_and_a_quarter,
                        exact_minus_one_and_a_quarter, 1, 1.5, 1e-17, 100, 0.9, Outcome::exact_zero,
                        false, Doubt::not_bracketed, Cause::rounding_hides_the_sign},
        CertificateCase{"ExactZeroOfFAsComputedOnly", minus_one_and_a_quarter,
                        exact_minus_a_little_more_than_one_and_a_quarter, 1, 1.5, 1e-7, 100, 0.9,
                        Outcome::exact_zero, false, Doubt::not_bracketed,
                        Cause::rounding_hides_the_sign},
        // One proven sign is no change of sign, whichever end has it.
        CertificateCase{"SignProvenOnlyAboveTheRoot", square_minus_two,
                        square_minus_two_proven_only_above, 1, 2, 1e-6, 100, 0.9,
                        Outcome::converged, false, Doubt::not_bracketed,
                        Cause::rounding_hides_the_sign},
        CertificateCase{"SignProvenOnlyBelowTheRoot", square_minus_two,
                        square_minus_two_proven_only_below, 1, 2, 1e-6, 100, 0.9,
                        Outcome::converged, false, Doubt::not_bracketed,
                        Cause::rounding_hides_the_sign},
        CertificateCase{"NoIterationsWithCriteriaZero", minus_one, exact_minus_one, 1, 3, 0, 100,
                        0.9, Outcome::root_at_a, false, Doubt::not_bracketed,
                        Cause::rounding_hides_the_sign},
        CertificateCase{"FailureHasNothingToCertify", square_minus_two, exact_square_minus_two, 1,
                        2, 1e-6, 3, 0.9, Outcome::iteration_limit, false, Doubt::none,
                        Cause::none}),
    [](const auto& row) { return std::string(row.param.name); });

// The promise itself: wherever a converged search is certified, a root of
// f lies within criteria * |b - a| of the root returned.  Checked over many
// settings on x² - 2, against the binary64 number nearest its root.
TEST(Certificates, KeepTheirPromiseOnAKnownRoot) {
    const double root = std::sqrt(2.0);
    int certified = 0;
    for (double a : {0.5, 1.0, 1.25, 1.4}) {
        for (double b : {1.5, 2.0, 3.0, 10.0}) {
            for (double criteria : {1e-12, 1e-6, 0.01, 0.5, 1.0, 3.0}) {
                for (double factor : {-1.0, -0.5, 0.0, 0.1, 0.5, 0.9, 1.0, 2.0}) {
                    const regula_falsi::Solution s =
                        regula_falsi::search(square_minus_two, a, b, criteria, 200, factor);
                    const regula_falsi::Certificate k =
                        regula_falsi::certify(square_minus_two, KnownSigns{exact_square_minus_two},
                                              s, a, b, criteria, factor);
                    if (k.certified) {
                        ++certified;
                        EXPECT_LE(std::fabs(s.root - root), criteria * std::fabs(b - a))
                            << "a " << a << ", b " << b << ", criteria " << criteria << ", factor "
                            << factor;
                    }
                }
            }
        }
    }
    EXPECT_GT(certified, 0);
}

double minus_one_point_seven(double x) { return x - 1.7; }
Sign exact_minus_one_point_seven(double x) { return sign_of(x - 1.7); }

// The promise is a root within criteria * |b - a| of the root returned,
// and the stopping test only comes near it: it divides and rounds, so the
// last ends of a converged search can lie a little farther from the root
// than that.  Here, by hand, one lies far beyond it, with the only change
// of sign beside it: it is not a root within the distance promised.
TEST(Certificates, ProveNoRootFartherThanTheDistancePromised) {
    const double a = 1.0;
    const double b = 3.0;
    const double criteria = 0.25;  // within 0.5 of the root returned
    const regula_falsi::Solution far{1.0625, Outcome::converged, 2, 1.0, 1.75};
    const regula_falsi::Certificate k = regula_falsi::certify(
        minus_one_point_seven, KnownSigns{exact_minus_one_point_seven}, far, a, b, criteria, 0.9);
    EXPECT_FALSE(k.certified);
    EXPECT_EQ(k.cause, Cause::rounding_hides_the_sign);
    // The same ends with the change of sign within the distance: proven.
    const regula_falsi::Solution near{1.0625, Outcome::converged, 2, 1.0, 1.5};
    EXPECT_TRUE(regula_falsi::certify(square_minus_two, KnownSigns{exact_square_minus_two}, near, a,
                                      b, criteria, 0.9)
                    .certified);
}

}  // namespace
