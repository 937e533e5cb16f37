// Interval arithmetic in binary64 without touching the rounding mode: each
// operation rounds to nearest, as every target does by default, and its
// result is then widened outwards by one unit in the last place.  A result
// rounded to nearest is off by half a unit at most (of the larger spacing
// where it is a power of two), so the widened interval holds the exact
// result; that holds for subnormal and zero results too, whose neighbours
// are a subnormal spacing away.  An operation whose exact result is a
// binary64 number is widened as well: the intervals are a little wider than
// they need be, never wrong.  Generic: it includes nothing of this program.
#ifndef REGULA_FALSI_INTERVAL_HPP
#define REGULA_FALSI_INTERVAL_HPP

#include <cstdint>
#include <cstring>
#include <limits>

namespace regula_falsi::binary64 {

// The next binary64 number above x, and the one below: nextafter, written
// on the bits so that a step costs a few instructions rather than a call.
// +inf stays +inf and goes down to the largest finite number; a NaN stays
// a NaN, so that every comparison with it fails.
inline double up(double x) {
    // -0 becomes +0, whose successor is the smallest subnormal.
    x += 0.0;
    if (!(x < std::numeric_limits<double>::infinity())) {
        return x;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits += x >= 0.0 ? std::uint64_t{1} : ~std::uint64_t{0};
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

inline double down(double x) { return -up(-x); }

// The interval [low, high]; every one built by the operations below holds
// the exact result of the same operation on any points of its operands.
struct Range {
    double low;
    double high;
};

inline Range point(double x) { return {x, x}; }

inline Range widen(double low, double high) { return {down(low), up(high)}; }

inline Range operator+(Range a, Range b) { return widen(a.low + b.low, a.high + b.high); }
inline Range operator-(Range a, Range b) { return widen(a.low - b.high, a.high - b.low); }
inline Range operator-(Range a) { return {-a.high, -a.low}; }

inline double min4(double a, double b, double c, double d) {
    const double ab = a < b ? a : b;
    const double cd = c < d ? c : d;
    return ab < cd ? ab : cd;
}
inline double max4(double a, double b, double c, double d) {
    const double ab = a > b ? a : b;
    const double cd = c > d ? c : d;
    return ab > cd ? ab : cd;
}

// The extremes of a product lie at the ends: where one factor has one
// sign, two of the four products are the extremes; only where both
// straddle 0 are all four needed.  A NaN (0 times infinity) gives an
// interval that no comparison passes; the callers keep every operand
// finite.
inline Range operator*(Range a, Range b) {
    if (!(a.low >= 0.0 || a.high <= 0.0)) {
        const Range t = a;
        a = b;
        b = t;
    }
    if (a.low >= 0.0) {
        return b.low >= 0.0    ? widen(a.low * b.low, a.high * b.high)
               : b.high <= 0.0 ? widen(a.high * b.low, a.low * b.high)
                               : widen(a.high * b.low, a.high * b.high);
    }
    if (a.high <= 0.0) {
        return b.low >= 0.0    ? widen(a.low * b.high, a.high * b.low)
               : b.high <= 0.0 ? widen(a.high * b.high, a.low * b.low)
                               : widen(a.low * b.high, a.low * b.low);
    }
    const double p = a.low * b.low;
    const double q = a.low * b.high;
    const double r = a.high * b.low;
    const double s = a.high * b.high;
    return widen(min4(p, q, r, s), max4(p, q, r, s));
}

// Only for a divisor that excludes 0: the caller checks contains_zero.
inline Range operator/(Range a, Range b) {
    const double p = a.low / b.low;
    const double q = a.low / b.high;
    const double r = a.high / b.low;
    const double s = a.high / b.high;
    return widen(min4(p, q, r, s), max4(p, q, r, s));
}

inline Range square(Range a) {
    const double p = a.low * a.low;
    const double s = a.high * a.high;
    if (a.low <= 0.0 && 0.0 <= a.high) {
        return {0.0, up(p > s ? p : s)};
    }
    return p < s ? widen(p, s) : widen(s, p);
}

inline bool contains_zero(Range a) { return !(a.low > 0.0 || a.high < 0.0); }

// The sum of the interval and every number of [-e, e].
inline Range plus_or_minus(Range a, double e) { return widen(a.low - e, a.high + e); }

}  // namespace regula_falsi::binary64

#endif
