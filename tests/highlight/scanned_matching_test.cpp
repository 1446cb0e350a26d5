// The faster rule matching must colour every byte as the highlighting library alone does:
// every language is run over the same mix of real files (sources of many kinds), with both,
// and over lines built to reach the corners where the two engines could part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "highlight/language_catalog.h"
#include "highlight/line_highlighter.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

struct CorpusLine {
    std::string file;
    int number;
    std::string text;
};

// Up to maxLines lines of each file that exists, in the order given.
std::vector<CorpusLine> readCorpus(const std::vector<fs::path>& files, int maxLines) {
    std::vector<CorpusLine> lines;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string text;
        for (int number = 1; number <= maxLines && std::getline(in, text); ++number)
            lines.push_back({file.string(), number, text});
    }
    return lines;
}

// The first file of a folder (in name order) whose name ends in suffix, if any.
std::vector<fs::path> firstWithSuffix(const fs::path& folder, const std::string& suffix,
                                      std::size_t count) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    if (found.size() > count)
        found.resize(count);
    return found;
}

// Sources of many kinds: this project's own (always there) and what the system holds.
std::vector<fs::path> mixedSources() {
    const fs::path source = QUILLET_SOURCE_DIR;
    std::vector<fs::path> files{
        source / "src/highlight/state_scanner.cpp",
        source / "src/highlight/rule_pattern.h",
        source / "CMakeLists.txt",
        source / "scripts/install.sh",
        source / "scripts/check_layering.py",
        source / "docs/architecture.md",
        "/usr/include/stdio.h",
        "/usr/include/regex.h",
        "/usr/share/source-highlight/c.lang",
        "/etc/profile",
    };
    for (const char* folder :
         {"/usr/lib/python3.11", "/usr/share/perl5/Debian/DebConf", "/usr/share/source-highlight"})
        for (const char* suffix : {".py", ".pm", ".css", ".outlang"})
            for (auto& file : firstWithSuffix(folder, suffix, 2))
                files.push_back(file);
    return files;
}

std::string letters(const std::vector<TokenKind>& kinds) {
    std::string out;
    for (TokenKind kind : kinds)
        out += static_cast<char>('0' + static_cast<int>(kind));
    return out;
}

// Runs lines through both engines; returns the first line where they differ, described.
std::string firstDifference(const std::string& definition, const std::vector<CorpusLine>& lines) {
    auto scanned = LineHighlighter::open(definition, LineHighlighter::Matching::scanned);
    auto library = LineHighlighter::open(definition, LineHighlighter::Matching::libraryOnly);
    if (!scanned.ok() || !library.ok())
        return "cannot open " + definition;
    std::vector<TokenKind> fast, reference;
    for (const auto& line : lines) {
        (*scanned)->highlight(line.text, fast);
        (*library)->highlight(line.text, reference);
        if (fast != reference)
            return definition + " at " + line.file + ":" + std::to_string(line.number) + "\n  " +
                   line.text + "\n  scanned " + letters(fast) + "\n  library " + letters(reference);
    }
    return "";
}

TEST(ScannedMatching, ColoursRealFilesAsTheLibraryInEveryLanguage) {
    const auto lines = readCorpus(mixedSources(), 120);
    ASSERT_GT(lines.size(), 500u);
    const auto languages = listLanguages();
    ASSERT_GT(languages.size(), 50u);
    for (const auto& language : languages)
        EXPECT_EQ(firstDifference(language.definition, lines), "");
}

TEST(ScannedMatching, ColoursCornerLinesAsTheLibrary) {
    // Blanks before a match, matches that end inside a word, "^" after a first token, other
    // line breaks, unclosed strings and comments, a very long line, bytes beyond ASCII.
    const std::vector<std::string> texts{
        "  int x;",
        "\tstatic int y = 0x1F;",
        "intx int",
        "x/*a*/y",
        "a\"b\\\"c\"d",
        "#include <stdio.h>",
        "  #  define X(a) a",
        "label:",
        "struct s{int a;}",
        "x\ry int",
        "x\fint",
        "\"unclosed",
        "/* open",
        "still in comment */ int z;",
        "char *s = \"\\x41\"; // tail",
        "caf\xc3\xa9 int na\xc3\xafve",
        "\xd1\x85 int",
        // As long as a line the library is still given (longer ones it would take too long on).
        std::string(LineHighlighter::kLongestLibraryLine - 405, 'a') + " int " +
            std::string(400, '('),
        "std::vector<int> v; template <typename T> T f(T t) { return t; }",
    };
    std::vector<CorpusLine> lines;
    for (const auto& text : texts)
        lines.push_back({"corner", static_cast<int>(lines.size() + 1), text});
    for (const char* definition : {"c.lang", "cpp.lang", "sh.lang", "python.lang", "perl.lang"})
        EXPECT_EQ(firstDifference(definition, lines), "");
}

TEST(ScannedMatching, LeavesLinesTheLibraryGivesUpOnToTheLibrary) {
    // Each word's '_' both alternatives of a repeated group take, so a search backtracks
    // without end: the library's engine gives up on such a line (it prints plain and the state
    // starts over). Each case starts afresh and carries its state from line to line.
    struct Case {
        const char* definition;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases{
        {"scala.lang", {"d__________far16", "int"}},
        // A string carried over from the line before closes, and the words after it blow up.
        {"scala.lang",
         {"\"", "  \"_Alignas|_Alignof|_Atomic|_Generic|_Noreturn|_Static_assert|_Thread_local\",",
          "int"}},
    };
    for (const auto& each : cases) {
        std::vector<CorpusLine> lines;
        for (const auto& text : each.texts)
            lines.push_back({"case", static_cast<int>(lines.size() + 1), text});
        EXPECT_EQ(firstDifference(each.definition, lines), "");
    }
}

}  // namespace
}  // namespace quillet
