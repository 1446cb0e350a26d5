/*
 * Checks that job options survive being packed into a queue's driver data and read back, and that
 * damaged or foreign bytes are refused. The byte form is a 32-bit count followed by a name and a
 * value for each option, both led by a 16-bit length, low byte first. The decoder reports failure
 * on bad bytes, whereas jobOptionsOf turns the same failure into empty options.
 */
#include <gtest/gtest.h>

#include "printer/job_options.h"

namespace quillet {
namespace {

const JobOptions kOptions = {{"media", "iso_a4_210x297mm"},
                             {"sides", "two-sided-long-edge"},
                             {"output-folder", "/home/ann/Printed \xc3\xa9t\xc3\xa9"}};

TEST(JobOptions, RoundTripThroughGeneralData) {
    EXPECT_EQ(decodeJobOptions(encodeJobOptions(kOptions)), kOptions);
    EXPECT_EQ(decodeJobOptions(encodeJobOptions({})), JobOptions{});
}

TEST(JobOptions, EveryTruncationIsRejected) {
    const std::vector<uint8_t> bytes = encodeJobOptions(kOptions);
    // The bound leaves out the full size, which must decode. Size 0 is included, so even empty
    // data is refused, unlike an encoded empty set, which still carries its count.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(decodeJobOptions(std::span(bytes.data(), size))) << "size " << size;
    }
}

TEST(JobOptions, InconsistentDataIsRejected) {
    const std::vector<std::vector<uint8_t>> cases = {
        // trailing byte after the last option
        {1, 0, 0, 0, 1, 0, 'a', 1, 0, 'b', 0},
        // the same name twice
        {2, 0, 0, 0, 1, 0, 'a', 1, 0, 'b', 1, 0, 'a', 1, 0, 'c'},
        // an empty name
        {1, 0, 0, 0, 0, 0, 1, 0, 'b'},
        // a zero byte inside a value
        {1, 0, 0, 0, 1, 0, 'a', 2, 0, 'b', 0},
        // a count far beyond the data
        {0xff, 0xff, 0xff, 0xff, 1, 0, 'a', 1, 0, 'b'},
        // a length beyond the data
        {1, 0, 0, 0, 1, 0, 'a', 0xff, 0xff, 'b'},
    };
    for (const auto& bytes : cases) {
        EXPECT_FALSE(decodeJobOptions(bytes));
    }
}

TEST(JobOptions, QueueWithForeignOrBrokenDriverDataUsesDefaults) {
    PRQINFO3 queue;
    EXPECT_TRUE(jobOptionsOf(queue).empty());

    queue.driverData = makeDriverData("Generic PDF Printer", kOptions);
    EXPECT_EQ(jobOptionsOf(queue), kOptions);

    queue.driverData->lVersion = 0x00030000;  // some other driver's data
    EXPECT_TRUE(jobOptionsOf(queue).empty());

    // The version is put back so that the next refusal can come only from the bytes: the five left
    // hold the count 3 and half of the first name's length.
    queue.driverData->lVersion = kJobOptionsVersion;
    queue.driverData->abGeneralData.resize(5);
    EXPECT_TRUE(jobOptionsOf(queue).empty());
}

TEST(JobOptions, StoringKeepsTheDeviceNameAndCutsLongNames) {
    PRQINFO3 queue;
    queue.driverData = makeDriverData(std::string(40, 'M'), {});
    EXPECT_EQ(fixedText(queue.driverData->szDeviceName), std::string(31, 'M'));

    storeJobOptions(queue, {{"copies", "2"}});
    EXPECT_EQ(fixedText(queue.driverData->szDeviceName), std::string(31, 'M'));
    EXPECT_EQ(jobOptionsOf(queue), (JobOptions{{"copies", "2"}}));
    // 40 header bytes, then count 1, "copies" and "2" each after its 16-bit length.
    EXPECT_EQ(queue.driverData->abGeneralData,
              (std::vector<uint8_t>{1, 0, 0, 0, 6, 0, 'c', 'o', 'p', 'i', 'e', 's', 1, 0, '2'}));
    // 40 for the header, 4 for the count, 2 + 6 for "copies" and 2 + 1 for "2" make 55.
    EXPECT_EQ(queue.driverData->cb(), 55);
}

TEST(JobOptions, OnlyAMonochromeColourModeAsksForBlackHighlighting) {
    PRQINFO3 queue;
    EXPECT_FALSE(decodeQueueJobOptions(queue).monochrome);
    for (const auto& [mode, mono] : {std::pair{"monochrome", true}, std::pair{"color", false},
                                     std::pair{"auto", false}, std::pair{"bi-level", false}}) {
        // Each store replaces the options of the round before, and the first one starts from a
        // queue without driver data.
        storeJobOptions(queue, {{"media", "A4"}, {"print-color-mode", mode}});
        EXPECT_EQ(decodeQueueJobOptions(queue).monochrome, mono) << mode;
    }
}

TEST(JobOptions, DecodedOnceWithTheOutputFolder) {
    PRQINFO3 queue;
    storeJobOptions(queue, {{"output-folder", "/srv/pdf"}, {"copies", "2"}});
    const QueueJobOptions decoded = decodeQueueJobOptions(queue);
    EXPECT_EQ(decoded.outputFolder, "/srv/pdf");
    EXPECT_EQ(decoded.values, jobOptionsOf(queue));
    EXPECT_FALSE(decoded.monochrome);
}

}  // namespace
}  // namespace quillet
