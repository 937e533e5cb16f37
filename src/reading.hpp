// Reading the replies of the dialogue from a FILE stream.
#ifndef REGULA_FALSI_READING_HPP
#define REGULA_FALSI_READING_HPP

#include <cstdint>
#include <cstdio>

namespace regula_falsi {

// Where the replies come from, and where a failure to read them is kept.
struct Replies {
    std::FILE* stream;
    // The errno of the first read that failed for a reason other than the
    // end of input or a reply that is no number (an I/O error, or a reply
    // too long to hold in memory); 0 while none has.  Once it is set, every
    // later read stores nothing, just as at the end of input, so that the
    // replies after a lost one are never taken for the wrong values.  It
    // lives with the stream's owner, which reports it.
    int& read_error;
};

// What one read met.  `taken` and `number_cut_short` store a value, and so
// does a read that fails after it has converted a number.
enum class Reply {
    taken,
    // A number, then characters that "%lf" uses up although no number
    // goes on with them: the "e" of "1e", the "e+" of "1e+", the "p" of
    // "0x1p", the "x." of "0x.".  The number stored is the one before them.
    number_cut_short,
    not_a_number,  // nothing converted
    end_of_input,  // nothing but white space before the end
    read_failed,   // this read or an earlier one set `read_error`
};

struct Read {
    Reply reply;
    // The next character in the input after the read, or EOF.  It is the
    // one that ended the reply, still in the stream's buffer, except after
    // a character that broke off "inf" or "nan", which the read uses up:
    // then it is the one after that, which can wait for more input, unless
    // the character used up was white space, which ends the reply and is
    // itself `next`.
    int next;
    // A count beyond the 32-bit range, stored as the nearest limit.
    bool saturated = false;

    // The reply was a number and nothing but white space or the end of
    // the input follows it.
    bool wholly_a_number() const;
};

// Reads a real consuming exactly what glibc's "%lf" would, and stores what
// it stores.  On a read that converts nothing `value` is left as it was.
Read read_real(Replies& replies, double& value);

// Reads an integer consuming exactly what "%d" would: white space, an
// optional sign, decimal digits.  A reply beyond the 32-bit range saturates
// to INT32_MAX or INT32_MIN instead of being undefined.  On a read that
// converts nothing `value` is left as it was and the offending character
// stays in the input.
Read read_iteration_count(Replies& replies, std::int32_t& value);

// The characters that can begin a reply of each kind, after white space.
bool can_begin_a_real(int ch);
bool can_begin_a_count(int ch);

bool is_space(int ch);

}  // namespace regula_falsi

#endif
