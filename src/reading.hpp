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
    not_a_number,  // something other than white space, left in the input
    end_of_input,  // nothing but white space before the end
    read_failed,   // this read or an earlier one set `read_error`
};

// Reads a real as "%lf" does.  On a failed read `value` is left as it was.
Reply read_real(Replies& replies, double& value);

// Reads an integer consuming exactly what "%d" would: white space, an
// optional sign, decimal digits.  A reply beyond the 32-bit range saturates
// to INT32_MAX or INT32_MIN instead of being undefined.  On a failed read
// `value` is left as it was and the offending character stays in the input.
Reply read_iteration_count(Replies& replies, std::int32_t& value);

}  // namespace regula_falsi

#endif
