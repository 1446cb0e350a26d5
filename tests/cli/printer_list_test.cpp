#include "cli/printer_list.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// A print server's queue description or state message may hold escape sequences that would
// retitle or recolour the user's terminal; the listing shows them as visible escapes.
TEST(PrinterListTest, ServerTextReachesTheTerminalEscaped) {
    const std::vector<QueueListing> queues{
        {"evil", "\033]0;pwned\007\033[31mRED", "stopped\r\033[2Jcleared", "A4 210 x 297 mm"},
        {"plain", "Office printer", "ready", "-"},
    };
    const std::string text = formatQueueListing(queues);
    for (const char c : text)
        EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f')
            << "control byte " << int(c) << " in:\n"
            << text;
    EXPECT_NE(text.find("\\x1b]0;pwned\\x07\\x1b[31mRED"), std::string::npos) << text;
    EXPECT_NE(text.find("stopped\\r\\x1b[2Jcleared"), std::string::npos) << text;
    // The columns stay aligned by what is shown.
    const std::size_t evilForm = text.find("A4 210");
    const std::size_t evilLine = text.rfind('\n', evilForm) + 1;
    const std::size_t plainLine = text.find("plain");
    const std::size_t plainForm = text.find('-', plainLine);
    EXPECT_EQ(evilForm - evilLine, plainForm - plainLine) << text;
}

}  // namespace
}  // namespace quillet
