// The whole dialogue written as plainly as C allows: scanf and printf, the
// search inline, no checks of any kind, nothing on standard error, and the
// proof of the root's change of sign with MPFI called directly, at the same
// points as the program's.  What a run of regula-falsi costs beyond this is
// the price of what it adds: the certificate on f as computed, the lines
// about replies, the stream checks.
#include <mpfi.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>

#include "dialogue_text.hpp"

namespace {

double f(double x) {
    return std::cos(1.0 / x) / (std::exp(std::pow(x, 0.2)) + std::exp(x)) +
           std::sin(std::pow(x, 3.0));
}

// The sign of the real f at x: 1 or -1, or 0 where 4096 bits cannot tell.
int real_sign(double x) {
    int sign = 0;
    for (mpfr_prec_t bits = 64; sign == 0 && bits <= 4096; bits *= 2) {
        mpfi_t t;
        mpfi_t s;
        mpfi_t c;
        mpfi_t e;
        mpfi_init2(t, bits);
        mpfi_init2(s, bits);
        mpfi_init2(c, bits);
        mpfi_init2(e, bits);
        mpfi_set_d(t, x);
        mpfi_sqr(s, t);
        mpfi_mul(s, s, t);
        mpfi_sin(s, s);
        mpfi_ui_div(c, 1, t);
        mpfi_cos(c, c);
        mpfr_rootn_ui(&e->left, &t->left, 5, MPFR_RNDD);
        mpfr_rootn_ui(&e->right, &t->right, 5, MPFR_RNDU);
        mpfi_exp(e, e);
        mpfi_exp(t, t);
        mpfi_add(e, e, t);
        mpfi_div(c, c, e);
        mpfi_add(s, s, c);
        sign = mpfi_is_strictly_pos(s) > 0 ? 1 : mpfi_is_strictly_neg(s) > 0 ? -1 : 0;
        mpfi_clear(e);
        mpfi_clear(c);
        mpfi_clear(s);
        mpfi_clear(t);
    }
    return sign;
}

// Narrows [low, high] to the binary64 points within criteria * |b - a| of
// x: x - d rounded up, x + d rounded down, d exact in MPFR.
void hold_near(double x, double criteria, double a, double b, double& low, double& high) {
    mpfr_t d;
    mpfr_t end;
    mpfr_init2(d, 3406);
    mpfr_init2(end, 3406);
    mpfr_set_d(d, b, MPFR_RNDN);
    mpfr_sub_d(d, d, a, MPFR_RNDN);
    mpfr_abs(d, d, MPFR_RNDN);
    mpfr_mul_d(d, d, criteria, MPFR_RNDN);
    mpfr_d_sub(end, x, d, MPFR_RNDN);
    low = std::fmax(low, mpfr_get_d(end, MPFR_RNDU));
    mpfr_add_d(end, d, x, MPFR_RNDN);
    high = std::fmin(high, mpfr_get_d(end, MPFR_RNDD));
    mpfr_clear(end);
    mpfr_clear(d);
}

}  // namespace

int main() {
    double a = 0.0;
    double b = 0.0;
    double criteria = 0.0;
    int max_iterations = 0;
    double factor = 0.0;
    int replies = 0;  // counted only to use scanf's result, never tested
    std::printf("%s", prompt_a);
    std::fflush(stdout);
    replies += std::scanf("%lf", &a);
    std::printf("%s", prompt_b);
    std::fflush(stdout);
    replies += std::scanf("%lf", &b);
    std::printf("%s", prompt_criteria);
    std::fflush(stdout);
    replies += std::scanf("%lf", &criteria);
    std::printf("%s", prompt_count);
    std::fflush(stdout);
    replies += std::scanf("%d", &max_iterations);
    std::printf("%s", prompt_factor);
    std::fflush(stdout);
    replies += std::scanf("%lf", &factor);

    double root = 0.0;
    bool proven = false;
    double fa = f(a);
    double fb = f(b);
    const double given_a = a;
    const double given_b = b;
    const double width = std::fabs(b - a);
    int i = 1;
    for (; i <= max_iterations; ++i) {
        const double relative = (b - a) / width;
        const double x = a - relative * width * fa / (fb - fa);
        const double fx = f(x);
        if (std::fabs(relative) < criteria) {
            std::printf("\nModified Regula Falsi Method used %d iterations.", i);
            root = x;
            // a and b are the ends that this last iteration started from.
            double low = std::fmin(a, b);
            double high = std::fmax(a, b);
            hold_near(x, criteria, given_a, given_b, low, high);
            proven = real_sign(low) * real_sign(high) < 0;
            break;
        }
        if (fa * fx < 0) {
            b = x;
            fb = fx;
            fa *= factor;
        } else {
            a = x;
            fa = fx;
            fb *= factor;
        }
    }
    std::printf("\nroot is %lf", root);
    static_cast<void>(replies);
    return proven ? 0 : 1;
}
