#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <stdio.h>  // fopencookie (GNU)

#include "memory_file.hpp"
#include "reading.hpp"
#include "sampled.hpp"

namespace {

constexpr std::int32_t untouched = 12345;
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();

using regula_falsi::Reply;

struct CountCase {
    const char* input;
    std::int32_t stored;  // `untouched` when the read must fail
    const char* rest;     // what the read must leave in the input
    Reply reply;          // what the read says it met
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.input));
}

class IterationCountReading : public testing::TestWithParam<CountCase> {};

TEST_P(IterationCountReading, ConsumesWhatPercentDWouldAndSaturates) {
    const CountCase& c = GetParam();
    MemoryInput in(c.input);
    std::int32_t value = untouched;
    int read_error = 0;
    regula_falsi::Replies replies{in.stream(), read_error};
    EXPECT_EQ(regula_falsi::read_iteration_count(replies, value).reply, c.reply);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(in.rest(), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, IterationCountReading,
    testing::Values(
        CountCase{"100\n0.9", 100, "\n0.9", Reply::taken},
        CountCase{" \t\r\n\v\f 42 x", 42, " x", Reply::taken}, CountCase{"+7", 7, "", Reply::taken},
        CountCase{"-7.5", -7, ".5", Reply::taken}, CountCase{"007", 7, "", Reply::taken},
        CountCase{"2147483647", int32_max, "", Reply::taken},
        CountCase{"2147483648", int32_max, "", Reply::taken},
        CountCase{"4294967295", int32_max, "", Reply::taken},
        CountCase{"-2147483648", int32_min, "", Reply::taken},
        CountCase{"-2147483649", int32_min, "", Reply::taken},
        CountCase{"99999999999999999999999999999999999999 1", int32_max, " 1", Reply::taken},
        CountCase{"-99999999999999999999999999999999999999", int32_min, "", Reply::taken},
        CountCase{"1e5", 1, "e5", Reply::taken},
        // A failed read stores nothing and leaves the offending character.
        CountCase{"x100", untouched, "x100", Reply::not_a_number},
        CountCase{"  .9", untouched, ".9", Reply::not_a_number},
        CountCase{"-x", untouched, "x", Reply::not_a_number},
        CountCase{"+-1", untouched, "-1", Reply::not_a_number},
        CountCase{"", untouched, "", Reply::end_of_input},
        CountCase{"   ", untouched, "", Reply::end_of_input},
        CountCase{"-", untouched, "", Reply::not_a_number}));

TEST(IterationCountReading, LeavesNulBytesInTheInput) {
    MemoryInput in(
        std::string("\0"
                    "5",
                    2));
    std::int32_t value = untouched;
    int read_error = 0;
    regula_falsi::Replies replies{in.stream(), read_error};
    regula_falsi::read_iteration_count(replies, value);
    EXPECT_EQ(value, untouched);
    EXPECT_EQ(in.rest(), std::string("\0"
                                     "5",
                                     2));
}

TEST(RealReading, OutOfRangeRealsBecomeInfinitiesAndLaterReadsGoOn) {
    MemoryInput in("1e400 -1e400 2.5");
    double big = 0.0;
    double negative_big = 0.0;
    double next = 0.0;
    int read_error = 0;
    regula_falsi::Replies replies{in.stream(), read_error};
    regula_falsi::read_real(replies, big);
    regula_falsi::read_real(replies, negative_big);
    regula_falsi::read_real(replies, next);
    EXPECT_EQ(big, std::numeric_limits<double>::infinity());
    EXPECT_EQ(negative_big, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(next, 2.5);
}

TEST(RealReading, FailedReadStoresNothingAndLeavesTheCharacter) {
    MemoryInput in("abc 1");
    double value = 7.0;
    int read_error = 0;
    regula_falsi::Replies replies{in.stream(), read_error};
    regula_falsi::read_real(replies, value);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(in.rest(), "abc 1");
}

// A stream whose first read fails with EIO and whose later reads give
// `later`, as a device with a passing fault would.
class FailingOnceInput {
public:
    explicit FailingOnceInput(std::string later) : later_(std::move(later)) {
        file_ = fopencookie(this, "r", {&FailingOnceInput::read, nullptr, nullptr, nullptr});
    }
    ~FailingOnceInput() { std::fclose(file_); }
    FailingOnceInput(const FailingOnceInput&) = delete;
    FailingOnceInput& operator=(const FailingOnceInput&) = delete;

    std::FILE* stream() const { return file_; }

private:
    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto* self = static_cast<FailingOnceInput*>(cookie);
        if (!self->failed_) {
            self->failed_ = true;
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min(size, self->later_.size() - self->at_);
        self->later_.copy(buffer, n, self->at_);
        self->at_ += n;
        return static_cast<ssize_t>(n);
    }

    std::string later_;
    std::size_t at_ = 0;
    bool failed_ = false;
    std::FILE* file_;
};

// After a failed read the replies that follow could belong to any prompt,
// so none of them may be taken, whichever reader met the failure.
TEST(ReadFailure, IsKeptAndEveryLaterReadStoresNothing) {
    for (bool count_first : {false, true}) {
        FailingOnceInput in("2.5 7 2.5 7");
        int read_error = 0;
        regula_falsi::Replies replies{in.stream(), read_error};
        double real = 1.0;
        std::int32_t count = 1;
        for (int i = 0; i < 2; ++i) {
            if (count_first) {
                regula_falsi::read_iteration_count(replies, count);
                regula_falsi::read_real(replies, real);
            } else {
                regula_falsi::read_real(replies, real);
                regula_falsi::read_iteration_count(replies, count);
            }
        }
        EXPECT_EQ(read_error, EIO) << "count first: " << count_first;
        EXPECT_EQ(real, 1.0) << "count first: " << count_first;
        EXPECT_EQ(count, 1) << "count first: " << count_first;
    }
}

// A stream that yields `bytes`, then fails once with `error` in errno, and
// then ends, as a socket whose peer went away does.  An error of 0 is a
// failure that leaves errno as it was.
class FailingAfterInput {
public:
    FailingAfterInput(std::string bytes, int error) : bytes_(std::move(bytes)), error_(error) {
        file_ = fopencookie(this, "r", {&FailingAfterInput::read, nullptr, nullptr, nullptr});
    }
    ~FailingAfterInput() { std::fclose(file_); }
    FailingAfterInput(const FailingAfterInput&) = delete;
    FailingAfterInput& operator=(const FailingAfterInput&) = delete;

    std::FILE* stream() const { return file_; }

private:
    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto* self = static_cast<FailingAfterInput*>(cookie);
        if (self->at_ < self->bytes_.size()) {
            const std::size_t n = self->bytes_.copy(buffer, size, self->at_);
            self->at_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!self->failed_) {
            self->failed_ = true;
            if (self->error_ != 0) {
                errno = self->error_;
            }
            return -1;
        }
        return 0;
    }

    std::string bytes_;
    int error_;
    std::size_t at_ = 0;
    bool failed_ = false;
    std::FILE* file_;
};

// The errno kept is that of the read that failed, before a reply, within
// one, or at the character after a word; a failure without one is an I/O
// error, whatever an earlier call left in errno (ERANGE, from strtod, say).
TEST(ReadFailure, KeepsTheErrnoOfTheFailedReadOrElseEio) {
    const struct {
        const char* bytes;
        bool count;
    } cases[] = {{"", false},    {"1.5", false},      {"1e", false},
                 {"nan", false}, {"infinity", false}, {"1e999", false},
                 {"", true},     {"+", true},         {"12", true}};
    for (const auto& c : cases) {
        for (const int error : {ECONNRESET, 0}) {
            FailingAfterInput in(c.bytes, error);
            int read_error = 0;
            regula_falsi::Replies replies{in.stream(), read_error};
            double real = 0.0;
            std::int32_t count = 0;
            errno = ERANGE;
            const Reply reply = c.count ? regula_falsi::read_iteration_count(replies, count).reply
                                        : regula_falsi::read_real(replies, real).reply;
            EXPECT_EQ(reply, Reply::read_failed) << c.bytes;
            EXPECT_EQ(read_error, error != 0 ? error : EIO) << c.bytes << " errno " << error;
        }
    }
}

// What one read of an iteration count did: the value it stored, or
// `untouched`, and what it left unread.
struct CountRead {
    std::int32_t value;
    std::string rest;
    bool operator==(const CountRead&) const = default;
};

void PrintTo(const CountRead& r, std::ostream* os) {
    *os << r.value << " leaving " << testing::PrintToString(r.rest);
}

CountRead read_with_the_c_library(const std::string& input) {
    MemoryInput in(input);
    int value = untouched;
    if (std::fscanf(in.stream(), "%d", &value) != 1) {
        value = untouched;  // a failed conversion stores nothing
    }
    return {value, in.rest()};
}

CountRead read_with_read_iteration_count(const std::string& input) {
    MemoryInput in(input);
    int read_error = 0;
    regula_falsi::Replies replies{in.stream(), read_error};
    std::int32_t value = untouched;
    regula_falsi::read_iteration_count(replies, value);
    return {value, in.rest()};
}

// The strings of `length` characters over `alphabet`, in the order of an
// odometer: every one natively, and in a cross build one in 17, a stride
// prime to the size of each alphabet, so that the sample still takes every
// character at every place.
constexpr std::size_t string_stride = cross_build ? 17 : 1;
template <class Check>
std::size_t for_each_string(const std::string& alphabet, std::size_t length, Check check) {
    std::size_t total = 1;
    for (std::size_t i = 0; i < length; ++i) {
        total *= alphabet.size();
    }
    std::size_t compared = 0;
    for (std::size_t index = 0; index < total; index += string_stride, ++compared) {
        std::string input(length, alphabet[0]);
        for (std::size_t i = 0, rest = index; i < length; ++i, rest /= alphabet.size()) {
            input[i] = alphabet[rest % alphabet.size()];
        }
        check(input);
        if (testing::Test::HasFatalFailure()) {
            break;
        }
    }
    return compared;
}

// Every string of up to six characters over an alphabet that takes in each
// part of the grammar: white space, both signs, digits (leading zeros too),
// and characters that end or spoil a number.  Six characters stay within
// 32 bits, so "%d" is defined on each string, and `untouched` cannot be
// written with these digits, so it shows a read that stored nothing.
TEST(IterationCountReading, ConsumesExactlyWhatTheCLibraryConsumes) {
    const std::string alphabet = " \n+-019x.";
    std::size_t compared = 0;
    for (std::size_t length = 0; length <= 6; ++length) {
        compared += for_each_string(alphabet, length, [](const std::string& input) {
            ASSERT_EQ(read_with_read_iteration_count(input), read_with_the_c_library(input))
                << "first string that differs: " << testing::PrintToString(input);
        });
    }
    // 1 + 9 + 81 + ... + 9^6 strings, or one in 17 of each length.
    EXPECT_EQ(compared, cross_build ? std::size_t{35172} : std::size_t{597871});
}

// What one read of a real did: the bits it stored, or those of `untouched`
// when it stored nothing, whether it converted, and what it left unread.
struct RealRead {
    std::uint64_t bits;
    bool converted;
    std::string rest;
    bool operator==(const RealRead&) const = default;
};

void PrintTo(const RealRead& r, std::ostream* os) {
    *os << std::hex << r.bits << std::dec << (r.converted ? " converted" : " not converted")
        << " leaving " << testing::PrintToString(r.rest);
}

RealRead real_read(const std::string& input, bool with_the_c_library) {
    MemoryInput in(input);
    double value = 12345.0;
    bool converted = false;
    if (with_the_c_library) {
        converted = std::fscanf(in.stream(), "%lf", &value) == 1;
    } else {
        int read_error = 0;
        regula_falsi::Replies replies{in.stream(), read_error};
        const Reply reply = regula_falsi::read_real(replies, value).reply;
        converted = reply == Reply::taken || reply == Reply::number_cut_short;
    }
    return {std::bit_cast<std::uint64_t>(value), converted, in.rest()};
}

// Whether read_real and "%lf" agree on the strings of `length` characters
// over `alphabet`; fails at the first string where they do not.
void compare_every_string(const std::string& alphabet, std::size_t length) {
    for_each_string(alphabet, length, [](const std::string& input) {
        ASSERT_EQ(real_read(input, false), real_read(input, true))
            << "first string that differs: " << testing::PrintToString(input);
    });
}

// Every string of up to four characters over an alphabet that takes in
// each part of what "%lf" reads: white space, both signs, digits, the
// point, both exponent markers, the hexadecimal prefix, the letters of
// "inf" and "nan" in both cases (A and F are hexadecimal digits too), and a
// character that ends a number; and every string of five over the part of
// it that makes the longest cut-short numbers, such as "-1e+(" and "0x.p-".
// All five over the whole alphabet take a minute under an emulator, for
// little more.
TEST(RealReading, ConsumesAndStoresExactlyWhatTheCLibraryDoes) {
    const std::string alphabet = " \n+-01.eExXpPinfaAFIN(";
    for (std::size_t length = 0; length <= 4; ++length) {
        compare_every_string(alphabet, length);
    }
    compare_every_string(" +-01.expn(", 5);
}

// What "%lf" takes for a number but strtod does not take whole.
TEST(RealReading, TellsANumberCutShortFromAWholeOne) {
    for (const char* cut_short : {"1e", "1e+", "1.5E-", "0x1p", "0x1P+", "0x."}) {
        MemoryInput in(cut_short);
        int read_error = 0;
        regula_falsi::Replies replies{in.stream(), read_error};
        double value = 0.0;
        EXPECT_EQ(regula_falsi::read_real(replies, value).reply, Reply::number_cut_short)
            << cut_short;
    }
    for (const char* whole : {"1e5", "-0x1p3", "0x1.", "infinity", "-nan", ".5"}) {
        MemoryInput in(whole);
        int read_error = 0;
        regula_falsi::Replies replies{in.stream(), read_error};
        double value = 0.0;
        EXPECT_EQ(regula_falsi::read_real(replies, value).reply, Reply::taken) << whole;
    }
}

}  // namespace
