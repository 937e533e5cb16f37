// Reading the replies of the dialogue from a FILE stream.
#ifndef REGULA_FALSI_READING_HPP
#define REGULA_FALSI_READING_HPP

#include <cstdint>
#include <cstdio>

namespace regula_falsi {

// Where the replies come from, and whether reading them has failed.
struct Replies {
    std::FILE* stream;
    // The errno of the first read that failed for a reason other than the
    // end of input or a reply that is no number (an I/O error, or a reply
    // too long to hold in memory); 0 while none has.  Once it is set, every
    // later read stores nothing, just as at the end of input, so that the
    // replies after a lost one are never taken for the wrong values.
    int read_error = 0;
};

// What one read met.  Only `taken` stores a value.
enum class Reply {
    taken,
    not_a_number,  // nothing converted; what stopped the read is left in the input
    end_of_input,  // nothing but white space before the end
    read_failed,   // this read or an earlier one set `read_error`
};

struct Read {
    Reply reply;
    // The character that the read stopped at, which is still the next one
    // in the input, or EOF.  It is in the stream's buffer already, so
    // looking at it never waits for the user.
    int next;
    // A count beyond the 32-bit range, stored as the nearest limit.
    bool saturated = false;

    // The reply was a number and nothing but white space or the end of
    // the input follows it.
    bool wholly_a_number() const;
};

// Reads a real as "%lf" does.  On a failed read `value` is left as it was.
Read read_real(Replies& replies, double& value);

// Reads an integer consuming exactly what "%d" would: white space, an
// optional sign, decimal digits.  A reply beyond the 32-bit range saturates
// to INT32_MAX or INT32_MIN instead of being undefined.  On a failed read
// `value` is left as it was and the offending character stays in the input.
Read read_iteration_count(Replies& replies, std::int32_t& value);

// The characters that can begin a reply of each kind, after white space.
bool can_begin_a_real(int ch);
bool can_begin_a_count(int ch);

bool is_space(int ch);

}  // namespace regula_falsi

#endif
