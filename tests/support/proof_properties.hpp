// Random real functions known exactly, and what a proof may say of them:
// the checks that every path of the proof of a root is held to.  A path is
// any callable that takes one of these functions as its real function, in
// the place of the real f, so the same checks run on each.
#ifndef REGULA_FALSI_TESTS_PROOF_PROPERTIES_HPP
#define REGULA_FALSI_TESTS_PROOF_PROPERTIES_HPP

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "certificate.hpp"

namespace proof_properties {

using regula_falsi::Bracket;
using regula_falsi::Proof;
using regula_falsi::Sign;
using regula_falsi::Vicinity;

// Enough bits that every point x + t * d that the cases below make is
// exact: x lies within 2^-20 and 2^21 and d below 2^26 times x, and the
// lowest bits of x, t, criteria and |b - a| lie well above 2^-200, so
// that x + t * d needs fewer than 400.  A model notes any rounding in
// `inexact`, and the checks below fail on it.
constexpr mpfr_prec_t bits = 640;

// A real function of x known exactly: positive below its first crossing,
// changing sign at each crossing, 0 without a change of sign at each
// touch (a double root).  Over a piece that meets a rough range, no
// enclosure excludes 0, as where the real f turns too fast for one; with
// `positive_only` it has no value at 0 and below, as the real f.  It
// counts every evaluation asked of it, and gives the phase points it is
// told to, which need not lie in the vicinity.
struct Model {
    std::vector<double> crossings;
    std::vector<double> touches;
    std::vector<Bracket> rough;
    std::vector<double> phase;
    bool positive_only = false;
    mutable int evaluations = 0;
    mutable bool inexact = false;

    // The sign at the exact point p.
    Sign at(mpfr_srcptr p) const {
        if (positive_only && mpfr_sgn(p) <= 0) {
            return Sign::undecided;
        }
        int below = 0;
        for (const double r : crossings) {
            const int side = mpfr_cmp_d(p, r);
            if (side == 0) {
                return Sign::undecided;
            }
            below += side > 0 ? 1 : 0;
        }
        for (const double r : touches) {
            if (mpfr_cmp_d(p, r) == 0) {
                return Sign::undecided;
            }
        }
        return below % 2 == 0 ? Sign::positive : Sign::negative;
    }
    // Whether a root, a rough range or (without a value) 0 lies in [p0, p1].
    bool undecidable(mpfr_srcptr p0, mpfr_srcptr p1) const {
        if (positive_only && mpfr_sgn(p0) <= 0) {
            return true;
        }
        for (const std::vector<double>* roots : {&crossings, &touches}) {
            for (const double r : *roots) {
                if (mpfr_cmp_d(p0, r) <= 0 && mpfr_cmp_d(p1, r) >= 0) {
                    return true;
                }
            }
        }
        for (const Bracket& r : rough) {
            if (mpfr_cmp_d(p0, r.high) <= 0 && mpfr_cmp_d(p1, r.low) >= 0) {
                return true;
            }
        }
        return false;
    }
    void point(mpfr_ptr p, const Vicinity& v, double t) const {
        mpfr_clear_inexflag();
        mpfr_set_d(p, v.b, MPFR_RNDN);
        mpfr_sub_d(p, p, v.a, MPFR_RNDN);
        mpfr_abs(p, p, MPFR_RNDN);
        mpfr_mul_d(p, p, v.convergence_criteria, MPFR_RNDN);
        mpfr_mul_d(p, p, t, MPFR_RNDN);
        mpfr_add_d(p, p, v.x, MPFR_RNDN);
        inexact = inexact || mpfr_inexflag_p() != 0;
    }

    Sign sign(double x) const {
        ++evaluations;
        mpfr_t p;
        mpfr_init2(p, 53);
        mpfr_set_d(p, x, MPFR_RNDN);
        const Sign s = std::isnan(x) ? Sign::undecided : at(p);
        mpfr_clear(p);
        return s;
    }
    Sign sign_at(const Vicinity& v, double t) const {
        ++evaluations;
        mpfr_t p;
        mpfr_init2(p, bits);
        point(p, v, t);
        const Sign s = at(p);
        mpfr_clear(p);
        return s;
    }
    Sign sign_over(const Vicinity& v, double t0, double t1) const {
        ++evaluations;
        mpfr_t p0;
        mpfr_t p1;
        mpfr_init2(p0, bits);
        mpfr_init2(p1, bits);
        point(p0, v, t0);
        point(p1, v, t1);
        const Sign s = undecidable(p0, p1) ? Sign::undecided : at(p0);
        mpfr_clear(p1);
        mpfr_clear(p0);
        return s;
    }
    // x - d rounded up and x + d rounded down.
    Bracket around(double x, double criteria, double a, double b) const {
        const Vicinity v{x, criteria, a, b};
        mpfr_t p;
        mpfr_init2(p, bits);
        point(p, v, -1.0);
        const double low = mpfr_get_d(p, MPFR_RNDU);
        point(p, v, 1.0);
        const double high = mpfr_get_d(p, MPFR_RNDD);
        mpfr_clear(p);
        return {low, high};
    }
    int phase_points(const Vicinity& /*v*/, double (&t)[regula_falsi::proof_phase_points]) const {
        int n = 0;
        for (const double p : phase) {
            if (n < regula_falsi::proof_phase_points) {
                t[n++] = p;
            }
        }
        return n;
    }

    // The truth about the vicinity: whether a crossing lies in it, and
    // whether nothing in it can be 0.
    bool crosses_within(const Vicinity& v) const { return any_within(v, crossings); }
    bool root_free(const Vicinity& v) const {
        mpfr_t low;
        mpfr_init2(low, bits);
        point(low, v, -1.0);
        const bool reaches_no_value = positive_only && mpfr_sgn(low) <= 0;
        mpfr_clear(low);
        return !reaches_no_value && !any_within(v, crossings) && !any_within(v, touches);
    }
    bool any_within(const Vicinity& v, const std::vector<double>& roots) const {
        mpfr_t low;
        mpfr_t high;
        mpfr_init2(low, bits);
        mpfr_init2(high, bits);
        point(low, v, -1.0);
        point(high, v, 1.0);
        bool any = false;
        for (const double r : roots) {
            any = any || (mpfr_cmp_d(low, r) <= 0 && mpfr_cmp_d(high, r) >= 0);
        }
        mpfr_clear(high);
        mpfr_clear(low);
        return any;
    }
};

// Random numbers for the cases: every one a binary64 number within the
// ranges that keep Model's arithmetic exact.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(engine_);
    }
    int integer(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    // A number of random magnitude 2^low to 2^high.
    double magnitude(int low, int high) {
        return std::ldexp(uniform(1.0, 2.0), integer(low, high));
    }

private:
    std::mt19937_64 engine_;
};

// The binary64 number nearest to x + t * d.
inline double nearest(const Model& m, const Vicinity& v, double t) {
    mpfr_t p;
    mpfr_init2(p, bits);
    m.point(p, v, t);
    const double x = mpfr_get_d(p, MPFR_RNDN);
    mpfr_clear(p);
    return x;
}

// A vicinity of a random size against its x: from far below the spacing
// of binary64 numbers to many times x itself, so that it can reach 0.
inline Vicinity vicinity(Draw& draw) {
    const double x = draw.magnitude(-20, 20);
    const double width = x * draw.magnitude(-30, 0);
    const double criteria = std::ldexp(draw.uniform(1.0, 2.0), draw.integer(-30, 24));
    double a = x - width * draw.uniform(0.0, 1.0);
    double b = a + width;
    if (draw.chance(0.5)) {
        std::swap(a, b);
    }
    return {x, criteria, a, b};
}

// Roots at random points x + t * d, t within 1.3, mostly inside: a few
// crossings, some pairs of them close together, touches, rough ranges;
// or none at all.
inline Model model(Draw& draw, const Vicinity& v) {
    Model m;
    m.positive_only = draw.chance(0.5);
    if (draw.chance(0.2)) {
        return m;
    }
    const auto at = [&](double t) { return nearest(m, v, t); };
    for (int i = draw.integer(0, 3); i > 0; --i) {
        m.crossings.push_back(at(draw.uniform(-1.3, 1.3)));
    }
    if (draw.chance(0.4)) {
        const double t = draw.uniform(-1.0, 1.0);
        const double gap = std::ldexp(1.0, draw.integer(-30, -3));
        m.crossings.push_back(at(t));
        m.crossings.push_back(at(t + gap));
    }
    for (int i = draw.integer(0, 2) - 1; i > 0; --i) {
        m.touches.push_back(at(draw.uniform(-1.2, 1.2)));
    }
    for (int i = draw.integer(0, 2); i > 0; --i) {
        const double t = draw.uniform(-1.0, 1.0);
        m.rough.push_back({at(t), at(t + draw.uniform(0.0, 1.0))});
    }
    for (int i = draw.integer(0, 4) - 2; i > 0; --i) {
        m.phase.push_back(draw.uniform(-1.5, 1.5));
    }
    return m;
}

// What a run of the checks found: how the cases ended, and the first case
// that broke a promise, described.
struct Findings {
    int root_within = 0;
    int no_root_within = 0;
    int undecided = 0;
    int broken = 0;
    std::string first_broken;

    void note(bool ok, const std::string& what) {
        if (!ok && broken++ == 0) {
            first_broken = what;
        }
    }
};

inline std::string describe(const char* what, const Vicinity& v, const Model& m) {
    std::ostringstream s;
    s.precision(17);
    s << what << ": x " << v.x << ", criteria " << v.convergence_criteria << ", a " << v.a << ", b "
      << v.b << ", " << m.crossings.size() << " crossings, " << m.touches.size() << " touches, "
      << m.rough.size() << " rough, " << m.phase.size() << " phase points"
      << (m.positive_only ? ", no value at 0 and below" : "") << ", " << m.evaluations
      << " evaluations";
    return s.str();
}

// prove(real, vicinity, first, binary64) on `cases` random cases: a root
// within only where the model crosses 0 in the vicinity, no root only where
// it has none there, and never more evaluations than the budget.
template <class Prove>
Findings check_proofs(Prove prove, std::uint64_t seed, int cases) {
    Findings found;
    Draw draw(seed);
    for (int i = 0; i < cases; ++i) {
        const Vicinity v = vicinity(draw);
        const Model m = model(draw, v);
        const Bracket binary64 = m.around(v.x, v.convergence_criteria, v.a, v.b);
        // The cheapest bracket: two binary64 points of the vicinity,
        // either the binary64 ends or points within them.
        Bracket first = binary64;
        if (draw.chance(0.5) && binary64.low < binary64.high) {
            first = {nearest(m, v, draw.uniform(-1.0, 0.0)), nearest(m, v, draw.uniform(0.0, 1.0))};
            first = {std::fmax(first.low, binary64.low), std::fmin(first.high, binary64.high)};
        }
        m.evaluations = 0;
        const Proof proof = prove(m, v, first, binary64);
        found.note(!m.inexact, describe("arithmetic not exact", v, m));
        found.note(m.evaluations <= regula_falsi::proof_evaluations,
                   describe("over the budget", v, m));
        switch (proof) {
        case Proof::root_within:
            ++found.root_within;
            found.note(m.crosses_within(v), describe("a root within, falsely", v, m));
            break;
        case Proof::no_root_within:
            ++found.no_root_within;
            found.note(m.root_free(v), describe("no root within, falsely", v, m));
            break;
        case Proof::undecided:
            ++found.undecided;
            break;
        }
    }
    return found;
}

// certify(f, real, solution, a, b, criteria, factor) on `cases` random
// converged searches: f as computed is the model's sign, its last two ends
// bracket a crossing and lie on either side of the root, in either order,
// some of them and the crossing farther from it than d = criteria * |b -
// a|.  A proven root has a crossing within d; one said to have no real
// root has none.
template <class Certify>
Findings check_certificates(Certify certify, std::uint64_t seed, int cases) {
    Findings found;
    Draw draw(seed);
    for (int i = 0; i < cases; ++i) {
        Vicinity v = vicinity(draw);
        Model m;
        m.positive_only = draw.chance(0.5);
        const double low = nearest(m, v, -draw.uniform(0.0, 3.0));
        const double high = nearest(m, v, draw.uniform(0.0, 3.0));
        // The ends given hold the root and the last two ends.
        const double spread = (high - low) * draw.uniform(0.0, 2.0);
        v.a = low - spread * draw.uniform(0.0, 1.0);
        v.b = high + spread * draw.uniform(0.0, 1.0);
        if (draw.chance(0.5)) {
            std::swap(v.a, v.b);
        }
        // d changes with the ends: the last ends are now 0 to 3 times the
        // new d from x, or more.
        m.crossings.push_back(draw.chance(0.5) ? nearest(m, v, draw.uniform(-1.5, 1.5))
                                               : low + (high - low) * draw.uniform(0.0, 1.0));
        if (draw.chance(0.3)) {
            m.crossings.push_back(nearest(m, v, draw.uniform(-2.0, 2.0)));
        }
        const auto f = [&m](double x) {
            const Sign s = m.sign(x);
            return s == Sign::positive ? 1.0 : s == Sign::negative ? -1.0 : 0.0;
        };
        const bool low_first = draw.chance(0.5);
        const regula_falsi::Solution s{v.x, regula_falsi::Outcome::converged, 3,
                                       low_first ? low : high, low_first ? high : low};
        m.evaluations = 0;
        const regula_falsi::Certificate k = certify(f, m, s, v.a, v.b, v.convergence_criteria, 0.9);
        found.note(!m.inexact, describe("arithmetic not exact", v, m));
        if (k.proven) {
            ++found.root_within;
            found.note(m.crosses_within(v), describe("proven, but no root within d", v, m));
        } else if (k.cause == regula_falsi::Cause::no_real_root_within) {
            ++found.no_root_within;
            found.note(m.root_free(v), describe("no real root within, falsely", v, m));
        } else if (k.cause == regula_falsi::Cause::proof_undecided) {
            ++found.undecided;
        }
    }
    return found;
}

}  // namespace proof_properties

#endif
