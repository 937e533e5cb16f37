#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Reads from the terminal until `wanted` has arrived at the end of what was
// read so far, or until nothing more comes within the time limit.
bool read_until(int fd, std::string& screen, const std::string& wanted) {
    while (screen.size() < wanted.size() ||
           screen.compare(screen.size() - wanted.size(), wanted.size(), wanted) != 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) {
            return false;
        }
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        screen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

TEST(Terminal, EachPromptIsShownBeforeItsReplyIsTyped) {
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char program[] = REGULA_FALSI_PROGRAM;
        char* argv[] = {program, nullptr};
        execv(program, argv);
        _exit(127);
    }

    const char* prompts[] = {"Enter value for a>", "Enter value for b>",
                             "Enter value for convergence criteria>",
                             "Enter max iterations>",
                             "Enter relaxation factor (.9 is suggested)>"};
    const char* replies[] = {"1", "1.5", "0.000001", "100", "0.9"};
    std::string screen;
    for (int i = 0; i < 5; ++i) {
        // The reply is typed only once its prompt is on the screen.
        ASSERT_TRUE(read_until(terminal, screen, prompts[i]))
            << "prompt " << i + 1 << " never appeared; screen so far: " << screen;
        const std::string line = std::string(replies[i]) + "\n";
        ASSERT_EQ(write(terminal, line.data(), line.size()),
                  static_cast<ssize_t>(line.size()));
    }
    // The terminal echoes each reply and shows line breaks as CR LF.
    const std::string expected =
        "Enter value for a>1\r\nEnter value for b>1.5\r\n"
        "Enter value for convergence criteria>0.000001\r\n"
        "Enter max iterations>100\r\n"
        "Enter relaxation factor (.9 is suggested)>0.9\r\n"
        "\r\nModified Regula Falsi Method used 8 iterations.\r\nroot is 1.480950";
    EXPECT_TRUE(read_until(terminal, screen, "root is 1.480950"));
    EXPECT_EQ(screen, expected);

    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(terminal);
}

}  // namespace
