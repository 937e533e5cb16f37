// Every text that the program shows: the prompts, how a search ended, the
// root, and each diagnostic line.  Each text is formatted into a buffer of
// its own, which the caller hands to the screen.
#ifndef REGULA_FALSI_MESSAGES_HPP
#define REGULA_FALSI_MESSAGES_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace regula_falsi {

struct Solution;
struct Certificate;
struct Explanation;

// One text, formatted in place.  No allocation and no destructor, so that
// the program needs nothing of the C++ run-time library.  The longest text,
// the root of 1e308 in "%lf", takes 326 characters.
struct Message {
    static constexpr std::size_t capacity = 512;
    char chars[capacity];
    std::size_t size;

    std::string_view text() const { return {chars, size}; }
};

// The five prompts, in order, and the name that a line about a reply gives
// the value it asks for.
struct Question {
    std::string_view prompt;
    const char* name;
};

inline constexpr Question questions[] = {
    {"Enter value for a>", "a"},
    {"Enter value for b>", "b"},
    {"Enter value for convergence criteria>", "convergence criteria"},
    {"Enter max iterations>", "max iterations"},
    {"Enter relaxation factor (.9 is suggested)>", "relaxation factor"},
};

// How a search ended, in the program's fixed words.
Message outcome_message(const Solution& solution);

// The line after it: "root is" and the root as "%lf" shows it.
Message root_line(double root);

// A real in the fewest significant digits that read back as the same
// binary64 value, and a count in decimal, as a line about a reply shows the
// value stored.
Message shortest(double value);
Message decimal(std::int32_t value);

// What was wrong with a reply.
enum class Fault {
    not_a_number,
    out_of_range,                   // a count beyond the 32-bit range
    out_of_range_and_not_a_number,  // such a count, then more than white space
};

// What became of a reply and the replies after it.
enum class Sequel {
    counts_as_stored,               // it counts as the value stored, and that is all
    rest_goes_on,                   // the rest of the reply goes to the next prompt
    later_values_zero,              // every later read stops where this one did
    input_ended,                    // before the reply to the last prompt
    input_ended_with_later_values,  // before the reply to an earlier prompt
};

// The line about one reply for the value called `name`.  `stored` is the
// value stored as shortest() or decimal() shows it, or null when the read
// stored nothing and the value counts as 0.
Message reply_line(const char* name, Fault fault, Sequel sequel, const char* stored);

// The line about a success whose root is not proven, with its doubt and
// its cause; the interval given is shown when the root lies outside it.
Message unproven_line(const Certificate& certificate, double a, double b);

// The line about a search that found no root, with its cause; the
// criteria and the factor are shown as the lines about replies show values.
Message failure_line(const Explanation& explanation, double convergence_criteria,
                     double relaxation_factor);

// How the progress line names the key that interrupts a search: "Ctrl-C"
// in its longer forms and "^C" in its shortest, for any control character;
// a key that is none by its own name; both empty where there is no such key
// to name.
struct KeyName {
    char long_name[8];
    char short_name[8];
};
KeyName key_name(unsigned char key);

// The progress line of a long search in the longest of its forms that fits
// in `room` columns: the iterations done, of how many, the width of its
// ends relative to the first one, and the key that stops it, unless
// `key` is null; the shorter forms leave out the width, then every word.
// Its size is 0 where not even the shortest fits: no number is ever cut.
Message progress_text(std::int32_t done, std::int32_t limit, double relative_width,
                      const KeyName* key, long room);

// The line about a failed stream, with the system's words for `error`.
Message read_error_line(int error);
Message write_error_line(int error);

// The line about a proof that could not be made because the proof's
// library could not be opened; `why` is the loader's words for it.
Message proof_library_line(const char* why);

// Why a library that opened is refused: its table is of another layout.
inline constexpr char proof_library_of_another_version[] =
    "it is the proof's library of another version";

// Written before main by nothing but system calls, whole, on a 32-bit x86
// CPU that the build cannot run on.
inline constexpr char no_sse2_line[] =
    "regula-falsi: this build for 32-bit x86 needs a CPU with SSE2, which this one lacks\n";

}  // namespace regula_falsi

#endif
