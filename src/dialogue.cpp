#include "dialogue.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <iterator>

#include "outcome_message.hpp"
#include "reading.hpp"
#include "real_function.hpp"
#include "root_finding.hpp"

namespace regula_falsi {

namespace {

// What the dialogue asks for, in order: each prompt, the name that a
// diagnostic gives its value, and how its reply is read.
enum class Kind { real, count };

struct Question {
    std::string_view prompt;
    const char* name;
    Kind kind;
};

constexpr Question questions[] = {
    {"Enter value for a>", "a", Kind::real},
    {"Enter value for b>", "b", Kind::real},
    {"Enter value for convergence criteria>", "convergence criteria", Kind::real},
    {"Enter max iterations>", "max iterations", Kind::count},
    {"Enter relaxation factor (.9 is suggested)>", "relaxation factor", Kind::real},
};
constexpr int last_question = static_cast<int>(std::size(questions)) - 1;

// A real in the fewest significant digits that read back as the same
// binary64 value: 1.5, 0.1, 1e-300 and 1.23e+05, not 1.5000000000000000.
// A NaN has no sign worth showing.
struct Shortest {
    char text[32];
    explicit Shortest(double v) {
        if (std::isnan(v)) {
            std::snprintf(text, sizeof text, "nan");
            return;
        }
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, v);
            if (std::strtod(text, nullptr) == v) {
                return;
            }
        }
    }
};

// Whether the character at which a read stopped is one that a later read
// can begin with.  A read that cannot begin there takes nothing, so the
// character waits for the reads after it.
bool a_later_read_can_begin(int ch, int question) {
    if (ch == EOF || is_space(ch)) {
        return false;
    }
    for (int later = question + 1; later <= last_question; ++later) {
        if (questions[later].kind == Kind::real ? can_begin_a_real(ch)
                                                : can_begin_a_count(ch)) {
            return true;
        }
    }
    return false;
}

struct Dialogue {
    Screen& screen;
    Replies replies;
    bool reply_reported = false;
    // Set once a line has said that every later value counts as 0.
    bool later_values_told = false;
};

// Whether a read calls for a line: a reply that is not wholly a number,
// or a count out of range, unless an earlier line has spoken for it.  A
// read error has a line of its own, at the end.
bool needs_a_line(const Dialogue& d, const Read& read) {
    return read.reply != Reply::read_failed && !d.later_values_told &&
           !(read.wholly_a_number() && !read.saturated);
}

// The line for a reply that needs one.  `value` is the value stored, as the
// line shows it.
void report_reply(Dialogue& d, int question, const Read& read, const char* value) {
    const char* name = questions[question].name;
    const bool last = question == last_question;
    const bool stored_a_number =
        read.reply == Reply::taken || read.reply == Reply::number_cut_short;
    const char* stored = stored_a_number ? value : "0";
    // A count beyond the range says so, whatever follows it.
    const char* what = !read.saturated          ? "is not a number"
                       : read.wholly_a_number() ? "is out of range"
                                                : "is out of range and not a number";
    char line[192];
    if (read.reply == Reply::end_of_input) {
        std::snprintf(line, sizeof line,
                      last ? "the input ended before the reply for %s; it counts as 0"
                           : "the input ended before the reply for %s; it and every later "
                             "value count as 0",
                      name);
        d.later_values_told = !last;
    } else if (read.wholly_a_number() || last || is_space(read.next)) {
        std::snprintf(line, sizeof line, "the reply for %s %s; it counts as %s", name, what,
                      stored);
    } else if (a_later_read_can_begin(read.next, question)) {
        std::snprintf(line, sizeof line,
                      "the reply for %s %s; it counts as %s, and the rest of it goes to the "
                      "next prompt",
                      name, what, stored);
    } else {
        if (stored_a_number) {
            std::snprintf(line, sizeof line,
                          "the reply for %s %s; it counts as %s and every later value as 0",
                          name, what, stored);
        } else {
            std::snprintf(line, sizeof line,
                          "the reply for %s %s; it and every later value count as 0", name,
                          what);
        }
        d.later_values_told = true;
    }
    d.reply_reported = true;
    d.screen.report(line);
}

// Shows one prompt and reads its reply.  Each line about a reply is
// written at once, so that on a terminal it stands under the reply that
// caused it.
void ask(Dialogue& d, int question, double& value) {
    d.screen.show(questions[question].prompt);
    const Read read = read_real(d.replies, value);
    if (needs_a_line(d, read)) {
        report_reply(d, question, read, Shortest(value).text);
    }
}

void ask(Dialogue& d, int question, std::int32_t& value) {
    d.screen.show(questions[question].prompt);
    const Read read = read_iteration_count(d.replies, value);
    if (needs_a_line(d, read)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        report_reply(d, question, read, text);
    }
}

const char* doubt_text(Doubt doubt) {
    switch (doubt) {
    case Doubt::not_a_number:
        return "is not a number";
    case Doubt::infinite:
        return "is infinite";
    case Doubt::outside_interval:
        return "lies outside the interval";
    case Doubt::not_bracketed:
        return "is not bracketed by a change of sign of f";
    case Doubt::none:
        break;
    }
    return "";
}

const char* cause_text(Cause cause) {
    switch (cause) {
    case Cause::f_not_a_number_at_an_end:
        return ": f is not a number at an end";
    case Cause::same_sign_at_both_ends:
        return ": f has the same sign at both ends";
    case Cause::factor_outside_zero_to_one:
        return ": the relaxation factor is outside (0, 1]";
    case Cause::criteria_not_below_one:
        return ": the convergence criteria is not below 1";
    case Cause::rounded_past_an_end:
        return ": the secant step rounded it past an end";
    case Cause::rounding_hides_the_sign:
        return ": rounding hides the sign of f there";
    case Cause::none:
        break;
    }
    return "";
}

void report_uncertified(Screen& screen, const Settings& s, const Certificate& c) {
    char interval[80] = "";
    if (c.doubt == Doubt::outside_interval) {
        const Interval given = between(s.a, s.b);
        std::snprintf(interval, sizeof interval, " [%s, %s]", Shortest(given.low).text,
                      Shortest(given.high).text);
    }
    char line[192];
    std::snprintf(line, sizeof line, "the root printed %s%s%s", doubt_text(c.doubt), interval,
                  cause_text(c.cause));
    screen.report(line);
}

}  // namespace

Run run_dialogue(Screen& screen) {
    Dialogue d{screen, Replies{screen.replies()}};

    // Every value starts at 0 so that a failed read leaves a defined one.
    Run run;
    Settings& s = run.settings;
    ask(d, 0, s.a);
    ask(d, 1, s.b);
    ask(d, 2, s.convergence_criteria);
    ask(d, 3, s.max_iterations);
    ask(d, 4, s.relaxation_factor);

    screen.show_printed([&](std::FILE* out) {
        run.solution = solve(s.a, s.b, s.convergence_criteria, s.max_iterations,
                             s.relaxation_factor, out);
        return outcome_ends_a_line(run.solution.outcome);
    });

    // A NaN's sign bit is the hardware's accident (x86 sets it, others do
    // not), so a NaN root prints without it, as "nan", on every machine.
    const double root = run.solution.root;
    screen.show_printed([&](std::FILE* out) {
        std::fprintf(out, "\nroot is %lf", std::isnan(root) ? std::fabs(root) : root);
        return false;
    });

    run.certificate = certify(test_function, RealFunction{}, run.solution, s.a, s.b,
                              s.convergence_criteria, s.relaxation_factor);
    if (is_success(run.solution.outcome) && !run.certificate.certified) {
        report_uncertified(screen, s, run.certificate);
    }
    run.reply_reported = d.reply_reported;
    run.read_error = d.replies.read_error;
    return run;
}

int exit_status(const Run& run, const Screen& screen) {
    if (run.reply_reported || run.read_error != 0 || screen.write_error() != 0) {
        return 2;
    }
    return run.certificate.certified ? 0 : 1;
}

}  // namespace regula_falsi
