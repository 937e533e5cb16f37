// The root-finding unit of the program: its one function, and the modified
// regula falsi search for a root of it.
#ifndef REGULA_FALSI_ROOT_FINDING_HPP
#define REGULA_FALSI_ROOT_FINDING_HPP

#include <cstdint>

#include "search.hpp"
#include "test_function.hpp"  // double test_function(double x)

// Searches for a root of test_function between a and b.  Prints how the
// search ended to standard output and returns the root, or 0 when it found
// none.  Any values may be given, NaNs and infinities too: the search then
// ends in one of its outcomes, never with a fault.
double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations, double relaxation_factor);

namespace regula_falsi {

// The same search, printing nothing and telling the caller all that the
// search found.
Solution solve(double a, double b, double convergence_criteria, std::int32_t max_iterations,
               double relaxation_factor);

}  // namespace regula_falsi

#endif
