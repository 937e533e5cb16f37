// The real f over an interval of points, step by step: what the proof of a
// root evaluates, and what its tests hold against values computed another
// way.  Only the proof and its tests include it.
#ifndef REGULA_FALSI_ENCLOSURE_HPP
#define REGULA_FALSI_ENCLOSURE_HPP

#include <mpfi.h>

namespace regula_falsi {

// Each step of f(x) = sin(x^3) + cos(1/x) / (e^(x^(1/5)) + e^x), in the
// order of the formula.  After enclose(), each interval holds the true
// value of its step at every point of the interval given, its ends rounded
// outwards at the precision it was initialised with.
struct Enclosure {
    mpfi_t cube;
    mpfi_t sine;
    mpfi_t reciprocal;
    mpfi_t cosine;
    mpfi_t exponential;
    mpfi_t fifth_root;
    mpfi_t root_exponential;
    mpfi_t denominator;
    mpfi_t quotient;
    mpfi_t value;
};

void init_enclosure(Enclosure& e, mpfr_prec_t precision);
void clear_enclosure(Enclosure& e);

// The steps of f over `points`, which lies above 0.
void enclose(Enclosure& e, mpfi_srcptr points);

// The precision at which an evaluation near a point of binary exponent
// `exponent` starts: 48 bits beyond the integer bits of x^3 and of 1/x,
// which sin and cos need before a single bit of their value is right, and
// 64 at least.
mpfr_prec_t starting_precision(mpfr_exp_t exponent);

}  // namespace regula_falsi

#endif
