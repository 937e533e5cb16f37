// A real as the program's "%lf" shows it, for comparing with the texts
// that the user sees.
#ifndef REGULA_FALSI_TESTS_SIX_DECIMALS_HPP
#define REGULA_FALSI_TESTS_SIX_DECIMALS_HPP

#include <cmath>
#include <cstdio>
#include <string>

inline std::string six_decimals(double v) {
    if (std::isnan(v)) {
        return "nan";  // the sign of a NaN means nothing here
    }
    char text[64];
    std::snprintf(text, sizeof text, "%lf", v);
    return text;
}

#endif
