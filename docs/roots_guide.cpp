// Works out, from the program's own function and solver, every figure that
// the README and the manual page give about where f's roots are and how the
// settings behave, and checks that those documents still say it.
//
//   roots-guide tables              the tables, as Markdown and as tbl
//   roots-guide check README PAGE   fails, naming the first cell that
//                                   differs, unless both documents agree
//   roots-guide plot DIR            the data for the picture of f
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modified_regula_falsi.hpp"
#include "read_file.hpp"
#include "test_function.hpp"

namespace {

// ---------------------------------------------------------------------
// Every sign change of f in [0.2, 3].
//
// The scan evaluates f on a grid of step h = 1e-4 and takes a cell
// [x, x + h] as settled when max(|f(x)|, |f(x + h)|) > M2 h², where M2
// bounds |f''| on [0.2, 3].  Such a cell holds exactly the crossings its
// end signs show, and at most one:
//   - Ends of one sign with a root between them would need an interior
//     extremum c at or beyond zero with f'(c) = 0 (a tangent root is one
//     at zero), and then |f| <= M2 h²/2 at both ends.
//   - Three roots in a cell, counted with their multiplicity (three
//     crossings, or one crossing and a tangent root, where f and f' are
//     both 0), would give two zeros of f' in it, so |f'| <= M2 h and
//     |f| <= M2 h² throughout.
// A cell that is not settled is split into ten, down to four levels; the
// scan fails rather than guess if that is not enough.
//
// M2 = 1100.  With f = sin(x³) + u v, u = cos(1/x), v = 1/D and
// D = e^(x^0.2) + e^x, on [0.2, 3]:
//   |(sin x³)''| = |6x cos x³ - 9x⁴ sin x³| <= 18 + 729 = 747;
//   |u| <= 1, |u'| <= 1/x² <= 25, |u''| <= 1/x⁴ + 2/x³ <= 875;
//   D rises, so |v| <= 1/D(0.2) < 0.305; D'/D <= max(0.2 x^-0.8, 1) = 1
//   and |D''|/D <= max(0.04 x^-1.6 + 0.16 x^-1.8, 1) < 3.5, so
//   |v'| <= 0.305 and |v''| <= (3.5 + 2) 0.305 < 1.7;
//   |(u v)''| <= 875 (0.305) + 2 (25) (0.305) + 1.7 < 284.
// The rounding error of f, measured at up to about 3e-15 near x = 2.93,
// where the sine's argument x³ is near 25, is far below M2 h² = 1.1e-5, so
// no sign on the grid is the rounding's.
// ---------------------------------------------------------------------

constexpr double scan_from = 0.2;
constexpr double scan_to = 3.0;
constexpr long scan_cells = 28000;  // (3 - 0.2) / 1e-4
constexpr double second_derivative_bound = 1100.0;

bool opposite_signs(double p, double q) {
    return regula_falsi::product_is_negative(p, q);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "roots-guide: %s\n", why.c_str());
    std::exit(1);
}

// The root in a cell whose ends have opposite signs, to the last bit.  The
// cells are at most 1e-4 wide, so 100 halvings reach the spacing of binary64
// numbers anywhere in them; the bound ends the loop even where the
// arithmetic does not round as binary64 should.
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
        if (opposite_signs(flo, fmid)) {
            hi = mid;
        } else {
            lo = mid;
            flo = fmid;
        }
    }
}

void scan_cell(double lo, double hi, int depth, std::vector<double>& roots) {
    const double flo = test_function(lo);
    const double fhi = test_function(hi);
    if (flo == 0.0 || fhi == 0.0 || std::isnan(flo) || std::isnan(fhi)) {
        fail("f is 0 or not a number on the grid near " + std::to_string(lo));
    }
    const double width = hi - lo;
    if (std::fmax(std::fabs(flo), std::fabs(fhi)) >
        second_derivative_bound * width * width) {
        if (opposite_signs(flo, fhi)) {
            roots.push_back(bisect(lo, hi));
        }
        return;
    }
    if (depth == 4) {
        fail("the grid cannot settle the cell at " + std::to_string(lo));
    }
    for (int i = 0; i < 10; ++i) {
        scan_cell(lo + width * i / 10, i == 9 ? hi : lo + width * (i + 1) / 10,
                  depth + 1, roots);
    }
}

std::vector<double> roots_in_scan_range() {
    std::vector<double> roots;
    const double h = (scan_to - scan_from) / scan_cells;
    for (long i = 0; i < scan_cells; ++i) {
        scan_cell(scan_from + h * static_cast<double>(i),
                  i + 1 == scan_cells ? scan_to : scan_from + h * static_cast<double>(i + 1),
                  0, roots);
    }
    return roots;
}

// ---------------------------------------------------------------------
// Runs of the program's own solver, as the dialogue would print them.
// ---------------------------------------------------------------------

struct Search {
    std::string outcome;  // the iteration count, "limit", or "no sign change"
    bool converged;
    std::string root;  // as "%lf" prints it
};

Search search(double a, double b, double criteria, std::int32_t max_iterations,
              double factor) {
    const regula_falsi::Solution solution =
        regula_falsi::search(test_function, a, b, criteria, max_iterations, factor);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%lf", solution.root);
    Search s{"", solution.outcome == regula_falsi::Outcome::converged, shown};
    switch (solution.outcome) {
    case regula_falsi::Outcome::converged:
        s.outcome = std::to_string(solution.iterations);
        break;
    case regula_falsi::Outcome::iteration_limit:
        s.outcome = "limit";
        break;
    case regula_falsi::Outcome::no_sign_change:
        s.outcome = "no sign change";
        break;
    default:
        s.outcome = "exact zero or a root at an end";
        break;
    }
    return s;
}

// The settings of the tables.
constexpr double criteria = 0.000001;
constexpr std::int32_t iterations = 100;
constexpr double suggested_factor = 0.9;

// ---------------------------------------------------------------------
// Brackets a user can type.  An end is a whole number of thousandths, so
// that it prints with at most three decimals and reads back as the same
// binary64 value that the program gets from the same text.
// ---------------------------------------------------------------------

struct Bracket {
    long a;  // thousandths
    long b;
};

double value(long thousandths) { return static_cast<double>(thousandths) / 1000.0; }

std::string decimal(long thousandths) {
    std::string text = std::to_string(thousandths / 1000);
    long rest = thousandths % 1000;
    if (rest != 0) {
        std::string digits = std::to_string(1000 + rest).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

std::string bracket_name(const Bracket& br) {
    return "[" + decimal(br.a) + ", " + decimal(br.b) + "]";
}

// The widest bracket, on the coarsest grid of ends, that lies in the
// scanned range, holds this root and no other, and with which the search
// converges with the suggested settings.
Bracket bracket_for(std::size_t which, const std::vector<double>& roots) {
    const double root = roots[which];
    for (long step : {1000L, 500L, 100L, 50L, 10L, 5L, 1L}) {
        const auto a = static_cast<long>(std::floor(root * 1000.0 / static_cast<double>(step))) * step;
        const Bracket br{a, a + step};
        if (value(br.a) < scan_from || value(br.b) > scan_to) {
            continue;
        }
        int held = 0;
        for (double r : roots) {
            held += value(br.a) < r && r < value(br.b);
        }
        if (held != 1 || !(value(br.a) < root && root < value(br.b)) ||
            !opposite_signs(test_function(value(br.a)), test_function(value(br.b))) ||
            !search(value(br.a), value(br.b), criteria, iterations, suggested_factor)
                 .converged) {
            continue;
        }
        return br;
    }
    fail("no bracket of three decimals for the root at " + std::to_string(root));
}

// ---------------------------------------------------------------------
// The tables.
// ---------------------------------------------------------------------

struct Table {
    std::string name;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

struct Guide {
    Table roots;
    Table others;
    Table factors;
    Table criteria;
    std::string smallest_criteria_sentence;  // in both documents
    std::vector<std::string> readme_sentences;  // in the README only
};

// A setting as the user types it, read as the program reads it.
double typed(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// What the factor table shows, in words: which factors never reached the
// limit, which of them needed the fewest iterations at most, and how the
// plain method fared.
template <class Records>
std::string factor_sentence(const Records& records, std::size_t brackets) {
    std::string never;
    std::string fewest;
    int fewest_most = 0;
    int plain_limits = 0;
    for (const auto& r : records) {
        if (r.factor == "1") {
            plain_limits = r.limits;
        }
        if (r.limits != 0) {
            continue;
        }
        never += (never.empty() ? "" : ", ") + r.factor;
        if (fewest.empty() || r.most < fewest_most) {
            fewest = r.factor;
            fewest_most = r.most;
        } else if (r.most == fewest_most) {
            fewest += " and " + r.factor;
        }
    }
    return "On all " + std::to_string(brackets) + " brackets, the factors that never reached "
           "the limit are " + never + "; of them " + fewest + " needed the fewest iterations at "
           "most, " + std::to_string(fewest_most) + ". Factor 1, the plain method, reached the "
           "limit on " + std::to_string(plain_limits) + " of them.";
}

// The criteria only stops the search; the estimates and widths do not
// depend on it.  So whether the search on [1, 1.5] converges is monotone in
// the criteria, and bisection over the binary64 numbers finds the smallest
// one that is met.  It lies just above the smallest width reached: the
// spacing of binary64 numbers near the root divided by the first width,
// which the sentence states and this checks.
std::string criteria_edge_sentence() {
    const double a = 1.0;
    const double b = 1.5;
    auto met = [&](double c) { return search(a, b, c, iterations, suggested_factor).converged; };
    double unmet = 0.0;  // never met
    double is_met = 1.0;
    while (std::nextafter(unmet, is_met) != is_met) {
        const double mid = unmet + (is_met - unmet) / 2;
        (met(mid) ? is_met : unmet) = mid;
    }
    const double root = typed(search(a, b, criteria, iterations, suggested_factor).root);
    const double spacing = std::nextafter(root, 2.0) - root;
    if (unmet != spacing / (b - a)) {
        fail("the criteria edge on [1, 1.5] is not the spacing near the root over the width");
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "The smallest criteria that is met on [1, 1.5] is the first binary64 number "
                  "above %.7g: the spacing of binary64 numbers near the root, %.7g, divided "
                  "by the first width, 0.5.",
                  unmet, spacing);
    return text;
}

const char* const factors[] = {"0.1", "0.3", "0.5", "0.7", "0.8", "0.85",
                               "0.9", "0.95", "0.99", "1"};

Guide make_guide() {
    const std::vector<double> roots = roots_in_scan_range();
    Guide g;

    g.roots = {"Where the roots are", {"a", "b", "root", "iterations"}, {}};
    std::vector<Bracket> brackets;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const Bracket br = bracket_for(i, roots);
        brackets.push_back(br);
        const Search s = search(value(br.a), value(br.b), criteria, iterations,
                                suggested_factor);
        g.roots.rows.push_back({decimal(br.a), decimal(br.b), s.root, s.outcome});
    }

    // Intervals that do not hold exactly one root, and what becomes of them.
    g.others = {"Other intervals", {"a", "b", "roots inside", "outcome", "root printed"}, {}};
    for (const Bracket& br : {Bracket{200, 500}, Bracket{300, 1500}, Bracket{1500, 2200},
                              Bracket{250, 450}, Bracket{200, 3000}}) {
        long inside = 0;
        for (double r : roots) {
            inside += value(br.a) < r && r < value(br.b);
        }
        const Search s = search(value(br.a), value(br.b), criteria, iterations,
                                suggested_factor);
        const std::string outcome = s.converged ? s.outcome + " iterations" : s.outcome;
        g.others.rows.push_back(
            {decimal(br.a), decimal(br.b), std::to_string(inside), outcome, s.root});
    }

    // Each factor on every bracket of the roots table, with how it did on
    // all of them: the most iterations it needed where it converged, and on
    // how many brackets it reached the limit.
    g.factors.name = "Choosing the relaxation factor";
    g.factors.header = {"factor"};
    for (const Bracket& br : brackets) {
        g.factors.header.push_back(bracket_name(br));
    }
    g.factors.header.push_back("most");
    g.factors.header.push_back("limit reached");
    struct FactorRecord {
        std::string factor;
        int most;
        int limits;
    };
    std::vector<FactorRecord> records;
    for (const char* factor : factors) {
        std::vector<std::string> row{factor};
        FactorRecord record{factor, 0, 0};
        for (const Bracket& br : brackets) {
            const Search s = search(value(br.a), value(br.b), criteria, iterations, typed(factor));
            row.push_back(s.outcome);
            if (s.converged) {
                record.most = std::max(record.most, std::stoi(s.outcome));
            } else {
                ++record.limits;
            }
        }
        row.push_back(record.most > 0 ? std::to_string(record.most) : "-");
        row.push_back(std::to_string(record.limits) + " of " + std::to_string(brackets.size()));
        g.factors.rows.push_back(row);
        records.push_back(record);
    }
    g.readme_sentences.push_back(factor_sentence(records, brackets.size()));

    g.criteria = {"Choosing the convergence criteria",
                  {"criteria", "iterations on [1, 1.5]"}, {}};
    // Powers of ten down to the first that is not met; every third one,
    // and each one near where the criteria stops being met.
    for (int k = 1; k <= 30; ++k) {
        const std::string text = "1e-" + std::to_string(k);
        const Search s = search(1.0, 1.5, typed(text), iterations, suggested_factor);
        if (!s.converged) {
            g.criteria.rows.push_back({text, s.outcome});
            break;
        }
        if (k % 3 == 0 || k >= 12) {
            g.criteria.rows.push_back({text, s.outcome});
        }
    }
    g.smallest_criteria_sentence = criteria_edge_sentence();
    return g;
}

std::string markdown_line(const std::vector<std::string>& cells) {
    std::string text = "|";
    for (const std::string& cell : cells) {
        text += " " + cell + " |";
    }
    return text;
}

std::string markdown(const Table& t) {
    std::string text = markdown_line(t.header) + "\n|";
    for (std::size_t i = 0; i < t.header.size(); ++i) {
        text += "---|";
    }
    text += "\n";
    for (const auto& row : t.rows) {
        text += markdown_line(row) + "\n";
    }
    return text;
}

std::string tbl(const Table& t) {
    auto line = [](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text += (i == 0 ? "" : "|") + cells[i];
        }
        return text + "\n";
    };
    std::string text = ".TS\ntab(|);\n";
    for (std::size_t i = 0; i < t.header.size(); ++i) {
        text += i == 0 ? "r" : " r";
    }
    text += ".\n" + line(t.header) + "_\n";
    for (const auto& row : t.rows) {
        text += line(row);
    }
    return text + ".TE\n";
}

// ---------------------------------------------------------------------
// Checking the documents.
// ---------------------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string trim(const std::string& s) {
    const auto from = s.find_first_not_of(" \t");
    return from == std::string::npos ? "" : s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    for (char ch : line) {
        if (ch == separator) {
            cells.push_back(trim(cell));
            cell.clear();
        } else {
            cell += ch;
        }
    }
    cells.push_back(trim(cell));
    return cells;
}

// The rows that follow `header` in a document, split into cells.
using Rows = std::vector<std::vector<std::string>>;

bool markdown_rows(const std::vector<std::string>& lines, const Table& t, Rows& rows) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trim(lines[i]) != markdown_line(t.header)) {
            continue;
        }
        for (std::size_t j = i + 2; j < lines.size() && trim(lines[j]).rfind('|', 0) == 0; ++j) {
            std::vector<std::string> cells = split(trim(lines[j]), '|');
            // The outer bars leave an empty cell at either end.
            rows.emplace_back(cells.begin() + 1, cells.end() - 1);
        }
        return true;
    }
    return false;
}

bool tbl_rows(const std::vector<std::string>& lines, const Table& t, Rows& rows) {
    std::string header;
    for (std::size_t i = 0; i < t.header.size(); ++i) {
        header += (i == 0 ? "" : "|") + t.header[i];
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != header) {
            continue;
        }
        for (std::size_t j = i + 1; j < lines.size() && lines[j] != ".TE"; ++j) {
            if (lines[j] != "_") {
                rows.push_back(split(lines[j], '|'));
            }
        }
        return true;
    }
    return false;
}

// Empty when the rows are the table's; otherwise the first difference.
std::string first_difference(const Table& t, const Rows& rows) {
    for (std::size_t r = 0; r < t.rows.size() || r < rows.size(); ++r) {
        const std::string where = "table \"" + t.name + "\", row " + std::to_string(r + 1);
        if (r >= rows.size()) {
            return where + ": missing; the program gives " + markdown_line(t.rows[r]);
        }
        if (r >= t.rows.size()) {
            return where + ": the program gives no such row";
        }
        for (std::size_t c = 0; c < t.header.size(); ++c) {
            const std::string shown = c < rows[r].size() ? rows[r][c] : "(nothing)";
            if (shown != t.rows[r][c]) {
                return where + ", column \"" + t.header[c] + "\": the document has " +
                       shown + ", the program gives " + t.rows[r][c];
            }
        }
        if (rows[r].size() != t.header.size()) {
            return where + ": has " + std::to_string(rows[r].size()) + " cells, not " +
                   std::to_string(t.header.size());
        }
    }
    return "";
}

int check(const Guide& g, const std::string& readme_path, const std::string& page_path) {
    std::vector<std::string> problems;
    const std::string readme = read_file(readme_path);
    const std::vector<std::string> readme_lines = lines_of(readme);
    for (const Table* t : {&g.roots, &g.others, &g.factors, &g.criteria}) {
        Rows rows;
        const std::string difference =
            markdown_rows(readme_lines, *t, rows) ? first_difference(*t, rows)
                                                  : "table \"" + t->name + "\": not found";
        if (!difference.empty()) {
            problems.push_back(readme_path + ": " + difference);
        }
    }
    std::vector<std::string> sentences = g.readme_sentences;
    sentences.push_back(g.smallest_criteria_sentence);
    std::string readme_prose = readme;
    std::replace(readme_prose.begin(), readme_prose.end(), '\n', ' ');
    for (const std::string& sentence : sentences) {
        if (readme_prose.find(sentence) == std::string::npos) {
            problems.push_back(readme_path + ": lacks the sentence \"" + sentence + "\"");
        }
    }
    std::string page = read_file(page_path);
    for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) {
        page.erase(at, 1);  // the page's minus signs, \-, as they read
    }
    // The page's source breaks its sentences across lines.
    std::string prose = page;
    std::replace(prose.begin(), prose.end(), '\n', ' ');
    if (prose.find(g.smallest_criteria_sentence) == std::string::npos) {
        problems.push_back(page_path + ": lacks the sentence \"" +
                           g.smallest_criteria_sentence + "\"");
    }
    Rows rows;
    const std::string difference = tbl_rows(lines_of(page), g.roots, rows)
                                       ? first_difference(g.roots, rows)
                                       : "table \"" + g.roots.name + "\": not found";
    if (!difference.empty()) {
        problems.push_back(page_path + ": " + difference);
    }
    for (const std::string& p : problems) {
        std::fprintf(stderr, "%s\n", p.c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "run `roots-guide tables` for what the documents should say\n");
    }
    return problems.empty() ? 0 : 1;
}

// ---------------------------------------------------------------------
// The picture's data.
// ---------------------------------------------------------------------

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        fail("cannot write " + path);
    }
}

std::string point(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g %.6g\n", x, y);
    return text;
}

int plot(const std::string& dir) {
    // Over (0, 3] in steps of 0.001.  Below about 0.03 cos(1/x) turns
    // faster than any grid can follow, and the curve becomes a band.
    std::string curve;
    for (int i = 1; i <= 3000; ++i) {
        const double x = i / 1000.0;
        curve += point(x, test_function(x));
    }
    write_file(dir + "/f.dat", curve);

    // Over (0.02, 0.2), evenly in 1/x, which is what cos(1/x) follows.
    std::string near_zero;
    std::string near_zero_roots;
    double last_x = 0.0;
    double last_f = 0.0;
    for (int i = 0; i <= 4500; ++i) {
        const double x = 1.0 / (50.0 - i / 100.0);
        const double fx = test_function(x);
        near_zero += point(x, fx);
        if (i > 0 && opposite_signs(last_f, fx)) {
            near_zero_roots += point(bisect(last_x, x), 0.0);
        }
        last_x = x;
        last_f = fx;
    }
    write_file(dir + "/near-zero.dat", near_zero);
    write_file(dir + "/near-zero-roots.dat", near_zero_roots);

    std::string roots;
    for (double r : roots_in_scan_range()) {
        roots += point(r, 0.0);
    }
    write_file(dir + "/roots.dat", roots);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "tables") {
        const Guide g = make_guide();
        std::printf("%s\n%s\n%s\n%s\n%s\n\n", markdown(g.roots).c_str(),
                    markdown(g.others).c_str(), markdown(g.factors).c_str(),
                    markdown(g.criteria).c_str(), g.smallest_criteria_sentence.c_str());
        for (const std::string& sentence : g.readme_sentences) {
            std::printf("%s\n\n", sentence.c_str());
        }
        std::printf("%s", tbl(g.roots).c_str());
        return 0;
    }
    if (args.size() == 3 && args[0] == "check") {
        return check(make_guide(), args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "plot") {
        return plot(args[1]);
    }
    std::fprintf(stderr,
                 "usage: roots-guide tables | check README PAGE | plot DIR\n");
    return 2;
}
