// Drives the whole dialogue with arbitrary bytes as its input and checks
// that the output is always a well-formed dialogue (the five prompts, one
// outcome message, and the root line), that its diagnostics are whole
// lines that begin "regula-falsi: ", and that the exit status agrees with
// them: 0 only when there are none and the root is proven, finite and in
// the interval given, and 2 exactly when a line spoke of a reply.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogue.hpp"
#include "dialogue_text.hpp"
#include "memory_file.hpp"
#include "reading.hpp"

namespace {

bool is_digits(const std::string& s, std::size_t from, std::size_t to) {
    if (from >= to) {
        return false;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
    }
    return true;
}

// "%d iterations." with a positive count, after `lead`.
bool is_iteration_message(const std::string& s, const std::string& lead) {
    const std::string tail = " iterations.";
    return s.size() > lead.size() + tail.size() && s.compare(0, lead.size(), lead) == 0 &&
           s.compare(s.size() - tail.size(), tail.size(), tail) == 0 && s[lead.size()] != '0' &&
           is_digits(s, lead.size(), s.size() - tail.size());
}

bool is_outcome(const std::string& s) {
    return s == "\nNo iterations,root was at lower range value\n" ||
           s == "\nNo iterations, root was at upper range value\n" ||
           s == "The function doesn't cross the x-axis in this interval."
                "Root will be set to zero.  Try again." ||
           s == "Excessive iterations.  Root set to zero." ||
           is_iteration_message(s, "\nModified Regula Falsi Method used ") ||
           is_iteration_message(s, "Modified Regula Falsi Method used ");
}

// What "%lf" prints: [-]digits.dddddd, or an infinity or NaN.
bool is_fixed_real(const std::string& s) {
    if (s == "inf" || s == "-inf" || s == "nan") {
        return true;
    }
    const std::size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    const std::size_t point = s.find('.');
    return point != std::string::npos && point + 7 == s.size() && is_digits(s, start, point) &&
           is_digits(s, point + 1, s.size());
}

bool is_well_formed(const std::string& out) {
    const std::string root_line = "\nroot is ";
    const std::size_t root_at = out.rfind(root_line);
    if (out.compare(0, piped_prompts().size(), piped_prompts()) != 0 ||
        root_at == std::string::npos || root_at < piped_prompts().size()) {
        return false;
    }
    return is_outcome(out.substr(piped_prompts().size(), root_at - piped_prompts().size())) &&
           is_fixed_real(out.substr(root_at + root_line.size()));
}

// Whole lines, each of them a diagnostic of the program's own.
bool is_diagnostics(const std::string& text) {
    const std::string lead = "regula-falsi: ";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos || text.compare(at, lead.size(), lead) != 0) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

// A search may run up to the iteration limit it is given; past this many
// iterations one input could take minutes, so such inputs are only read.
constexpr std::int32_t longest_search = 1000000;

bool asks_for_a_long_search(const std::string& input) {
    MemoryInput in(input);
    int read_error = 0;
    regula_falsi::Replies replies{in.stream(), read_error};
    double ignored = 0.0;
    for (int i = 0; i < 3; ++i) {
        regula_falsi::read_real(replies, ignored);
    }
    std::int32_t max_iterations = 0;
    regula_falsi::read_iteration_count(replies, max_iterations);
    return max_iterations > longest_search;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (asks_for_a_long_search(input)) {
        return 0;
    }
    MemoryInput in(input);
    MemoryOutput out;
    MemoryOutput errors;
    regula_falsi::Screen screen(in.stream(), out.stream(), errors.stream());
    const regula_falsi::ProofLibrary proof(*regula_falsi_proof_table());
    const regula_falsi::Run run = regula_falsi::run_dialogue(screen, proof);
    // Memory streams never fail, so any stream error reported is a fault.
    const regula_falsi::StreamErrors& stream_errors = screen.errors();
    const int status = regula_falsi::exit_status(run, stream_errors);
    const std::string diagnostics = errors.text();
    const regula_falsi::Settings& s = run.settings;
    const double root = run.solution.root;
    const bool in_the_interval =
        std::isfinite(root) && std::fmin(s.a, s.b) <= root && root <= std::fmax(s.a, s.b);
    if (stream_errors.read != 0 || stream_errors.write != 0 || !is_well_formed(out.text()) ||
        !is_diagnostics(diagnostics) ||
        (status == 0) != (diagnostics.empty() && run.certificate.proven) ||
        (status == 0 && !in_the_interval) || (status == 2) != run.reply_reported) {
        std::abort();
    }
    return 0;
}
