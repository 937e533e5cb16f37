#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "certificate.hpp"
#include "support/proof_properties.hpp"
#include "support/sampled.hpp"

namespace {

using regula_falsi::Bracket;
using regula_falsi::Proof;
using regula_falsi::Sign;
using regula_falsi::Vicinity;

// The vicinity of every case: x = 1 and d = 1/1024 (criteria 2^-10 times
// |2 - 1|), so that the point x + t * d and its t are exact in binary64.
constexpr double x0 = 1.0;
constexpr double d = 1.0 / 1024.0;
constexpr Vicinity vicinity{x0, d, 1.0, 2.0};
double point(double t) { return x0 + t * d; }

// A real function known exactly in the vicinity's own terms: it is
// positive left of its first crossing and changes sign at each crossing;
// at each touch it is 0 without changing sign, as at a double root.  Its
// sign is unknown at every t below `no_value_below`, as for the real f at
// x <= 0.  It counts what the proof asks of it.
struct Known {
    std::vector<double> crossings;
    std::vector<double> touches;
    // Ranges over which no enclosure excludes 0, as where f turns fast.
    std::vector<Bracket> rough;
    double no_value_below = -2.0;
    mutable int evaluations = 0;
    mutable int bisection_evaluations = 0;
    mutable double last = NAN;  // the last point asked for

    bool zero_in(double t0, double t1) const {
        for (const std::vector<double>* zeros : {&crossings, &touches}) {
            for (const double z : *zeros) {
                if (t0 <= z && z <= t1) {
                    return true;
                }
            }
        }
        return false;
    }
    Sign at(double t) const {
        if (t < no_value_below || zero_in(t, t)) {
            return Sign::undecided;
        }
        int crossed = 0;
        for (const double z : crossings) {
            crossed += z < t ? 1 : 0;
        }
        return crossed % 2 == 0 ? Sign::positive : Sign::negative;
    }
    Sign sign(double x) const {
        ++evaluations;
        last = (x - x0) / d;
        return at(last);
    }
    Sign sign_at(const Vicinity& /*v*/, double t) const {
        ++evaluations;
        ++bisection_evaluations;
        last = t;
        return at(t);
    }
    Sign sign_over(const Vicinity& /*v*/, double t0, double t1) const {
        ++evaluations;
        ++bisection_evaluations;
        bool meets_rough = false;
        for (const Bracket& r : rough) {
            meets_rough = meets_rough || (t0 <= r.high && r.low <= t1);
        }
        return t0 < no_value_below || zero_in(t0, t1) || meets_rough ? Sign::undecided : at(t0);
    }
    static int phase_points(const regula_falsi::Vicinity& /*v*/,
                            double (&/*t*/)[regula_falsi::proof_phase_points]) {
        return 0;
    }
};

Known crossing(std::vector<double> crossings) {
    Known k;
    k.crossings = std::move(crossings);
    return k;
}
Known touching(double touch) {
    Known k;
    k.touches = {touch};
    return k;
}
// Crossings around t, where no enclosure anywhere excludes 0: the
// bisection splits every piece, and the change of sign shows only at t.
Known rough_with_crossings_around(double t) {
    Known k = crossing({t - 1e-9, t + 1e-9});
    k.rough = {{-1.0, 1.0}};
    return k;
}
Known no_value_below(double t, std::vector<double> crossings = {}) {
    Known k = crossing(std::move(crossings));
    k.no_value_below = t;
    return k;
}

struct ProofCase {
    const char* name;
    Known real;
    Bracket first;     // in t
    Bracket binary64;  // in t
    Proof proof;
    int most_evaluations;  // that the proof may ask for
    // Where the point that decides it lies, where one does.
    Bracket decided_in = {NAN, NAN};
};

void PrintTo(const ProofCase& c, std::ostream* os) { *os << c.name; }

class Proofs : public testing::TestWithParam<ProofCase> {};

TEST_P(Proofs, StopAtTheFirstStepThatDecides) {
    const ProofCase& c = GetParam();
    const Known& real = c.real;
    const Proof proof =
        regula_falsi::prove(real, vicinity, {point(c.first.low), point(c.first.high)},
                            {point(c.binary64.low), point(c.binary64.high)});
    EXPECT_EQ(proof, c.proof);
    EXPECT_LE(real.evaluations, c.most_evaluations);
    if (!std::isnan(c.decided_in.low)) {
        EXPECT_GE(real.last, c.decided_in.low);
        EXPECT_LE(real.last, c.decided_in.high);
    }
}

constexpr int budget = regula_falsi::proof_evaluations;
constexpr Bracket span(double t) { return {-t, t}; }
constexpr Bracket at(double t) { return {t, t}; }
// The points of the first three steps: the two of the cheapest bracket, x
// and the binary64 ends, and the exact ends.
constexpr int before_bisection = 7;

INSTANTIATE_TEST_SUITE_P(
    Steps, Proofs,
    testing::Values(ProofCase{"TheCheapestBracket", crossing({0.1}), span(0.25), span(0.75),
                              Proof::root_within, 2, at(0.25)},
                    ProofCase{"TheBinary64EndBeyondIt", crossing({0.6}), span(0.25), span(0.75),
                              Proof::root_within, 5, at(0.75)},
                    // x itself, just outside the last ends.
                    ProofCase{"TheRootItself", crossing({0.01}), Bracket{0.05, 0.25}, span(0.75),
                              Proof::root_within, 3, at(0.0)},
                    ProofCase{"TheExactEnds", crossing({0.9}), span(0.25), span(0.75),
                              Proof::root_within, 7, at(1.0)},
                    // Two crossings close together: every point before the bisection
                    // has one sign.
                    ProofCase{"TheBisection", crossing({0.3, 0.35}), span(0.25), span(0.75),
                              Proof::root_within, before_bisection + 40, Bracket{0.3, 0.35}},
                    ProofCase{"NoRootAnywhere", Known{}, span(0.25), span(0.75),
                              Proof::no_root_within, before_bisection + 2},
                    // A double root shows no change of sign, and no piece around it
                    // can be shown free of a root.
                    ProofCase{"ADoubleRoot", touching(0.3), span(0.25), span(0.75),
                              Proof::undecided, before_bisection + budget},
                    // The real function has no value at the lowest points, as the real
                    // f has none at 0 and below: they are never shown free of a root.
                    ProofCase{"NoValueAtTheLowestPoints", no_value_below(-0.5), span(0.25),
                              span(0.75), Proof::undecided, before_bisection + budget},
                    ProofCase{"NoValueAtTheLowestPointsButARoot", no_value_below(-0.5, {0.7}),
                              span(0.25), span(0.4), Proof::root_within, before_bisection + 10},
                    // The budget by what it promises: every piece open, the
                    // first bracket one point so that six points come
                    // before the bisection, and the only change of sign at
                    // the middle of the last piece that 64 open pieces can
                    // split (evaluation 130), and at the 160th evaluation.
                    ProofCase{"NeedsEveryOpenPiece",
                              rough_with_crossings_around(0.9436864852905273), at(0.25), span(0.75),
                              Proof::root_within, 130, at(0.9436864852905273)},
                    ProofCase{"DecidedByTheLastEvaluation",
                              rough_with_crossings_around(-0.6254616379737854), at(0.25),
                              span(0.75), Proof::root_within, 160, at(-0.6254616379737854)}),
    [](const auto& row) { return std::string(row.param.name); });

// Every path of the proof on random functions known exactly: it claims a
// root only where one crosses 0 in the vicinity, no root only where none
// lies in it, and spends no more than its budget.  Each kind of ending is
// met.
TEST(Proofs, KeepTheirPromisesOnRandomFunctions) {
    const auto prove = [](const proof_properties::Model& m, const Vicinity& v, const Bracket& first,
                          const Bracket& binary64) {
        return regula_falsi::prove(m, v, first, binary64);
    };
    for (const std::uint64_t seed : {1U, 2U}) {
        const proof_properties::Findings found =
            proof_properties::check_proofs(prove, seed, sampled(10000));
        EXPECT_EQ(found.broken, 0) << found.first_broken;
        EXPECT_GT(found.root_within, 0);
        EXPECT_GT(found.no_root_within, 0);
        EXPECT_GT(found.undecided, 0);
    }
}

// A vicinity from below 0 to 2^30 around x = 1, where no enclosure
// excludes 0 and the only change of sign lies around x * 2^-24, or x *
// 2^24: the points at the scale of x reach it, 24 steps each way.
TEST(Proofs, ReachTheScaleOfXItself) {
    for (const double scale : {0x1p-24, 0x1p24}) {
        proof_properties::Model m;
        m.positive_only = true;
        m.crossings = {0.9 * scale, 1.1 * scale};
        m.rough = {{-0x1p31, 0x1p31}};
        const Vicinity v{1.0, 0x1p30, 0.0, 1.0};
        const Bracket binary64 = m.around(v.x, v.convergence_criteria, v.a, v.b);
        EXPECT_EQ(regula_falsi::prove(m, v, binary64, binary64), Proof::root_within) << scale;
    }
    // From 0.01 to 1.99: x * 2 lies beyond it, x * 2^-6 still in it.
    proof_properties::Model m;
    m.crossings = {0.9999 * 0x1p-6, 1.0001 * 0x1p-6};
    m.rough = {{-1.0, 3.0}};
    const Vicinity v{1.0, 0.99, 0.0, 1.0};
    const Bracket binary64 = m.around(v.x, v.convergence_criteria, v.a, v.b);
    EXPECT_EQ(regula_falsi::prove(m, v, binary64, binary64), Proof::root_within);
}

// A proof that cannot decide spends its whole budget first.
TEST(Proofs, SpendTheWholeBudgetBeforeGivingUp) {
    const Known real = touching(0.3);
    EXPECT_EQ(regula_falsi::prove(real, vicinity, {point(-0.25), point(0.25)},
                                  {point(-0.75), point(0.75)}),
              Proof::undecided);
    // Every evaluation counts, the first points included.
    EXPECT_EQ(real.evaluations, 160);
}

// Where d = 0 (criteria 0, or equal ends) or is below 0, x is the only
// point: a proven sign there shows that it is no root, and none shows
// nothing.  Where d is infinite or not a number nothing is bisected.
TEST(Proofs, LookOnlyAtTheRootWhereTheDistanceIsNotAboveZero) {
    const double inf = INFINITY;
    const double nan = NAN;
    for (const double criteria : {0.0, -0.5}) {
        const Vicinity v{x0, criteria, 1.0, 2.0};
        const Bracket alone{x0, x0};
        const Known without_root;
        EXPECT_EQ(regula_falsi::prove(without_root, v, alone, alone), Proof::no_root_within);
        const Known root_at_x = crossing({0.0});
        EXPECT_EQ(regula_falsi::prove(root_at_x, v, alone, alone), Proof::undecided);
        EXPECT_EQ(root_at_x.bisection_evaluations, 0);
    }
    for (const double criteria : {inf, nan}) {
        const Known without_root;
        const Bracket alone{x0, x0};
        EXPECT_EQ(regula_falsi::prove(without_root, Vicinity{x0, criteria, 1.0, 2.0}, alone, alone),
                  Proof::undecided);
        EXPECT_EQ(without_root.bisection_evaluations, 0);
    }
    const Known without_root;
    const Bracket alone{x0, x0};
    EXPECT_EQ(regula_falsi::prove(without_root, Vicinity{x0, 0.5, 1.0, 1.0}, alone, alone),
              Proof::no_root_within);
}

}  // namespace
