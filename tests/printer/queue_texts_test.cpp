/*
 * Checks the small text rules behind the printer list: splitting a driver name into driver and
 * device, cutting a list of printers to its first, ordering queues by comment, choosing the name
 * to show, and recognising the PDF queue. The functions work on strings or on plain queue records,
 * so no print server is needed.
 */
#include <gtest/gtest.h>

#include "printer/queue_list.h"
#include "printer/queue_texts.h"

namespace quillet {
namespace {

TEST(SplitDriverName, AtTheFirstDotAfterOneCharacter) {
    struct Case {
        std::string text;
        DriverDeviceNames expected;
    };
    // A dot in first place does not split, and later dots belong to the device. The last row shows
    // the limits: 130 and 40 characters are cut to 127 and 31.
    const std::vector<Case> cases = {
        {"CUPS.Generic PDF Printer", {"CUPS", "Generic PDF Printer"}},
        {"CUPS.Acme v1.2", {"CUPS", "Acme v1.2"}},
        {"IBMNULL", {"IBMNULL", ""}},
        {".hidden", {".hidden", ""}},
        {"", {"", ""}},
        {"A.", {"A", ""}},
        {std::string(130, 'd') + "." + std::string(40, 'v'),
         {std::string(127, 'd'), std::string(31, 'v')}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitDriverName(c.text), c.expected) << c.text;
    }
}

TEST(CutToFirstPrinter, KeepsTheTextBeforeTheFirstComma) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"QuilletMemo,QuilletTwo", "QuilletMemo"},
        {"a,b,c", "a"},
        {"single", "single"},
        {",lead", ""},
        {"", ""},
    };
    // Takes each pair by value, because the function shortens the string in place and the table is
    // const.
    for (auto [text, expected] : cases) {
        cutToFirstPrinter(text);
        EXPECT_EQ(text, expected);
    }
}

PRQINFO3 queueNamed(std::string name, std::string comment) {
    PRQINFO3 queue;
    queue.name = std::move(name);
    queue.comment = std::move(comment);
    return queue;
}

TEST(QueueOrder, ByteWiseCommentOrderEmptyFirst) {
    std::vector<PRQINFO3> queues = {queueNamed("q1", "Memo printer"),
                                    queueNamed("q2", "Save as PDF"),
                                    queueNamed("q3", ""),
                                    queueNamed("q4", "Zeta"),
                                    queueNamed("q5", "alpha"),
                                    queueNamed("q6", "\xc3\x89tage")};
    sortQueues(queues);
    std::vector<std::string> names;
    for (const PRQINFO3& q : queues)
        names.push_back(q.name);
    // Uppercase before lowercase, bytes above 0x7f last: strcmp, not a collation.
    EXPECT_EQ(names, (std::vector<std::string>{"q3", "q1", "q2", "q4", "q5", "q6"}));
    // A queue must not sort before itself, or the comparison would break the strict ordering that
    // std::sort requires.
    EXPECT_FALSE(compareQueueComments(queues[0], queues[0]));
}

TEST(QueueDisplayName, CommentElseName) {
    EXPECT_EQ(queueDisplayName(queueNamed("QuilletPlain", "")), "QuilletPlain");
    EXPECT_EQ(queueDisplayName(queueNamed("QuilletMemo", "Memo printer")), "Memo printer");
}

TEST(PdfQueue, ToldApartByItsDriverNotItsName) {
    const PRQINFO3 pdf = makePdfQueue();
    EXPECT_EQ(pdf.name, "PDF");
    EXPECT_EQ(pdf.comment, "Save as PDF");
    EXPECT_TRUE(isPdfQueue(pdf));

    // Has the PDF queue's name but a CUPS driver, so a check by name would wrongly accept it.
    PRQINFO3 cupsQueueNamedPdf = queueNamed("PDF", "A CUPS queue");
    cupsQueueNamedPdf.driverName = "CUPS.Generic PDF Printer";
    EXPECT_FALSE(isPdfQueue(cupsQueueNamedPdf));
}

}  // namespace
}  // namespace quillet
