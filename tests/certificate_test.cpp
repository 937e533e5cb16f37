#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include <mpfr.h>

#include "certificate.hpp"
#include "real_function.hpp"
#include "support/proof_properties.hpp"
#include "support/sampled.hpp"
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

// The real functions that these stand for, x^degree - c with the binary64
// c, and their exact signs at any point, computed with MPFR at bits enough
// that each step is exact.  Each is increasing where it has a value, so its
// sign over a range is the sign shared by its ends.
struct Polynomial {
    int degree;
    double c;
    bool positive_x_only = false;
    // A sign that cannot be proven on one side of the root, as where 4096
    // bits do not suffice.
    Sign unprovable = Sign::undecided;
};

constexpr mpfr_prec_t exact_bits = 8000;

Sign sign_at_point(const Polynomial& p, mpfr_srcptr x) {
    if (!mpfr_number_p(x) || (p.positive_x_only && mpfr_sgn(x) <= 0)) {
        return Sign::undecided;
    }
    mpfr_t value;
    mpfr_init2(value, exact_bits);
    if (p.degree == 2) {
        mpfr_sqr(value, x, MPFR_RNDN);
    } else {
        mpfr_set(value, x, MPFR_RNDN);
    }
    mpfr_sub_d(value, value, p.c, MPFR_RNDN);
    const int sign = mpfr_sgn(value);
    mpfr_clear(value);
    const Sign s = sign < 0 ? Sign::negative : sign > 0 ? Sign::positive : Sign::undecided;
    return s == p.unprovable ? Sign::undecided : s;
}

// x + t * criteria * |b - a|, exactly.
void set_point(mpfr_ptr point, const regula_falsi::Vicinity& v, double t) {
    mpfr_set_d(point, v.b, MPFR_RNDN);
    mpfr_sub_d(point, point, v.a, MPFR_RNDN);
    mpfr_abs(point, point, MPFR_RNDN);
    mpfr_mul_d(point, point, v.convergence_criteria, MPFR_RNDN);
    mpfr_mul_d(point, point, t, MPFR_RNDN);
    mpfr_add_d(point, point, v.x, MPFR_RNDN);
}

int sign_calls = 0;

// The real function as certify takes it: the exact signs of a polynomial,
// and the program's own bracket around a root.
struct KnownSigns {
    Polynomial p;
    Sign sign(double x) const {
        ++sign_calls;
        mpfr_t point;
        mpfr_init2(point, 53);
        mpfr_set_d(point, x, MPFR_RNDN);
        const Sign s = sign_at_point(p, point);
        mpfr_clear(point);
        return s;
    }
    static Bracket around(double x, double criteria, double a, double b) {
        return regula_falsi::within(x, criteria, a, b);
    }
    Sign sign_at(const regula_falsi::Vicinity& v, double t) const {
        ++sign_calls;
        mpfr_t point;
        mpfr_init2(point, exact_bits);
        set_point(point, v, t);
        const Sign s = sign_at_point(p, point);
        mpfr_clear(point);
        return s;
    }
    Sign sign_over(const regula_falsi::Vicinity& v, double t0, double t1) const {
        const Sign low = sign_at(v, t0);
        return low == sign_at(v, t1) ? low : Sign::undecided;
    }
    static int phase_points(const regula_falsi::Vicinity& /*v*/,
                            double (&/*t*/)[regula_falsi::proof_phase_points]) {
        return 0;
    }
};

const Polynomial exact_square_minus_two{2, 2.0};
const Polynomial exact_minus_one{1, 1.0};
const Polynomial exact_minus_one_and_a_half{1, 1.5};
const Polynomial exact_minus_one_and_a_quarter{1, 1.25};
const Polynomial exact_minus_one_for_positive{1, 1.0, true};
// Real functions that f as computed only comes near: each has its root a
// little beyond the root of f, past the bracket that a search leaves.
const Polynomial exact_square_minus_a_little_more_than_two{2, 2.0000001};
const Polynomial exact_minus_a_little_more_than_one_and_a_quarter{1, 1.2500001};
const Polynomial square_minus_two_proven_only_above{2, 2.0, false, Sign::negative};
const Polynomial square_minus_two_proven_only_below{2, 2.0, false, Sign::positive};

// One search on a function whose roots are exact, and what its certificate
// must say.  A proven root promises a root of f within criteria * |b - a|.
struct CertificateCase {
    const char* name;
    double (*f)(double);
    Polynomial real;
    double a;
    double b;
    double convergence_criteria;
    std::int32_t max_iterations;
    double relaxation_factor;
    Outcome outcome;
    bool proven;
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
    EXPECT_EQ(k.proven, c.proven);
    EXPECT_EQ(k.doubt, c.doubt);
    EXPECT_EQ(k.cause, c.cause);
    // The proof is the dearest test: a root that f as computed already
    // refutes is never put to it.
    if (!k.proven && k.cause != Cause::no_real_root_within && k.cause != Cause::proof_undecided) {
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
        // cause.  f as computed refutes the root, so the real function is
        // never asked.
        CertificateCase{"StepRoundedPastTheLastEnds", test_function, exact_minus_one,
                        1.8713899018574942, 0.35055203351275632, 0.28936488300480501, 300, 1,
                        Outcome::converged, false, Doubt::not_bracketed,
                        Cause::rounded_past_an_end},
        CertificateCase{"InfiniteEndIsNoBracket", square_minus_two, exact_square_minus_two, 1, inf,
                        2, 100, 0.9, Outcome::no_sign_change, false, Doubt::none, Cause::none},
        // The rule on the real function.  Its signs at the ends are proven,
        // so is the root.
        // Where the real function has no root within criteria * |b - a|,
        // f as computed notwithstanding, it is shown to have none.
        CertificateCase{"RealFunctionWithNoRootWithinTheDistance", square_minus_two,
                        exact_square_minus_a_little_more_than_two, 1, 2, 1e-12, 100, 0.9,
                        Outcome::converged, false, Doubt::not_bracketed,
                        Cause::no_real_root_within},
        // A root where f is exactly 0 is proven on the points within
        // criteria * |b - a| = 5e-7 of it (ExactZeroWhereFIsZero above).
        // With d = 0 the one point is the root itself, whose sign no
        // interval can prove.
        CertificateCase{"ExactZeroWithCriteriaZero", minus_one_and_a_quarter,
                        exact_minus_one_and_a_quarter, 1, 1.5, 0, 100, 0.9, Outcome::exact_zero,
                        false, Doubt::not_proven, Cause::proof_undecided},
        // No binary64 number but the root lies within d = 5e-18 of it, but
        // the exact x - d and x + d do.
        CertificateCase{"ExactZeroWithinLessThanTheSpacing", minus_one_and_a_quarter,
                        exact_minus_one_and_a_quarter, 1, 1.5, 1e-17, 100, 0.9, Outcome::exact_zero,
                        true, Doubt::none, Cause::none},
        CertificateCase{"ExactZeroOfFAsComputedOnly", minus_one_and_a_quarter,
                        exact_minus_a_little_more_than_one_and_a_quarter, 1, 1.5, 1e-7, 100, 0.9,
                        Outcome::exact_zero, false, Doubt::not_bracketed,
                        Cause::no_real_root_within},
        // One proven sign is no change of sign, whichever side has it, and
        // no piece on the other side can be shown free of a root.
        CertificateCase{"SignProvenOnlyAboveTheRoot", square_minus_two,
                        square_minus_two_proven_only_above, 1, 2, 1e-6, 100, 0.9,
                        Outcome::converged, false, Doubt::not_proven, Cause::proof_undecided},
        CertificateCase{"SignProvenOnlyBelowTheRoot", square_minus_two,
                        square_minus_two_proven_only_below, 1, 2, 1e-6, 100, 0.9,
                        Outcome::converged, false, Doubt::not_proven, Cause::proof_undecided},
        CertificateCase{"NoIterationsWithCriteriaZero", minus_one, exact_minus_one, 1, 3, 0, 100,
                        0.9, Outcome::root_at_a, false, Doubt::not_proven, Cause::proof_undecided},
        CertificateCase{"NoIterationsWithCriteriaZeroAndNoRealRoot", minus_one,
                        exact_minus_one_and_a_quarter, 1, 3, 0, 100, 0.9, Outcome::root_at_a, false,
                        Doubt::not_bracketed, Cause::no_real_root_within},
        CertificateCase{"FailureHasNothingToCertify", square_minus_two, exact_square_minus_two, 1,
                        2, 1e-6, 3, 0.9, Outcome::iteration_limit, false, Doubt::none,
                        Cause::none}),
    [](const auto& row) { return std::string(row.param.name); });

// The promise itself: wherever a converged search is proven, a root of
// f lies within criteria * |b - a| of the root returned.  Checked over many
// settings on x² - 2, against the binary64 number nearest its root.
TEST(Certificates, KeepTheirPromiseOnAKnownRoot) {
    const double root = std::sqrt(2.0);
    int proven = 0;
    for (double a : {0.5, 1.0, 1.25, 1.4}) {
        for (double b : {1.5, 2.0, 3.0, 10.0}) {
            for (double criteria : {1e-12, 1e-6, 0.01, 0.5, 1.0, 3.0}) {
                for (double factor : {-1.0, -0.5, 0.0, 0.1, 0.5, 0.9, 1.0, 2.0}) {
                    const regula_falsi::Solution s =
                        regula_falsi::search(square_minus_two, a, b, criteria, 200, factor);
                    const regula_falsi::Certificate k =
                        regula_falsi::certify(square_minus_two, KnownSigns{exact_square_minus_two},
                                              s, a, b, criteria, factor);
                    if (k.proven) {
                        ++proven;
                        EXPECT_LE(std::fabs(s.root - root), criteria * std::fabs(b - a))
                            << "a " << a << ", b " << b << ", criteria " << criteria << ", factor "
                            << factor;
                    }
                }
            }
        }
    }
    EXPECT_GT(proven, 0);
}

double minus_one_point_seven(double x) { return x - 1.7; }
const Polynomial exact_minus_one_point_seven{1, 1.7};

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
    EXPECT_FALSE(k.proven);
    EXPECT_EQ(k.cause, Cause::no_real_root_within);
    // The same ends with the change of sign within the distance: proven.
    const regula_falsi::Solution near{1.0625, Outcome::converged, 2, 1.0, 1.5};
    EXPECT_TRUE(regula_falsi::certify(square_minus_two, KnownSigns{exact_square_minus_two}, near, a,
                                      b, criteria, 0.9)
                    .proven);
}

// A last end where f is exactly 0 brackets a root as much as a change of
// sign does, whichever of the two it is.
TEST(Certificates, TakeAnExactZeroAtALastEndForABracket) {
    for (const bool zero_last : {true, false}) {
        const regula_falsi::Solution s{0.9, Outcome::converged, 3, zero_last ? 0.5 : 1.0,
                                       zero_last ? 1.0 : 0.5};
        const regula_falsi::Certificate k =
            regula_falsi::certify(minus_one, KnownSigns{exact_minus_one}, s, 0.0, 2.0, 0.25, 0.9);
        EXPECT_TRUE(k.proven) << zero_last;
    }
}

// The same promise on random converged searches whose last two ends, in
// either order, bracket a crossing of a function known exactly, some of
// them and the crossing farther from the root than the distance promised,
// with the ends given in either order too.
TEST(Certificates, KeepTheirPromiseOnRandomSearches) {
    const auto certify = [](auto f, const proof_properties::Model& m,
                            const regula_falsi::Solution& s, double a, double b, double criteria,
                            double factor) {
        return regula_falsi::certify(f, m, s, a, b, criteria, factor);
    };
    for (const std::uint64_t seed : {1U, 2U}) {
        const proof_properties::Findings found =
            proof_properties::check_certificates(certify, seed, sampled(10000));
        EXPECT_EQ(found.broken, 0) << found.first_broken;
        EXPECT_GT(found.root_within, 0);
        EXPECT_GT(found.no_root_within, 0);
    }
}

// Searches on the program's own f whose roots the real f vouches for:
// where every point fixed in t had one sign, the vicinity holding 3.7e8
// turns of sin(x^3) and 1e10 of cos(1/x); a vicinity from below 0 to
// 1.9e315, whose roots near 0.2 lie fifteen decades below x; and one
// beside a root that a proof looking at a piece's one end would miss.
struct Dialogue {
    const char* name;
    double a;
    double b;
    double convergence_criteria;
    std::int32_t max_iterations;
    double relaxation_factor;
};

void PrintTo(const Dialogue& d, std::ostream* os) { *os << d.name; }

class ProvenDialogues : public testing::TestWithParam<Dialogue> {};

TEST_P(ProvenDialogues, AreProvenOnTheRealF) {
    const Dialogue& d = GetParam();
    const regula_falsi::Solution s = regula_falsi::search(
        test_function, d.a, d.b, d.convergence_criteria, d.max_iterations, d.relaxation_factor);
    const regula_falsi::Certificate k =
        regula_falsi::certify(test_function, regula_falsi::RealFunction{}, s, d.a, d.b,
                              d.convergence_criteria, d.relaxation_factor);
    EXPECT_TRUE(k.proven) << static_cast<int>(k.cause);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, ProvenDialogues,
    testing::Values(Dialogue{"ManyTurnsOfTheCube", 62527170.32231592, 62527170.3223161,
                             0.5307665181689584, 200, 0.9},
                    Dialogue{"ManyTurnsOfTheReciprocal", 1.737653168886656e-25,
                             1.7376531688866581e-25, 0.6777749901716208, 200, 0.5},
                    Dialogue{"FifteenDecades", 0.1840396806551924, 1921144526130729.0, 1e+300, 100,
                             0.5},
                    Dialogue{"BesideARoot", 1.6539143599292028e-18, 1.6539144094296904e-18,
                             0.013430888941648728, 100, 1.0}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
