#include "fast_sign.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include "quick_proof.hpp"

namespace regula_falsi {

using binary64::down;
using binary64::Range;
using binary64::up;

const std::uint32_t fast_two_over_pi_words[fast_two_over_pi_word_count] = {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
    0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
    0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
    0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d};

// Printed by MPFR, each end rounded outwards; the tests check them.
const Range fast_sine_coefficients[fast_sine_terms] = {
    {0x1p+0, 0x1p+0},                                  // 1/1!
    {-0x1.5555555555556p-3, -0x1.5555555555555p-3},    // -1/3!
    {0x1.1111111111111p-7, 0x1.1111111111112p-7},      // 1/5!
    {-0x1.a01a01a01a01bp-13, -0x1.a01a01a01a01ap-13},  // -1/7!
    {0x1.71de3a556c733p-19, 0x1.71de3a556c734p-19},    // 1/9!
    {-0x1.ae64567f544e4p-26, -0x1.ae64567f544e3p-26},  // -1/11!
    {0x1.6124613a86d09p-33, 0x1.6124613a86d0ap-33},    // 1/13!
    {-0x1.ae7f3e733b82p-41, -0x1.ae7f3e733b81fp-41},   // -1/15!
    {0x1.952c77030ad4ap-49, 0x1.952c77030ad4bp-49},    // 1/17!
};
const Range fast_cosine_coefficients[fast_cosine_terms] = {
    {0x1p+0, 0x1p+0},                                  // 1/0!
    {-0x1p-1, -0x1p-1},                                // -1/2!
    {0x1.5555555555555p-5, 0x1.5555555555556p-5},      // 1/4!
    {-0x1.6c16c16c16c17p-10, -0x1.6c16c16c16c16p-10},  // -1/6!
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01bp-16},    // 1/8!
    {-0x1.27e4fb7789f5dp-22, -0x1.27e4fb7789f5cp-22},  // -1/10!
    {0x1.1eed8eff8d897p-29, 0x1.1eed8eff8d898p-29},    // 1/12!
    {-0x1.93974a8c07c9ep-37, -0x1.93974a8c07c9dp-37},  // -1/14!
    {0x1.ae7f3e733b81fp-45, 0x1.ae7f3e733b82p-45},     // 1/16!
    {-0x1.6827863b97d98p-53, -0x1.6827863b97d97p-53},  // -1/18!
};
const Range fast_exp_coefficients[fast_exp_terms] = {
    {0x1p+0, 0x1p+0},                                // 1/0!
    {0x1p+0, 0x1p+0},                                // 1/1!
    {0x1p-1, 0x1p-1},                                // 1/2!
    {0x1.5555555555555p-3, 0x1.5555555555556p-3},    // 1/3!
    {0x1.5555555555555p-5, 0x1.5555555555556p-5},    // 1/4!
    {0x1.1111111111111p-7, 0x1.1111111111112p-7},    // 1/5!
    {0x1.6c16c16c16c16p-10, 0x1.6c16c16c16c17p-10},  // 1/6!
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01bp-13},  // 1/7!
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01bp-16},  // 1/8!
};
const Range fast_two_to_sixteenths[fast_exp_steps] = {
    {0x1p+0, 0x1p+0},
    {0x1.0b5586cf9890fp+0, 0x1.0b5586cf9891p+0},
    {0x1.172b83c7d517ap+0, 0x1.172b83c7d517bp+0},
    {0x1.2387a6e756238p+0, 0x1.2387a6e756239p+0},
    {0x1.306fe0a31b715p+0, 0x1.306fe0a31b716p+0},
    {0x1.3dea64c123422p+0, 0x1.3dea64c123423p+0},
    {0x1.4bfdad5362a27p+0, 0x1.4bfdad5362a28p+0},
    {0x1.5ab07dd485429p+0, 0x1.5ab07dd48542ap+0},
    {0x1.6a09e667f3bccp+0, 0x1.6a09e667f3bcdp+0},
    {0x1.7a11473eb0186p+0, 0x1.7a11473eb0187p+0},
    {0x1.8ace5422aa0dbp+0, 0x1.8ace5422aa0dcp+0},
    {0x1.9c49182a3f09p+0, 0x1.9c49182a3f091p+0},
    {0x1.ae89f995ad3adp+0, 0x1.ae89f995ad3aep+0},
    {0x1.c199bdd85529cp+0, 0x1.c199bdd85529dp+0},
    {0x1.d5818dcfba487p+0, 0x1.d5818dcfba488p+0},
    {0x1.ea4afa2a490d9p+0, 0x1.ea4afa2a490dap+0},
};

namespace {

constexpr int table_bits = 32 * fast_two_over_pi_word_count;

std::uint64_t word(int i) {
    return i >= 0 && i < fast_two_over_pi_word_count ? fast_two_over_pi_words[i] : 0;
}

// The 64 bits of 2/pi from the bit of weight 2^-(p + 1) down: bits above
// the binary point (p < 0) are 0.  The callers' limits keep p + 64 within
// the table.
std::uint64_t bits_from(int p) {
    if (p < 0) {
        return p <= -64 ? 0 : bits_from(0) >> -p;
    }
    const int w = p / 32;
    const int offset = p % 32;
    const std::uint64_t high = word(w) << 32 | word(w + 1);
    return offset == 0 ? high : high << offset | word(w + 2) >> (32 - offset);
}

// a * b, little-endian limbs of 32 bits.
void multiply(const std::uint32_t* a, int na, const std::uint32_t* b, int nb,
              std::uint32_t* product) {
    for (int i = 0; i < na + nb; ++i) {
        product[i] = 0;
    }
    for (int i = 0; i < na; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < nb; ++j) {
            const std::uint64_t t = std::uint64_t{a[i]} * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[i + nb] = static_cast<std::uint32_t>(carry);
    }
}

// A binary64 number of the 64-bit signed integer d, times 2^scale: the
// conversion rounds, so both neighbours bound it.
Range scaled(std::int64_t d, double scale) {
    const double near = static_cast<double>(d);
    return {down(near) * scale, up(near) * scale};
}

}  // namespace

// x^3 = N * 2^s, N = m^3 < 2^159.  With 2/pi = sum of b_i 2^-i, the bits
// i < s - 1 of 2/pi * 2^s are multiples of 4, and N times them too: they
// drop out modulo 4.  The window W of the 256 bits from i = s - 1 to
// s + 254 gives 2/pi * 2^s = W / 2^254 + tail (mod 4), 0 <= tail < 2^-254,
// so x^3 * 2/pi = N * W / 2^254 + N * tail, and N * tail < 2^-95.  From the
// product's bits, z = x^3 * 2/pi mod 4 is Q (2 bits) and a fraction of 96
// bits, of which the bits dropped below weigh < 2^-96: z lies in
// [Q + F / 2^96, Q + (F + 4) / 2^96).  Rounding z to the nearest integer n
// leaves r = z - n in [-1/2, 1/2] to within 2^-94, and x^3 = (n + r) pi/2
// modulo 2 pi.
bool fast_reduce_cube(std::uint64_t m, int e, ReducedAngle& angle) {
    const int s = 3 * e;
    // The window's lowest bit is bit s + 254 of 2/pi.
    if (m == 0 || m >> 53 != 0 || s + 254 > table_bits) {
        return false;
    }
    const std::uint32_t mm[2] = {static_cast<std::uint32_t>(m),
                                 static_cast<std::uint32_t>(m >> 32)};
    std::uint32_t square[4];
    multiply(mm, 2, mm, 2, square);
    std::uint32_t cube[6];
    multiply(square, 4, mm, 2, cube);
    std::uint32_t window[8];
    for (int j = 0; j < 8; ++j) {
        window[7 - j] = static_cast<std::uint32_t>(bits_from(s - 2 + 32 * j) >> 32);
    }
    std::uint32_t p[14];
    // m^3 < 2^159 fills five limbs of the six.
    multiply(cube, 5, window, 8, p);
    // Bits 254 and 255 of the product are Q; 253 down to 158 the fraction.
    const std::uint32_t q = p[7] >> 30;
    const std::uint64_t f =
        std::uint64_t{p[7] & 0x3fffffffU} << 34 | std::uint64_t{p[6]} << 2 | p[5] >> 30;
    const std::uint32_t g = (p[5] & 0x3fffffffU) << 2 | p[4] >> 30;
    const bool rounds_up = f >> 63 != 0;
    // f as a signed 64-bit number: f - 2^64 where z rounds up.
    std::int64_t d = 0;
    std::memcpy(&d, &f, sizeof d);
    const Range high_part = scaled(d, 0x1p-64);
    const Range low_part = {static_cast<double>(g) * 0x1p-96,
                            (static_cast<double>(g) + 4.0) * 0x1p-96};
    const Range r = high_part + low_part;
    angle.quadrant = static_cast<int>((q + (rounds_up ? 1U : 0U)) & 3U);
    angle.theta = r * Range{fast_half_pi_low, fast_half_pi_high};
    return angle.theta.low >= -fast_angle_limit && angle.theta.high <= fast_angle_limit;
}

// 1/x = 2^k / m with k = -e.  2/pi * 2^k = A + phi, A the integer of the
// bits 1 to k, 0 <= phi < 1, and A = q 4m + R with 0 <= R < 4m, so
// 2/(pi x) = 4q + (R + phi) / m: z = (R + phi) / m in [0, 4) is the reduced
// argument in units of pi/2.  R comes from A by Horner's rule modulo 4m (a
// remainder below 2^55, shifted by 8 bits, stays below 2^63); phi from the
// next 53 bits, to within 2^-53.  With n the integer nearest R / m and
// S = R - n m (|S| <= m/2, exact in binary64), r = (S + phi) / m.
bool fast_reduce_reciprocal(std::uint64_t m, int e, ReducedAngle& angle) {
    const int k = -e;
    // phi's lowest bit is bit k + 64 of 2/pi.
    if (m == 0 || m >> 53 != 0 || k < 0 || k + 64 > table_bits) {
        return false;
    }
    const std::uint64_t modulus = 4 * m;
    std::uint64_t remainder = 0;
    int done = 0;
    for (; done + 8 <= k; done += 8) {
        const int w = done / 32;
        const auto byte =
            static_cast<std::uint32_t>(fast_two_over_pi_words[w] >> (24 - done % 32)) & 0xffU;
        remainder = (remainder << 8 | byte) % modulus;
    }
    if (done < k) {
        const int rest = k - done;
        remainder = (remainder << rest | bits_from(done) >> (64 - rest)) % modulus;
    }
    const std::uint64_t n = (2 * remainder + m) / (2 * m);
    const auto s = static_cast<std::int64_t>(remainder) - static_cast<std::int64_t>(n * m);
    const double phi = static_cast<double>(bits_from(k) >> 11) * 0x1p-53;
    const Range numerator = binary64::point(static_cast<double>(s)) + Range{phi, phi + 0x1p-53};
    const double divisor = static_cast<double>(m);
    const Range r = binary64::widen(numerator.low / divisor, numerator.high / divisor);
    angle.quadrant = static_cast<int>(n & 3U);
    angle.theta = r * Range{fast_half_pi_low, fast_half_pi_high};
    return angle.theta.low >= -fast_angle_limit && angle.theta.high <= fast_angle_limit;
}

namespace {

// sin and cos on |theta| <= 0.8 by their Taylor polynomials in u =
// theta^2, by Horner's rule; the remainders as argued beside their bounds
// in fast_sign.hpp.
Range horner(const Range* coefficients, int terms, Range u) {
    Range p = coefficients[terms - 1];
    for (int j = terms - 2; j >= 0; --j) {
        p = coefficients[j] + u * p;
    }
    return p;
}

Range sine_kernel(Range theta) {
    const Range s = horner(fast_sine_coefficients, fast_sine_terms, binary64::square(theta));
    return theta * binary64::plus_or_minus(s, fast_sine_remainder);
}

Range cosine_kernel(Range theta) {
    const Range c = horner(fast_cosine_coefficients, fast_cosine_terms, binary64::square(theta));
    return binary64::plus_or_minus(c, fast_cosine_remainder);
}

}  // namespace

// sin(theta + n pi/2) is sin, cos, -sin, -cos of theta for n = 0 to 3, and
// cos(theta + n pi/2) is cos, -sin, -cos, sin.
Range fast_sin(const ReducedAngle& angle) {
    switch (angle.quadrant) {
    case 0:
        return sine_kernel(angle.theta);
    case 1:
        return cosine_kernel(angle.theta);
    case 2:
        return -sine_kernel(angle.theta);
    default:
        return -cosine_kernel(angle.theta);
    }
}

Range fast_cos(const ReducedAngle& angle) {
    switch (angle.quadrant) {
    case 0:
        return cosine_kernel(angle.theta);
    case 1:
        return -sine_kernel(angle.theta);
    case 2:
        return -cosine_kernel(angle.theta);
    default:
        return sine_kernel(angle.theta);
    }
}

// The Taylor polynomial of e^t at t >= 0, bounded from below and from
// above: each coefficient and t are at least 0, so every partial sum of
// Horner's rule is too, and rounding each step down (or up) keeps it below
// (or above) the exact one.
double fast_exp_series_down(double t) {
    double p = fast_exp_coefficients[fast_exp_terms - 1].low;
    for (int j = fast_exp_terms - 2; j >= 0; --j) {
        p = down(fast_exp_coefficients[j].low + down(t * p));
    }
    return p;
}

double fast_exp_series_up(double t) {
    double p = fast_exp_coefficients[fast_exp_terms - 1].high;
    for (int j = fast_exp_terms - 2; j >= 0; --j) {
        p = up(fast_exp_coefficients[j].high + up(t * p));
    }
    return p;
}

// e^x = 2^q 2^(j/16) e^(x - k ln(2)/16) with k = 16 q + j the integer
// nearest 16 x / ln 2 (any k would do for soundness; this one keeps
// |x - k ln(2)/16| within the polynomial's limit), ln(2)/16 as an interval
// of two neighbours divided by 16, exactly; for 0 <= q <= 1010, 2^q is a
// binary64 number and the scaling is exact.
bool fast_exp(Range x, Range& result) {
    if (!(x.low >= 0.0 && x.high < fast_exp_cutoff)) {
        return false;
    }
    const double k = std::floor(x.low * (fast_exp_steps / fast_ln2_low) + 0.5);
    const Range step{fast_ln2_low / fast_exp_steps, fast_ln2_high / fast_exp_steps};
    const Range r = x - binary64::point(k) * step;
    if (!(r.low >= -fast_exp_argument_limit && r.high <= fast_exp_argument_limit)) {
        return false;
    }
    // Every term of e^t's series is positive for t >= 0, so the polynomial
    // is a lower bound there, and the polynomial plus the remainder an
    // upper one; e^-t = 1 / e^t gives the bounds below 0.  e^t is
    // increasing, so the ends of r give those of e^r.
    const double low = r.low >= 0.0
                           ? fast_exp_series_down(r.low)
                           : down(1.0 / up(fast_exp_series_up(-r.low) + fast_exp_remainder));
    const double high = r.high >= 0.0 ? up(fast_exp_series_up(r.high) + fast_exp_remainder)
                                      : up(1.0 / fast_exp_series_down(-r.high));
    const auto whole = static_cast<int>(k);
    const Range sixteenth = fast_two_to_sixteenths[whole % fast_exp_steps];
    const std::uint64_t bits = static_cast<std::uint64_t>(1023 + whole / fast_exp_steps) << 52;
    double power = 0.0;
    std::memcpy(&power, &bits, sizeof power);
    result = {down(low * sixteenth.low) * power, up(high * sixteenth.high) * power};
    return true;
}

// The fifth root is increasing: a candidate c with c^5 <= x (its fifth
// power rounded up) is below x^(1/5), one with c^5 >= x (rounded down)
// above.  The candidate comes from Newton's method in binary64 alone, not
// from libm's pow, whose last bits vary from one CPU to another: so the
// same x gets the same interval, and the same decision, everywhere.  x =
// y 2^(5q) with y in [0.5, 16); from the chord of y^(1/5) over that range
// (within 15% of it), seven steps of Newton's method, which doubles the
// correct digits at each, reach the last bit or so.  Its fifth power,
// computed in three roundings outwards, can still be a few ulps off, so
// the bounds start two ulps away from it.
bool fast_fifth_root(double x, Range& root) {
    if (!(x > 0.0 && x < std::numeric_limits<double>::infinity())) {
        return false;
    }
    if (x < 0x1p-900) {
        // A fifth power among the subnormal numbers would be rounded to far
        // fewer bits: the root of x 2^1000, a normal number (and exactly
        // that), scaled by 2^-200, which is exact too.
        if (!fast_fifth_root(x * 0x1p1000, root)) {
            return false;
        }
        root = {root.low * 0x1p-200, root.high * 0x1p-200};
        return true;
    }
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    int q = exponent / 5;
    int r = exponent % 5;
    if (r < 0) {
        r += 5;
        --q;
    }
    const double y = std::ldexp(fraction, r);
    double c = 0.87055 + (y - 0.5) * (0.87055 / 15.5);
    for (int step = 0; step < 7; ++step) {
        const double fourth = (c * c) * (c * c);
        c -= (fourth * c - y) / (5.0 * fourth);
    }
    const double candidate = std::ldexp(c, q);
    double low = down(down(candidate));
    double high = up(up(candidate));
    for (int tries = 0; tries < 3; ++tries) {
        const double square_up = up(low * low);
        const double fifth_up = up(up(square_up * square_up) * low);
        const double square_down = down(high * high);
        const double fifth_down = down(down(square_down * square_down) * high);
        // A square rounded down to below 0 would turn the bound over.
        if (fifth_up <= x && x <= fifth_down && square_down > 0.0) {
            root = {low, high};
            return true;
        }
        low = fifth_up <= x ? low : down(low);
        high = x <= fifth_down ? high : up(high);
    }
    return false;
}

namespace {

// x = m 2^e, m an integer below 2^53, for a finite x above 0.
void split(double x, std::uint64_t& m, int& e) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const auto field = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    m = field == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    e = field == 0 ? -1074 : field - 1075;
}

}  // namespace

bool fast_steps(double x, FastSteps& steps) {
    if (!(x > 0.0 && x < fast_sign_limit)) {
        return false;
    }
    std::uint64_t m = 0;
    int e = 0;
    split(x, m, e);

    const Range point = binary64::point(x);
    steps.cube = point * point * point;
    if (steps.cube.high <= fast_angle_limit) {
        steps.reduced_cube = {steps.cube, 0};
    } else if (!fast_reduce_cube(m, e, steps.reduced_cube)) {
        return false;
    }
    steps.sine = fast_sin(steps.reduced_cube);

    steps.reciprocal = binary64::point(1.0) / point;
    if (steps.reciprocal.high <= fast_angle_limit) {
        steps.reduced_reciprocal = {steps.reciprocal, 0};
    } else if (!fast_reduce_reciprocal(m, e, steps.reduced_reciprocal)) {
        return false;
    }
    steps.cosine = fast_cos(steps.reduced_reciprocal);

    steps.exponentials = x < fast_exp_cutoff;
    if (!steps.exponentials) {
        steps.quotient = {-fast_quotient_bound, fast_quotient_bound};
    } else {
        if (!fast_exp(point, steps.exponential) || !fast_fifth_root(x, steps.fifth_root) ||
            !fast_exp(steps.fifth_root, steps.root_exponential)) {
            return false;
        }
        steps.denominator = steps.root_exponential + steps.exponential;
        steps.quotient = steps.cosine / steps.denominator;
    }
    steps.value = steps.sine + steps.quotient;
    return true;
}

Sign fast_sign(double x) {
    FastSteps steps;
    if (!fast_steps(x, steps)) {
        return Sign::undecided;
    }
    return steps.value.low > 0.0    ? Sign::positive
           : steps.value.high < 0.0 ? Sign::negative
                                    : Sign::undecided;
}

int fast_phase_points(double x, Sign wanted, double reach, double (&points)[2]) {
    if (!(x > 0.0 && x < fast_sign_limit) || wanted == Sign::undecided || !(reach > 0.0)) {
        return 0;
    }
    constexpr double pi = 3.141592653589793;
    constexpr double two_pi = 2.0 * pi;
    std::uint64_t m = 0;
    int e = 0;
    split(x, m, e);
    // The term that turns faster near x: sin(x^3), whose angle moves by 3x^2
    // per unit of x, where 3x^4 > 1, and otherwise cos(1/x), moved by
    // -1/x^2.  Where it is near an extreme, f has its sign: a large x leaves
    // the quotient below 0.2 in size, a tiny x makes sin(x^3) tiny.
    const bool cube = 3.0 * x * x * x * x > 1.0;
    const double value = cube ? x * x * x : 1.0 / x;
    const double rate = cube ? 3.0 * x * x : -1.0 / (x * x);
    if (!(std::fabs(rate) * reach >= pi)) {
        return 0;  // less than a half turn each way: the other points do as well
    }
    ReducedAngle angle{{value, value}, 0};
    if (value > fast_angle_limit &&
        !(cube ? fast_reduce_cube(m, e, angle) : fast_reduce_reciprocal(m, e, angle))) {
        return 0;
    }
    const bool positive = wanted == Sign::positive;
    const double target = cube ? (positive ? pi / 2.0 : 3.0 * pi / 2.0) : (positive ? 0.0 : pi);
    const double phase = angle.quadrant * (pi / 2.0) + 0.5 * (angle.theta.low + angle.theta.high);
    // How far the angle is to go, forwards, to the extreme: in [0, 2 pi).
    const double ahead = std::fmod(target - phase + 2.0 * two_pi, two_pi);
    const double ulp = up(x) - x;
    const double per_ulp = rate * ulp;
    int count = 0;
    auto add = [&](double p) {
        if (count < 2 && p > 0.0 && p != x && std::fabs(p - x) <= reach) {
            points[count++] = p;
        }
    };
    if (std::fabs(per_ulp) < two_pi / 64.0) {
        // Many binary64 numbers to a turn: the extremes ahead and behind, as
        // the angle's slope places them.
        add(x + ahead / rate);
        add(x + (ahead - two_pi) / rate);
    } else if (std::fabs(per_ulp) < 1e12) {
        // A turn within a few binary64 numbers: the steps of k ulps (32 at
        // most, and within reach) whose angle, k per_ulp farther on, lands
        // nearest the extreme.  per_ulp
        // is known to far better than a radian.
        const double step = std::fmod(per_ulp, two_pi);
        int best[2] = {0, 0};
        double miss[2] = {two_pi, two_pi};
        const double room = std::floor(reach / ulp);
        const int most = room < 32.0 ? static_cast<int>(room) : 32;
        for (int k = -most; k <= most; ++k) {
            const double off = std::fmod(std::fabs(std::fmod(k * step - ahead, two_pi)), two_pi);
            const double distance = off < pi ? off : two_pi - off;
            if (k != 0 && distance < miss[1]) {
                const int slot = distance < miss[0] ? 0 : 1;
                if (slot == 0) {
                    best[1] = best[0];
                    miss[1] = miss[0];
                }
                best[slot] = k;
                miss[slot] = distance;
            }
        }
        add(x + best[0] * ulp);
        add(x + best[1] * ulp);
    } else {
        // The angle of a neighbour is past telling: its sign is as good as a
        // coin's, and two neighbours are two tosses.
        add(up(x));
        add(down(x));
    }
    return count;
}

Proof fast_proof(const Vicinity& v, const Bracket& last) {
    if constexpr (fast_path) {
        return prove_quickly([](double x) { return fast_sign(x); }, v, last,
                             [](double x, Sign wanted, double reach, double(&points)[2]) {
                                 return fast_phase_points(x, wanted, reach, points);
                             });
    } else {
        return Proof::undecided;
    }
}

}  // namespace regula_falsi
