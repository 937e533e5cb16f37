#include "dialogue.hpp"

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "reading.hpp"
#include "root_finding.hpp"

namespace regula_falsi {

void Diagnostics::report(const char* text) {
    if (shares_the_screen && !at_line_start) {
        std::fputc('\n', stream);
    }
    std::fprintf(stream, "regula-falsi: %s\n", text);
    at_line_start = true;
}

namespace {

// The output stream, and the errno of its first failed write.  A failed
// flush throws away what it could not write, so a later check would find
// nothing left to fail: the error must be caught right after the step that
// met it, before anything else can change errno.
struct Output {
    std::FILE* stream;
    int write_error = 0;

    void note_failure() {
        if (write_error == 0 && std::ferror(stream)) {
            write_error = errno != 0 ? errno : EIO;
        }
    }
};

struct Dialogue {
    Replies replies;
    Output out;
    Diagnostics& diagnostics;
    bool reply_lost = false;
};

// Shows one prompt and reads its reply.  The prompt is flushed so that it
// is on the screen before the read waits, even when standard output is a
// pipe that another program is watching.  The first reply that is not taken
// is reported at once, so that on a terminal the line stands under the
// reply that caused it; every later read fails for the same reason.
template <class Value>
void ask(Dialogue& d, const char* prompt, const char* name,
         Reply (*read)(Replies&, Value&), Value& value) {
    errno = 0;
    std::fputs(prompt, d.out.stream);
    std::fflush(d.out.stream);
    d.out.note_failure();
    d.diagnostics.at_line_start = false;

    const Reply reply = read(d.replies, value);
    if (d.reply_lost || (reply != Reply::not_a_number && reply != Reply::end_of_input)) {
        return;
    }
    d.reply_lost = true;
    const bool ended = reply == Reply::end_of_input;
    char line[128];
    std::snprintf(line, sizeof line, "%s%s%s; it and every later value count as 0",
                  ended ? "the input ended before the reply for " : "the reply for ", name,
                  ended ? "" : " is not a number");
    d.diagnostics.report(line);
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
                double relaxation_factor, Diagnostics& diagnostics) {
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
    diagnostics.report(line);
    return false;
}

}  // namespace

Run run_dialogue(std::FILE* in, std::FILE* out, Diagnostics& diagnostics) {
    Dialogue d{Replies{in}, Output{out}, diagnostics};

    // Every value starts at 0 so that a failed read leaves a defined one.
    double a = 0.0;
    double b = 0.0;
    double convergence_criteria = 0.0;
    std::int32_t max_iterations = 0;
    double relaxation_factor = 0.0;

    ask(d, "Enter value for a>", "a", read_real, a);
    ask(d, "Enter value for b>", "b", read_real, b);
    ask(d, "Enter value for convergence criteria>", "convergence criteria", read_real,
        convergence_criteria);
    ask(d, "Enter max iterations>", "max iterations", read_iteration_count, max_iterations);
    ask(d, "Enter relaxation factor (.9 is suggested)>", "relaxation factor", read_real,
        relaxation_factor);

    // The solver's message is its last act before it returns, so errno
    // still tells why, if that write failed (as it can on a line-buffered
    // terminal, where the message's newline starts a write).
    errno = 0;
    const Solution solution =
        solve(a, b, convergence_criteria, max_iterations, relaxation_factor, out);
    d.out.note_failure();

    // A NaN's sign bit is the hardware's accident (x86 sets it, others do
    // not), so a NaN root prints without it, as "nan", on every machine.
    errno = 0;
    std::fprintf(out, "\nroot is %lf",
                 std::isnan(solution.root) ? std::fabs(solution.root) : solution.root);
    std::fflush(out);
    d.out.note_failure();
    diagnostics.at_line_start = false;

    Run run;
    run.root_found = found_a_root(solution.outcome) &&
                     trust_root(solution.root, a, b, convergence_criteria,
                                relaxation_factor, diagnostics);
    run.reply_lost = d.reply_lost;
    run.stream_errors = {d.replies.read_error, d.out.write_error};
    return run;
}

int exit_status(const Run& run) {
    if (run.reply_lost || run.stream_errors.read != 0 || run.stream_errors.write != 0) {
        return 2;
    }
    return run.root_found ? 0 : 1;
}

}  // namespace regula_falsi
