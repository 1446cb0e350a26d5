// The file a command line names for the File field.
#include <gtest/gtest.h>

#include "app/start_arguments.h"

namespace quillet {
namespace {

// The first element is the program's own name and is never taken for a file, so an empty list and
// a list holding just that name both give no file. Empty arguments and ones that begin with a dash
// are passed over until "--"; after it the next argument counts whatever it looks like, even a
// second "--".
TEST(StartArguments, FirstNonOptionArgumentIsTheFile) {
    struct Case {
        QStringList arguments;
        std::optional<QString> file;
    };
    const Case cases[] = {
        {{"quillet"}, std::nullopt},
        {{}, std::nullopt},
        {{"quillet", "/home/u/notes.txt"}, QString("/home/u/notes.txt")},
        {{"quillet", "notes.txt", "other.txt"}, QString("notes.txt")},
        {{"quillet", "--verbose", "notes.txt"}, QString("notes.txt")},
        {{"quillet", "", "notes.txt"}, QString("notes.txt")},
        {{"quillet", "--"}, std::nullopt},
        {{"quillet", "--", "-dash.txt"}, QString("-dash.txt")},
        {{"quillet", "--", "--"}, QString("--")},
        {{"quillet", "-x"}, std::nullopt},
        {{"/usr/bin/quillet", "mit Leerzeichen ä.txt"}, QString("mit Leerzeichen ä.txt")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileToOpen(c.arguments), c.file) << c.arguments.join(' ').toStdString();
    }
}

// The same rules as for the single file, but the search goes on: "-x" and "" are dropped, while
// "-c.c" counts because it follows "--".
TEST(StartArguments, EveryNonOptionArgumentIsAFileOfTheDocument) {
    EXPECT_EQ(filesToOpen({"quillet", "a.c", "-x", "", "b.c", "--", "-c.c"}),
              (QStringList{"a.c", "b.c", "-c.c"}));
    EXPECT_TRUE(filesToOpen({"quillet", "--verbose"}).isEmpty());
}

TEST(StartArguments, HelpAndVersionAreAnsweredBeforeTheDialog) {
    // The number passed to startupText with each array is its length, written by hand, so both
    // must change together.
    const char* help[] = {"quillet", "--help"};
    const char* shortHelp[] = {"quillet", "notes.txt", "-h"};
    const char* version[] = {"quillet", "--version"};
    // Behind "--" the word "--help" is a file name, so there is no text to print.
    const char* file[] = {"quillet", "--", "--help"};
    const char* plain[] = {"quillet", "notes.txt"};
    EXPECT_TRUE(startupText(2, help).value_or("").starts_with("usage: quillet [FILE]\n"));
    EXPECT_EQ(startupText(3, shortHelp), startupText(2, help));
    EXPECT_TRUE(startupText(2, version).value_or("").starts_with("quillet "));
    EXPECT_EQ(startupText(3, file), std::nullopt);
    EXPECT_EQ(startupText(2, plain), std::nullopt);
}

}  // namespace
}  // namespace quillet
