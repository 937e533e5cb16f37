// Whether the root that a modified regula falsi search returns can be
// promised: what can be wrong with it, and its likeliest cause; and the
// proof that the real function that f stands for has a root near it, or
// has none.  Generic, as the search is; it includes nothing of this program
// but the search.
#ifndef REGULA_FALSI_CERTIFICATE_HPP
#define REGULA_FALSI_CERTIFICATE_HPP

#include <cmath>

#include "search.hpp"

namespace regula_falsi {

// The interval between two ends, whichever of them comes first.
struct Interval {
    double low;
    double high;
    constexpr bool holds(double x) const { return low <= x && x <= high; }
};

constexpr Interval between(double a, double b) { return b < a ? Interval{b, a} : Interval{a, b}; }

// What can be wrong with the root of a success, in the order in which it is
// looked for: the first that holds is the one reported.
enum class Doubt {
    none,
    not_a_number,
    infinite,
    outside_interval,  // the interval between(a, b) that was given
    not_bracketed,     // by a change of sign of f
    not_proven,        // the proof could decide nothing
};

// The likeliest cause of a doubt, judged on f at the ends as given and on
// the settings: the first that holds.
enum class Cause {
    none,
    f_not_a_number_at_an_end,
    same_sign_at_both_ends,
    factor_outside_zero_to_one,  // the relaxation factor is outside (0, 1]
    criteria_not_below_one,
    // None of the above: with a change of sign at the ends and a factor in
    // (0, 1] every estimate lies between the ends it is taken from, but for
    // the rounding of the secant step, so a root outside the interval given,
    // or outside the ends that the last iteration started from, was rounded
    // there.
    rounded_past_an_end,
    // f as computed changes sign around the root, but the real function
    // that it stands for is shown to have no root within criteria * |b - a|
    // of it: near a root, rounding can give f's value the wrong sign.
    no_real_root_within,
    // Neither a root of the real function within criteria * |b - a| nor
    // the absence of one was shown within the proof's budget.
    proof_undecided,
};

// The sign of the real function at a point, where it can be proven.
enum class Sign { negative, positive, undecided };

// The points around a root in which the real function is to change sign.
struct Bracket {
    double low;
    double high;
};

// The points no farther than d = criteria * |b - a| from a root x, taken
// exactly: the interval [x - d, x + d] in which the proof looks.  Its
// points are x + t * d for t in [-1, 1], which need not be binary64
// numbers.
struct Vicinity {
    double x;
    double convergence_criteria;
    double a;
    double b;
};

// How a proof ended.
enum class Proof {
    root_within,     // two points of the vicinity with opposite proven signs
    no_root_within,  // the real function is shown to be 0 nowhere in it
    undecided,       // neither, within the budget below
};

// The budget of the proof: how many signs at points and enclosures over
// pieces it may evaluate in all, its first points included, and how many
// pieces its bisection may keep open at once.  Each evaluation costs from
// tens of thousands of instructions (x near 1) to about a million (x near
// 1e-300 or 1e100, where x^3 or 1/x need more than a thousand bits), so
// that no proof costs more than about a hundred million.  The bisection
// spends it level by level, so that its points are spread over the whole
// vicinity first: where the real function turns faster than binary64
// numbers are spaced, the sign at any one point is a coin toss, and a few
// dozen points find a change of sign.
inline constexpr int proof_evaluations = 160;
inline constexpr int proof_open_pieces = 64;

// The most points that the real function places by the phase of its
// fastest-turning term (phase_points, below).
inline constexpr int proof_phase_points = 4;

// The most points x * 2^k and x * 2^-k that a vicinity far wider than x
// is tried at, each way.
inline constexpr int proof_scale_steps = 24;

// Where a piece is split: a little off its middle, so that the points
// tried never form an evenly spaced grid.  Where the real function turns
// hundreds of times within the vicinity, at a pace that a grid's spacing is
// nearly a multiple of, every point of the grid can have one sign; 7/16
// keeps each t exact in binary64 for a dozen levels and more.  (A count of
// turns can alias any sequence fixed in t, this one too: the points placed
// by the phase are what no count can.)
inline constexpr double proof_split = 7.0 / 16.0;

// Whether a search's root can be promised to the user: whether it is
// certified, on f as computed in binary64, and then proven, on the real
// function.  A certified root is finite, lies in the interval given, and
//   - is an end where f is exactly 0 (no iterations), or
//   - is an estimate at which f is exactly 0 (exact zero), or
//   - lies between the two ends that the last iteration started from, and
//     f, evaluated afresh there (not the stored, relaxed values), is 0 at
//     one of them or has opposite signs at them (converged);
// It is proven where, moreover, the real function that f stands for,
// `real`, is shown to change sign between two points within criteria *
// |b - a| of it (prove(), below).
// Where f is exactly 0 it is so only as computed.  Then, as the real
// function is continuous there, a root of it lies between them, within
// criteria * |b - a| of the root returned.
//
// The convergence test looks only at the width, so a success need not be
// certified: a relaxation factor outside (0, 1] flips or wipes out the sign
// of a stored value, so that the interval kept no longer brackets a change
// of sign; ends without a change of sign give an estimate outside them;
// and a secant step can round past an end.  A failure is never certified
// or proven; it has no root to doubt.  Only a root that passes every test on f as
// computed is put to the proof, the dearest of them.
//
// `real` has `Sign sign(double x)`, the proven sign of the real function at
// x; `Bracket around(double x, double criteria, double a, double b)`, the
// binary64 points no farther than criteria * |b - a| from x, the lowest and
// the highest of them; `Sign sign_at(const Vicinity&, double t)`, the
// proven sign at the exact point x + t * d; and `Sign sign_over(const
// Vicinity&, double t0, double t1)`, the sign proven at once for every
// point from x + t0 * d to x + t1 * d, where one is; and `int
// phase_points(const Vicinity&, double (&t)[proof_phase_points])`, which
// computes no sign but places up to that many points x + t * d where its
// fastest-turning part is near its extremes, and says how many.
struct Certificate {
    bool proven = false;
    Doubt doubt = Doubt::none;  // for a success that is not proven
    Cause cause = Cause::none;
};

// The proven signs seen so far at points of the vicinity.
struct SignsSeen {
    bool positive = false;
    bool negative = false;

    // Notes a sign, and says whether both have now been seen.
    bool add(Sign sign) {
        positive = positive || sign == Sign::positive;
        negative = negative || sign == Sign::negative;
        return positive && negative;
    }
};

// A piece [t0, t1] of the vicinity that may hold a root.
struct Piece {
    double t0;
    double t1;
};

// The evaluations that a proof has spent, and the signs that they showed.
template <class RealFunction>
class Evaluations {
public:
    Evaluations(const RealFunction& real, const Vicinity& v) : real_(real), v_(v) {}

    bool spent() const { return count_ == proof_evaluations; }
    // The proven sign at the binary64 x, or at x + t * d, noted as seen;
    // undecided, without evaluating, once the budget is spent.
    Sign sign(double x) { return spent() ? Sign::undecided : note(real_.sign(x)); }
    Sign sign_at(double t) { return spent() ? Sign::undecided : note(real_.sign_at(v_, t)); }
    // Whether both signs have been seen once it is noted.
    bool at(double x) { return sign(x) != Sign::undecided && both(); }
    bool at_t(double t) { return sign_at(t) != Sign::undecided && both(); }
    // The sign over a piece where one is proven, noted as seen; the
    // bisection asks for it only while the budget lasts.
    Sign over(double t0, double t1) { return note(real_.sign_over(v_, t0, t1)); }
    bool both() const { return seen_.positive && seen_.negative; }

private:
    Sign note(Sign sign) {
        ++count_;
        seen_.add(sign);
        return sign;
    }

    const RealFunction& real_;
    const Vicinity& v_;
    SignsSeen seen_;
    int count_ = 0;
};

// Looks for two points of the vicinity of x at which the real function has
// opposite proven signs, or shows that it is 0 at none of its points, in
// this order, stopping at the first that decides:
//   1. the two points `first`, the cheapest bracket: for a converged
//      search, the last two ends, cut down to the vicinity;
//   2. x itself and the binary64 ends of the vicinity, `binary64`;
//   3. the exact ends x - d and x + d;
//   4. the points that the real function places by the phase of its
//      fastest-turning part, which no count of its turns can alias;
//   5. where the vicinity reaches far beyond x, the binary64 points x * 2^k
//      and x * 2^-k within it, which reach the scale of x itself, however
//      many decades d spans;
//   6. a bisection of [x - d, x + d]: a piece whose enclosure excludes 0
//      holds no root and is dropped; any other is split near its middle,
//      whose sign is compared with those already seen.  It ends when both
//      signs have been seen, when every piece is dropped, or when the budget
//      is spent.
// Every evaluation of the real function counts against the budget.  Where
// d is 0 or below (or the vicinity holds no binary64 number but x), x is
// the only point, and a proven sign there shows that it is no root.
template <class RealFunction>
Proof prove(const RealFunction& real, const Vicinity& v, const Bracket& first,
            const Bracket& binary64) {
    Evaluations<RealFunction> e(real, v);
    // Each point once, the sign at x kept for a vicinity of x alone.
    const double points[] = {first.low, first.high, v.x, binary64.low, binary64.high};
    Sign at_x = Sign::undecided;
    for (int i = 0; i < 5; ++i) {
        bool tried = false;
        for (int j = 0; j < i; ++j) {
            tried = tried || points[j] == points[i];
        }
        if (!tried) {
            const Sign sign = e.sign(points[i]);
            at_x = points[i] == v.x ? sign : at_x;
            if (e.both()) {
                return Proof::root_within;
            }
        }
    }
    const double c = v.convergence_criteria;
    const bool spread =
        std::isfinite(c) && std::isfinite(v.a) && std::isfinite(v.b) && c > 0.0 && v.a != v.b;
    if (!spread) {
        // Only x itself, where d is 0 or below; nothing to bisect where it is
        // infinite or not a number.
        const bool point_only = std::isfinite(c) && std::isfinite(v.a) && std::isfinite(v.b);
        return point_only && at_x != Sign::undecided ? Proof::no_root_within : Proof::undecided;
    }
    if (e.at_t(-1.0) || e.at_t(1.0)) {
        return Proof::root_within;
    }

    double phase[proof_phase_points];
    const int placed = real.phase_points(v, phase);
    for (int i = 0; i < placed && i < proof_phase_points; ++i) {
        // Only points of the vicinity count.
        if (-1.0 <= phase[i] && phase[i] <= 1.0 && e.at_t(phase[i])) {
            return Proof::root_within;
        }
    }

    // binary64 holds only points within d of x, so every point tried here
    // lies in the vicinity.
    for (int k = 1; k <= proof_scale_steps; ++k) {
        const double below = std::ldexp(v.x, -k);
        const double above = std::ldexp(v.x, k);
        const bool tries_below = below > 0.0 && binary64.low <= below;
        const bool tries_above = std::isfinite(above) && above <= binary64.high;
        if (!tries_below && !tries_above) {
            break;
        }
        if ((tries_below && e.at(below)) || (tries_above && e.at(above))) {
            return Proof::root_within;
        }
    }

    // Level by level, each piece split in two.
    Piece pieces[2][proof_open_pieces];
    int open = 2;
    pieces[0][0] = {-1.0, 0.0};
    pieces[0][1] = {0.0, 1.0};
    for (int level = 0; open > 0; level ^= 1) {
        int next = 0;
        for (int i = 0; i < open; ++i) {
            const Piece piece = pieces[level][i];
            if (e.spent()) {
                return Proof::undecided;
            }
            if (e.over(piece.t0, piece.t1) != Sign::undecided) {
                if (e.both()) {
                    return Proof::root_within;
                }
                continue;
            }
            const double middle = piece.t0 + (piece.t1 - piece.t0) * proof_split;
            const bool splits = piece.t0 < middle && middle < piece.t1;
            if (!splits || next + 2 > proof_open_pieces || e.spent()) {
                return Proof::undecided;
            }
            if (e.at_t(middle)) {
                return Proof::root_within;
            }
            pieces[level ^ 1][next++] = {piece.t0, middle};
            pieces[level ^ 1][next++] = {middle, piece.t1};
        }
        open = next;
    }
    return Proof::no_root_within;
}

template <class Function, class RealFunction>
Certificate certify(Function f, const RealFunction& real, const Solution& solution, double a,
                    double b, double convergence_criteria, double relaxation_factor) {
    if (!is_success(solution.outcome)) {
        return {};
    }
    const double x = solution.root;
    bool certain = false;
    if (solution.outcome == Outcome::root_at_a || solution.outcome == Outcome::root_at_b) {
        certain = true;
    } else if (solution.outcome == Outcome::exact_zero) {
        certain = f(x) == 0.0;
    } else {
        const double f_last_a = f(solution.last_a);
        const double f_last_b = f(solution.last_b);
        certain =
            (product_is_zero(f_last_a, f_last_b) || product_is_negative(f_last_a, f_last_b)) &&
            between(solution.last_a, solution.last_b).holds(x);
    }
    const bool inside = between(a, b).holds(x);
    if (certain && std::isfinite(x) && inside) {
        // A real function that has a quick proof (quick_proof.hpp) tries it
        // first; it proves a root or decides nothing.
        if constexpr (requires { real.quick_proof(Vicinity{}, Bracket{}); }) {
            const Interval last = solution.outcome == Outcome::converged
                                      ? between(solution.last_a, solution.last_b)
                                      : Interval{x, x};
            const Vicinity v{x, convergence_criteria, a, b};
            if (real.quick_proof(v, Bracket{last.low, last.high}) == Proof::root_within) {
                return {true, Doubt::none, Cause::none};
            }
        }
        // The cheapest bracket first: for a converged search, its last two
        // ends.  They are within criteria * |b - a| of x by its stopping
        // test, but for the roundings of that test: where the ends given
        // are far apart in magnitude, b - a is rounded, and the ends can
        // then lie a little farther apart.  So they are held to it too.
        const Bracket bracket = real.around(x, convergence_criteria, a, b);
        Bracket first = bracket;
        if (solution.outcome == Outcome::converged) {
            const Interval last = between(solution.last_a, solution.last_b);
            first = {std::fmax(bracket.low, last.low), std::fmin(bracket.high, last.high)};
        }
        const Vicinity v{x, convergence_criteria, a, b};
        switch (prove(real, v, first, bracket)) {
        case Proof::root_within:
            return {true, Doubt::none, Cause::none};
        case Proof::no_root_within:
            return {false, Doubt::not_bracketed, Cause::no_real_root_within};
        case Proof::undecided:
            break;
        }
        return {false, Doubt::not_proven, Cause::proof_undecided};
    }

    Certificate c;
    c.doubt = std::isnan(x)   ? Doubt::not_a_number
              : std::isinf(x) ? Doubt::infinite
              : !inside       ? Doubt::outside_interval
                              : Doubt::not_bracketed;
    const double fa = f(a);
    const double fb = f(b);
    if (std::isnan(fa) || std::isnan(fb)) {
        c.cause = Cause::f_not_a_number_at_an_end;
    } else if ((fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0)) {
        c.cause = Cause::same_sign_at_both_ends;
    } else if (!(relaxation_factor > 0.0 && relaxation_factor <= 1.0)) {
        c.cause = Cause::factor_outside_zero_to_one;
    } else if (!(convergence_criteria < 1.0)) {
        c.cause = Cause::criteria_not_below_one;
    } else if (c.doubt == Doubt::outside_interval ||
               (c.doubt == Doubt::not_bracketed &&
                !between(solution.last_a, solution.last_b).holds(x))) {
        c.cause = Cause::rounded_past_an_end;
    }
    return c;
}

}  // namespace regula_falsi

#endif
