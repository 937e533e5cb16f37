/*
 * Turns a document's transcript into commands with their replies, and runs them against the real
 * program to get the text it now gives. Parsed commands pass from parse_transcript to
 * Runner::transcript, which runs each in a fresh terminal and carries the exit status to the next.
 * The Runner's temporary folder is the state its runs share: it holds a wrapper script standing in
 * for the program, and the file that piped reads standard error from.
 */
#include "dialogues.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dialogue_text.hpp"
#include "pseudo_terminal.hpp"
#include "read_file.hpp"
#include "system_call.hpp"

namespace docs {

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A reply that a line types: the text after its last prompt.  A line such
// as "Enter value for a>Enter value for b>1.5" typed only at the second.
void add_reply(const std::string& line, std::vector<std::pair<std::string, std::string>>& to) {
    std::size_t at = 0;
    const char* last = nullptr;
    // Passes repeat until one matches no prompt, so `at` ends just past the last of several
    // prompts in a row, whatever their order in `questions`.
    for (bool found = true; found;) {
        found = false;
        for (const Question& q : questions) {
            const std::string p = q.prompt;
            if (line.compare(at, p.size(), p) == 0) {
                at += p.size();
                last = q.prompt;
                found = true;
            }
        }
    }
    // What the program itself prints straight after the last prompt is no
    // reply.
    const std::string rest = line.substr(at);
    for (const char* printed : {"Excessive iterations.", "The function doesn't cross",
                                "Modified Regula Falsi Method used"}) {
        if (rest.rfind(printed, 0) == 0) {
            return;
        }
    }
    // Ordinary output has no leading prompt, and a prompt with nothing after it took no reply;
    // neither adds an entry.
    if (last != nullptr && !rest.empty()) {
        to.emplace_back(last, rest);
    }
}

}  // namespace

std::vector<Command> parse_transcript(const std::string& shown) {
    std::vector<Command> commands;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
        // Neither the program nor the commands shown print "$ ".
        const std::size_t prompt = line.find("$ ");
        // Searching the whole line finds a command after unfinished output: "root is 1.480950$
        // echo $?" gives "echo $?".
        if (prompt != std::string::npos) {
            commands.push_back({line.substr(prompt + 2), {}});
        } else if (!commands.empty()) {
            add_reply(line, commands.back().replies);
        }
    }
    return commands;
}

Runner::Runner(const std::string& program, const std::string& emulator) {
    // A folder holding build/regula-falsi, so that the documents' commands
    // run as they read, from the top of a clone.
    char* absolute = realpath(program.c_str(), nullptr);
    check_call(absolute != nullptr, "realpath " + program);
    // The path must be absolute because commands run after a cd into the folder.
    const std::string path = absolute;
    std::free(absolute);
    char folder[] = "/tmp/regula-falsi-docs-XXXXXX";
    check_call(mkdtemp(folder) != nullptr, "mkdtemp");
    folder_ = folder;
    const std::string build = folder_ + "/build";
    check_call(mkdir(build.c_str(), 0755) == 0, "mkdir " + build);
    const std::string wrapper = build + "/regula-falsi";
    std::ofstream script(wrapper);
    // The emulator stands unquoted so that it may be several words, or none; exec makes the
    // program's exit status the script's own.
    script << "#!/bin/sh\nexec " << emulator << " '" << path << "' \"$@\"\n";
    // Closing first flushes the buffer, so the check below also catches a failed write.
    script.close();
    check_call(!script.fail(), "write " + wrapper);
    check_call(chmod(wrapper.c_str(), 0755) == 0, "chmod " + wrapper);
}

Runner::~Runner() {
    if (std::system(("rm -rf '" + folder_ + "'").c_str()) != 0) {
        std::fprintf(stderr, "docs-regions: could not remove %s\n", folder_.c_str());
    }
}

Runner::Run Runner::in_terminal(const std::string& command,
                                const std::vector<std::pair<std::string, std::string>>& replies) {
    PseudoTerminal::Options options;
    // The program is on PATH, as an installed one is.
    options.environment = {"PATH=" + folder_ + "/build:/usr/bin:/bin", "LC_ALL=C"};
    options.patience_ms = 20000;
    PseudoTerminal terminal({"/bin/sh", "-c", "cd '" + folder_ + "' && " + command}, options);
    std::size_t next = 0;
    while (terminal.read_more()) {
        if (next < replies.size() && ends_with(terminal.screen(), replies[next].first)) {
            terminal.type(replies[next].second + "\n");
            ++next;
        }
    }
    Run run{replace_all(terminal.screen(), "\r\n", "\n"), 0};
    run.status = terminal.wait();
    // A leftover reply means the dialogue took another course than the transcript, so `next` is
    // still a valid index here.
    if (next != replies.size()) {
        throw std::runtime_error("`" + command + "` never showed the prompt \"" +
                                 replies[next].first + "\" for the reply " + replies[next].second);
    }
    return run;
}

std::string Runner::transcript(const std::vector<Command>& commands) {
    std::string text;
    int last_status = 0;
    for (const Command& c : commands) {
        // The subshell sets $? without ending the shell: after a status of 1, "(exit 1); echo $?"
        // shows 1.
        const Run run =
            in_terminal("(exit " + std::to_string(last_status) + "); " + c.line, c.replies);
        last_status = run.status;
        text += "$ " + c.line + "\n" + run.screen;
    }
    return text;
}

Runner::Piped Runner::piped(const std::string& replies) {
    // The replies go between single quotes in a shell command, which a quote would end early.
    if (replies.find('\'') != std::string::npos) {
        throw std::runtime_error("replies with a quote: " + replies);
    }
    const std::string errors = folder_ + "/errors";
    const Run run =
        in_terminal("printf '%s\\n' '" + replies + "' | regula-falsi 2>'" + errors + "'", {});
    return {run.screen, read_file(errors), run.status};
}

}  // namespace docs
