// Whether the root that a modified regula falsi search returns can be
// promised: what can be wrong with it, and its likeliest cause.  Generic, as
// the search is; it includes nothing of this program but the search.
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
    // f as computed changes sign around the root, but the real f that it
    // stands for is not proven to: near a root, rounding can give f's value
    // the wrong sign.
    rounding_hides_the_sign,
};

// The sign of the real function at a point, where it can be proven.
enum class Sign { negative, positive, undecided };

// The points around a root in which the real function is to change sign.
struct Bracket {
    double low;
    double high;
};

// Whether a search's root can be promised to the user.  A certified root is
// finite, lies in the interval given, and
//   - is an end where f is exactly 0 (no iterations), or
//   - is an estimate at which f is exactly 0 (exact zero), or
//   - lies between the two ends that the last iteration started from, and
//     f, evaluated afresh there (not the stored, relaxed values), is 0 at
//     one of them or has opposite signs at them (converged);
// and the real function that f stands for, `real`, is proven to change sign
// in the root's bracket: the points within criteria * |b - a| of it, as
// `real.around` gives them, and for a converged search only those between
// its last two ends.  Where f is exactly 0 it is so only as computed.
// Then, as the real function is continuous there, a root of it lies in the
// bracket, within criteria * |b - a| of the root returned.
//
// The convergence test looks only at the width, so a success need not be
// certified: a relaxation factor outside (0, 1] flips or wipes out the sign
// of a stored value, so that the interval kept no longer brackets a change
// of sign; ends without a change of sign give an estimate outside them;
// and a secant step can round past an end.  A failure is never certified;
// it has no root to doubt.  Only a root that passes every test on f as
// computed is put to the proof, the dearest of them.
//
// `real` has `Sign sign(double x)`, the proven sign of the real function at
// x, and `Bracket around(double x, double criteria, double a, double b)`,
// the binary64 points no farther than criteria * |b - a| from x, the
// lowest and the highest of them.
struct Certificate {
    bool certified = false;
    Doubt doubt = Doubt::none;  // for a success that is not certified
    Cause cause = Cause::none;
};

// Whether the real function is proven to change sign between two points.
template <class RealFunction>
bool changes_sign(const RealFunction& real, const Bracket& bracket) {
    const Sign low = real.sign(bracket.low);
    if (low == Sign::undecided) {
        return false;
    }
    const Sign high = real.sign(bracket.high);
    return high != Sign::undecided && high != low;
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
        // No point of the bracket lies farther than criteria * |b - a| from
        // x.  The last ends of a converged search are that near by its
        // stopping test, but for the roundings of that test: where the ends
        // given are far apart in magnitude, b - a is rounded, and the ends
        // can then lie a little farther apart.  So they are held to it too.
        Bracket bracket = real.around(x, convergence_criteria, a, b);
        if (solution.outcome == Outcome::converged) {
            const Interval last = between(solution.last_a, solution.last_b);
            bracket = {std::fmax(bracket.low, last.low), std::fmin(bracket.high, last.high)};
        }
        if (changes_sign(real, bracket)) {
            return {true, Doubt::none, Cause::none};
        }
        return {false, Doubt::not_bracketed, Cause::rounding_hides_the_sign};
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
