// Runs the program as the documents show it: commands in a terminal of
// their own, with the replies typed where a transcript types them.
#ifndef REGULA_FALSI_DOCS_DIALOGUES_HPP
#define REGULA_FALSI_DOCS_DIALOGUES_HPP

#include <string>
#include <utility>
#include <vector>

namespace docs {

// One command of a transcript, and the replies typed to it: each one once
// the screen ends in its prompt.
struct Command {
    std::string line;
    std::vector<std::pair<std::string, std::string>> replies;
};

// The commands of a transcript as a document shows it: what follows "$ ",
// the shell's prompt, which starts a line or follows output that ends
// without a line break, such as the root line; each reply is the text that
// stands after the last prompt of a line.
std::vector<Command> parse_transcript(const std::string& shown);

class Runner {
public:
    // `program` is the build under test; `emulator`, if not empty, the
    // command that runs it (a foreign build under qemu-user).
    Runner(const std::string& program, const std::string& emulator);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    Runner(Runner&&) = delete;
    Runner& operator=(Runner&&) = delete;

    // The whole transcript that the commands give, run one after the
    // other, each with the exit status of the one before as $?: "$ ",
    // the command, a line break, and what the terminal then shows.
    std::string transcript(const std::vector<Command>& commands);

    // The replies, one line, piped into the program: what the terminal
    // shows of standard output, standard error apart, and the status.
    struct Piped {
        std::string output;
        std::string errors;
        int status;
    };
    Piped piped(const std::string& replies);

private:
    struct Run {
        std::string screen;
        int status;
    };
    Run in_terminal(const std::string& command,
                    const std::vector<std::pair<std::string, std::string>>& replies);

    std::string folder_;
};

}  // namespace docs

#endif
