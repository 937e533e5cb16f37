/*
 * Runs the program under test in a child process and collects its output, errors and exit status.
 * Input and errors go through unlinked temporary files, while output usually goes through a pipe,
 * so the parent has a single stream to drain while the child runs. The command line is built
 * before vfork, because the child borrows the parent's memory until it execs or exits.
 */
#include "process.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// A file that is already unlinked, so that nothing is left behind.
int anonymous_file() {
    char path[] = "/tmp/regula-falsi-test-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        throw std::runtime_error("mkstemp failed");
    }
    unlink(path);
    return fd;
}

// An anonymous file that holds `bytes`, read from its start.
int file_holding(const std::string& bytes) {
    const int fd = anonymous_file();
    // A short write counts as a failure too. The rewind matters because the child inherits this
    // descriptor's offset and would otherwise start at the end.
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        throw std::runtime_error("could not write the input file");
    }
    return fd;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    // A read error ends the loop just as the end of the data does, and the text so far is
    // returned.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// In the child, between vfork and exec: only system calls, and no return.
[[noreturn]] void start_program(const ProgramCommand& command, const Streams& streams,
                                int input_fd, int output_fd, int unused_fd, int errors_fd) {
    using Input = Streams::Input;
    using Output = Streams::Output;
    if (streams.input == Input::closed) {
        close(STDIN_FILENO);
    } else {
        dup2(input_fd, STDIN_FILENO);
    }
    if (streams.output == Output::closed) {
        close(STDOUT_FILENO);
    } else {
        dup2(output_fd, STDOUT_FILENO);
    }
    dup2(errors_fd, STDERR_FILENO);
    for (int fd : {input_fd, output_fd, unused_fd, errors_fd}) {
        // Skips the -1 of a pipe end that is not open, and keeps the standard streams just set up.
        if (fd > STDERR_FILENO) {
            close(fd);
        }
    }
    // An ignored or default SIGPIPE survives exec, so the caller's own setting does not leak in.
    signal(SIGPIPE, streams.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    if (streams.address_space_limit != 0) {
        const rlimit limit{streams.address_space_limit, streams.address_space_limit};
        setrlimit(RLIMIT_AS, &limit);
    }
    command.exec();
}

}  // namespace

ProgramCommand::ProgramCommand() {
    const char* emulator = std::getenv("REGULA_FALSI_EMULATOR");
    // Split at white space only: "emu -a" gives the arguments emu, -a, the program, then null.
    std::istringstream words(emulator != nullptr ? emulator : "");
    for (std::string word; words >> word;) {
        words_.push_back(word);
    }
    words_.emplace_back(REGULA_FALSI_PROGRAM);
    // Pointers are taken only once words_ is complete, since its growth could move the strings.
    for (std::string& word : words_) {
        argv_.push_back(word.data());
    }
    argv_.push_back(nullptr);
}

void ProgramCommand::exec() const {
    execvp(argv_[0], argv_.data());
    // Reached only if execvp fails; exit would run the parent's handlers and flush its buffers.
    _exit(127);
}

ProgramRun run_program(const std::string& input, const Streams& streams) {
    using Input = Streams::Input;
    using Output = Streams::Output;

    const int input_fd = streams.input == Input::directory
                             ? open("/", O_RDONLY | O_DIRECTORY)
                             : file_holding(input);

    int out_pipe[2] = {-1, -1};
    if (streams.output == Output::full_device) {
        out_pipe[1] = open("/dev/full", O_WRONLY);
    } else if (pipe(out_pipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (streams.output == Output::pipe_closed_early) {
        close(out_pipe[0]);  // no reader: every write meets a broken pipe
        out_pipe[0] = -1;
    }
    const int errors_fd = anonymous_file();

    const ProgramCommand command;
    const pid_t pid = vfork();
    if (pid < 0) {
        throw std::runtime_error("vfork failed");
    }
    if (pid == 0) {
        start_program(command, streams, input_fd, out_pipe[1], out_pipe[0], errors_fd);
    }
    close(input_fd);
    // While the parent held this write end, read_all would never see the end of the output.
    close(out_pipe[1]);

    ProgramRun run{"", "", -1};
    if (out_pipe[0] >= 0) {
        // Drained before waitpid, as a child blocked on a full pipe would never exit.
        run.output = read_all(out_pipe[0]);
        close(out_pipe[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal keeps the -1.
    if (WIFEXITED(status)) {
        run.exit_status = WEXITSTATUS(status);
    }
    // The child's writes moved the offset that both processes share.
    lseek(errors_fd, 0, SEEK_SET);
    run.errors = read_all(errors_fd);
    close(errors_fd);
    return run;
}
