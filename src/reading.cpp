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
Reply note_failure(Replies& replies) {
    replies.read_error = errno != 0 ? errno : EIO;
    return Reply::read_failed;
}

}  // namespace

Reply read_real(Replies& replies, double& value) {
    if (replies.read_error != 0) {
        return Reply::read_failed;
    }
    // A failed read leaves the value as it was, and the dialogue goes on
    // with it.  "%lf" gives EOF only when it met nothing but white space
    // before the end; a lone "-" at the end is 0, a reply that is no number.
    // glibc reports a reply too long for the memory it can get as EOF with
    // errno ENOMEM, and sets neither the end-of-file nor the error indicator.
    errno = 0;
    const int converted = std::fscanf(replies.stream, "%lf", &value);
    if (std::ferror(replies.stream) ||
        (converted == EOF && !std::feof(replies.stream))) {
        return note_failure(replies);
    }
    if (converted == EOF) {
        return Reply::end_of_input;
    }
    return converted == 1 ? Reply::taken : Reply::not_a_number;
}

Reply read_iteration_count(Replies& replies, std::int32_t& value) {
    if (replies.read_error != 0) {
        return Reply::read_failed;
    }
    std::FILE* in = replies.stream;
    errno = 0;
    int ch = std::getc(in);
    while (is_space(ch)) {
        ch = std::getc(in);
    }
    bool negative = false;
    bool signed_reply = false;
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        signed_reply = true;
        ch = std::getc(in);
    }
    if (!is_digit(ch)) {
        if (ch != EOF) {
            std::ungetc(ch, in);
            return Reply::not_a_number;
        }
        if (std::ferror(in)) {
            return note_failure(replies);
        }
        // As with "%lf", a sign alone before the end is a reply, not the end.
        return signed_reply ? Reply::not_a_number : Reply::end_of_input;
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
    Reply reply = Reply::taken;
    if (ch != EOF) {
        std::ungetc(ch, in);
    } else if (std::ferror(in)) {
        reply = note_failure(replies);
    }

    if (negative) {
        value = static_cast<std::int32_t>(-magnitude);
    } else {
        value = magnitude == cap ? std::numeric_limits<std::int32_t>::max()
                                 : static_cast<std::int32_t>(magnitude);
    }
    return reply;
}

}  // namespace regula_falsi
