// Prints one generated fragment of the documents, and nothing else: a
// figure, a table, a transcript or the data of a picture, from the
// program's own f and search or from runs of the built program.
//
//   figures [--roff] NAME [ARGS...]      (--roff: escaped for the page)
//
// A figure that cannot be worked out is an error, never a guess.
#include <sys/stat.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "certificate.hpp"
#include "messages.hpp"
#include "process.hpp"
#include "search.hpp"
#include "pseudo_terminal.hpp"
#include "real_function.hpp"
#include "six_decimals.hpp"
#include "system_call.hpp"
#include "test_function.hpp"

namespace {

using Args = std::vector<std::string>;
using Table = std::vector<std::vector<std::string>>;  // the header first

bool roff = false;

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

std::string escaped(const std::string& text) {
    if (!roff) {
        return text;
    }
    const std::map<char, std::string> special = {
        {'\\', "\\e"}, {'-', "\\-"}, {'\'', "\\(aq"}, {'^', "\\(ha"}, {'`', "\\(ga"}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool line_start = i == 0 || text[i - 1] == '\n';
        out += line_start && (text[i] == '.' || text[i] == '\'') ? "\\&" : "";
        out += special.count(text[i]) ? special.at(text[i]) : std::string(1, text[i]);
    }
    return out;
}

std::string format(const char* how, double x) {
    char text[64];
    std::snprintf(text, sizeof text, how, x);
    return text;
}

double number(const std::string& text) {
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') {
        fail("not a number: " + text);
    }
    return x;
}

// A Markdown table, or the same as tbl(1) input, kept on one page, as
// groff warns when a table breaks across two.
std::string table(const Table& t) {
    std::string columns;
    std::string rule = "|";
    for (std::size_t i = 0; i < t[0].size(); ++i) {
        columns += i == 0 ? "r" : " r";
        rule += "---|";
    }
    std::string text =
        roff ? ".ne " + std::to_string(t.size() + 5) + "\n.TS\ntab(|);\n" + columns + ".\n" : "";
    for (std::size_t row = 0; row < t.size(); ++row) {
        std::string line;
        for (const std::string& cell : t[row]) {
            line += roff ? (line.empty() ? "" : "|") + cell : "| " + cell + " ";
        }
        text += escaped(line) + (roff ? "\n" : "|\n") + (row > 0 ? "" : roff ? "_\n" : rule + "\n");
    }
    return text + (roff ? ".TE\n" : "");
}

// Every sign change of f in [0.2, 3], on a grid whose cells are settled
// by a bound on |f''|: CONTRIBUTING.md, "How the roots are found", gives
// the argument and the bound.
constexpr double scan_from = 0.2;
constexpr double scan_to = 3.0;
constexpr long scan_cells = 28000;  // (3 - 0.2) / 1e-4
constexpr double second_derivative_bound = 1100.0;

bool opposite(double p, double q) { return regula_falsi::product_is_negative(p, q); }

// The root in a cell whose ends have opposite signs, to the last bit; the
// bound ends the loop even where the arithmetic does not round as binary64
// should.
double bisect(double lo, double hi) {
    double flo = test_function(lo);
    for (int halvings = 0;; ++halvings) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi || halvings == 100) {
            return std::fabs(flo) <= std::fabs(test_function(hi)) ? lo : hi;
        }
        const double fmid = test_function(mid);
        if (fmid == 0.0) {
            return mid;
        }
        (opposite(flo, fmid) ? hi : lo) = mid;
        if (lo == mid) {
            flo = fmid;
        }
    }
}

void scan_cell(double lo, double hi, int depth, std::vector<double>& roots) {
    const double flo = test_function(lo);
    const double fhi = test_function(hi);
    if (flo == 0.0 || fhi == 0.0 || std::isnan(flo) || std::isnan(fhi)) {
        fail("f is 0 or not a number on the grid near " + format("%.17g", lo));
    }
    const double width = hi - lo;
    if (std::fmax(std::fabs(flo), std::fabs(fhi)) > second_derivative_bound * width * width) {
        if (opposite(flo, fhi)) {
            roots.push_back(bisect(lo, hi));
        }
        return;
    }
    if (depth == 4) {
        fail("the grid cannot settle the cell at " + format("%.17g", lo));
    }
    for (int i = 0; i < 10; ++i) {
        scan_cell(lo + width * i / 10, i == 9 ? hi : lo + width * (i + 1) / 10, depth + 1, roots);
    }
}

const std::vector<double>& roots() {
    static const std::vector<double> all = [] {
        std::vector<double> found;
        const double h = (scan_to - scan_from) / scan_cells;
        for (long i = 0; i < scan_cells; ++i) {
            scan_cell(scan_from + h * static_cast<double>(i),
                      i + 1 == scan_cells ? scan_to : scan_from + h * static_cast<double>(i + 1), 0,
                      found);
        }
        return found;
    }();
    return all;
}

std::vector<double> roots_between(double a, double b) {
    if (!(scan_from <= a && a < b && b <= scan_to)) {
        fail("an interval outside the scanned range [0.2, 3]");
    }
    std::vector<double> inside;
    for (double r : roots()) {
        if (a < r && r < b) {
            inside.push_back(r);
        }
    }
    return inside;
}

// Runs of the program's own search, with the settings of the tables, as
// the user types them.

const double criteria = 0.000001;
constexpr std::int32_t iterations = 100;
const double suggested_factor = 0.9;

regula_falsi::Solution search(double a, double b, double c = criteria,
                              double factor = suggested_factor) {
    return regula_falsi::search(test_function, a, b, c, iterations, factor);
}

bool converged(const regula_falsi::Solution& s) {
    return s.outcome == regula_falsi::Outcome::converged;
}

std::string steps(const regula_falsi::Solution& s) {
    using regula_falsi::Outcome;
    if (s.outcome != Outcome::converged && s.outcome != Outcome::iteration_limit &&
        s.outcome != Outcome::no_sign_change) {
        fail("an exact zero, which the tables do not show");
    }
    return converged(s)                            ? std::to_string(s.iterations)
           : s.outcome == Outcome::iteration_limit ? "limit"
                                                   : "no sign change";
}

// An end is a whole number of thousandths, so that it prints with at most
// three decimals and reads back as the value the program gets from it.
std::string decimal(long thousandths) {
    return format("%g", static_cast<double>(thousandths) / 1000.0);
}

// For each root, the widest bracket on the coarsest grid of ends that lies
// in the scanned range, holds this root and no other, and on which the
// search converges with the tables' settings.
const std::vector<std::pair<std::string, std::string>>& brackets() {
    static const auto all = [] {
        auto bracket = [](double root) {
            for (long step : {1000L, 500L, 100L, 50L, 10L, 5L, 1L}) {
                const auto lo =
                    static_cast<long>(std::floor(root * 1000.0 / static_cast<double>(step))) * step;
                const double a = number(decimal(lo));
                const double b = number(decimal(lo + step));
                if (a >= scan_from && b <= scan_to && roots_between(a, b).size() == 1 &&
                    opposite(test_function(a), test_function(b)) && converged(search(a, b))) {
                    return std::pair(decimal(lo), decimal(lo + step));
                }
            }
            fail("no bracket of three decimals for the root at " + format("%.17g", root));
        };
        std::vector<std::pair<std::string, std::string>> found;
        for (double root : roots()) {
            found.push_back(bracket(root));
        }
        return found;
    }();
    return all;
}

// The fragments about f and the settings.

std::string roots_table(const Args&) {
    Table t{{"a", "b", "root", "iterations"}};
    for (const auto& [a, b] : brackets()) {
        const auto s = search(number(a), number(b));
        t.push_back({a, b, six_decimals(s.root), steps(s)});
    }
    return table(t);
}

// factors F...: each factor on every bracket of the roots table, with the
// most iterations it needed where it converged, and how often it reached
// the limit.
std::string factors_table(const Args& args) {
    Table t{{"factor"}};
    for (const auto& [a, b] : brackets()) {
        t[0].push_back("[" + a + ", " + b + "]");
    }
    t[0].insert(t[0].end(), {"most", "limit reached"});
    for (const std::string& factor : args) {
        std::vector<std::string> row{factor};
        std::int32_t most = 0;
        int limits = 0;
        for (const auto& [a, b] : brackets()) {
            const auto s = search(number(a), number(b), criteria, number(factor));
            row.push_back(steps(s));
            if (converged(s)) {
                most = std::max(most, s.iterations);
            } else {
                ++limits;
            }
        }
        row.push_back(most > 0 ? std::to_string(most) : "-");
        row.push_back(std::to_string(limits) + " of " + std::to_string(brackets().size()));
        t.push_back(row);
    }
    return table(t);
}

// The criteria only stops the search; the estimates and widths do not
// depend on it.  So whether the search converges is monotone in the
// criteria, and bisection over the binary64 numbers finds the largest one
// that is not met.  It must be the spacing of binary64 numbers near the
// root divided by the first width, as the documents say.
std::string criteria_edge(const Args& e) {
    const double a = number(e[0]);
    const double b = number(e[1]);
    double unmet = 0.0;
    double met = 1.0;
    while (std::nextafter(unmet, met) != met) {
        const double mid = unmet + (met - unmet) / 2;
        (converged(search(a, b, mid)) ? met : unmet) = mid;
    }
    const double root = search(a, b).root;
    if (unmet != (std::nextafter(root, INFINITY) - root) / (b - a)) {
        fail("the criteria edge is not the spacing near the root over the width");
    }
    return format("%.7g", unmet);
}

// A list as a sentence gives it: "x", "x and y", "x, y and z".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

std::string roots_near(const Args& e) {
    std::vector<std::string> near;
    for (double r : roots_between(number(e[0]), number(e[1]))) {
        near.push_back(six_decimals(r));
    }
    return listed(near);
}

// architectures N: column N of cmake/architectures, the one list of the
// architectures that the project builds and tests beside amd64.
std::string architectures(const Args& args) {
    std::ifstream file("cmake/architectures");
    std::vector<std::string> column;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
        if (!row.empty() && row[0][0] != '#' && row.size() >= std::stoul(args[0])) {
            column.push_back(row[std::stoul(args[0]) - 1]);
        }
    }
    if (column.empty()) {
        fail("no architecture in cmake/architectures");
    }
    return listed(column);
}

// budget evaluations|pieces|bits|starting-bits|split: how far the proof of a root goes, and
// where it splits a piece, as the code names them.
std::string budget(const Args& args) {
    const std::map<std::string, std::string> named = {
        {"evaluations", std::to_string(regula_falsi::proof_evaluations)},
        {"pieces", std::to_string(regula_falsi::proof_open_pieces)},
        {"bits", std::to_string(regula_falsi::most_bits)},
        {"starting-bits", std::to_string(regula_falsi::most_starting_bits)},
        {"split", format("%g", regula_falsi::proof_split)}};
    if (named.count(args[0]) == 0) {
        fail("no budget is named " + args[0]);
    }
    return named.at(args[0]);
}

// domain low|high: the edges of the binary64 numbers at which f is a
// number.  Below 1/DBL_MAX, 1/x overflows and cos(inf) is NaN; above the
// cube root of DBL_MAX, x^3 overflows and sin(inf) is NaN.  In between f
// must be a number at every point tried, about ninety to each power of two.
std::string domain(const Args& args) {
    auto edge = [](double no, double yes) {
        for (;;) {
            const double mid = no + (yes - no) / 2;
            if (mid == no || mid == yes) {
                return yes;
            }
            (std::isnan(test_function(mid)) ? no : yes) = mid;
        }
    };
    const double low = edge(1e-320, 1.0);
    const double high = edge(1e200, 1.0);
    for (double x = low; x < high; x *= 1.0078125) {
        if (std::isnan(test_function(x))) {
            fail("f is not a number at " + format("%.17g", x) + ", inside its domain");
        }
    }
    if (std::isnan(test_function(high)) || !std::isnan(test_function(std::nextafter(low, 0.0))) ||
        !std::isnan(test_function(std::nextafter(high, INFINITY)))) {
        fail("f's domain has no clean edge");
    }
    if (args[0] != "low" && args[0] != "high") {
        fail("domain wants low or high");
    }
    // Six digits, rounded into the domain: the low end up, the high end down.
    const bool is_low = args[0] == "low";
    const double edge_x = is_low ? low : high;
    const double unit = std::pow(10.0, std::floor(std::log10(edge_x)) - 5);
    const double steps = is_low ? std::ceil(edge_x / unit) : std::floor(edge_x / unit);
    const std::string text = format("%.6g", steps * unit);
    const double shown = std::strtod(text.c_str(), nullptr);
    if (shown < low || shown > high) {
        fail(text + " lies outside f's domain");
    }
    return text;
}

// Runs of the built program.

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// dialogue COMMAND [REPLY...] [-- COMMAND [REPLY...]]...: each command run
// by sh on a terminal of its own, each reply typed at the next prompt, and
// the exit status shown by an `echo $?` after it unless it printed nothing
// and succeeded.  The commands run in a
// folder that holds build/regula-falsi, with it also on PATH, so that they
// read as a user types them from a clone or after an install.
std::string dialogue(const Args& args) {
    char folder[] = "/tmp/regula-falsi-docs-XXXXXX";
    check_call(mkdtemp(folder) != nullptr, "mkdtemp");
    const std::string build = std::string(folder) + "/build";
    check_call(mkdir(build.c_str(), 0755) == 0, "mkdir " + build);
    std::ofstream wrapper(build + "/regula-falsi");
    wrapper << "#!/bin/sh\nexec";
    const ProgramCommand program;
    for (const std::string& word : program.words()) {
        wrapper << " '" << word << "'";
    }
    wrapper << " \"$@\"\n";
    wrapper.close();
    check_call(!wrapper.fail() && chmod((build + "/regula-falsi").c_str(), 0755) == 0,
               "write " + build);

    std::vector<Args> commands(1);
    for (const std::string& word : args) {
        if (word == "--") {
            commands.emplace_back();
        } else {
            commands.back().push_back(word);
        }
    }
    std::string text;
    for (const Args& command : commands) {
        if (command.empty()) {
            fail("a dialogue without a command");
        }
        PseudoTerminal::Options options;
        options.environment = {"PATH=" + build + ":/usr/bin:/bin", "LC_ALL=C"};
        options.patience_ms = 20000;
        PseudoTerminal terminal(
            {"/bin/sh", "-c", std::string("cd ") + folder + " && " + command[0]}, options);
        std::size_t next = 1;
        std::size_t typed_at = 0;
        while (terminal.read_more()) {
            const std::string& screen = terminal.screen();
            for (const regula_falsi::Question& q : regula_falsi::questions) {
                if (next < command.size() && screen.size() > typed_at &&
                    screen.ends_with(q.prompt)) {
                    terminal.type(command[next++] + "\n");
                    typed_at = screen.size();
                }
            }
        }
        const std::string screen = replace_all(terminal.screen(), "\r\n", "\n");
        const int status = terminal.wait();
        if (next != command.size()) {
            fail("`" + command[0] + "` asked for fewer replies than " +
                 std::to_string(command.size() - 1));
        }
        // A command that prints nothing and succeeds, such as one that
        // writes the replies to a file, needs no status shown.
        text += "$ " + command[0] + "\n" + screen;
        if (!screen.empty() || status != 0) {
            text += "$ echo $?\n" + std::to_string(status) + "\n";
        }
    }
    std::filesystem::remove_all(folder);
    return roff ? ".RS\n.EX\n" + escaped(text) + ".EE\n.RE\n" : "```console\n" + text + "```\n";
}

// The data of the pictures, as lines of "x y", for docs/make-picture.

std::string point(double x, double y) { return format("%.6g ", x) + format("%.6g\n", y); }

// plot-f: f over (0, 3], as the picture's columns of 0.0015 can show it.
// Near 0, cos(1/x) turns faster than any grid can follow, so each column
// is sampled evenly in 1/x, some thirty points to each turn, and the first
// also on a log scale down to 1e-300, where the swing nears its limit of
// ±0.5; a column then shows its lowest and highest value, in the order in
// which they come.
std::string plot_f(const Args&) {
    std::string text;
    constexpr double column = 0.0015;
    for (int i = 0; i < 2000; ++i) {
        const double lo = column * i;
        const double hi = column * (i + 1);
        std::vector<double> xs;
        if (i == 0) {
            for (double x = 1e-300; x < 1e-4; x *= 1.01) {
                xs.push_back(x);
            }
        }
        const double from = i == 0 ? 1e-4 : lo;
        for (double inverse = 1 / from; inverse > 1 / hi; inverse -= 0.2) {
            xs.push_back(1 / inverse);
        }
        xs.push_back(hi);
        const auto [low, high] = std::minmax_element(xs.begin(), xs.end(), [](double p, double q) {
            return test_function(p) < test_function(q);
        });
        for (auto k : {std::min(low, high), std::max(low, high)}) {
            text += point(*k, test_function(*k));
        }
    }
    text += "\n\n";  // then the roots, as gnuplot's second data block
    for (double r : roots()) {
        text += point(r, 0.0);
    }
    return text;
}

// plot-near-zero: f on (0.02, 0.2), evenly in 1/x, which is what cos(1/x)
// follows, and then the roots there, as a second data block.
std::string near_zero(const Args&) {
    std::string curve;
    std::string crossings = "\n\n";
    for (int i = 0; i <= 4500; ++i) {
        const double x = 1.0 / (50.0 - i / 100.0);
        const double last = 1.0 / (50.0 - (i - 1) / 100.0);
        curve += point(x, test_function(x));
        if (i > 0 && opposite(test_function(last), test_function(x))) {
            crossings += point(bisect(last, x), 0.0);
        }
    }
    return curve + crossings;
}

// The convergence on [1, 1.5] with criteria 0, so that all 30 iterations
// run.  An estimate equal to the root has no place on a log scale: it
// stands at the foot of the axis, 1e-18, below every nonzero distance,
// which is at least half the spacing near the root, about 1.1e-16.
constexpr std::int32_t convergence_steps = 30;

// plot-convergence F: for each iteration k, |x_k - r| for its estimate
// x_k, one of the points that the search asks f for after the two ends,
// and the width at its start as a fraction of the first, which the
// stopping test reads: a search limited to k iterations reports the ends
// that its last one started from.
std::string convergence(const Args& args) {
    const double r = bisect(1.0, 1.5);
    std::vector<double> asked;
    regula_falsi::search(
        [&](double x) {
            asked.push_back(x);
            return test_function(x);
        },
        1.0, 1.5, 0.0, convergence_steps, number(args[0]));
    if (asked.size() != convergence_steps + 2) {
        fail("the search on [1, 1.5] did not run all its iterations");
    }
    std::string text;
    for (std::int32_t k = 1; k <= convergence_steps; ++k) {
        const double error = std::fabs(asked[static_cast<std::size_t>(k) + 1] - r);
        const auto s = regula_falsi::search(test_function, 1.0, 1.5, 0.0, k, number(args[0]));
        text += std::to_string(k) + " " +
                point(error == 0.0 ? 1e-18 : error, std::fabs(s.last_b - s.last_a) / 0.5);
    }
    return text;
}

// Each fragment with the number of its arguments: -1 for one or more.
struct Fragment {
    int arguments;
    std::string (*make)(const Args&);
};

const std::map<std::string, Fragment> fragments = {
    {"roots", {0, roots_table}},
    {"factors", {-1, factors_table}},
    {"criteria-edge", {2, criteria_edge}},
    {"roots-near", {2, roots_near}},
    {"domain", {1, domain}},
    {"architectures", {1, architectures}},
    {"budget", {1, budget}},
    {"dialogue", {-1, dialogue}},
    {"plot-f", {0, plot_f}},
    {"plot-near-zero", {0, near_zero}},
    {"plot-convergence", {1, convergence}},
};

}  // namespace

int main(int argc, char** argv) {
    Args args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--roff") {
        roff = true;
        args.erase(args.begin());
    }
    const auto fragment = args.empty() ? fragments.end() : fragments.find(args[0]);
    const Args rest(args.empty() ? args.end() : args.begin() + 1, args.end());
    const int wanted = fragment == fragments.end() ? 0 : fragment->second.arguments;
    try {
        if (fragment == fragments.end()) {
            fail("no fragment is called `" + (args.empty() ? "" : args[0]) +
                 "`; usage: figures [--roff] NAME [ARGS...]");
        }
        if (wanted >= 0 ? rest.size() != static_cast<std::size_t>(wanted) : rest.empty()) {
            fail(wanted < 0 ? "wants one or more arguments"
                            : "wants " + std::to_string(wanted) + " argument(s)");
        }
        std::string text = fragment->second.make(rest);
        // A figure within a sentence: in the page it stands on a line of
        // its own, which \c joins to the words that follow its region.
        if (roff && text.find('\n') == std::string::npos) {
            text = escaped(text) + "\\c\n";
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "figures%s: %s\n", args.empty() ? "" : (" " + args[0]).c_str(),
                     e.what());
        return 1;
    }
}
