#include "dialogue.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "reading.hpp"
#include "root_finding.hpp"

namespace regula_falsi {

namespace {

// What the dialogue asks for, in order: each prompt, and the name that a
// diagnostic gives its value.
struct Question {
    const char* prompt;
    const char* name;
};

constexpr Question ask_a{"Enter value for a>", "a"};
constexpr Question ask_b{"Enter value for b>", "b"};
constexpr Question ask_criteria{"Enter value for convergence criteria>", "convergence criteria"};
constexpr Question ask_count{"Enter max iterations>", "max iterations"};
constexpr Question ask_factor{"Enter relaxation factor (.9 is suggested)>", "relaxation factor"};

struct Dialogue {
    Screen& screen;
    Replies replies;
    bool reply_lost = false;
};

// Shows one prompt and reads its reply.  The first reply that is not taken
// is reported at once, so that on a terminal the line stands under the
// reply that caused it; every later read fails for the same reason.
template <class Value>
void ask(Dialogue& d, const Question& q, Reply (*read)(Replies&, Value&), Value& value) {
    d.screen.show(q.prompt);
    const Reply reply = read(d.replies, value);
    if (d.reply_lost || (reply != Reply::not_a_number && reply != Reply::end_of_input)) {
        return;
    }
    d.reply_lost = true;
    const bool ended = reply == Reply::end_of_input;
    char line[128];
    std::snprintf(line, sizeof line, "%s%s%s; it and every later value count as 0",
                  ended ? "the input ended before the reply for " : "the reply for ", q.name,
                  ended ? "" : " is not a number");
    d.screen.report(line);
}

// The likeliest reason why a success gave no root of the interval, or
// nullptr when none of the usual ones holds.
const char* why_untrusted(double a, double b, double convergence_criteria,
                          double relaxation_factor) {
    const double fa = test_function(a);
    const double fb = test_function(b);
    if ((fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0)) {
        return "f has the same sign at both ends";
    }
    if (!(relaxation_factor > 0.0 && relaxation_factor <= 1.0)) {
        return "the relaxation factor is outside (0, 1]";
    }
    if (!(convergence_criteria < 1.0)) {
        return "the convergence criteria is not below 1";
    }
    return nullptr;
}

// The convergence test looks only at the width, so a success can come with
// an estimate that lies outside the interval, or is no number at all.
// Whether the root is one that the user asked for; if not, says why.
bool trust_root(double root, double a, double b, double convergence_criteria,
                double relaxation_factor, Screen& screen) {
    const double low = b < a ? b : a;
    const double high = b < a ? a : b;
    if (low <= root && root <= high) {
        return true;
    }
    char what[96];
    if (std::isnan(root)) {
        std::snprintf(what, sizeof what, "the root printed is not a number");
    } else if (std::isinf(root)) {
        std::snprintf(what, sizeof what, "the root printed is infinite");
    } else {
        std::snprintf(what, sizeof what, "the root printed lies outside the interval [%g, %g]",
                      low, high);
    }
    const char* why = why_untrusted(a, b, convergence_criteria, relaxation_factor);
    char line[160];
    std::snprintf(line, sizeof line, "%s%s%s", what, why != nullptr ? ": " : "",
                  why != nullptr ? why : "");
    screen.report(line);
    return false;
}

}  // namespace

Run run_dialogue(Screen& screen) {
    Dialogue d{screen, Replies{screen.replies()}};

    // Every value starts at 0 so that a failed read leaves a defined one.
    double a = 0.0;
    double b = 0.0;
    double convergence_criteria = 0.0;
    std::int32_t max_iterations = 0;
    double relaxation_factor = 0.0;

    ask(d, ask_a, read_real, a);
    ask(d, ask_b, read_real, b);
    ask(d, ask_criteria, read_real, convergence_criteria);
    ask(d, ask_count, read_iteration_count, max_iterations);
    ask(d, ask_factor, read_real, relaxation_factor);

    const Solution solution = screen.show_printed([&](std::FILE* out) {
        return solve(a, b, convergence_criteria, max_iterations, relaxation_factor, out);
    });

    // A NaN's sign bit is the hardware's accident (x86 sets it, others do
    // not), so a NaN root prints without it, as "nan", on every machine.
    screen.show_printed([&](std::FILE* out) {
        return std::fprintf(out, "\nroot is %lf",
                            std::isnan(solution.root) ? std::fabs(solution.root)
                                                      : solution.root);
    });

    Run run;
    run.root_found = is_success(solution.outcome) &&
                     trust_root(solution.root, a, b, convergence_criteria,
                                relaxation_factor, screen);
    run.reply_lost = d.reply_lost;
    run.stream_errors = {d.replies.read_error, screen.write_error()};
    return run;
}

int exit_status(const Run& run) {
    if (run.reply_lost || run.stream_errors.read != 0 || run.stream_errors.write != 0) {
        return 2;
    }
    return run.root_found ? 0 : 1;
}

}  // namespace regula_falsi
