// The proof's cheap first try: the signs of the real function at a few
// binary64 points of the vicinity of a root, each from a fast sign that
// proves it or says undecided, and the distances of those points from the
// root shown in outward-rounded binary64 arithmetic.  Two points within
// criteria * |b - a| of x with opposite proven signs prove what the full
// proof would: a root of the real function lies between them, so within
// that distance of x.  Anything else decides nothing, and the full proof
// runs.  Generic: it includes nothing of this program but the certificate's
// types and the interval arithmetic.
#ifndef REGULA_FALSI_QUICK_PROOF_HPP
#define REGULA_FALSI_QUICK_PROOF_HPP

#include <cmath>
#include <initializer_list>

#include "certificate.hpp"
#include "interval.hpp"

namespace regula_falsi {

// A lower bound of d = criteria * |b - a|: |b - a| and the product each
// rounded to nearest and stepped down by an ulp.  Not above 0 (nothing is
// shown within) where d is not a finite positive number or underflows.
inline double distance_at_least(const Vicinity& v) {
    const double c = v.convergence_criteria;
    if (!(std::isfinite(c) && std::isfinite(v.a) && std::isfinite(v.b) && c > 0.0)) {
        return 0.0;
    }
    const double width = binary64::down(std::fabs(v.b - v.a));
    return width > 0.0 ? binary64::down(width * c) : 0.0;
}

// Whether p is shown to lie within d of x, given d_low <= d: |p - x|
// rounded to nearest and stepped up by an ulp is an upper bound of it.
inline bool shown_within(double p, double x, double d_low) {
    if (p == x) {
        return true;
    }
    return std::isfinite(p) && binary64::up(std::fabs(p - x)) <= d_low;
}

// How many ulps past an end with an undecided sign are tried, and where
// the spread points lie, as fractions of d_low from x.
inline constexpr int quick_steps_past_an_end = 3;
inline constexpr double quick_spread[] = {-7.0 / 16.0, 7.0 / 16.0, -3.0 / 4.0, 3.0 / 4.0};

// Tries, in this order: the ends of `last` (a converged search's last two
// ends; x alone otherwise), stepping up to quick_steps_past_an_end ulps
// farther from x where a sign is undecided; x itself; the binary64
// numbers nearest x - d_low and x + d_low, stepped towards x until shown
// within; and the points of quick_spread.  `sign(double)` is the fast
// sign.  root_within once two points shown within have opposite proven
// signs; undecided otherwise, never no_root_within.
//
// `phase(x, wanted, d_low, points)`, where given, places up to two points
// where the real function is likely to have the sign `wanted`: once x and
// the last ends have shown one sign only, they are tried next.  Where the
// real function turns many times within the vicinity, the points above
// can all fall on one sign, however they are spread.
template <class FastSign, class Phase>
Proof prove_quickly(const FastSign& sign, const Vicinity& v, const Bracket& last,
                    const Phase& phase) {
    const double x = v.x;
    const double d = distance_at_least(v);
    if (!(d > 0.0) || !std::isfinite(x)) {
        return Proof::undecided;
    }
    SignsSeen seen;
    // Every point below at most once: the ends and their steps, x, the two
    // ends of the vicinity and the spread points.
    constexpr int most = 2 * (1 + quick_steps_past_an_end) + 1 + 2 + 2 +
                         static_cast<int>(sizeof quick_spread / sizeof quick_spread[0]);
    double tried[most];
    int count = 0;
    // Whether p adds the sign that completes the pair; a point already tried
    // or not shown within is skipped.  The sign, or undecided.
    Sign at = Sign::undecided;
    auto decides = [&](double p) {
        at = Sign::undecided;
        for (int i = 0; i < count; ++i) {
            if (tried[i] == p) {
                return false;
            }
        }
        if (!shown_within(p, x, d)) {
            return false;
        }
        tried[count++] = p;
        at = sign(p);
        return seen.add(at);
    };
    for (const double end : {last.low, last.high}) {
        double p = end;
        if (decides(p)) {
            return Proof::root_within;
        }
        for (int step = 0; step < quick_steps_past_an_end && at == Sign::undecided && p != x;
             ++step) {
            p = p < x ? binary64::down(p) : binary64::up(p);
            if (decides(p)) {
                return Proof::root_within;
            }
        }
    }
    if (decides(x)) {
        return Proof::root_within;
    }
    if (seen.positive != seen.negative) {
        double placed[2];
        const int placed_count =
            phase(x, seen.positive ? Sign::negative : Sign::positive, d, placed);
        for (int i = 0; i < placed_count && i < 2; ++i) {
            if (decides(placed[i])) {
                return Proof::root_within;
            }
        }
    }
    for (const double direction : {-1.0, 1.0}) {
        double p = x + direction * d;
        for (int step = 0; step < 2 && !shown_within(p, x, d); ++step) {
            p = direction < 0.0 ? binary64::up(p) : binary64::down(p);
        }
        if (decides(p)) {
            return Proof::root_within;
        }
    }
    for (const double t : quick_spread) {
        if (decides(x + t * d)) {
            return Proof::root_within;
        }
    }
    return Proof::undecided;
}

// The same, with no points placed by the phase.
template <class FastSign>
Proof prove_quickly(const FastSign& sign, const Vicinity& v, const Bracket& last) {
    return prove_quickly(sign, v, last, [](double, Sign, double, double(&)[2]) { return 0; });
}

}  // namespace regula_falsi

#endif
