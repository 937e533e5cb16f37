#include "reading.hpp"

#include <cerrno>
#include <cstdint>
#include <limits>

namespace regula_falsi {

namespace {

bool is_space(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' ||
           ch == '\r';
}

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

// Keeps the errno of a read that has just failed without reaching the end
// of input.  errno was cleared before the read, so it is the read's own.
void note_failure(Replies& replies) {
    replies.read_error = errno != 0 ? errno : EIO;
}

}  // namespace

void read_real(Replies& replies, double& value) {
    if (replies.read_error != 0) {
        return;
    }
    // Whether a number was read is deliberately not tested: a failed read
    // leaves the value as it was, and the dialogue goes on with it.  Only a
    // failure of the stream itself is kept.  glibc reports a reply too long
    // for the memory it can get as EOF with errno ENOMEM, and sets neither
    // the end-of-file nor the error indicator.
    errno = 0;
    const int converted = std::fscanf(replies.stream, "%lf", &value);
    if (std::ferror(replies.stream) ||
        (converted == EOF && !std::feof(replies.stream))) {
        note_failure(replies);
    }
}

void read_iteration_count(Replies& replies, std::int32_t& value) {
    if (replies.read_error != 0) {
        return;
    }
    std::FILE* in = replies.stream;
    errno = 0;
    int ch = std::getc(in);
    while (is_space(ch)) {
        ch = std::getc(in);
    }
    bool negative = false;
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        ch = std::getc(in);
    }
    if (!is_digit(ch)) {
        if (ch != EOF) {
            std::ungetc(ch, in);
        } else if (std::ferror(in)) {
            note_failure(replies);
        }
        return;
    }

    // Accumulate no further than one past INT32_MAX, which is all that the
    // saturation needs to know, so that no digit string can overflow.
    constexpr std::int64_t cap =
        static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    while (is_digit(ch)) {
        if (magnitude < cap) {
            magnitude = magnitude * 10 + (ch - '0');
            if (magnitude > cap) {
                magnitude = cap;
            }
        }
        ch = std::getc(in);
    }
    if (ch != EOF) {
        std::ungetc(ch, in);
    } else if (std::ferror(in)) {
        note_failure(replies);
    }

    if (negative) {
        value = static_cast<std::int32_t>(-magnitude);
    } else {
        value = magnitude == cap ? std::numeric_limits<std::int32_t>::max()
                                 : static_cast<std::int32_t>(magnitude);
    }
}

}  // namespace regula_falsi
