#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "messages.hpp"
#include "progress.hpp"

namespace {

using regula_falsi::key_name;
using regula_falsi::KeyName;
using regula_falsi::Progress;
using regula_falsi::progress_text;

// A clock that only the test moves, and the draws that a Progress makes.
double now = 0.0;
double test_clock() { return now; }

struct Draws {
    std::vector<double> at;
    std::int32_t done = 0;
    std::int32_t limit = 0;
    double width = 0.0;
};

void record(void* context, std::int32_t done, std::int32_t limit, double relative_width) {
    auto* draws = static_cast<Draws*>(context);
    draws->at.push_back(now);
    draws->done = done;
    draws->limit = limit;
    draws->width = relative_width;
}

// The search calls its observer far more often than the line is drawn:
// here 128 times a second.
void run_until(Progress& progress, double end) {
    const regula_falsi::Watcher watcher = progress.watcher();
    for (; now < end; now += 1.0 / 128) {
        watcher(7, 9, 0.5);
    }
}

// Drawn first once the search has run for a second, then four times a
// second, each draw a quarter of a second after the last.
TEST(ProgressTiming, FirstAfterASecondThenFourTimesASecond) {
    now = 100.0;
    Draws draws;
    Progress progress(record, &draws, test_clock);
    run_until(progress, 100.0 + 1.0 - 1.0 / 128);
    EXPECT_TRUE(draws.at.empty());
    run_until(progress, 103.0 + 1.0 / 256);
    ASSERT_EQ(draws.at.size(), 9u);
    EXPECT_EQ(draws.at.front(), 101.0);
    for (std::size_t i = 1; i < draws.at.size(); ++i) {
        EXPECT_EQ(draws.at[i] - draws.at[i - 1], 0.25) << i;
    }
    EXPECT_EQ(draws.done, 7);
    EXPECT_EQ(draws.limit, 9);
    EXPECT_EQ(draws.width, 0.5);
}

// After a pause, as while the program was stopped, it is drawn once, and
// then a quarter of a second later: not once for every quarter missed.
TEST(ProgressTiming, OnceAfterAPause) {
    now = 0.0;
    Draws draws;
    Progress progress(record, &draws, test_clock);
    run_until(progress, 1.5);
    const std::size_t before = draws.at.size();
    now = 60.0;
    run_until(progress, 60.25);
    EXPECT_EQ(draws.at.size(), before + 1);
    EXPECT_EQ(draws.at.back(), 60.0);
    run_until(progress, 60.25 + 1.0 / 256);
    EXPECT_EQ(draws.at.size(), before + 2);
}

TEST(ProgressText, NamesTheInterruptKeyAsSttyShowsIt) {
    const struct {
        unsigned char key;
        const char* long_name;
        const char* short_name;
    } cases[] = {{3, "Ctrl-C", "^C"}, {7, "Ctrl-G", "^G"},    {0x7f, "^?", "^?"},
                 {'x', "x", "x"},     {0x83, "M-^C", "M-^C"}, {0, "", ""}};
    for (const auto& c : cases) {
        const KeyName name = key_name(c.key);
        EXPECT_STREQ(name.long_name, c.long_name) << int{c.key};
        EXPECT_STREQ(name.short_name, c.short_name) << int{c.key};
    }
}

// The longest form that the room holds, the count before the limit, the
// width to three digits and without its sign; a number is never cut, so
// where the shortest form does not fit there is nothing.
TEST(ProgressText, TakesTheLongestFormThatFits) {
    const KeyName ctrl_c = key_name(3);
    const KeyName none = key_name(0);
    const std::string full = "iteration 1234 of 56789, relative width 0.00655; Ctrl-C stops it";
    const std::string shorter = "iteration 1234 of 56789; Ctrl-C stops it";
    const std::string shorter_still = "1234/56789; Ctrl-C stops it";
    const std::string shortest = "1234/56789 ^C";
    const struct {
        const KeyName* key;
        long room;
        std::string text;
    } cases[] = {
        {&ctrl_c, 1000, full},
        {&ctrl_c, static_cast<long>(full.size()), full},
        {&ctrl_c, static_cast<long>(full.size()) - 1, shorter},
        {&ctrl_c, static_cast<long>(shorter.size()) - 1, shorter_still},
        {&ctrl_c, static_cast<long>(shorter_still.size()) - 1, shortest},
        {&ctrl_c, static_cast<long>(shortest.size()), shortest},
        {&ctrl_c, static_cast<long>(shortest.size()) - 1, ""},
        {&ctrl_c, -1, ""},
        // No key to name: no word about one.
        {nullptr, 1000, "iteration 1234 of 56789, relative width 0.00655"},
        {&none, 1000, "iteration 1234 of 56789, relative width 0.00655"},
        {nullptr, 42, "iteration 1234 of 56789"},
        {nullptr, 22, "1234/56789"},
        {nullptr, 9, ""},
    };
    for (const auto& c : cases) {
        const regula_falsi::Message m = progress_text(1234, 56789, -0.0065512, c.key, c.room);
        EXPECT_EQ(std::string(m.text()), c.text) << c.room;
    }
    EXPECT_EQ(std::string(progress_text(1, 2, 0.123456, &ctrl_c, 1000).text()),
              "iteration 1 of 2, relative width 0.123; Ctrl-C stops it");
}

}  // namespace
