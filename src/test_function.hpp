// The one function whose root the program seeks.
#ifndef REGULA_FALSI_TEST_FUNCTION_HPP
#define REGULA_FALSI_TEST_FUNCTION_HPP

// f(x) = sin(x^3) + cos(1/x) / (e^(x^0.2) + e^x), in binary64, in that
// order of operations.  A number only between the point below which 1/x
// overflows (1/DBL_MAX, about 5.56e-309) and the one above which x^3 does
// (about 5.64e102); elsewhere, 0 and every x below 0 included, the result
// is NaN, silently.
double test_function(double x);

#endif
