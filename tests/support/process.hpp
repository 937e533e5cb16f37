// Runs the built program as a user would, for the end-to-end tests.
#ifndef REGULA_FALSI_TESTS_PROCESS_HPP
#define REGULA_FALSI_TESTS_PROCESS_HPP

#include <cstddef>
#include <string>
#include <vector>

struct ProgramRun {
    std::string output;  // the whole of standard output, when it is a pipe or a file
    std::string errors;  // the whole of standard error, unless it is standard output
    int exit_status;     // -1 unless the program exited normally
    // How far the program read into an input file: the offset that it left.
    long input_read = -1;
};

// How the program's standard streams are set up.  By default its input is
// read from a file, as a shell redirection would give it (every byte, then
// the end), and its output goes into a pipe that is read to its end.
struct Streams {
    // connection_reset: a socket that yields every byte, then fails with
    // ECONNRESET, as when its peer went away without reading what it was
    // sent.
    enum class Input { file, closed, directory, connection_reset };
    // null: /dev/null, on a device of its own, away from standard error's file.
    enum class Output { pipe, file, null, closed, full_device, pipe_closed_early };
    Input input = Input::file;
    Output output = Output::pipe;
    bool ignore_sigpipe = false;
    std::size_t address_space_limit = 0;  // in bytes; 0 for none
    // Standard error is standard output, as after `2>&1`.
    bool errors_to_output = false;
    // A copy of the program to run instead of the build's own, where not null.
    const char* program = nullptr;
};

ProgramRun run_program(const std::string& input, const Streams& streams = {});

// The command line that starts the program: the program alone, or after
// the emulator named by REGULA_FALSI_EMULATOR (its words separated by
// blanks) when the tests run a foreign build.  Built before a child is
// started, so that the child only has to exec it.
//
// Children are started with vfork(), not fork(): under qemu-user a child
// forked by a dynamically linked aarch64 program hangs before it reaches
// exec, and a vforked one does not.  Such a child makes nothing but system
// calls, and it execs or _exits without returning.
class ProgramCommand {
public:
    // The build's program, or the copy at `program` where it is not null.
    explicit ProgramCommand(const char* program = nullptr);
    // argv_ points into words_, so a copy would point into the original.
    ProgramCommand(const ProgramCommand&) = delete;
    ProgramCommand& operator=(const ProgramCommand&) = delete;
    ProgramCommand(ProgramCommand&&) = delete;
    ProgramCommand& operator=(ProgramCommand&&) = delete;

    bool emulated() const { return words_.size() > 1; }
    const std::vector<std::string>& words() const { return words_; }
    [[noreturn]] void exec() const;  // async-signal-safe; exits 127 on failure

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

#endif
