// quillet-print's help in the user's language: German from the catalogue when the messages'
// locale asks for it, and exactly the English text under C or English.
#include <gtest/gtest.h>

#include "cli/program_runner.h"
#include "cli/usage_text.h"

namespace quillet::testing {
namespace {

RunResult helpUnder(const std::vector<std::string>& environment) {
    TempFolder folder;
    return runProgram({kQuilletPrint, "--help"},
                      RunSettings{folder.path(), {}, environment, {"LANG", "LC_MESSAGES"}});
}

TEST(TranslatedHelp, GermanWhenTheLanguageIsGerman) {
    const RunResult r = helpUnder({"LC_ALL=C.UTF-8", "LANGUAGE=de"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Aufruf: quillet-print [OPTION]... DATEI...\n")) << r.out;
    // The listing options' lines come from the same catalogue, the new options' among them.
    EXPECT_NE(r.out.find("      --direction auto|ltr|rtl\n"
                         "                           die Richtung jeder Zeile"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("      --tab-width N        Tabulatoren alle N Spalten (1 bis 16)\n"),
              std::string::npos);
    for (const char* english : {"Prints text files", "number the lines", "the file's encoding",
                                "wrap long lines at the last word boundary"})
        EXPECT_EQ(r.out.find(english), std::string::npos) << english;
}

TEST(TranslatedHelp, EnglishStaysAsWrittenUnderCAndEnglish) {
    const std::vector<std::vector<std::string>> environments = {
        {"LC_ALL=C", "LANGUAGE=de"},  // gettext ignores LANGUAGE in the C locale
        {"LC_ALL=C.UTF-8", "LANGUAGE=en"},
        {"LC_ALL=C.UTF-8"},
    };
    for (const auto& environment : environments) {
        SCOPED_TRACE(environment.front() + (environment.size() > 1 ? " " + environment[1] : ""));
        const RunResult r = helpUnder(environment);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, helpText());
    }
}

}  // namespace
}  // namespace quillet::testing
