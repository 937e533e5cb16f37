// The reading of the documents by docs-regions: where a region begins and
// ends, what counts as a figure outside one, the page's escapes, and the
// commands and replies that a transcript types.  A fault here would let a
// stale figure pass or rewrite the wrong lines of a document.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogues.hpp"
#include "marked_text.hpp"

namespace {

using docs::Format;

// One document and what find_regions must make of it. When `error` is set, the call must throw,
// and `names` and `contents` are not looked at.
struct Marks {
    const char* name;
    Format format;
    std::string text;
    std::vector<std::string> names;     // of the regions found
    std::vector<std::string> contents;  // theirs
    std::string error = "";             // a part of the error, when one is due
};

// GoogleTest finds this overload through the type of its argument and shows the case by its name;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Marks& m, std::ostream* os) { *os << m.name; }

class RegionMarks : public testing::TestWithParam<Marks> {};

TEST_P(RegionMarks, AreFoundOrRefused) {
    const Marks& m = GetParam();
    if (!m.error.empty()) {
        try {
            docs::find_regions("doc", m.format, m.text);
            // Reached only when nothing was thrown; FAIL records the failure and returns from the
            // test.
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(m.error), std::string::npos) << e.what();
        }
        return;
    }
    const std::vector<docs::Region> regions = docs::find_regions("doc", m.format, m.text);
    std::vector<std::string> names;
    std::vector<std::string> contents;
    for (const docs::Region& r : regions) {
        names.push_back(r.name);
        contents.push_back(r.content);
        // Rewriting [from, to) must replace the content and nothing else.
        EXPECT_EQ(m.text.substr(r.from, r.to - r.from), r.content);
    }
    EXPECT_EQ(names, m.names);
    EXPECT_EQ(contents, m.contents);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RegionMarks,
    testing::Values(
        Marks{"TwoMarkdownRegions",
              Format::markdown,
              "a\n<!-- begin generated: roots -->\n| x |\n<!-- end generated -->\nb\n"
              "<!-- begin generated: dialogue typed -->\n<!-- end generated -->\n",
              {"roots", "dialogue typed"},
              {"| x |\n", ""}},
        Marks{"PageRegion",
              Format::roff,
              ".PP\n.\\\" begin generated: domain\nIn binary64\n.\\\" end generated\n",
              {"domain"},
              {"In binary64\n"}},
        Marks{"MarksShownIndentedAreNoMarks",
              Format::markdown,
              "    <!-- begin generated: NAME -->\n    <!-- end generated -->\n",
              {},
              {}},
        Marks{"PageMarksInMarkdownAreText", Format::markdown, ".\\\" begin generated: x\n", {}, {}},
        Marks{"NestedRegion",
              Format::markdown,
              "<!-- begin generated: a -->\n<!-- begin generated: b -->\n",
              {},
              {},
              "doc:2: a region begins inside region `a`"},
        Marks{"EndWithoutBegin",
              Format::roff,
              "x\n.\\\" end generated\n",
              {},
              {},
              "doc:2: a region ends that never began"},
        Marks{"NeverEnds",
              Format::markdown,
              "\n<!-- begin generated: roots -->\n| x |\n",
              {},
              {},
              "doc:2: region `roots` never ends"},
        Marks{"MarkWithoutItsClose",
              Format::markdown,
              "<!-- begin generated: roots\n",
              {},
              {},
              "doc:1: the mark lacks its closing"},
        Marks{"MisspelledEnd",
              Format::markdown,
              "<!-- begin generated: a -->\n<!-- end generated-->\n",
              {},
              {},
              "doc:2: a mark that is not one"}));

struct Number {
    const char* text;
    bool figure;
};

void PrintTo(const Number& n, std::ostream* os) { *os << n.text; }

class Figures : public testing::TestWithParam<Number> {};

TEST_P(Figures, AreToldFromTypedSettings) {
    EXPECT_EQ(docs::is_figure(GetParam().text), GetParam().figure) << GetParam().text;
}

// The cases stand on both sides of the rules. 0.1234 has the four decimals that make a figure and
// 0.85 does not; 2.5e3 is one through its point and exponent, while 1e-6 has no point. 0.001 is
// zeros closed by a 1, which 0.000000 lacks.
INSTANTIATE_TEST_SUITE_P(Numbers, Figures,
                         testing::Values(Number{"1.480950", true}, Number{"0.000000", true},
                                         Number{"5.6e-309", true}, Number{"4.440892e-16", true},
                                         Number{"2.5e3", true}, Number{"0.1234", true},
                                         Number{"0.000001", false}, Number{"0.001", false},
                                         Number{"1e-6", false}, Number{"0.9", false},
                                         Number{"1.5", false}, Number{"100", false},
                                         Number{"0.85", false}, Number{"2026", false}));

TEST(StrayFigures, OnlyOutsideRegionsAreReported) {
    docs::Document d{"README.md",
                     Format::markdown,
                     "one\n"
                     "<!-- begin generated: roots -->\n"
                     "root is 1.480950 and 5.6e-309\n"
                     "<!-- end generated -->\n"
                     "the root is not certified; used by many\n"
                     "prints root is 1.480950\n"
                     "near 5.6e-309, Modified Regula Falsi Method used 8 iterations.\n",
                     {}};
    // stray_figures does not look for marks itself; without this step the two numbers inside the
    // region would be reported too.
    d.regions = docs::find_regions(d.path, d.format, d.text);
    const std::vector<std::string> expected = {
        "README.md:6: program output outside a region: prints root is 1.480950",
        "README.md:6: a figure outside a region, 1.480950: prints root is 1.480950",
        "README.md:7: program output outside a region: near 5.6e-309, Modified Regula Falsi "
        "Method used 8 iterations.",
        "README.md:7: a figure outside a region, 5.6e-309: near 5.6e-309, Modified Regula "
        "Falsi Method used 8 iterations.",
    };
    EXPECT_EQ(docs::stray_figures(d), expected);
}

// With the escape left in, the number would stop at the backslash and 4.440892 would still be
// reported once, so the count alone would not tell; the second check asks for the whole number
// with a plain minus sign.
TEST(StrayFigures, ThePagesMinusSignsAreRead) {
    docs::Document d{"page", Format::roff, "above 4.440892e\\-16: the\n", {}};
    ASSERT_EQ(docs::stray_figures(d).size(), 1U);
    EXPECT_NE(docs::stray_figures(d)[0].find("4.440892e-16"), std::string::npos);
}

// The \n inside the printf command is a backslash and an n, not a line break, and so becomes \en.
// The lines that open with .5 and with an apostrophe gain \& in front. Undoing the escapes must
// give back the same text.
TEST(PageEscapes, RenderAsTheTextReads) {
    const std::string text = "$ printf '1 -2\\n' | sed 's/^x//'\n.5 at the start\n'quoted`\n";
    const std::string escaped = docs::roff_escape(text);
    EXPECT_EQ(escaped,
              "$ printf \\(aq1 \\-2\\en\\(aq | sed \\(aqs/\\(hax//\\(aq\n"
              "\\&.5 at the start\n\\&\\(aqquoted\\(ga\n");
    EXPECT_EQ(docs::roff_unescape(escaped), text);
}

struct Transcript {
    const char* name;
    std::string shown;
    std::vector<docs::Command> commands;
};

void PrintTo(const Transcript& t, std::ostream* os) { *os << t.name; }

class Transcripts : public testing::TestWithParam<Transcript> {};

TEST_P(Transcripts, GiveTheirCommandsAndTypedReplies) {
    const std::vector<docs::Command> found = docs::parse_transcript(GetParam().shown);
    // The loop indexes both lists by the same i, so unequal lengths must end the test first.
    ASSERT_EQ(found.size(), GetParam().commands.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].line, GetParam().commands[i].line);
        EXPECT_EQ(found[i].replies, GetParam().commands[i].replies);
    }
}

// Five prompts in a row with no reply and no line break between them, as they stand when the
// replies come from a pipe.
const std::string piped_prompts_line =
    "Enter value for a>Enter value for b>Enter value for convergence criteria>"
    "Enter max iterations>Enter relaxation factor (.9 is suggested)>";

// A command can begin in the middle of a line: the root is printed without a line break, so the
// echo command follows 1.480950 directly and must still be found. A reply belongs to the prompt
// right before it; where two prompts share a line, the 0 goes to the iterations prompt and the
// criteria prompt gets none. The program's own message after the factor prompt is no reply either,
// and 1,5 is kept as typed although the program refuses it.
INSTANTIATE_TEST_SUITE_P(
    Shown, Transcripts,
    testing::Values(
        Transcript{"TypedSession",
                   "$ regula-falsi\nEnter value for a>1\nEnter value for b>1.5\n"
                   "\nModified Regula Falsi Method used 8 iterations.\n"
                   "root is 1.480950$ echo $?\n0\n",
                   {{"regula-falsi", {{"Enter value for a>", "1"}, {"Enter value for b>", "1.5"}}},
                    {"echo $?", {}}}},
        Transcript{"PipedPromptsTypeNothing",
                   "$ printf '1 2\\n' | regula-falsi\n" + piped_prompts_line +
                       "The function doesn't cross the x-axis in this interval.Root will be set "
                       "to zero.  Try again.\nroot is 0.000000$ echo $?\n1\n",
                   {{"printf '1 2\\n' | regula-falsi", {}}, {"echo $?", {}}}},
        Transcript{"AReplyAfterPromptsThatFollowedAtOnce",
                   "$ regula-falsi\nEnter value for a>1\nEnter value for b>1,5\n"
                   "regula-falsi: the reply for b is not a number\n"
                   "Enter value for convergence criteria>Enter max iterations>0\n"
                   "Enter relaxation factor (.9 is suggested)>Excessive iterations.  Root set "
                   "to zero.\n",
                   {{"regula-falsi",
                     {{"Enter value for a>", "1"},
                      {"Enter value for b>", "1,5"},
                      {"Enter max iterations>", "0"}}}}},
        Transcript{"ACommandAfterOutputWithoutALineBreak",
                   "$ if true; then printf x; fi\nx$ echo $?\n0\n",
                   {{"if true; then printf x; fi", {}}, {"echo $?", {}}}}));

}  // namespace
