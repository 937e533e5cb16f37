// Runs every example of the README and the manual page that shows what the
// program prints, and fails, naming the example, unless the program prints
// exactly that.  An example is one of:
//
//   - a terminal transcript: in the README a ```console block, in the page
//     an .EX block.  Each line that begins with "$ " is a command, run by
//     sh in a terminal of its own, from a folder that holds
//     build/regula-falsi and has it on PATH; what follows, up to the next
//     "$ ", is what the terminal must show, standard error included.  A
//     command that reads the terminal (one that pipes nothing in) is typed
//     the reply that stands after each prompt.  "$?" is the status of the
//     command before.  A transcript may end in a bare "$", the shell's
//     prompt after a root line that has no line break.
//   - a sentence such as "`1 2 2 100 0.9` prints `root is -6.141668`" (in
//     the page: .B "1 2 2 100 0.9", then prints, then .BR "root is ...").
//     The replies are piped in, and the quoted text must appear in what the
//     program prints.
//
//   check-examples PROGRAM README PAGE
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogue_text.hpp"
#include "pseudo_terminal.hpp"
#include "read_file.hpp"
#include "system_call.hpp"

namespace {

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

// A folder holding build/regula-falsi, which runs the program under test
// (through the emulator, when the tests run a foreign build).
std::string make_work_folder(const std::string& given) {
    char* absolute = realpath(given.c_str(), nullptr);
    check_call(absolute != nullptr, "realpath " + given);
    const std::string program = absolute;
    std::free(absolute);
    char folder[] = "/tmp/regula-falsi-examples-XXXXXX";
    check_call(mkdtemp(folder) != nullptr, "mkdtemp");
    const std::string build = std::string(folder) + "/build";
    check_call(mkdir(build.c_str(), 0755) == 0, "mkdir " + build);
    const char* emulator = std::getenv("REGULA_FALSI_EMULATOR");
    const std::string wrapper = build + "/regula-falsi";
    std::ofstream script(wrapper);
    script << "#!/bin/sh\nexec " << (emulator != nullptr ? emulator : "") << " '" << program
           << "' \"$@\"\n";
    script.close();
    check_call(!script.fail(), "write " + wrapper);
    check_call(chmod(wrapper.c_str(), 0755) == 0, "chmod " + wrapper);
    return folder;
}

struct Run {
    std::string screen;  // with the terminal's CR LF shown as LF
    int status;
};

// Runs `command` with sh in a new terminal, typing each reply once its
// prompt is on the screen.
Run run_in_terminal(const std::string& folder, const std::string& command,
                    const std::vector<std::pair<std::string, std::string>>& replies) {
    PseudoTerminal::Options options;
    options.environment = {"PATH=" + folder + "/build:/usr/bin:/bin", "LC_ALL=C"};
    options.patience_ms = 20000;
    PseudoTerminal terminal({"/bin/sh", "-c", "cd '" + folder + "' && " + command}, options);
    std::size_t next = 0;
    while (terminal.read_more()) {
        if (next < replies.size() && ends_with(terminal.screen(), replies[next].first)) {
            terminal.type(replies[next].second + "\n");
            ++next;
        }
    }
    Run run{replace_all(terminal.screen(), "\r\n", "\n"), 0};
    run.status = terminal.wait();
    return run;
}

// The replies typed in a transcript: what stands after each prompt up to
// the end of its line.
std::vector<std::pair<std::string, std::string>> typed_replies(const std::string& shown) {
    std::vector<std::pair<std::string, std::string>> replies;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
        for (const Question& q : questions) {
            const std::string p = q.prompt;
            if (line.rfind(p, 0) == 0 && line.size() > p.size()) {
                replies.emplace_back(p, line.substr(p.size()));
            }
        }
    }
    return replies;
}

struct Checker {
    std::string folder;
    std::vector<std::string> problems;
    int examples = 0;

    void fail(const std::string& where, const std::string& expected, const std::string& got) {
        problems.push_back(where + "\n--- the document shows:\n" + expected +
                           "\n--- the program prints:\n" + got + "\n---");
    }

    // A whole transcript, command after command.
    void transcript(const std::string& where, const std::string& shown) {
        ++examples;
        std::string rest = shown;
        std::string done;
        int last_status = 0;
        while (rest.rfind("$ ", 0) == 0) {
            const std::size_t end_of_command = rest.find('\n');
            const std::string command = rest.substr(2, end_of_command - 2);
            rest = end_of_command == std::string::npos ? "" : rest.substr(end_of_command + 1);
            const bool reads_the_terminal = command.find('|') == std::string::npos;
            const Run run = run_in_terminal(
                folder, "(exit " + std::to_string(last_status) + "); " + command,
                reads_the_terminal ? typed_replies(rest) : decltype(typed_replies(rest)){});
            last_status = run.status;
            done += "$ " + command + "\n" + run.screen;
            if (rest.compare(0, run.screen.size(), run.screen) != 0) {
                fail(where, shown, done);
                return;
            }
            rest = rest.substr(run.screen.size());
        }
        // The shell's prompt after a root line, or the end of a block whose
        // root line has no line break.
        if (!rest.empty() && rest != "$\n" && rest != "\n") {
            fail(where, shown, done);
        }
    }

    // A sentence that says what some replies print.
    void sentence(const std::string& where, const std::string& replies,
                  const std::string& printed) {
        ++examples;
        const Run run = run_in_terminal(folder, "printf '%s\\n' '" + replies + "' | regula-falsi", {});
        if (run.screen.find(printed) == std::string::npos) {
            fail(where + ": \"" + replies + "\" prints \"" + printed + "\"", printed, run.screen);
        }
    }
};

int line_of(const std::string& text, std::size_t at) {
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        line += text[i] == '\n';
    }
    return line;
}

// The blocks of a document that stand between a line `open` and a line
// `close`, each line with its line break, and the number of the line that
// opens each.
std::vector<std::pair<int, std::string>> blocks(const std::string& text, const std::string& open,
                                                const std::string& close) {
    std::vector<std::pair<int, std::string>> found;
    std::istringstream lines(text);
    bool inside = false;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!inside && line == open) {
            found.emplace_back(number, "");
            inside = true;
        } else if (inside && line == close) {
            inside = false;
        } else if (inside) {
            found.back().second += line + "\n";
        }
    }
    return found;
}

void check_readme(Checker& c, const std::string& path) {
    const std::string text = read_file(path);
    for (const auto& [line, block] : blocks(text, "```console", "```")) {
        c.transcript(path + ":" + std::to_string(line), block);
    }
    // The sentences, found in the text with each run of white space, line
    // breaks and indents included, as one blank; `from` maps back.
    std::string prose;
    std::vector<std::size_t> from;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool blank = text[i] == ' ' || text[i] == '\n';
        if (!blank || prose.empty() || prose.back() != ' ') {
            prose += blank ? ' ' : text[i];
            from.push_back(i);
        }
    }
    for (std::size_t at = prose.find("` print"); at != std::string::npos;
         at = prose.find("` print", at + 1)) {
        std::size_t quote = at + 7;
        quote += prose.compare(quote, 1, "s") == 0 ? 1 : 0;
        const std::size_t opening = at == 0 ? std::string::npos : prose.rfind('`', at - 1);
        if (prose.compare(quote, 2, " `") != 0 || opening == std::string::npos) {
            continue;
        }
        const std::string replies = prose.substr(opening + 1, at - opening - 1);
        const std::size_t closing = prose.find('`', quote + 2);
        if (replies.find_first_not_of("-+.0123456789abcdefghijklmnopqrstuvwxyz ") !=
                std::string::npos ||
            closing == std::string::npos) {
            continue;
        }
        c.sentence(path + ":" + std::to_string(line_of(text, from[opening])), replies,
                   prose.substr(quote + 2, closing - quote - 2));
    }
}

// The quoted text of a line such as .B "1 2 2 100 0.9" or .BR "root is" ,
// or nothing.
std::string bold_quote(const std::string& line) {
    const std::size_t from = line.rfind(".B \"", 0) == 0 ? 4 : line.rfind(".BR \"", 0) == 0 ? 5 : 0;
    const std::size_t to = from == 0 ? std::string::npos : line.find('"', from);
    return to == std::string::npos ? "" : line.substr(from, to - from);
}

// The page's own escapes, as they render in its examples.
std::string unescape(std::string text) {
    text = replace_all(text, "\\(aq", "'");
    text = replace_all(text, "\\(ha", "^");
    text = replace_all(text, "\\-", "-");
    text = replace_all(text, "\\&", "");
    return replace_all(text, "\\e", "\\");
}

void check_page(Checker& c, const std::string& path) {
    const std::string text = read_file(path);
    for (const auto& [line, block] : blocks(text, ".EX", ".EE")) {
        c.transcript(path + ":" + std::to_string(line), unescape(block));
    }
    // The sentences: a bold quote of replies, "prints", a bold quote.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i] != "prints" && lines[i] != "print") {
            continue;
        }
        const std::string replies = bold_quote(lines[i - 1]);
        const std::string printed = bold_quote(lines[i + 1]);
        if (!replies.empty() && !printed.empty()) {
            c.sentence(path + ":" + std::to_string(i), unescape(replies), unescape(printed));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: check-examples PROGRAM README PAGE\n");
        return 2;
    }
    Checker c{make_work_folder(argv[1]), {}, 0};
    check_readme(c, argv[2]);
    const int in_readme = c.examples;
    check_page(c, argv[3]);
    if (in_readme == 0 || c.examples == in_readme) {
        c.problems.push_back("no examples found in one of the documents");
    }
    for (const std::string& p : c.problems) {
        std::fprintf(stderr, "%s\n", p.c_str());
    }
    if (std::system(("rm -rf '" + c.folder + "'").c_str()) != 0) {
        std::fprintf(stderr, "check-examples: could not remove %s\n", c.folder.c_str());
    }
    return c.problems.empty() ? 0 : 1;
}
