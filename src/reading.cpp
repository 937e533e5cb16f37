#include "reading.hpp"

#include <cstdint>
#include <limits>

namespace regula_falsi {

namespace {

bool is_space(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' ||
           ch == '\r';
}

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

void read_real(std::FILE* in, double& value) {
    // The outcome is deliberately not tested: a failed read leaves the value
    // as it was, and the dialogue goes on with it.
    static_cast<void>(std::fscanf(in, "%lf", &value));
}

void read_iteration_count(std::FILE* in, std::int32_t& value) {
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
    }

    if (negative) {
        value = static_cast<std::int32_t>(-magnitude);
    } else {
        value = magnitude == cap ? std::numeric_limits<std::int32_t>::max()
                                 : static_cast<std::int32_t>(magnitude);
    }
}

}  // namespace regula_falsi
