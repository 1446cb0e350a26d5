// A long line of letters and digits (a hex dump) highlighted as C: the work stays about
// proportional to the line, so such a file cannot tie up a job or a print server's filter.
#include <gtest/gtest.h>

#include <string>

#include "cli/program_runner.h"

namespace quillet::testing {
namespace {

std::string hexLine(std::size_t bytes) {
    std::string line;
    while (line.size() < bytes)
        line += "deadbeef0123";
    line.resize(bytes);
    return line + "\n";
}

TEST(LongLineHighlight, AlphanumericLinesTakeTimeProportionalToSize) {
    // 64 KiB took minutes when the work grew with the square of the line; the program's own
    // start and a plain job take a small part of the second.
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"one 64 KiB line", hexLine(64 * 1024)},
        {"sixteen 4 KiB lines",
         [] {
             std::string text;
             for (int i = 0; i < 16; ++i)
                 text += hexLine(4 * 1024);
             return text;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("hex.txt", c.text);
        const RunResult run =
            runQuilletPrint({"-q", "-o", "out.pdf", "--highlight", "c", "hex.txt"}, folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(run.cpuSeconds, 1.0);
        EXPECT_NE(pdfText(folder / "out.pdf").find("deadbeef0123deadbeef"), std::string::npos);
    }
}

}  // namespace
}  // namespace quillet::testing
