// Keeps every figure, table and example output of README.md,
// CONTRIBUTING.md and the manual page what the program gives.  Each lives
// in a marked region:
//
//   <!-- begin generated: NAME -->          .\" begin generated: NAME
//   ...                                     ...
//   <!-- end generated -->                  .\" end generated
//
// in Markdown and in the page's source.  The first word of NAME is its
// kind; see `makers` below.  `update` rewrites the regions, `check` fails,
// naming the region and its first differing line, unless each is what
// `update` would write.  A region of figures that depend on the machine
// (instruction counts, the architecture comparison) names the command
// that made it; it is rewritten only when named to `update`, which runs
// that command, and `check` only sees that it is well formed and that its
// command is in the tree.
//
//   docs-regions [--source DIR] [--program PATH] check [tables|dialogues|machine|lint]...
//   docs-regions [--source DIR] [--program PATH] update [NAME]... [--command-output FILE]
//   docs-regions plot FOLDER      the data of the pictures, for docs/make-picture
#include <gnu/libc-version.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue_text.hpp"
#include "dialogues.hpp"
#include "guide.hpp"
#include "marked_text.hpp"
#include "read_file.hpp"

namespace {

using docs::Document;
using docs::find_regions;
using docs::Format;
using docs::format_g;
using docs::lines_of;
using docs::Region;
using docs::replace_all;
using docs::roff_escape;
using docs::roff_unescape;
using docs::Runner;
using docs::starts_with;
using docs::stray_figures;
using docs::Table;
using docs::trim;

// ---------------------------------------------------------------------
// What each kind of region holds.
// ---------------------------------------------------------------------

struct Context {
    std::string source;
    std::string program;
    std::string emulator;
    std::string command_output;  // a saved run of a machine region's command
    // Points at the vector that main reads from disk and owns. It is null until main sets it, so
    // `find`, `check` and `update` may run only after that.
    std::vector<Document>* documents;
    std::unique_ptr<Runner> runner;

    // Makes the Runner at the first call and keeps it, so a run that touches just tables or
    // machine regions never builds one. `program` and `emulator` must be settled before that call,
    // since later changes to them do not reach an existing Runner.
    Runner& run() {
        if (!runner) {
            runner = std::make_unique<Runner>(program, emulator);
        }
        return *runner;
    }

    // Matches the path as `document_paths` spells it and the whole region name, and returns null
    // when there is none. The pointer leads into a document's `regions`, which `update` replaces
    // after rewriting that document, so it must not be kept beyond the making of one region.
    const Region* find(const std::string& path, const std::string& name) const {
        for (const Document& d : *documents) {
            for (const Region& r : d.regions) {
                if (d.path == path && r.name == name) {
                    return &r;
                }
            }
        }
        return nullptr;
    }
};

// The way out for a region that cannot be made or is malformed. `check` catches the exception for
// each region and lists it with the others; `update` reports it and leaves that region's text
// alone. Being noreturn, it may stand as the last statement of functions that return a value.
[[noreturn]] void unfit(const Region& r, const std::string& why) {
    throw std::runtime_error("region `" + r.name + "`: " + why);
}

// One sentence: a paragraph of Markdown, or a line of the page's source,
// which keeps to ASCII.
std::string sentence(Format f, const std::string& text) {
    // Markdown takes the text unwrapped and with its own characters; the steps below are for roff
    // alone.
    if (f == Format::markdown) {
        return text + "\n";
    }
    // Lines of at most 80 bytes, as mandoc asks, broken at spaces; a line
    // that would begin with a control character is guarded.
    std::string wrapped;
    std::string line;
    // The superscript goes before the escaping, and the escaping before the split into words, so
    // the widths measured below are those of the bytes really written.
    std::istringstream words(roff_escape(replace_all(text, "³", "^3")));
    for (std::string word; words >> word;) {
        // The 1 is the space before the word: a line of 70 bytes takes a word of 9 (70 + 1 + 9 =
        // 80), but a word of 10 starts a new line. A word too long for any line still gets one of
        // its own, because an empty line is never flushed.
        if (!line.empty() && line.size() + 1 + word.size() > 80) {
            wrapped += line + "\n";
            line.clear();
        }
        if (line.empty() && (word[0] == '.' || word[0] == '\'')) {
            line = "\\&";
        }
        // No space follows the guard, so `\&` touches the word it protects and adds no blank to
        // the page.
        line += (line.empty() || line == "\\&" ? "" : " ") + word;
    }
    // The line still being filled has not been added yet, so it is appended here; a text without
    // words gives a single line break.
    return wrapped + line + "\n";
}

// In roff, just the roots table can be made, told apart by its name; any other table in the manual
// page stops with an error instead of being written in a form not meant for it.
std::string table(Format f, const Region& r, const Table& t) {
    if (f == Format::roff) {
        if (t.name != docs::guide().roots.name) {
            unfit(r, "this table is made for Markdown only");
        }
        return docs::tbl(t);
    }
    return docs::markdown(t);
}

// The text between the first line `open` and the line `close`.
std::string between(const Region& r, const std::string& content, const std::string& open,
                    const std::string& close) {
    const std::vector<std::string> lines = lines_of(content);
    std::string inner;
    bool inside = false;
    for (const std::string& line : lines) {
        // Both marker lines must match whole. After the first opening line, a second one is
        // ordinary content, and whatever follows the closing line is ignored. A block that never
        // closes falls through to the error below, so half a block is never returned.
        if (!inside && line == open) {
            inside = true;
        } else if (inside && line == close) {
            return inner;
        } else if (inside) {
            inner += line + "\n";
        }
    }
    unfit(r, "holds no block from \"" + open + "\" to \"" + close + "\"");
}

// A transcript: its commands and the replies they type are the input, and
// everything that the terminal shows is rewritten.  The exit status of
// every command that runs the program is part of what is shown, through
// an `echo $?` right after it.
std::string dialogue(Format f, const Region& r, Context& c) {
    // The page's text is unescaped before it is parsed, and the new text is escaped again at the
    // end, so both formats go through the same parser and runner in between.
    const std::string shown = f == Format::markdown
                                  ? between(r, r.content, "```console", "```")
                                  : roff_unescape(between(r, r.content, ".EX", ".EE"));
    const std::vector<docs::Command> commands = docs::parse_transcript(shown);
    if (commands.empty()) {
        unfit(r, "a transcript without a command");
    }
    // Looks at the whole transcript before anything runs, so a malformed one is refused without
    // executing its commands. Any command line that contains the program's name counts, wherever
    // the name stands in it.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].line.find("regula-falsi") != std::string::npos &&
            (i + 1 == commands.size() || commands[i + 1].line != "echo $?")) {
            unfit(r, "`" + commands[i].line + "` is not followed by `echo $?`");
        }
    }
    const std::string text = c.run().transcript(commands);
    // The closing fence or `.EE` is appended directly to this text and has to begin a line of its
    // own, or the block would not end there.
    if (text.back() != '\n') {
        unfit(r, "its last command leaves the cursor after its output; end with `echo $?`");
    }
    if (f == Format::markdown) {
        return "```console\n" + text + "```\n";
    }
    return ".RS\n.EX\n" + roff_escape(text) + ".EE\n.RE\n";
}

// A cell of code in a Markdown table.
std::string code(const std::string& text) { return "`" + text + "`"; }

// What a piped run printed after the prompts, split at the root line.
struct Ending {
    std::string message;  // the outcome's message, its line breaks taken off
    // Everything after `root is ` up to the end of the output.
    std::string root;
};

// Cuts a piped run into message and root. If the output is the prompts followed by "\nAB\nroot is
// 0.5", the last root line starts at the second line break, the message is "\nAB" and becomes
// "AB", and the root is "0.5". A run that does not begin with the prompts, or has no root line
// after them, is refused.
Ending ending_of(const Region& r, const Runner::Piped& run) {
    const std::string root_line = "\nroot is ";
    const std::size_t at = run.output.rfind(root_line);
    // The last condition keeps the subtraction below from wrapping round: the sizes are unsigned,
    // and a root line found inside the prompts would give a huge length.
    if (!starts_with(run.output, piped_prompts()) || at == std::string::npos ||
        at < piped_prompts().size()) {
        unfit(r, "not a whole dialogue: " + run.output);
    }
    std::string message = run.output.substr(piped_prompts().size(), at - piped_prompts().size());
    message.erase(std::remove(message.begin(), message.end(), '\n'), message.end());
    return {message, run.output.substr(at + root_line.size())};
}

// A Markdown table row must stay on one line, so the lines of standard error are joined with
// `<br>`, each in its own code marks. Empty output is spelled out, so the cell does not look
// forgotten.
std::string errors_cell(const std::string& errors) {
    std::string cell;
    for (const std::string& line : lines_of(errors)) {
        cell += (cell.empty() ? "" : "<br>") + code(line);
    }
    return cell.empty() ? "(nothing)" : cell;
}

// The outcomes, each with how it comes about in practice and replies that
// reach it, run to show what they print.  A row whose replies no longer
// end with its message fails, so the words cannot drift from the program.
std::string outcomes(Format f, const Region& r, Context& c) {
    if (f != Format::markdown) {
        unfit(r, "made for Markdown only");
    }
    // How the output after the prompts begins: a convergence starts on a
    // line of its own, an exact zero met by a sign test straight after
    // the last prompt.
    const std::string converged = "\nModified Regula Falsi Method used ";
    const std::string exact_zero = "Modified Regula Falsi Method used ";
    struct Row {
        std::string start;
        std::string how;
        std::string replies;  // empty when no replies are known to reach it
    };
    // When the guide knows an argument where f is exactly 0, the two rows about an end of the
    // interval are run with it; otherwise they are listed without replies. 17 significant digits
    // are enough for a binary64 number to be read back unchanged, so the program receives the very
    // number that was found.
    const std::optional<double> zero = docs::guide().exact_zero;
    const std::string at_zero = zero ? format_g("%.17g", *zero) : "";
    const std::string no_zero =
        "f exactly 0 at an end; none is known: no binary64 number next to the roots of f in "
        "[0.2, 3] gives it";
    const std::vector<Row> rows = {
        {converged,
         "the usual ending: the interval, as a fraction of its first width, was "
         "narrower than the criteria at the start of step N",
         "1 1.5 0.000001 100 0.9"},
        {converged,
         "the same test, met on an interval whose ends have the same sign of f: "
         "the estimates ran on to a root outside it",
         "1.5 2.2 0.000001 100 0.9"},
        {converged,
         "the same test, met with a negative factor, whose stored values then "
         "bracket no change of sign",
         "1 1.5 0.000001 100 -1e-300"},
        {converged, "a criteria of 1 or more: met at the first step, by its first estimate",
         "1 2 2 100 0.9"},
        {"\nNo iterations,root was at lower range value", zero ? "f is exactly 0 at a" : no_zero,
         zero ? at_zero + " 1.5 0.000001 100 0.9" : ""},
        {"\nNo iterations, root was at upper range value", zero ? "f is exactly 0 at b" : no_zero,
         zero ? "1 " + at_zero + " 0.000001 100 0.9" : ""},
        {exact_zero,
         "printed straight after the last prompt: a sign test met an exact zero, "
         "f exactly 0 at an estimate or a stored end value of exactly 0; none is "
         "known for this f",
         ""},
        {"The function doesn't cross",
         "f has the same sign at both ends, and so has the first "
         "estimate",
         "1 2 0.000001 100 0.9"},
        {"The function doesn't cross",
         "f is not a number at an end (here 0, where 1/x is "
         "infinite) or at an estimate",
         "0 1.5 0.000001 100 0.9"},
        {"Excessive iterations",
         "factor 1, the plain method: one end stays put, the interval "
         "stops shrinking, and the criteria is never met",
         "1.5 2 0.000001 100 1"},
        {"Excessive iterations",
         "a criteria below the spacing of binary64 numbers near the "
         "root, as a fraction of the first width",
         "1 1.5 1e-16 100 0.9"},
        {"Excessive iterations", "a limit of 0 or less: no step runs", "1 1.5 0.000001 0 0.9"},
    };
    Table t{"outcomes", {"message", "how it comes about", "replies", "root printed", "status"}, {}};
    for (const Row& row : rows) {
        // Without a run there is no message to quote, so it is built from the expected beginning,
        // less its leading line break. The one for an exact zero stops before the count and is
        // completed to "Modified Regula Falsi Method used N iterations."
        if (row.replies.empty()) {
            std::string message = row.start.substr(row.start[0] == '\n' ? 1 : 0);
            if (row.start == exact_zero) {
                message += "N iterations.";
            }
            t.rows.push_back({code(message), row.how, "none known", "", ""});
            continue;
        }
        const Runner::Piped run = c.run().piped(row.replies);
        // Has to come before the test below: it throws unless the output begins with the prompts,
        // which is what makes cutting them off there valid.
        const Ending e = ending_of(r, run);
        // Compares the raw output and not `e.message`, whose line breaks are gone: a leading line
        // break is the sole difference between `converged` and `exact_zero`.
        if (!starts_with(run.output.substr(piped_prompts().size()), row.start)) {
            unfit(r, "`" + row.replies + "` gives \"" + e.message + "\", not \"" + row.start +
                         "...\"");
        }
        t.rows.push_back({code(e.message), row.how, code(row.replies), code(e.root),
                          std::to_string(run.status)});
    }
    return docs::markdown(t);
}

// Replies that are not wholly numbers, and the lines they get.
std::string replies_table(Format f, const Region& r, Context& c) {
    if (f != Format::markdown) {
        unfit(r, "made for Markdown only");
    }
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"1 l.5 0.000001 100 0.9", "a letter for a digit"},
        {"1 1,5 0.000001 100 0.9", "a comma for the decimal point"},
        {"+ 1.5 0.000001 100 0.9", "a sign alone"},
        {"1.2.3 0.000001 100 0.9", "two decimal points"},
        {"1 1.5 0.000001 100.0 0.9", "a count with a decimal point"},
        {"1 1.5 0.000001 1e3 0.9", "a count with an exponent"},
        {"1 1.5 1e- 100 0.9", "an exponent without digits"},
        {"1 1.5 0.000001 99999999999 0.9", "a count beyond the 32-bit range"},
        {"1 1.5 0.000001 100 0.9x", "a letter after the last number"},
        {"1 1.5", "the input ends early"},
    };
    Table t{
        "replies", {"replies", "what is wrong", "standard error", "root printed", "status"}, {}};
    for (const auto& [replies, what] : rows) {
        // These rows carry no expected message; what the program prints is taken as it is, and
        // `check` notices a change by comparing the table. `ending_of` still requires a root line,
        // so even input that ends early must lead to a whole dialogue.
        const Runner::Piped run = c.run().piped(replies);
        t.rows.push_back({code(replies), what, errors_cell(run.errors),
                          code(ending_of(r, run).root), std::to_string(run.status)});
    }
    return docs::markdown(t);
}

std::string domain_sentence(Format f) {
    // Both limits are worked out by `docs::domain` and shown to six significant digits; the
    // reasons in the sentence are fixed text and have to be revised by hand if f changes.
    const docs::Domain d = docs::domain();
    return sentence(
        f, "In binary64, f is a number only for x from " + format_g("%.6g", d.smallest) + " to " +
               format_g("%.6g", d.largest) +
               ": below that, 1/x overflows to infinity and cos(1/x) is not a number; above "
               "it, x³ overflows and sin(x³) is not a number; at 0 and below, 1/x is infinite "
               "or x^0.2 has no value.");
}

// "roots-inside A B": f's signs at A and B, and the roots between them.
std::string roots_inside(Format f, const Region& r) {
    // What remains of the name after its kind holds the two ends. They are kept as text too, so
    // the sentence repeats them as the document spells them: `roots-inside 0.2 3` speaks of [0.2,
    // 3], while strtod supplies the numbers for the search.
    std::istringstream words(r.name.substr(r.kind().size()));
    std::string a;
    std::string b;
    if (!(words >> a >> b)) {
        unfit(r, "names no interval: roots-inside A B");
    }
    const docs::Inside in =
        docs::inside(std::strtod(a.c_str(), nullptr), std::strtod(b.c_str(), nullptr));
    std::string near;
    // Joins the roots as prose: one stands alone, two become "x and y", three become "x, y and z".
    // With no roots the string stays empty, and the sentence below ends after "holds 0 roots".
    for (std::size_t i = 0; i < in.roots.size(); ++i) {
        near += (i == 0                     ? ""
                 : i + 1 == in.roots.size() ? " and "
                                            : ", ") +
                format_g("%.6f", in.roots[i]);
    }
    const std::string count = std::to_string(in.roots.size());
    return sentence(f, std::string(in.same_sign ? "f has the same sign at " + a + " and " + b
                                                : "f changes sign between " + a + " and " + b) +
                           ", and [" + a + ", " + b + "] holds " + count +
                           (in.roots.size() == 1 ? " root" : " roots") +
                           (in.roots.empty() ? "." : ", near " + near + "."));
}

// ---------------------------------------------------------------------
// The regions of figures that depend on the machine.
// ---------------------------------------------------------------------

// The first word of a command, which must be a program of the tree.
std::string program_of(const std::string& command) { return command.substr(0, command.find(' ')); }

// The path is taken from the root of the tree, the directory that `run_command` changes to. A name
// without a slash is refused, because the shell would look it up in PATH and not in the tree.
void check_command(const Region& r, const Context& c, const std::string& command) {
    const std::string path = c.source + "/" + program_of(command);
    if (program_of(command).find('/') == std::string::npos || access(path.c_str(), X_OK) != 0) {
        unfit(r, "its command `" + command + "` is not a program of the tree");
    }
}

// The command that a region names: the first `...` that begins with one
// of `programs`.
std::string named_command(const Region& r, const std::vector<std::string>& programs) {
    // Walks over pairs of backquotes. In "`x` or `bench/y`" the first pair holds x and is passed
    // over, and the search goes on behind its closing mark, so " or " is not mistaken for quoted
    // text. A mark without a partner ends the search.
    for (std::size_t at = r.content.find('`'); at != std::string::npos;
         at = r.content.find('`', at + 1)) {
        const std::size_t close = r.content.find('`', at + 1);
        if (close == std::string::npos) {
            break;
        }
        const std::string quoted = r.content.substr(at + 1, close - at - 1);
        for (const std::string& p : programs) {
            if (starts_with(quoted, p)) {
                return quoted;
            }
        }
        at = close;
    }
    unfit(r, "names no command");
}

// Returns the cells of the first table whose header line equals `header` exactly. The rows begin
// two lines below it, after the divider, and end at the first line that does not start with a bar.
std::vector<std::vector<std::string>> markdown_table_after(const Region& r,
                                                           const std::string& header) {
    const std::vector<std::string> lines = lines_of(r.content);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != header) {
            continue;
        }
        if (i + 1 >= lines.size() || !starts_with(lines[i + 1], "|")) {
            unfit(r, "its table lacks the line under the header");
        }
        std::vector<std::vector<std::string>> rows;
        for (std::size_t j = i + 2; j < lines.size() && starts_with(lines[j], "|"); ++j) {
            std::vector<std::string> cells;
            std::string cell;
            // The leading bar is skipped and each further bar closes a cell, so "| a | 12 | 1.5 |"
            // gives "a", "12" and "1.5". Text after the last bar is dropped; a row without its
            // closing bar therefore comes out one cell short, which the callers' tests of the row
            // size catch.
            for (char ch : lines[j].substr(1)) {
                if (ch == '|') {
                    cells.push_back(trim(cell));
                    cell.clear();
                } else {
                    cell += ch;
                }
            }
            rows.push_back(cells);
        }
        return rows;
    }
    unfit(r, "has no table headed " + header);
}

// True when strtod reads the cell to its end, so the fractions in a ratio column pass as well as
// whole counts, while "1,000" fails at its comma.
bool is_count(const std::string& cell) {
    // strtod would also stop at the end of an empty string, which would then pass for a number.
    if (cell.empty()) {
        return false;
    }
    char* end = nullptr;
    std::strtod(cell.c_str(), &end);
    return *end == '\0';
}

// Gives the output of a machine region's command. A saved output, when one was named, is used in
// its place for whichever machine regions this run rewrites, and nothing is executed.
std::string run_command(const Context& c, const std::string& command) {
    if (!c.command_output.empty()) {
        return read_file(c.command_output);
    }
    std::fprintf(stderr, "docs-regions: running %s\n", command.c_str());
    // The command names its program relative to the tree, hence the change of directory. If that
    // fails, `&&` keeps the command from running and the failure shows in the status from pclose.
    std::FILE* pipe = popen(("cd '" + c.source + "' && " + command).c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string output;
    char buffer[4096];
    // Reads until the command closes its end of the pipe; waiting for it first could block for
    // ever once the pipe is full.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    // The status is known only now, after the output has been read. Output from a command that
    // failed is thrown away, so it never reaches a document.
    if (pclose(pipe) != 0) {
        throw std::runtime_error("`" + command + "` failed");
    }
    return output;
}

// Shared between the table printed by the command and the test of its form: a change of wording on
// one side alone makes the region malformed.
const std::string run_cost_header = "| run | instructions | ratio |";

// Describes the machine that docs-regions itself runs on. With `--command-output` that is still
// the present machine, so a saved run should come from the same one.
std::string machine() {
    std::string cpu = "an unknown CPU";
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        // There is one such line for each processor; the first is enough. On systems whose file
        // has none, the fallback text stays.
        if (starts_with(line, "model name")) {
            cpu = trim(line.substr(line.find(':') + 1));
            break;
        }
    }
    std::string debian = "an unknown system";
    std::ifstream version("/etc/debian_version");
    // If the file cannot be opened, getline leaves the string untouched and the fallback stands.
    if (std::getline(version, debian)) {
        debian = "Debian " + debian;
    }
    return cpu + " (" + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores) under " + debian +
           " and glibc " + gnu_get_libc_version();
}

// Used on the region in the document by `check`, and on freshly made text by `run_cost`, so what
// `update` writes satisfies the same rules that are checked later.
void check_run_cost(const Region& r, const Context& c) {
    check_command(r, c, named_command(r, {"bench/"}));
    const auto rows = markdown_table_after(r, run_cost_header);
    if (rows.size() < 3) {
        unfit(r, "its table has fewer than three rows");
    }
    for (const auto& row : rows) {
        // A row may leave out its count or its ratio, but not both, and whichever is present must
        // be a number.
        if (row.size() != 3 || (row[1].empty() && row[2].empty()) ||
            (!row[1].empty() && !is_count(row[1])) || (!row[2].empty() && !is_count(row[2]))) {
            unfit(r, "a row that is not a run, a count and a ratio: " + docs::markdown_line(row));
        }
    }
}

std::string run_cost(const Region& r, Context& c) {
    // An empty region gets the default command. One that has been filled keeps the command it
    // quotes, options included, so changing the command in the document changes what the next
    // update runs.
    const std::string command = r.content.empty() ? "bench/run-cost" : named_command(r, {"bench/"});
    const std::string output = run_command(c, command);
    // The command is put in backquotes because `named_command` finds it there, both in the check
    // below and at the next update.
    const std::string made = "Counted by `" + command + "` on " + machine() + ":\n\n" + output;
    // The new text is tested in a copy of the region before it is returned; if it is malformed,
    // the exception leaves the old text in the document.
    Region made_region = r;
    made_region.content = made;
    check_run_cost(made_region, c);
    return made;
}

const std::string architectures_header =
    "| architecture | how it runs | outputs that differ from amd64 |";
// The comparison's table must hold exactly these names in this order. Adding an architecture means
// changing this list together with what the comparison command prints.
const std::vector<std::string> release_architectures = {
    "amd64", "amd64 without FMA", "arm64",  "armel",   "armhf",
    "i386",  "mips64el",          "mipsel", "ppc64el", "s390x"};

// Tests the form of the comparison and hands back its rows, which `architectures_summary` uses so
// that it need not parse the table again.
std::vector<std::vector<std::string>> checked_architectures(const Region& r, const Context& c) {
    check_command(r, c, named_command(r, {"tools/"}));
    const auto rows = markdown_table_after(r, architectures_header);
    std::vector<std::string> names;
    for (const auto& row : rows) {
        if (row.size() != 3 || (row[2] != "(reference)" && !is_count(row[2]))) {
            unfit(r, "a row that is not an architecture and a count: " + docs::markdown_line(row));
        }
        names.push_back(row[0]);
    }
    if (names != release_architectures) {
        unfit(r, "its table does not hold every release architecture, in order");
    }
    return rows;
}

std::string architectures(const Region& r, Context& c) {
    const std::string command = r.content.empty() ? "tools/compare-architectures --seed 1 -n 20000"
                                                  : named_command(r, {"tools/"});
    std::string made;
    // The section that holds the region has its own heading, so the
    // report's goes; the dialogues that differ, each shown whole below the
    // table, are for whoever runs the command.
    for (const std::string& line : lines_of(run_command(c, command))) {
        // This test is separate because "## " does not begin with "# ": a second-level heading
        // ends the part that is kept, while a first-level heading is merely left out.
        if (starts_with(line, "## ")) {
            break;
        }
        if (!starts_with(line, "# ")) {
            made += line + "\n";
        }
    }
    // Brings the end down to a single line break: "x\n\n\n" becomes "x\n". The blank lines left at
    // the top by the dropped heading go next.
    while (made.size() >= 2 && made.compare(made.size() - 2, 2, "\n\n") == 0) {
        made.pop_back();
    }
    while (starts_with(made, "\n")) {
        made.erase(0, 1);
    }
    // Unlike `run_cost`, this adds no command of its own. The report itself has to quote a command
    // that begins with `tools/`, or the check below rejects it.
    made = "Compared on " + machine() + ".\n\n" + made;
    Region made_region = r;
    made_region.content = made;
    checked_architectures(made_region, c);
    return made;
}

// The README's paragraph: the figures of the comparison in CONTRIBUTING.md,
// grouped by how many outputs differed.
std::string architectures_summary(Format f, const Region& r, Context& c) {
    // Works from the table as last read from CONTRIBUTING.md and runs no comparison, which is why
    // this kind belongs to the tables and not to the machine's regions.
    const Region* full = c.find("CONTRIBUTING.md", "architectures");
    if (f != Format::markdown || full == nullptr) {
        unfit(r, "made for Markdown, from the region `architectures` of CONTRIBUTING.md");
    }
    const std::string command = named_command(*full, {"tools/"});
    const auto rows = checked_architectures(*full, c);
    // Being ordered by its key, the map lists the smallest count first; within one count, the
    // names keep the order of the table.
    std::map<long, std::vector<std::string>> by_count;
    for (const auto& row : rows) {
        if (row[2] != "(reference)") {
            by_count[std::strtol(row[2].c_str(), nullptr, 10)].push_back(row[0]);
        }
    }
    // Takes everything behind ` -n `, so the number is the last thing in the command: "--seed 1 -n
    // 20000" yields "In 20000 random dialogues".
    const std::size_t n_at = command.find(" -n ");
    const std::string n =
        n_at == std::string::npos ? "the default number of" : command.substr(n_at + 4);
    std::string text = "In " + n + " random dialogues (`" + command + "`), the outputs that " +
                       "differed from amd64's were: ";
    bool first = true;
    // If, for example, arm64 and armel had 0 differing outputs and i386 had 12, the text would
    // read "0 on arm64 and armel; 12 on i386".
    for (const auto& [count, names] : by_count) {
        std::string list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        text += std::string(first ? "" : "; ") + std::to_string(count) + " on " + list;
        first = false;
    }
    return text + ".\n";
}

// ---------------------------------------------------------------------
// The kinds.
// ---------------------------------------------------------------------

enum class Group { tables, dialogues, machine };

// `group` decides which argument of `check` selects the kind, and whether a plain `update` touches
// it. A kind in the machine group must set `check_form`, since `check` calls it without testing
// that it is there; for the other groups it stays empty.
struct Maker {
    Group group;
    std::function<std::string(Format, const Region&, Context&)> make;
    // For the machine's regions: the check of their form alone.
    std::function<void(const Region&, const Context&)> check_form;
};

// The keys are the first words of region names. The map is built once, at the first call, and
// `guide()` is called inside the functions, so looking up a kind does not by itself work out any
// figures.
const std::map<std::string, Maker>& makers() {
    using docs::guide;
    static const std::map<std::string, Maker> all = {
        {"roots",
         {Group::tables,
          [](Format f, const Region& r, Context&) { return table(f, r, guide().roots); },
          {}}},
        {"other-intervals",
         {Group::tables,
          [](Format f, const Region& r, Context&) { return table(f, r, guide().others); },
          {}}},
        {"factors",
         {Group::tables,
          [](Format f, const Region& r, Context&) { return table(f, r, guide().factors); },
          {}}},
        {"factor-summary",
         {Group::tables,
          [](Format f, const Region&, Context&) { return sentence(f, guide().factor_sentence); },
          {}}},
        {"criteria",
         {Group::tables,
          [](Format f, const Region& r, Context&) { return table(f, r, guide().criteria); },
          {}}},
        {"criteria-edge",
         {Group::tables,
          [](Format f, const Region&, Context&) {
              return sentence(f, guide().criteria_edge_sentence);
          },
          {}}},
        {"domain",
         {Group::tables, [](Format f, const Region&, Context&) { return domain_sentence(f); }, {}}},
        {"roots-inside",
         {Group::tables,
          [](Format f, const Region& r, Context&) { return roots_inside(f, r); },
          {}}},
        {"architectures-summary", {Group::tables, architectures_summary, {}}},
        {"dialogue", {Group::dialogues, dialogue, {}}},
        {"outcomes", {Group::dialogues, outcomes, {}}},
        {"replies", {Group::dialogues, replies_table, {}}},
        {"run-cost",
         {Group::machine,
          [](Format f, const Region& r, Context& c) {
              // `run_cost` is not given the format, so it is tested here, before a command that
              // may take long is started.
              if (f != Format::markdown) {
                  unfit(r, "made for Markdown only");
              }
              return run_cost(r, c);
          },
          check_run_cost}},
        {"architectures",
         {Group::machine,
          [](Format f, const Region& r, Context& c) {
              if (f != Format::markdown) {
                  unfit(r, "made for Markdown only");
              }
              return architectures(r, c);
          },
          [](const Region& r, const Context& c) { checked_architectures(r, c); }}},
    };
    return all;
}

// ---------------------------------------------------------------------
// The command line.
// ---------------------------------------------------------------------

const std::vector<std::pair<std::string, Format>> document_paths = {
    {"README.md", Format::markdown},
    {"CONTRIBUTING.md", Format::markdown},
    {"man/regula-falsi.1", Format::roff},
};

std::vector<Document> read_documents(const std::string& source) {
    std::vector<Document> documents;
    for (const auto& [path, format] : document_paths) {
        Document d{path, format, read_file(source + "/" + path), {}};
        // The regions hold offsets into `d.text`, so the two belong together: whoever changes the
        // text has to find the regions again, as `update` does.
        d.regions = find_regions(path, format, d.text);
        documents.push_back(std::move(d));
    }
    return documents;
}

// The first line where two texts differ, both ways, for the report.
std::string first_difference(const std::string& shown, const std::string& made) {
    const std::vector<std::string> a = lines_of(shown);
    const std::vector<std::string> b = lines_of(made);
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string left = i < a.size() ? a[i] : "(nothing)";
        const std::string right = i < b.size() ? b[i] : "(nothing)";
        if (left != right) {
            return "line " + std::to_string(i + 1) + " of the region\n  the document has: " + left +
                   "\n  the program gives: " + right;
        }
    }
    // Reached when the texts differ although their lines are the same, which leaves just the way
    // the lines are ended.
    return "the line breaks";
}

// Gathers the problems of all documents before printing them, so one run shows everything there is
// to mend. With no groups given, every group is wanted, lint included.
int check(Context& c, const std::vector<std::string>& groups) {
    auto wanted = [&](const std::string& g) {
        return groups.empty() || std::find(groups.begin(), groups.end(), g) != groups.end();
    };
    std::vector<std::string> problems;
    int checked = 0;
    for (const Document& d : *c.documents) {
        if (wanted("lint")) {
            const std::vector<std::string> stray = stray_figures(d);
            problems.insert(problems.end(), stray.begin(), stray.end());
        }
        for (const Region& r : d.regions) {
            const std::string where = d.path + ":" + std::to_string(r.line) + ": ";
            const auto maker = makers().find(r.kind());
            if (maker == makers().end()) {
                // Reported whichever groups were asked for, since a region of unknown kind belongs
                // to none of them and would otherwise go unnoticed.
                problems.push_back(where + "no region is called `" + r.name + "`");
                continue;
            }
            const Group g = maker->second.group;
            if (!wanted(g == Group::tables      ? "tables"
                        : g == Group::dialogues ? "dialogues"
                                                : "machine")) {
                continue;
            }
            // Counted before the attempt, so a region that fails still counts as looked at.
            ++checked;
            try {
                if (g == Group::machine) {
                    // Returns to the loop without calling `make`, which for these kinds would run
                    // the command.
                    maker->second.check_form(r, c);
                    continue;
                }
                const std::string made = maker->second.make(d.format, r, c);
                if (made != r.content) {
                    problems.push_back(
                        where + "region `" + r.name +
                        "` is not what the program gives: " + first_difference(r.content, made));
                }
            } catch (const std::exception& e) {
                problems.push_back(where + e.what());
            }
        }
    }
    for (const std::string& p : problems) {
        std::fprintf(stderr, "%s\n", p.c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "docs-regions update rewrites the regions that differ\n");
    } else if (checked == 0 && !(groups.size() == 1 && groups[0] == "lint")) {
        std::fprintf(stderr, "docs-regions: no region to check\n");
        return 1;
    }
    return problems.empty() ? 0 : 1;
}

// Returns 0 when all went well, 1 when a region could not be made and 2 for an unknown kind. One
// failure does not stop the rest: the other regions are still rewritten.
int update(Context& c, const std::vector<std::string>& names) {
    // The names are tested before any document is touched. Just the kind is looked up, so
    // "roots-inside 0.2 3" is tested as "roots-inside".
    for (const std::string& name : names) {
        if (makers().count(name.substr(0, name.find(' '))) == 0) {
            std::fprintf(stderr, "docs-regions: no region is called `%s`\n", name.c_str());
            return 2;
        }
    }
    int failed = 0;
    for (Document& d : *c.documents) {
        // The edits go into a copy; `d.text` stays as read, to tell afterwards whether anything
        // changed.
        std::string text = d.text;
        // From the last region back, so that the earlier ones stay where
        // they were found.
        for (auto r = d.regions.rbegin(); r != d.regions.rend(); ++r) {
            const auto maker = makers().find(r->kind());
            // A name may be a region's full name, which picks that one, or a bare kind, which
            // picks all regions of that kind.
            const bool named = std::find(names.begin(), names.end(), r->name) != names.end() ||
                               std::find(names.begin(), names.end(), r->kind()) != names.end();
            // Without names, everything but the machine's regions is rewritten; with names,
            // nothing but what they pick. Regions of unknown kind are passed over here and left
            // for `check` to report.
            if (maker == makers().end() ||
                (names.empty() ? maker->second.group == Group::machine : !named)) {
                continue;
            }
            try {
                // `make` finishes before the replacement begins, so when it throws, the region
                // keeps its old text.
                text.replace(r->from, r->to - r->from, maker->second.make(d.format, *r, c));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s:%d: %s\n", d.path.c_str(), r->line, e.what());
                failed = 1;
            }
        }
        // A document that comes out the same is not written, which leaves its modification time
        // alone.
        if (text != d.text) {
            std::ofstream out(c.source + "/" + d.path, std::ios::binary);
            out << text;
            if (!out) {
                throw std::runtime_error("cannot write " + d.path);
            }
            std::fprintf(stderr, "docs-regions: rewrote %s\n", d.path.c_str());
            // Keeps the document in memory in step with the file, so that a later document that
            // looks up a region here gets the new text with valid offsets.
            d.text = text;
            d.regions = find_regions(d.path, d.format, text);
        }
    }
    return failed;
}

// Status 2 marks a wrong command line, as distinct from 1 for a check or an update that failed.
int usage() {
    std::fprintf(stderr,
                 "usage: docs-regions [--source DIR] [--program PATH] check "
                 "[tables|dialogues|machine|lint]...\n"
                 "       docs-regions [--source DIR] [--program PATH] update [NAME]... "
                 "[--command-output FILE]\n"
                 "       docs-regions plot FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The values follow the order of Context's fields. The first four are all strings, so
    // reordering the fields would still compile and mix them up. The tree and the program come
    // from the build and may be replaced by the options below.
    Context c{REGULA_FALSI_SOURCE_DIR, REGULA_FALSI_PROGRAM, "", "", nullptr, nullptr};
    if (const char* emulator = std::getenv("REGULA_FALSI_EMULATOR")) {
        c.emulator = emulator;
    }
    try {
        // These options come in pairs before the subcommand. One without its value does not enter
        // the loop and ends in the usage message further down.
        while (args.size() >= 2 && starts_with(args[0], "--")) {
            if (args[0] == "--source") {
                c.source = args[1];
            } else if (args[0] == "--program") {
                c.program = args[1];
            } else {
                return usage();
            }
            args.erase(args.begin(), args.begin() + 2);
        }
        // Handled before the documents are read, because the picture data does not need them.
        if (args.size() == 2 && args[0] == "plot") {
            docs::write_picture_data(args[1]);
            return 0;
        }
        if (args.empty() || (args[0] != "check" && args[0] != "update")) {
            return usage();
        }
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // May stand anywhere after `update`, between the names or behind them.
        const auto option = std::find(rest.begin(), rest.end(), "--command-output");
        if (option != rest.end()) {
            if (option + 1 == rest.end() || args[0] != "update") {
                return usage();
            }
            // The value is copied first, since the erase below invalidates the iterator. Once both
            // words are gone, `rest` holds nothing but region names.
            c.command_output = *(option + 1);
            rest.erase(option, option + 2);
        }
        // Lives until main returns, so the pointer in the context stays valid throughout `check`
        // and `update`.
        std::vector<Document> documents = read_documents(c.source);
        c.documents = &documents;
        if (args[0] == "check") {
            // A misspelt group would match no region, so it is refused here with the usage
            // message.
            for (const std::string& g : rest) {
                if (g != "tables" && g != "dialogues" && g != "machine" && g != "lint") {
                    return usage();
                }
            }
            return check(c, rest);
        }
        return update(c, rest);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "docs-regions: %s\n", e.what());
        return 1;
    }
}
