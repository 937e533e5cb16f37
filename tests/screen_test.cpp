#include <gtest/gtest.h>

#include <stdio.h>  // fopencookie (GNU)

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "dialogue_text.hpp"
#include "memory_file.hpp"
#include "screen.hpp"

namespace {

// A dialogue stream whose every write fails, each with the next errno of
// `errors` (the last one over and over): a pipe that is full and then
// loses its reader, say.  An error of 0 is a failure that leaves errno as
// it was.  With no errors, every write succeeds and the close fails so.
class FailingOutput {
public:
    explicit FailingOutput(std::vector<int> errors) : errors_(std::move(errors)) {
        file_ = fopencookie(this, "w",
                            {nullptr, &FailingOutput::write, nullptr, &FailingOutput::close});
    }
    FailingOutput(const FailingOutput&) = delete;
    FailingOutput& operator=(const FailingOutput&) = delete;

    std::FILE* stream() const { return file_; }  // the screen closes it

private:
    static ssize_t write(void* cookie, const char*, std::size_t size) {
        auto* self = static_cast<FailingOutput*>(cookie);
        if (self->errors_.empty()) {
            return static_cast<ssize_t>(size);
        }
        if (self->errors_[self->at_] != 0) {
            errno = self->errors_[self->at_];
        }
        self->at_ += self->at_ + 1 < self->errors_.size() ? 1 : 0;
        return -1;
    }
    static int close(void* cookie) {
        return static_cast<FailingOutput*>(cookie)->errors_.empty() ? -1 : 0;
    }

    std::vector<int> errors_;
    std::size_t at_ = 0;
    std::FILE* file_;
};

// The first failure is the one told: the later ones follow from it.  One
// without an errno of its own is an I/O error, whatever an earlier call
// left in errno.
TEST(DialogueWrites, KeepTheFirstErrorThroughLaterWritesAndTheClose) {
    const struct {
        std::vector<int> errors;
        int kept;
    } cases[] = {{{EAGAIN, EPIPE}, EAGAIN}, {{0, EPIPE}, EIO}, {{ENOSPC}, ENOSPC}, {{}, EIO}};
    for (const auto& c : cases) {
        MemoryInput in("");
        FailingOutput out(c.errors);
        MemoryOutput diagnostics;
        regula_falsi::Screen screen(in.stream(), out.stream(), diagnostics.stream());
        errno = ERANGE;
        screen.show(prompt_a);
        EXPECT_EQ(screen.errors().write, c.errors.empty() ? 0 : c.kept) << c.kept;
        screen.show(prompt_b);
        errno = ERANGE;
        screen.close_dialogue();
        EXPECT_EQ(screen.errors().write, c.kept) << c.kept;
    }
}

}  // namespace
