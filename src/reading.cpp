#include "reading.hpp"

// The program has one thread, so it reads through the unlocked forms of
// getc, ferror and feof, which glibc expands inline: a run then looks up no
// library function for them.
#include <stdio.h>  // getc_unlocked, ferror_unlocked, feof_unlocked (POSIX)

#include <cerrno>
#include <cstdint>
#include <limits>

namespace regula_falsi {

namespace {

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

// Keeps the errno of a read that has just failed without reaching the end
// of input.  errno was cleared before the read, so it is the read's own.
Read note_failure(Replies& replies) {
    replies.read_error = errno != 0 ? errno : EIO;
    return {Reply::read_failed, EOF};
}

// The character after a read, left where it is.
int peek(std::FILE* in) {
    const int ch = getc_unlocked(in);
    if (ch != EOF) {
        std::ungetc(ch, in);
    }
    return ch;
}

}  // namespace

bool is_space(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// A sign, a digit, a decimal point, or the first letter of "inf",
// "infinity" or "nan", in either case.
bool can_begin_a_real(int ch) {
    return can_begin_a_count(ch) || ch == '.' || ch == 'i' || ch == 'I' || ch == 'n' ||
           ch == 'N';
}

bool can_begin_a_count(int ch) { return is_digit(ch) || ch == '+' || ch == '-'; }

bool Read::wholly_a_number() const {
    return reply == Reply::taken && (next == EOF || is_space(next));
}

Read read_real(Replies& replies, double& value) {
    if (replies.read_error != 0) {
        return {Reply::read_failed, EOF};
    }
    // A failed read leaves the value as it was, and the dialogue goes on
    // with it.  "%lf" gives EOF only when it met nothing but white space
    // before the end; a lone "-" at the end is 0, a reply that is no number.
    // glibc reports a reply too long for the memory it can get as EOF with
    // errno ENOMEM, and sets neither the end-of-file nor the error indicator.
    errno = 0;
    const int converted = std::fscanf(replies.stream, "%lf", &value);
    if (converted == 1) {
        // A value read is a read that did not fail; the stream's state is
        // looked at only where it can tell something, which a typical run
        // never needs.
        const int next = peek(replies.stream);
        if (next != EOF || !ferror_unlocked(replies.stream)) {
            return {Reply::taken, next};
        }
        return note_failure(replies);
    }
    if (ferror_unlocked(replies.stream) || (converted == EOF && !feof_unlocked(replies.stream))) {
        return note_failure(replies);
    }
    if (converted == EOF) {
        return {Reply::end_of_input, EOF};
    }
    return {Reply::not_a_number, peek(replies.stream)};
}

Read read_iteration_count(Replies& replies, std::int32_t& value) {
    if (replies.read_error != 0) {
        return {Reply::read_failed, EOF};
    }
    std::FILE* in = replies.stream;
    errno = 0;
    int ch = getc_unlocked(in);
    while (is_space(ch)) {
        ch = getc_unlocked(in);
    }
    bool negative = false;
    bool signed_reply = false;
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        signed_reply = true;
        ch = getc_unlocked(in);
    }
    if (!is_digit(ch)) {
        if (ch != EOF) {
            std::ungetc(ch, in);
            return {Reply::not_a_number, ch};
        }
        if (ferror_unlocked(in)) {
            return note_failure(replies);
        }
        // As with "%lf", a sign alone before the end is a reply, not the end.
        return {signed_reply ? Reply::not_a_number : Reply::end_of_input, EOF};
    }

    // Accumulate no further than one past the largest magnitude that fits,
    // 2^31 for INT32_MIN, which is all that the saturation needs to know,
    // so that no digit string can overflow.
    constexpr std::int64_t largest = std::int64_t{1} << 31;
    constexpr std::int64_t cap = largest + 1;
    std::int64_t magnitude = 0;
    while (is_digit(ch)) {
        if (magnitude < cap) {
            magnitude = magnitude * 10 + (ch - '0');
            if (magnitude > cap) {
                magnitude = cap;
            }
        }
        ch = getc_unlocked(in);
    }
    Read read{Reply::taken, ch};
    if (ch != EOF) {
        std::ungetc(ch, in);
    } else if (ferror_unlocked(in)) {
        read = note_failure(replies);
    }

    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    read.saturated = signed_value < low || signed_value > high;
    value = static_cast<std::int32_t>(signed_value < low    ? low
                                      : signed_value > high ? high
                                                            : signed_value);
    return read;
}

}  // namespace regula_falsi
