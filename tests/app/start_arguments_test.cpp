// The file a command line names for the File field.
#include <gtest/gtest.h>

#include "app/start_arguments.h"

namespace quillet {
namespace {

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

TEST(StartArguments, EveryNonOptionArgumentIsAFileOfTheDocument) {
    EXPECT_EQ(filesToOpen({"quillet", "a.c", "-x", "", "b.c", "--", "-c.c"}),
              (QStringList{"a.c", "b.c", "-c.c"}));
    EXPECT_TRUE(filesToOpen({"quillet", "--verbose"}).isEmpty());
}

}  // namespace
}  // namespace quillet
