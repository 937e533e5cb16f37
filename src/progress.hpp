// When a long search shows that it is alive: first once it has run for a
// second, then four times a second.
#ifndef REGULA_FALSI_PROGRESS_HPP
#define REGULA_FALSI_PROGRESS_HPP

#include <cstdint>

#include "root_finding.hpp"

namespace regula_falsi {

class Progress {
public:
    // Seconds on a clock that never goes back.
    using Clock = double (*)();
    // Draws the progress line of a search with what its observer hears.
    using Draw = void (*)(void* context, std::int32_t done, std::int32_t limit,
                          double relative_width);

    static constexpr double first_draw = 1.0;
    static constexpr double period = 0.25;

    // Starts the first second now, on `clock`.
    Progress(Draw draw, void* context, Clock clock)
        : draw_(draw), context_(context), clock_(clock), next_(clock() + first_draw) {}

    // The search's observer.
    Watcher watcher() { return {&Progress::call, this}; }

private:
    static void call(void* context, std::int32_t done, std::int32_t limit, double relative_width) {
        auto* progress = static_cast<Progress*>(context);
        const double time = progress->clock_();
        if (time < progress->next_) {
            return;
        }
        // From now, not from when it was due: after a pause, as when the
        // program was stopped, it is drawn once, not once for every period
        // missed.
        progress->next_ = time + period;
        progress->draw_(progress->context_, done, limit, relative_width);
    }

    Draw draw_;
    void* context_;
    Clock clock_;
    double next_;
};

}  // namespace regula_falsi

#endif
