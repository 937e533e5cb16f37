// In-memory FILE streams, so that code written against FILE* can be fed and
// watched without touching the real standard streams.
#ifndef REGULA_FALSI_TESTS_MEMORY_FILE_HPP
#define REGULA_FALSI_TESTS_MEMORY_FILE_HPP

#include <stdio.h>  // fmemopen, open_memstream (POSIX)

#include <cstdlib>
#include <string>
#include <utility>

#include "system_call.hpp"

// Everything written to stream() is available as text().
class MemoryOutput {
public:
    MemoryOutput() : file_(open_memstream(&buffer_, &size_)) {
        check_call(file_ != nullptr, "open_memstream");
    }
    ~MemoryOutput() {
        std::fclose(file_);
        std::free(buffer_);
    }
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    std::FILE* stream() const { return file_; }
    std::string text() {
        check_call(std::fflush(file_) == 0, "fflush a memory stream");
        return {buffer_, size_};
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// A stream that yields exactly the bytes given, NULs included, then the end.
class MemoryInput {
public:
    explicit MemoryInput(std::string bytes) : bytes_(std::move(bytes)) {
        // glibc before 2.22 refuses an empty buffer; an empty stream is
        // /dev/null.
        file_ = bytes_.empty() ? std::fopen("/dev/null", "r")
                               : fmemopen(bytes_.data(), bytes_.size(), "r");
        check_call(file_ != nullptr, "fmemopen");
    }
    ~MemoryInput() { std::fclose(file_); }
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    std::FILE* stream() const { return file_; }
    // What is left unread.
    std::string rest() {
        std::string left;
        for (int ch = std::getc(file_); ch != EOF; ch = std::getc(file_)) {
            left.push_back(static_cast<char>(ch));
        }
        return left;
    }

private:
    std::string bytes_;
    std::FILE* file_;
};

#endif
