// The root-finding unit of the program: its one function, and the modified
// regula falsi search for a root of it.
#ifndef REGULA_FALSI_ROOT_FINDING_HPP
#define REGULA_FALSI_ROOT_FINDING_HPP

#include <cstdint>

#include "search.hpp"
#include "test_function.hpp"  // double test_function(double x)

// The unit's public entry, kept for a caller that wants the outcome
// printed: searches for a root of test_function between a and b, prints
// how the search ended (the outcome message) to standard output, and
// returns the root, or 0 when it found none.  The dialogue calls solve()
// below instead, as it shows the outcome through its screen; the unit
// tests call this one.  Any values may be given, NaNs and infinities too:
// the search then ends in one of its outcomes, never with a fault.
double modified_regula_falsi(double a, double b, double convergence_criteria,
                             std::int32_t max_iterations, double relaxation_factor);

namespace regula_falsi {

// Whoever watches a long search, as its observer: `call`, unless it is
// null, with `context` and what the search hands its observer.
struct Watcher {
    void (*call)(void* context, std::int32_t done, std::int32_t limit,
                 double relative_width) = nullptr;
    void* context = nullptr;

    void operator()(std::int32_t done, std::int32_t limit, double relative_width) const {
        if (call != nullptr) {
            call(context, done, limit, relative_width);
        }
    }
};

// The same search, printing nothing and telling the caller all that the
// search found: what the dialogue uses.
Solution solve(double a, double b, double convergence_criteria, std::int32_t max_iterations,
               double relaxation_factor, Watcher watcher = {});

}  // namespace regula_falsi

#endif
