#include "dialogue.hpp"

#include <cerrno>
#include <cstdint>

#include "reading.hpp"
#include "root_finding.hpp"

namespace regula_falsi {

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

// Flushed so that the prompt is on the screen before the read waits, even
// when standard output is a pipe that another program is watching.
void prompt(Output& out, const char* text) {
    errno = 0;
    std::fputs(text, out.stream);
    std::fflush(out.stream);
    out.note_failure();
}

}  // namespace

StreamErrors run_dialogue(std::FILE* in, std::FILE* out_stream) {
    Replies replies{in};
    Output out{out_stream};

    // Every value starts at 0 so that a failed read leaves a defined one.
    double a = 0.0;
    double b = 0.0;
    double convergence_criteria = 0.0;
    std::int32_t max_iterations = 0;
    double relaxation_factor = 0.0;

    prompt(out, "Enter value for a>");
    read_real(replies, a);
    prompt(out, "Enter value for b>");
    read_real(replies, b);
    prompt(out, "Enter value for convergence criteria>");
    read_real(replies, convergence_criteria);
    prompt(out, "Enter max iterations>");
    read_iteration_count(replies, max_iterations);
    prompt(out, "Enter relaxation factor (.9 is suggested)>");
    read_real(replies, relaxation_factor);

    // The solver's message is its last act before it returns, so errno
    // still tells why, if that write failed (as it can on a line-buffered
    // terminal, where the message's newline starts a write).
    errno = 0;
    const double root = modified_regula_falsi(
        a, b, convergence_criteria, max_iterations, relaxation_factor, out.stream);
    out.note_failure();

    errno = 0;
    std::fprintf(out.stream, "\nroot is %lf", root);
    std::fflush(out.stream);
    out.note_failure();

    return {replies.read_error, out.write_error};
}

}  // namespace regula_falsi
