// The figures that the documents give about f's roots and the settings,
// from the program's own function and search.  See guide.hpp.
#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "guide.hpp"
#include "certificate.hpp"
#include "real_function.hpp"
#include "test_function.hpp"

namespace docs {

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

bool opposite_signs(double p, double q) { return regula_falsi::product_is_negative(p, q); }

// The figures cannot be worked out: the documents must not guess them.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "docs-regions: %s\n", why.c_str());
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
    if (std::fmax(std::fabs(flo), std::fabs(fhi)) > second_derivative_bound * width * width) {
        if (opposite_signs(flo, fhi)) {
            roots.push_back(bisect(lo, hi));
        }
        return;
    }
    if (depth == 4) {
        fail("the grid cannot settle the cell at " + std::to_string(lo));
    }
    for (int i = 0; i < 10; ++i) {
        scan_cell(lo + width * i / 10, i == 9 ? hi : lo + width * (i + 1) / 10, depth + 1, roots);
    }
}

std::vector<double> roots_in_scan_range() {
    std::vector<double> roots;
    const double h = (scan_to - scan_from) / scan_cells;
    for (long i = 0; i < scan_cells; ++i) {
        scan_cell(scan_from + h * static_cast<double>(i),
                  i + 1 == scan_cells ? scan_to : scan_from + h * static_cast<double>(i + 1), 0,
                  roots);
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
    bool certified;    // as the exit status 0 says
};

Search search(double a, double b, double criteria, std::int32_t max_iterations, double factor) {
    const regula_falsi::Solution solution =
        regula_falsi::search(test_function, a, b, criteria, max_iterations, factor);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%lf", solution.root);
    Search s{"", solution.outcome == regula_falsi::Outcome::converged, shown,
             regula_falsi::certify(test_function, regula_falsi::RealFunction{}, solution, a, b,
                                   criteria, factor)
                 .certified};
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
// The settings of the tables, read from the text that the documents show.
const double criteria = std::strtod(table_criteria, nullptr);
const auto iterations = static_cast<std::int32_t>(std::strtol(table_iterations, nullptr, 10));
const double suggested_factor = std::strtod(table_factor, nullptr);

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
        const auto a =
            static_cast<long>(std::floor(root * 1000.0 / static_cast<double>(step))) * step;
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
            !search(value(br.a), value(br.b), criteria, iterations, suggested_factor).converged) {
            continue;
        }
        return br;
    }
    fail("no bracket of three decimals for the root at " + std::to_string(root));
}

// ---------------------------------------------------------------------
// The tables.
// ---------------------------------------------------------------------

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
    return "On all " + std::to_string(brackets) +
           " brackets, the factors that never reached "
           "the limit are " +
           never + "; of them " + fewest +
           " needed the fewest iterations at "
           "most, " +
           std::to_string(fewest_most) +
           ". Factor 1, the plain method, reached the "
           "limit on " +
           std::to_string(plain_limits) + " of them.";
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

// f is exactly 0 only at a binary64 number, and such a number can only lie
// next to a root, where |f| is a few roundings.  The eight on either side
// of each root of the scan are tried.
std::optional<double> exact_zero_near(const std::vector<double>& roots) {
    for (double r : roots) {
        double x = r;
        for (int i = 0; i < 8; ++i) {
            x = std::nextafter(x, 0.0);
        }
        for (int i = 0; i < 17; ++i, x = std::nextafter(x, 4.0)) {
            if (test_function(x) == 0.0) {
                return x;
            }
        }
    }
    return std::nullopt;
}

const char* const factors[] = {"0.1",  "0.3", "0.5",  "0.7",  "0.8",
                               "0.85", "0.9", "0.95", "0.99", "1"};

Guide make_guide() {
    const std::vector<double> roots = roots_in_scan_range();
    Guide g;

    g.roots = {"Where the roots are", {"a", "b", "root", "iterations"}, {}};
    std::vector<Bracket> brackets;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const Bracket br = bracket_for(i, roots);
        brackets.push_back(br);
        const Search s = search(value(br.a), value(br.b), criteria, iterations, suggested_factor);
        g.roots.rows.push_back({decimal(br.a), decimal(br.b), s.root, s.outcome});
    }

    // Intervals that do not hold exactly one root, and what becomes of them.
    g.others = {
        "Other intervals", {"a", "b", "roots inside", "outcome", "root printed", "certified"}, {}};
    for (const Bracket& br :
         {Bracket{1000, 2000}, Bracket{200, 500}, Bracket{300, 1500}, Bracket{1500, 2200},
          Bracket{250, 450}, Bracket{200, 3000}, Bracket{200, 1500}}) {
        long inside = 0;
        for (double r : roots) {
            inside += value(br.a) < r && r < value(br.b);
        }
        const Search s = search(value(br.a), value(br.b), criteria, iterations, suggested_factor);
        const std::string outcome = s.converged ? s.outcome + " iterations" : s.outcome;
        g.others.rows.push_back({decimal(br.a), decimal(br.b), std::to_string(inside), outcome,
                                 s.root, s.certified ? "yes" : "no"});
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
    g.factor_sentence = factor_sentence(records, brackets.size());

    g.criteria = {"Choosing the convergence criteria", {"criteria", "iterations on [1, 1.5]"}, {}};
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
    g.criteria_edge_sentence = criteria_edge_sentence();
    g.exact_zero = exact_zero_near(roots);
    return g;
}

// ---------------------------------------------------------------------
// f's domain in binary64.
// ---------------------------------------------------------------------

// The boundary between the numbers where `is_number` is false and those
// where it is true, over the binary64 numbers from `no` to `yes`, which
// may run either way.
double edge(double no, double yes) {
    for (;;) {
        const double mid = no + (yes - no) / 2;
        if (mid == no || mid == yes) {
            return yes;
        }
        (std::isnan(test_function(mid)) ? no : yes) = mid;
    }
}

}  // namespace

Domain domain() {
    // Below 1/DBL_MAX, 1/x overflows and cos(inf) is NaN; above the cube
    // root of DBL_MAX, x^3 overflows and sin(inf) is NaN.
    const Domain d{edge(1e-320, 1.0), edge(1e200, 1.0)};
    // In between f must be a number everywhere; points spread evenly in
    // the logarithm, about ninety to each power of two, and the top
    // itself stand for that.
    for (double x = d.smallest; x < d.largest; x *= 1.0078125) {
        if (std::isnan(test_function(x))) {
            fail("f is not a number at " + std::to_string(x) + ", inside its domain");
        }
    }
    if (std::isnan(test_function(d.largest))) {
        fail("f is not a number at the top of its domain");
    }
    if (!std::isnan(test_function(std::nextafter(d.smallest, 0.0))) ||
        !std::isnan(test_function(std::nextafter(d.largest, 1e300)))) {
        fail("f's domain has no clean edge");
    }
    return d;
}

double convergence_root() { return bisect(1.0, 1.5); }

Inside inside(double a, double b) {
    if (!(scan_from <= a && a < b && b <= scan_to)) {
        fail("an interval outside the scanned range [0.2, 3]");
    }
    const double fa = test_function(a);
    const double fb = test_function(b);
    Inside in{(fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0), {}};
    for (double r : roots_in_scan_range()) {
        if (a < r && r < b) {
            in.roots.push_back(r);
        }
    }
    return in;
}

namespace {

// ---------------------------------------------------------------------
// The pictures' data.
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

void write_f_data(const std::string& dir) {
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
}

// The foot of the picture's error axis, where an estimate equal to the
// root is drawn: below every nonzero error, which is at least half the
// spacing of binary64 numbers near the root, about 1.1e-16.
constexpr double foot = 1e-18;

// The convergence on [1, 1.5] with criteria 0, so that every one of the
// 30 iterations runs: for each factor, |x_k - r| for each estimate x_k
// (the points that the search asks f for after the two ends), and the
// width of the interval at the start of iteration k as a fraction of the
// first, which is what the stopping test reads.
void write_convergence_data(const std::string& dir) {
    const double r = convergence_root();
    constexpr double a = 1.0;
    constexpr double b = 1.5;
    constexpr std::int32_t steps = 30;
    std::string at_root;
    for (const char* factor : {"0.5", "0.9", "1"}) {
        const double relaxation = std::strtod(factor, nullptr);
        std::vector<double> asked;
        auto recording = [&](double x) {
            asked.push_back(x);
            return test_function(x);
        };
        regula_falsi::search(recording, a, b, 0.0, steps, relaxation);
        if (asked.size() != static_cast<std::size_t>(steps) + 2) {
            fail("the search on [1, 1.5] with factor " + std::string(factor) +
                 " did not run all its iterations");
        }
        // An estimate equal to the root has no place on a log scale; it
        // stands at the foot, and is marked there as well.
        std::string errors;
        for (std::size_t k = 1; k + 1 < asked.size(); ++k) {
            const double error = std::fabs(asked[k + 1] - r);
            errors += point(static_cast<double>(k), error == 0.0 ? foot : error);
            if (error == 0.0) {
                at_root += point(static_cast<double>(k), foot);
            }
        }
        std::string widths;
        for (std::int32_t k = 1; k <= steps; ++k) {
            // A search limited to k iterations reports the ends that its
            // last one, iteration k, started from.
            const regula_falsi::Solution s =
                regula_falsi::search(test_function, a, b, 0.0, k, relaxation);
            widths += point(static_cast<double>(k), std::fabs(s.last_b - s.last_a) / (b - a));
        }
        const std::string name = std::string("convergence-") + factor;
        write_file(dir + "/" + name + ".dat", errors);
        write_file(dir + "/" + name + "-width.dat", widths);
    }
    write_file(dir + "/convergence-at-root.dat", at_root);
}

}  // namespace

void write_picture_data(const std::string& folder) {
    write_f_data(folder);
    write_convergence_data(folder);
}

const Guide& guide() {
    static const Guide g = make_guide();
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
    // The whole table on one page: groff warns when one breaks across two.
    std::string text = ".ne " + std::to_string(t.rows.size() + 6) + "\n.TS\ntab(|);\n";
    for (std::size_t i = 0; i < t.header.size(); ++i) {
        text += i == 0 ? "r" : " r";
    }
    text += ".\n" + line(t.header) + "_\n";
    for (const auto& row : t.rows) {
        text += line(row);
    }
    return text + ".TE\n";
}

}  // namespace docs
