// Which language definition a file or a name selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "highlight/language_catalog.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

// The first line is handed over as text, so the paths need not exist on disk.
struct DetectionCase {
    const char* path;
    const char* firstLine;
    const char* definition;  // empty: printed plain
};

// GoogleTest finds this through the argument's namespace, so it must stay beside DetectionCase;
// without it a failing row could be shown as raw bytes.
void PrintTo(const DetectionCase& c, std::ostream* out) {
    *out << c.path << " | " << c.firstLine;
}

class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, PicksTheDefinitionFromNameThenFirstLine) {
    const DetectionCase& c = GetParam();
    EXPECT_EQ(detectDefinition(c.path, c.firstLine), c.definition)
        << c.path << " | " << c.firstLine;
}

// Rows without a telling name fall back on the first line. "tool" with "#!/usr/bin/env python3"
// looks past env and ignores the version digit, giving python.lang; "job" with "set ft=python:"
// takes the value after ft= and stops at the colon.
INSTANTIATE_TEST_SUITE_P(
    Files, Detection,
    ::testing::Values(
        DetectionCase{"main.c", "", "c.lang"}, DetectionCase{"/src/x/widget.hpp", "", "cpp.lang"},
        DetectionCase{"tool.py", "", "python.lang"}, DetectionCase{"Makefile", "", "makefile.lang"},
        DetectionCase{"sub/GNUmakefile", "", "makefile.lang"},
        DetectionCase{"rules.mk", "all:", "makefile.lang"},
        // The name wins over the first line.
        DetectionCase{"setup.py", "#!/bin/sh", "python.lang"},
        DetectionCase{"configure-it", "#!/bin/sh", "sh.lang"},
        DetectionCase{"run", "#!/bin/bash -e", "sh.lang"},
        DetectionCase{"tool", "#!/usr/bin/env python3", "python.lang"},
        DetectionCase{"header", "// -*- C++ -*-", "cpp.lang"},
        DetectionCase{"job", "# vim: set ft=python:", "python.lang"},
        DetectionCase{"job", "# vi: filetype=sh", "sh.lang"},
        // Plain text stays plain, whatever its first line says.
        DetectionCase{"notes.txt", "#!/bin/sh", ""}, DetectionCase{"README", "Hello there", ""},
        DetectionCase{"backup.tar.gz", "", ""},
        // A dot in a folder's name is not the file's extension.
        DetectionCase{"/home/me/proj.c/LICENSE", "Permission is hereby granted", ""}));

struct NameCase {
    const char* name;
    const char* definition;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class LanguageName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LanguageName, SelectsItsDefinition) {
    EXPECT_EQ(definitionForName(GetParam().name), GetParam().definition) << GetParam().name;
}

// Letter case matters for "c" and "C", which select different definitions, yet "Python" still
// finds python.lang. Lowering each name before the lookup would therefore break the "C" row. A
// known plain name, an unknown one and an empty one give the same empty result.
INSTANTIATE_TEST_SUITE_P(
    Names, LanguageName,
    ::testing::Values(NameCase{"c", "c.lang"}, NameCase{"C", "cpp.lang"},
                      NameCase{"cpp", "cpp.lang"}, NameCase{"Python", "python.lang"},
                      NameCase{"shell", "sh.lang"}, NameCase{"makefile", "makefile.lang"},
                      NameCase{"txt", ""}, NameCase{"klingon", ""}, NameCase{"", ""}));

TEST(LanguageList, EachDefinitionOnceWithItsOwnNameFirst) {
    const std::vector<LanguageEntry> entries = listLanguages();
    // A floor instead of an exact count, so the test does not depend on how many definitions are
    // installed.
    ASSERT_GT(entries.size(), 50u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const LanguageEntry& a, const LanguageEntry& b) {
                                   // Order is judged by the definition alone; the names inside an
                                   // entry play no part.
                                   return a.definition < b.definition;
                               }));
    const auto cpp = std::find_if(entries.begin(), entries.end(), [](const LanguageEntry& e) {
        return e.definition == "cpp.lang";
    });
    // Must stop the test here: the next lines dereference the iterator, which is not allowed at
    // the end of the list.
    ASSERT_NE(cpp, entries.end());
    // The front name is the definition's own; aliases such as "hpp" may stand anywhere in the
    // list.
    EXPECT_EQ(cpp->names.front(), "cpp");
    EXPECT_NE(std::find(cpp->names.begin(), cpp->names.end(), "hpp"), cpp->names.end());
    for (const LanguageEntry& e : entries)
        EXPECT_NE(e.definition, "nohilite.lang");
}

TEST(FirstLine, WithoutByteOrderMarkOrLineEnd) {
    testing::TempFolder folder;
    const std::string path = folder.file("script");
    // Starts with the three-byte UTF-8 byte order mark and ends its first line with CR LF. Both
    // must go, or "#!" would not stand at the start and a carriage return would cling to "sh".
    testing::writeWholeFile(path, "\xEF\xBB\xBF#!/bin/sh\r\necho hi\n");
    EXPECT_EQ(readFirstLine(path), "#!/bin/sh");
    // The path is only built and no file is written there: a file that cannot be opened reads as
    // an empty first line.
    EXPECT_EQ(readFirstLine(folder.file("absent")), "");
}

}  // namespace
}  // namespace quillet
