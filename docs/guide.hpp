// What the documents say about f and the settings, worked out from the
// program's own function and search: the roots, the tables of settings,
// the limits of f's domain in binary64, and the data of the pictures.
#ifndef REGULA_FALSI_DOCS_GUIDE_HPP
#define REGULA_FALSI_DOCS_GUIDE_HPP

#include <optional>
#include <string>
#include <vector>

namespace docs {

struct Table {
    std::string name;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

struct Guide {
    Table roots;     // one bracket for each root in the scanned range
    Table others;    // intervals that hold no root, or several
    Table factors;   // each factor on each bracket of `roots`
    Table criteria;  // powers of ten on [1, 1.5]
    std::string factor_sentence;
    std::string criteria_edge_sentence;
    // A binary64 number at which f is exactly 0, if one lies among those
    // next to the roots of the scan.
    std::optional<double> exact_zero;
};

// The settings that the tables use, as a user types them.
inline constexpr const char* table_criteria = "0.000001";
inline constexpr const char* table_iterations = "100";
inline constexpr const char* table_factor = "0.9";

// The whole guide; it scans f, so it takes a moment.
const Guide& guide();

// The smallest and the largest binary64 number at which f is a number,
// with the check that it is one at every point sampled in between.
struct Domain {
    double smallest;
    double largest;
};
Domain domain();

// What the ends of [a, b] and the roots inside it say: whether f has the
// same sign at both ends, and the roots of the scan that lie inside, each
// to the last bit.  [a, b] must lie in the scanned range [0.2, 3].
struct Inside {
    bool same_sign;
    std::vector<double> roots;
};
Inside inside(double a, double b);

// The root of f in [1, 1.5], to the last bit.
double convergence_root();

// The data of the pictures, as files in `folder`: f over (0, 3] with its
// roots, a close-up near 0, and the convergence on [1, 1.5].
void write_picture_data(const std::string& folder);

// A Markdown table, and the same as tbl(1) input.
std::string markdown(const Table& t);
std::string markdown_line(const std::vector<std::string>& cells);
std::string tbl(const Table& t);

}  // namespace docs

#endif
