// The one function whose root the program seeks.
#ifndef REGULA_FALSI_TEST_FUNCTION_HPP
#define REGULA_FALSI_TEST_FUNCTION_HPP

// f(x) = sin(x^3) + cos(1/x) / (e^(x^0.2) + e^x), in binary64, in that
// order of operations.  A number only for x > 0 and below the point where
// x^3 overflows; elsewhere the result is NaN, silently.
double test_function(double x);

#endif
