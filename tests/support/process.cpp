#include "process.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>

#include "system_call.hpp"

namespace {

// A file that is already unlinked, so that nothing is left behind.
int anonymous_file() {
    char path[] = "/tmp/regula-falsi-test-XXXXXX";
    const int fd = mkstemp(path);
    check_call(fd >= 0, "mkstemp");
    check_call(unlink(path) == 0, "unlink");
    return fd;
}

// An anonymous file that holds `bytes`, read from its start.
int file_holding(const std::string& bytes) {
    const int fd = anonymous_file();
    check_call(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
               "write the input file");
    check_call(lseek(fd, 0, SEEK_SET) == 0, "lseek");
    return fd;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    check_call(n == 0, "read the program's output");
    return text;
}

// One end of a socket that holds `bytes`, whose other end is closed while
// a byte sent to it lies unread: reading it yields the bytes, then fails
// with ECONNRESET.
int socket_reset_after(const std::string& bytes) {
    int ends[2] = {-1, -1};
    check_call(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0, "socketpair");
    check_call(write(ends[0], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
               "write the input socket");
    check_call(write(ends[1], "x", 1) == 1, "write the input socket's peer");
    check_call(close(ends[0]) == 0, "close");
    return ends[1];
}

// In the child, between vfork and exec: only system calls, and no return.
// A call that fails ends the child with status 126, which no test expects.
[[noreturn]] void start_program(const ProgramCommand& command, const Streams& streams, int input_fd,
                                int output_fd, int unused_fd, int errors_fd) {
    using Input = Streams::Input;
    using Output = Streams::Output;
    bool ok = true;
    if (streams.input == Input::closed) {
        ok = ok && close(STDIN_FILENO) == 0;
    } else {
        ok = ok && dup2(input_fd, STDIN_FILENO) == STDIN_FILENO;
    }
    if (streams.output == Output::closed) {
        ok = ok && close(STDOUT_FILENO) == 0;
    } else {
        ok = ok && dup2(output_fd, STDOUT_FILENO) == STDOUT_FILENO;
    }
    if (streams.errors_to_output) {
        ok = ok && dup2(STDOUT_FILENO, STDERR_FILENO) == STDERR_FILENO;
    } else {
        ok = ok && dup2(errors_fd, STDERR_FILENO) == STDERR_FILENO;
    }
    for (int fd : {input_fd, output_fd, unused_fd, errors_fd}) {
        if (fd > STDERR_FILENO) {
            ok = ok && close(fd) == 0;
        }
    }
    ok = ok && signal(SIGPIPE, streams.ignore_sigpipe ? SIG_IGN : SIG_DFL) != SIG_ERR;
    if (streams.address_space_limit != 0) {
        const rlimit limit{streams.address_space_limit, streams.address_space_limit};
        ok = ok && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    if (!ok) {
        _exit(126);
    }
    command.exec();
}

}  // namespace

ProgramCommand::ProgramCommand(const char* program) {
    const char* emulator = std::getenv("REGULA_FALSI_EMULATOR");
    std::istringstream words(emulator != nullptr ? emulator : "");
    for (std::string word; words >> word;) {
        words_.push_back(word);
    }
    words_.emplace_back(program != nullptr ? program : REGULA_FALSI_PROGRAM);
    for (std::string& word : words_) {
        argv_.push_back(word.data());
    }
    argv_.push_back(nullptr);
}

void ProgramCommand::exec() const {
    execvp(argv_[0], argv_.data());
    _exit(127);
}

ProgramRun run_program(const std::string& input, const Streams& streams) {
    using Input = Streams::Input;
    using Output = Streams::Output;

    const int input_fd = streams.input == Input::directory ? open("/", O_RDONLY | O_DIRECTORY)
                         : streams.input == Input::connection_reset ? socket_reset_after(input)
                                                                    : file_holding(input);
    check_call(input_fd >= 0, "open /");

    // out_pipe[0] is what the test reads the output from, out_pipe[1] what
    // the program writes it to: for a file, one descriptor each.
    int out_pipe[2] = {-1, -1};
    if (streams.output == Output::full_device || streams.output == Output::null) {
        const char* device = streams.output == Output::null ? "/dev/null" : "/dev/full";
        out_pipe[1] = open(device, O_WRONLY);
        check_call(out_pipe[1] >= 0, std::string("open ") + device);
    } else if (streams.output == Output::file) {
        out_pipe[1] = anonymous_file();
        out_pipe[0] = dup(out_pipe[1]);
        check_call(out_pipe[0] >= 0, "dup");
    } else {
        check_call(pipe(out_pipe) == 0, "pipe");
    }
    if (streams.output == Output::pipe_closed_early) {
        // No reader: every write meets a broken pipe.
        check_call(close(out_pipe[0]) == 0, "close");
        out_pipe[0] = -1;
    }
    const int errors_fd = anonymous_file();

    const ProgramCommand command(streams.program);
    const pid_t pid = vfork();
    if (pid == 0) {
        start_program(command, streams, input_fd, out_pipe[1], out_pipe[0], errors_fd);
    }
    check_call(pid >= 0, "vfork");
    check_call(close(out_pipe[1]) == 0, "close");

    ProgramRun run{"", "", -1};
    if (out_pipe[0] >= 0 && streams.output != Output::file) {
        run.output = read_all(out_pipe[0]);
        check_call(close(out_pipe[0]) == 0, "close");
    }
    int status = 0;
    check_call(waitpid(pid, &status, 0) == pid, "waitpid");
    if (streams.output == Output::file) {
        check_call(lseek(out_pipe[0], 0, SEEK_SET) == 0, "lseek");
        run.output = read_all(out_pipe[0]);
        check_call(close(out_pipe[0]) == 0, "close");
    }
    // The program shares the file's offset, so it tells how far it read.
    if (streams.input == Input::file) {
        run.input_read = lseek(input_fd, 0, SEEK_CUR);
    }
    check_call(close(input_fd) == 0, "close");
    if (WIFEXITED(status)) {
        run.exit_status = WEXITSTATUS(status);
    }
    check_call(lseek(errors_fd, 0, SEEK_SET) == 0, "lseek");
    run.errors = read_all(errors_fd);
    check_call(close(errors_fd) == 0, "close");
    return run;
}
