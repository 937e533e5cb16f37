#include "dialogue.hpp"

#include <time.h>  // clock_gettime (POSIX)

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "failure.hpp"
#include "messages.hpp"
#include "progress.hpp"
#include "reading.hpp"
#include "root_finding.hpp"

namespace regula_falsi {

namespace {

// How each question's reply is read, in the order of the prompts.
enum class Kind { real, count };

constexpr Kind kinds[] = {Kind::real, Kind::real, Kind::real, Kind::count, Kind::real};
static_assert(std::size(kinds) == std::size(questions));
constexpr int last_question = static_cast<int>(std::size(questions)) - 1;

// Whether the character at which a read stopped is one that a later read
// can begin with.  A read that cannot begin there takes nothing, so the
// character waits for the reads after it.
bool a_later_read_can_begin(int ch, int question) {
    if (ch == EOF || is_space(ch)) {
        return false;
    }
    for (int later = question + 1; later <= last_question; ++later) {
        if (kinds[later] == Kind::real ? can_begin_a_real(ch) : can_begin_a_count(ch)) {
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
    const char* stored = stored_a_number ? value : nullptr;
    // A count beyond the range says so, whatever follows it.
    const Fault fault = !read.saturated          ? Fault::not_a_number
                        : read.wholly_a_number() ? Fault::out_of_range
                                                 : Fault::out_of_range_and_not_a_number;
    Sequel sequel = Sequel::counts_as_stored;
    if (read.reply == Reply::end_of_input) {
        sequel = last ? Sequel::input_ended : Sequel::input_ended_with_later_values;
        d.later_values_told = !last;
    } else if (read.wholly_a_number() || last || is_space(read.next)) {
        sequel = Sequel::counts_as_stored;
    } else if (a_later_read_can_begin(read.next, question)) {
        sequel = Sequel::rest_goes_on;
    } else {
        sequel = Sequel::later_values_zero;
        d.later_values_told = true;
    }
    d.reply_reported = true;
    d.screen.report(reply_line(name, fault, sequel, stored).chars);
}

// Shows one prompt and reads its reply.  Each line about a reply is
// written at once, so that on a terminal it stands under the reply that
// caused it.
void ask(Dialogue& d, int question, double& value) {
    d.screen.show(questions[question].prompt);
    const Read read = read_real(d.replies, value);
    if (needs_a_line(d, read)) {
        report_reply(d, question, read, shortest(value).chars);
    }
}

void ask(Dialogue& d, int question, std::int32_t& value) {
    d.screen.show(questions[question].prompt);
    const Read read = read_iteration_count(d.replies, value);
    if (needs_a_line(d, read)) {
        report_reply(d, question, read, decimal(value).chars);
    }
}

double monotonic_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void draw_progress(void* screen, std::int32_t done, std::int32_t limit, double relative_width) {
    static_cast<Screen*>(screen)->progress(done, limit, relative_width);
}

}  // namespace

Run run_dialogue(Screen& screen, const ProofLibrary& proof) {
    Dialogue d{screen, screen.replies()};

    // Every value starts at 0 so that a failed read leaves a defined one.
    Run run;
    Settings& s = run.settings;
    ask(d, 0, s.a);
    ask(d, 1, s.b);
    ask(d, 2, s.convergence_criteria);
    ask(d, 3, s.max_iterations);
    ask(d, 4, s.relaxation_factor);

    Progress progress(draw_progress, &screen, monotonic_seconds);
    run.solution = solve(s.a, s.b, s.convergence_criteria, s.max_iterations, s.relaxation_factor,
                         screen.shows_progress() ? progress.watcher() : Watcher{});
    screen.erase_progress();
    screen.show(outcome_message(run.solution).text());
    screen.show(root_line(run.solution.root).text());

    run.certificate = certify(test_function, proof, run.solution, s.a, s.b, s.convergence_criteria,
                              s.relaxation_factor);
    // Without its library the proof decided nothing, and the line says why.
    run.proof_unavailable = proof.error() != nullptr;
    if (run.proof_unavailable) {
        screen.report(proof_library_line(proof.error()).chars);
    } else if (is_success(run.solution.outcome) && !run.certificate.proven) {
        screen.report(unproven_line(run.certificate, s.a, s.b).chars);
    }
    if (!is_success(run.solution.outcome)) {
        const Explanation why =
            explain_failure(test_function, run.solution, s.a, s.b, s.convergence_criteria,
                            s.max_iterations, s.relaxation_factor);
        screen.report(failure_line(why, s.convergence_criteria, s.relaxation_factor).chars);
    }
    run.reply_reported = d.reply_reported;
    return run;
}

int end_run(Screen& screen, const Run& run) {
    screen.close_dialogue();
    const StreamErrors& errors = screen.errors();
    if (errors.read != 0) {
        screen.report(read_error_line(errors.read).chars);
    }
    if (errors.write != 0) {
        screen.report(write_error_line(errors.write).chars);
    }
    return exit_status(run, errors);
}

int exit_status(const Run& run, const StreamErrors& errors) {
    if (run.reply_reported || run.proof_unavailable || errors.read != 0 || errors.write != 0) {
        return 2;
    }
    return run.certificate.proven ? 0 : 1;
}

}  // namespace regula_falsi
