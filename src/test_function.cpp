#include "test_function.hpp"

#include <cmath>

double test_function(double x) {
    // The cube goes through pow, not x*x*x: the two round differently, and
    // every result of the program depends on which one is used.
    const double s = std::sin(std::pow(x, 3.0));
    const double c = std::cos(1.0 / x);
    const double e1 = std::exp(x);
    const double e2 = std::exp(std::pow(x, 0.2));
    // Denominator first, then the quotient, then the sum.
    const double denominator = e2 + e1;
    const double quotient = c / denominator;
    return quotient + s;
}
