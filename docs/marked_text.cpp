/*
 * Cuts a Markdown or roff document into the regions that its marks enclose and looks for figures
 * in the text left over. find_regions walks the lines once and records each region's offsets into
 * the text; stray_figures uses those offsets to blank the regions, so they must come from the very
 * text it is given. What remains is scanned for numbers, which is_figure judges. The page's
 * escapes are separate string functions, and nothing here keeps state between calls.
 */
#include "marked_text.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace docs {

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: it would be found at every position and the loop would not end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

std::string trim(const std::string& s) {
    const auto from = s.find_first_not_of(" \t");
    return from == std::string::npos ? "" : s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

std::string format_g(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// ---------------------------------------------------------------------
// The page's escapes.
// ---------------------------------------------------------------------

// Text as the page's source must spell it to render as it reads.
std::string roff_escape(const std::string& text) {
    std::string out;
    bool line_start = true;
    for (char ch : text) {
        // At the start of a line roff takes a dot or an apostrophe for a control character. The
        // zero-width \& before it keeps the line text; an apostrophe still gets its own escape
        // below, so 'a becomes \&\(aqa.
        if (line_start && (ch == '.' || ch == '\'')) {
            out += "\\&";
        }
        switch (ch) {
        case '\\':
            out += "\\e";
            break;
        case '-':
            out += "\\-";
            break;
        case '\'':
            out += "\\(aq";
            break;
        case '^':
            out += "\\(ha";
            break;
        case '`':
            out += "\\(ga";
            break;
        default:
            out += ch;
        }
        line_start = ch == '\n';
    }
    return out;
}

// The backslash comes last. The text \(aq is escaped as \e(aq; were \e undone first, the result
// would look like the escape of an apostrophe and turn into one.
std::string roff_unescape(std::string text) {
    text = replace_all(text, "\\(aq", "'");
    text = replace_all(text, "\\(ha", "^");
    text = replace_all(text, "\\(ga", "`");
    text = replace_all(text, "\\-", "-");
    text = replace_all(text, "\\&", "");
    return replace_all(text, "\\e", "\\");
}

// ---------------------------------------------------------------------
// Documents and their regions.
// ---------------------------------------------------------------------

std::string begin_mark(Format f) {
    return f == Format::markdown ? "<!-- begin generated: " : ".\\\" begin generated: ";
}
std::string end_mark(Format f) {
    return f == Format::markdown ? "<!-- end generated -->" : ".\\\" end generated";
}

// Every region of the text, or an exception naming the line where the
// marks do not pair up.
std::vector<Region> find_regions(const std::string& path, Format f, const std::string& text) {
    std::vector<Region> found;
    bool inside = false;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        // The last line may lack its break; `next` is then the end of the text, and no character
        // is taken off.
        const std::string line = text.substr(at, next - at - (end == std::string::npos ? 0 : 1));
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (starts_with(line, begin_mark(f))) {
            if (inside) {
                throw std::runtime_error(where + "a region begins inside region `" +
                                         found.back().name + "`");
            }
            std::string name = line.substr(begin_mark(f).size());
            if (f == Format::markdown) {
                if (name.size() < 4 || name.compare(name.size() - 4, 4, " -->") != 0) {
                    throw std::runtime_error(where + "the mark lacks its closing \" -->\"");
                }
                name.erase(name.size() - 4);
            }
            found.push_back({trim(name), number, next, 0, ""});
            inside = true;
        } else if (line == end_mark(f)) {
            if (!inside) {
                throw std::runtime_error(where + "a region ends that never began");
            }
            // `at` is the start of the closing line, so [from, to) holds whole lines without
            // either mark, and an empty region has both offsets equal.
            found.back().to = at;
            found.back().content = text.substr(found.back().from, at - found.back().from);
            inside = false;
        } else if (starts_with(line, f == Format::markdown ? "<!-- begin generated"
                                                           : ".\\\" begin generated") ||
                   starts_with(line, f == Format::markdown ? "<!-- end generated"
                                                           : ".\\\" end generated")) {
            // Reached only by lines that open like a mark but failed both tests above, such as an
            // end mark that lacks the blank before its closing arrow. Taken for plain text, it
            // would leave its region open.
            throw std::runtime_error(where + "a mark that is not one: " + line);
        }
        at = next;
    }
    if (inside) {
        throw std::runtime_error(path + ":" + std::to_string(found.back().line) + ": region `" +
                                 found.back().name + "` never ends");
    }
    return found;
}

// ---------------------------------------------------------------------
// No figure outside a region.
// ---------------------------------------------------------------------

// A number such as 1.480950 or 5.6e-309 is a figure; the settings that a
// user types, such as 0.000001, 1e-6 or 0.9, are not.
bool is_figure(const std::string& number) {
    const std::size_t point = number.find('.');
    const std::size_t exponent = number.find_first_of("eE");
    // An exponent counts only with something between it and the point: 5.6e-309 has the point at 1
    // and the exponent at 3, so it is a figure however few its decimals.
    if (point != std::string::npos && exponent != std::string::npos && exponent > point + 1) {
        return true;
    }
    if (point == std::string::npos) {
        return false;
    }
    std::string decimals = number.substr(
        point + 1, exponent == std::string::npos ? std::string::npos : exponent - point - 1);
    // Zeros closed by a single 1 are a typed setting: in 000001 the first other digit is at 5, the
    // last place. In 000000 there is none, so 0.000000 stays a figure.
    const bool typed =
        decimals.find_first_not_of('0') == decimals.size() - 1 && decimals.back() == '1';
    return decimals.size() >= 4 && !typed;
}

// The figures and program output that stand outside every region.
std::vector<std::string> stray_figures(const Document& d) {
    std::vector<std::string> found;
    std::string outside = d.text;
    // From the last region to the first, because a replacement can shorten the text and shift the
    // offsets of the regions behind it. The content's line breaks stay, so that the line numbers
    // reported below are those of the document.
    for (auto r = d.regions.rbegin(); r != d.regions.rend(); ++r) {
        outside.replace(r->from, r->to - r->from,
                        std::string(static_cast<std::size_t>(std::count(
                                        outside.begin() + static_cast<long>(r->from),
                                        outside.begin() + static_cast<long>(r->to), '\n')),
                                    '\n'));
    }
    if (d.format == Format::roff) {
        // Only after the blanking, since this too moves the offsets. It lets 4.440892e\-16 be read
        // as one number.
        outside = replace_all(outside, "\\-", "-");
    }
    const std::vector<std::string> lines = lines_of(outside);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = d.path + ":" + std::to_string(i + 1) + ": ";
        // The phrase alone is not enough; it counts where a number, nan or inf follows at once,
        // and only its first place in the line is looked at.
        for (const std::string& output : {std::string("root is "), std::string("used ")}) {
            const std::size_t at = line.find(output);
            const std::string after =
                at == std::string::npos ? "" : line.substr(at + output.size());
            const bool number =
                !after.empty() && (std::isdigit(static_cast<unsigned char>(after[0])) ||
                                   (after.size() > 1 && after[0] == '-' &&
                                    std::isdigit(static_cast<unsigned char>(after[1]))) ||
                                   starts_with(after, "nan") || starts_with(after, "inf") ||
                                   starts_with(after, "-inf"));
            if (number) {
                found.push_back(where + "program output outside a region: " + line);
            }
        }
        for (std::size_t at = 0; at < line.size();) {
            if (line[at] < '0' || line[at] > '9') {
                ++at;
                continue;
            }
            std::size_t end = at;
            // Takes an e only before a sign or digit, and a sign only after an e, so 5.6e-309 is
            // one number while 3-4 is two.
            while (end < line.size() &&
                   (std::string("0123456789.").find(line[end]) != std::string::npos ||
                    ((line[end] == 'e' || line[end] == 'E') && end + 1 < line.size() &&
                     std::string("+-0123456789").find(line[end + 1]) != std::string::npos) ||
                    ((line[end] == '-' || line[end] == '+') && end > at &&
                     (line[end - 1] == 'e' || line[end - 1] == 'E')))) {
                ++end;
            }
            std::string number = line.substr(at, end - at);
            // A full stop that ends a sentence was taken along with the digits: "1.480950."
            // becomes 1.480950.
            while (!number.empty() && number.back() == '.') {
                number.pop_back();
            }
            if (is_figure(number)) {
                found.push_back(where + "a figure outside a region, " + number + ": " + line);
            }
            at = end;
        }
    }
    return found;
}

}  // namespace docs
