#include "reading.hpp"

// The program has one thread, so it reads through the unlocked forms of
// getc and ferror, which glibc expands inline in an optimized build: a run
// then calls into the library only when the stream's buffer runs dry.
#include <stdio.h>  // getc_unlocked, ferror_unlocked (POSIX)

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

int lower(int ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; }

bool is_hex_digit(int ch) { return is_digit(ch) || (lower(ch) >= 'a' && lower(ch) <= 'f'); }

// The characters that a read uses up, kept whole as glibc keeps them: a
// reply too long for the memory that the process can get sets `failed`.
// A typical reply fits in the first bytes, so no memory is asked for.  It
// has no destructor, so that the reader needs no unwinding code, which
// would link the program with the C++ run-time library: its owner calls
// release().
class Text {
public:
    Text() = default;
    void release() {
        if (chars_ != first_) {
            std::free(chars_);
        }
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    Text(Text&&) = delete;
    Text& operator=(Text&&) = delete;

    void add(int ch) {
        if (failed_) {
            return;
        }
        if (size_ + 1 == capacity_ && !grow()) {  // room for the final NUL
            failed_ = true;
            return;
        }
        chars_[size_++] = static_cast<char>(ch);
    }
    std::size_t size() const { return size_; }
    bool failed() const { return failed_; }
    const char* c_str() {
        chars_[size_] = '\0';
        return chars_;
    }

private:
    bool grow() {
        const std::size_t capacity = 2 * capacity_;
        void* chars = chars_ == first_ ? std::malloc(capacity) : std::realloc(chars_, capacity);
        if (chars == nullptr) {
            return false;
        }
        if (chars_ == first_) {
            std::memcpy(chars, first_, size_);
        }
        chars_ = static_cast<char*>(chars);
        capacity_ = capacity;
        return true;
    }

    char first_[64] = {};
    char* chars_ = first_;
    std::size_t size_ = 0;
    std::size_t capacity_ = sizeof first_;
    bool failed_ = false;
};

// What scan_real met.
struct Scan {
    bool converts = true;  // false: glibc gives up on what it used up
    bool whole = true;     // set by convert: strtod took every character
    // Whether `next` is the character after the reply, left in the input,
    // or EOF, or the line break that broke a word off; after any other word
    // it is still to be looked at.
    bool next_is_known = true;
    int next = EOF;
};

// Takes the letters of `word` after its first, which `text` already ends
// with; a character that breaks the word off is used up, as glibc does,
// and kept in `broke`.
bool take_word(std::FILE* in, const char* word, Text& text, int& broke) {
    for (const char* letter = word; *letter != '\0'; ++letter) {
        const int ch = getc_unlocked(in);
        if (ch == EOF || lower(ch) != *letter) {
            broke = ch;
            return false;
        }
        text.add(ch);
    }
    return true;
}

// Uses up one reply, from its first character `ch` after white space, as
// glibc's "%lf" does, character for character, and keeps in `text` what it
// used up: an optional sign; then "nan", "inf" or "infinity" in any case,
// or a decimal or hexadecimal number with at most one point and one
// exponent, whose marker and sign are taken even when no digit follows
// them ("1e+").  The character that ends the number is left in the input.
Scan scan_real(std::FILE* in, int ch, Text& text) {
    Scan scan;
    if (ch == '+' || ch == '-') {
        text.add(ch);
        ch = getc_unlocked(in);
        if (ch == EOF) {
            scan.converts = false;
            return scan;
        }
    }
    if (lower(ch) == 'n' || lower(ch) == 'i') {
        const bool nan = lower(ch) == 'n';
        text.add(ch);
        scan.next_is_known = false;
        int broke = EOF;
        scan.converts = take_word(in, nan ? "an" : "nf", text, broke);
        if (scan.converts && !nan) {
            // "inf" may go on to "infinity", and then must be all of it.
            const int after = getc_unlocked(in);
            if (after != EOF && lower(after) == 'i') {
                text.add(after);
                scan.converts = take_word(in, "nity", text, broke);
            } else if (after != EOF) {
                std::ungetc(after, in);
            }
        }
        // White space that broke the word off has ended the reply: what
        // follows is the next reply, and after a line break it belongs to the
        // next line, which on a terminal may not be typed yet, so nothing
        // waits for it.
        if (is_space(broke)) {
            scan.next_is_known = true;
            scan.next = broke;
        }
        return scan;
    }

    const std::size_t sign = text.size();
    bool hexadecimal = false;
    bool got_digit = false;
    if (ch == '0') {
        text.add('0');
        ch = getc_unlocked(in);
        if (ch != EOF && lower(ch) == 'x') {
            text.add(ch);
            hexadecimal = true;
            ch = getc_unlocked(in);
        } else {
            got_digit = true;
        }
    }
    bool got_exponent = false;
    bool got_point = false;
    bool after_marker = false;
    for (; ch != EOF && !text.failed(); ch = getc_unlocked(in)) {
        const bool digit = is_digit(ch) || (hexadecimal && !got_exponent && is_hex_digit(ch));
        const bool exponent_sign = after_marker && (ch == '+' || ch == '-');
        const bool marker = got_digit && !got_exponent && lower(ch) == (hexadecimal ? 'p' : 'e');
        const bool point = !got_point && ch == '.';
        if (!(digit || exponent_sign || marker || point)) {
            std::ungetc(ch, in);
            break;
        }
        got_digit = got_digit || digit;
        got_exponent = got_exponent || marker;
        got_point = got_point || marker || point;  // no point in the exponent
        after_marker = marker;
        text.add(ch);
    }
    scan.next = ch;
    // Nothing but a sign, or nothing but "0x" after it, is no number.
    scan.converts = text.size() > sign && !(hexadecimal && text.size() == sign + 2);
    return scan;
}

// Converts `text` as glibc does, into `value`, unless strtod takes nothing
// of it; notes in `scan` whether it took all of it.
bool convert(Text& text, Scan& scan, double& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double converted = std::strtod(start, &end);
    if (end == start) {
        return false;
    }
    value = converted;
    scan.whole = *end == '\0';
    return true;
}

// What every read does first.  After a failed read it does nothing, and
// returns false.  Otherwise it clears errno, so that the errno of a failure
// is the read's own, and skips white space; `ch` is then the first
// character after it, or EOF.
bool begin_reply(Replies& replies, int& ch) {
    if (replies.read_error != 0) {
        return false;
    }
    errno = 0;
    ch = getc_unlocked(replies.stream);
    while (is_space(ch)) {
        ch = getc_unlocked(replies.stream);
    }
    return true;
}

// read_real once white space is behind it and `ch` is the first character
// of the reply.
Read read_real_from(Replies& replies, int ch, Text& text, double& value) {
    std::FILE* in = replies.stream;
    // A reply too long for the memory fails the read with ENOMEM, as it
    // does in glibc, which then sets neither indicator of the stream.
    Scan scan = scan_real(in, ch, text);
    if (text.failed()) {
        replies.read_error = ENOMEM;
        return {Reply::read_failed, EOF};
    }
    // After a word the next character is still to be read, and that read
    // can fail too: its errno is then the one to keep, so it is looked at
    // before the stream's error flag is, not after.
    const int next = scan.next_is_known ? scan.next : peek(in);
    if (ferror_unlocked(in)) {
        // A number read up to the failure is kept, as "%lf" keeps it.
        const int error = errno;
        if (scan.converts) {
            convert(text, scan, value);
        }
        errno = error;
        return note_failure(replies);
    }
    if (!scan.converts || !convert(text, scan, value)) {
        return {Reply::not_a_number, next};
    }
    return {scan.whole ? Reply::taken : Reply::number_cut_short, next};
}

}  // namespace

bool is_space(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// A sign, a digit, a decimal point, or the first letter of "inf",
// "infinity" or "nan", in either case.
bool can_begin_a_real(int ch) {
    return can_begin_a_count(ch) || ch == '.' || ch == 'i' || ch == 'I' || ch == 'n' || ch == 'N';
}

bool can_begin_a_count(int ch) { return is_digit(ch) || ch == '+' || ch == '-'; }

bool Read::wholly_a_number() const {
    return reply == Reply::taken && (next == EOF || is_space(next));
}

Read read_real(Replies& replies, double& value) {
    int ch = EOF;
    if (!begin_reply(replies, ch)) {
        return {Reply::read_failed, EOF};
    }
    std::FILE* in = replies.stream;
    if (ch == EOF) {
        return ferror_unlocked(in) ? note_failure(replies) : Read{Reply::end_of_input, EOF};
    }

    Text text;
    const Read read = read_real_from(replies, ch, text, value);
    text.release();
    return read;
}

Read read_iteration_count(Replies& replies, std::int32_t& value) {
    int ch = EOF;
    if (!begin_reply(replies, ch)) {
        return {Reply::read_failed, EOF};
    }
    std::FILE* in = replies.stream;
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
