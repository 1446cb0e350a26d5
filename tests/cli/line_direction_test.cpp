// Right-to-left lines as quillet-print prints them, read back from the PDF: where the first
// and last words of Hebrew, Arabic and mixed lines sit, and that the line number stays left.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <regex>
#include <string>
#include <vector>

#include "cli/program_runner.h"
#include "support/pdf_words.h"

namespace quillet::testing {
namespace {

struct PlacedWord {
    std::string text;
    WordBox box;
};

// Every word of the first page, as pdftotext -bbox lists them.
std::vector<PlacedWord> pdfWords(const std::string& pdf) {
    const std::string html = runProgram({"/usr/bin/pdftotext", "-bbox", "-l", "1", pdf, "-"},
                                        RunSettings{"/", {}, {}, {}})
                                 .out;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    auto number = [](const std::string& text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    std::vector<PlacedWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5], {number(m[1]), number(m[2]), number(m[3]), number(m[4])}});
    }
    return words;
}

// With 2 cm margins the text column runs from 2.3 cm to 2.3 cm before the A4 page's right
// edge (the body starts 3 mm inside the margin); a number takes five columns and a blank.
constexpr double kPageWidth = 210 * kPointsPerMm;
constexpr double kColumnLeft = 23 * kPointsPerMm;
constexpr double kColumnRight = kPageWidth - 23 * kPointsPerMm;

// The words of the printed line, left to right: those below the title.
std::vector<PlacedWord> bodyWords(const std::vector<PlacedWord>& words, const std::string& file) {
    double titleBottom = 0;
    for (const PlacedWord& w : words) {
        if (w.text == file)
            titleBottom = w.box.yMax;
    }
    std::vector<PlacedWord> body;
    for (const PlacedWord& w : words) {
        if (w.box.yMin > titleBottom)
            body.push_back(w);
    }
    std::sort(body.begin(), body.end(),
              [](const PlacedWord& a, const PlacedWord& b) { return a.box.xMin < b.box.xMin; });
    return body;
}

struct DirectionCase {
    const char* name;
    std::string line;
    std::vector<std::string> args;
    // The words pdftotext reads (each in the order of its glyphs on the page), left to right,
    // after the line number.
    std::vector<std::string> words;
    bool endsAtRightEdge;  // else it starts right after the number column
};

TEST(LineDirection, WordsOfRightToLeftLinesRunFromTheRightEdge) {
    const DirectionCase cases[] = {
        {"hebrew", "שלום עולם, זה טקסט.", {}, {".טסקט", "הז", ",םלוע", "םולש"}, true},
        {"arabic", "مرحبا بالعالم.", {}, {".ملاعلاب", "ابحرم"}, true},
        // The numbers keep their digits in order and follow the words around them.
        {"mixed",
         "מחיר 42 ש\"ח, 3.5 ק\"ג.",
         {},
         {".ג&quot;ק", "3.5", ",ח&quot;ש", "42", "ריחמ"},
         true},
        // Forced left to right, as a profile without the setting prints: from the left edge,
        // the full stop at the right end.
        {"hebrew-ltr",
         "שלום עולם, זה טקסט.",
         {"--direction", "ltr"},
         {"טסקט", "הז", ",םלוע", "םולש."},
         false},
        {"latin-auto", "Plain text, 42.", {}, {"Plain", "text,", "42."}, false},
        // Forced right to left, a Latin line reads from the right too: its full stop at the left.
        {"latin-rtl", "Plain text.", {"--direction", "rtl"}, {".Plain", "text"}, true},
        // Tagged, the line reads back whole and in its own order, still ending at the edge.
        {"hebrew-tagged", "שלום עולם, זה טקסט.", {"--tags"}, {"שלום עולם, זה טקסט."}, true},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("line.txt", c.line + "\n");
        std::vector<std::string> args{"-q", "-o", "line.pdf", "-n", "--margins", "2,2,2,2"};
        // Untagged, pdftotext reads each word's glyphs in their order on the page.
        const bool tagged = !c.args.empty() && c.args.front() == "--tags";
        if (tagged)
            args.insert(args.end(), c.args.begin() + 1, c.args.end());
        else
            args.push_back("--no-tags");
        if (!tagged)
            args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("line.txt");
        const RunResult r = runQuilletPrint(args, folder.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<PlacedWord> body = bodyWords(pdfWords(folder / "line.pdf"), "line.txt");
        ASSERT_EQ(body.size(), c.words.size() + 1);
        // The number in its column at the left, whatever the direction.
        EXPECT_EQ(body.front().text, "1");
        EXPECT_NEAR(body.front().box.xMin, kColumnLeft + 4 * 0.6 * 10, 0.5);
        std::vector<std::string> texts;
        for (std::size_t i = 1; i < body.size(); ++i)
            texts.push_back(body[i].text);
        EXPECT_EQ(texts, c.words);
        if (c.endsAtRightEdge) {
            EXPECT_NEAR(body.back().box.xMax, kColumnRight, 0.5);
        } else {
            EXPECT_NEAR(body[1].box.xMin, kColumnLeft + 6 * 0.6 * 10, 0.5);
            EXPECT_LT(body.back().box.xMax, kColumnRight - 100);
        }
    }
}

}  // namespace
}  // namespace quillet::testing
