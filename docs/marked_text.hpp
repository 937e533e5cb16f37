// The text of the documents: their marked regions, the page's escapes,
// and the figures that stand outside every region.
#ifndef REGULA_FALSI_DOCS_MARKED_TEXT_HPP
#define REGULA_FALSI_DOCS_MARKED_TEXT_HPP

#include <cstddef>
#include <string>
#include <vector>

namespace docs {

enum class Format { markdown, roff };

std::string replace_all(std::string text, const std::string& from, const std::string& to);
std::vector<std::string> lines_of(const std::string& text);
bool starts_with(const std::string& text, const std::string& start);
std::string trim(const std::string& s);
std::string format_g(const char* format, double value);

// Text as the page's source must spell it to render as it reads, and back.
std::string roff_escape(const std::string& text);
std::string roff_unescape(std::string text);

struct Region {
    std::string name;
    int line;             // of the line that opens it
    std::size_t from;     // where its content starts in the text
    std::size_t to;       // where the closing line starts
    std::string content;  // every line with its line break

    std::string kind() const { return name.substr(0, name.find(' ')); }
};

struct Document {
    std::string path;  // relative to the source folder
    Format format;
    std::string text;
    std::vector<Region> regions;
};

std::string begin_mark(Format f);
std::string end_mark(Format f);

// Every region of the text; throws, naming the line, where the marks do
// not pair up or a line looks like a mark and is none.
std::vector<Region> find_regions(const std::string& path, Format f, const std::string& text);

// Whether a number as a document writes it is a figure: 1.480950 and
// 5.6e-309 are, the settings that a user types (0.000001, 1e-6, 0.9) are
// not.
bool is_figure(const std::string& number);

// Each figure and each piece of program output outside every region, as
// "PATH:LINE: what: the line".
std::vector<std::string> stray_figures(const Document& d);

}  // namespace docs

#endif
