#include "process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

ProgramRun run_program(const std::string& input) {
    char input_path[] = "/tmp/regula-falsi-input-XXXXXX";
    const int input_fd = mkstemp(input_path);
    if (input_fd < 0) {
        throw std::runtime_error("mkstemp failed");
    }
    unlink(input_path);
    if (write(input_fd, input.data(), input.size()) !=
            static_cast<ssize_t>(input.size()) ||
        lseek(input_fd, 0, SEEK_SET) != 0) {
        throw std::runtime_error("could not write the input file");
    }

    int out_pipe[2];
    if (pipe(out_pipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_fd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);

    char program[] = REGULA_FALSI_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input_fd);
    close(out_pipe[1]);
    if (spawned != 0) {
        close(out_pipe[0]);
        throw std::runtime_error("could not start " + std::string(program));
    }

    ProgramRun run{"", -1};
    char buffer[4096];
    for (ssize_t n; (n = read(out_pipe[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        run.exit_status = WEXITSTATUS(status);
    }
    return run;
}
