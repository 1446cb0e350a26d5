// What happens when the print server cannot be reached, and how password requests travel.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstring>

#include "cups/cups_job_sink.h"
#include "cups/cups_password.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"

namespace quillet {
namespace {

// Points libcups on this thread at a socket nobody listens on.
class UnreachableServer : public ::testing::Test {
protected:
    void SetUp() override { cupsSetServer("/nonexistent/quillet-test/cups.sock"); }
    void TearDown() override { cupsSetServer(nullptr); }
};

TEST_F(UnreachableServer, OnlyThePdfDestinationIsListed) {
    std::string problem;
    const std::vector<PRQINFO3> queues = enumerateQueues(&problem);
    ASSERT_EQ(queues.size(), 1u);
    EXPECT_TRUE(isPdfQueue(queues[0]));
    EXPECT_NE(problem.find("the print server "), std::string::npos) << problem;
    EXPECT_NE(problem.find(" cannot be reached"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("successful"), std::string::npos) << problem;
}

TEST_F(UnreachableServer, DeviceHasNoFormsAndItsJobsFailWithTheReason) {
    PRQINFO3 queue;
    queue.pszName = "Office";
    queue.pszDriverName = "CUPS.Acme";
    auto device = PrinterDevice::openPrinterDevice(queue);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->hardcopyCaps().empty());
    EXPECT_NE(device->unavailableReason().find("cannot be reached"), std::string::npos)
        << device->unavailableReason();
    const auto refused = device->openJobDevice(HCINFO{}, nullptr, "Quillet/2", "");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), device->unavailableReason());

    auto none = PrinterDevice::openPrinterDevice(PRQINFO3{});
    EXPECT_FALSE(none->unavailableReason().empty());
}

TEST_F(UnreachableServer, SinkFailsInsteadOfReportingSuccess) {
    CupsJobSink sink({"Office", "Quillet/2", {}}, nullptr);
    const unsigned char bytes[] = "%PDF-1.5\n";
    EXPECT_FALSE(sink.write(bytes, sizeof bytes - 1));
    EXPECT_NE(sink.error().find("cannot be reached"), std::string::npos) << sink.error();
    const Expected<SpoolReceipt> result = sink.finish();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), sink.error());
}

TEST(CupsJobSink, EmptyDocumentIsNotReportedAsPrinted) {
    CupsJobSink sink({"Office", "Quillet/2", {}}, nullptr);
    const Expected<SpoolReceipt> result = sink.finish();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
}

class CountingPrompt : public PasswordPrompt {
public:
    explicit CountingPrompt(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    std::optional<std::string> ask(const std::string& prompt) override {
        ++asks;
        lastPrompt = prompt;
        return answer_;
    }
    int asks = 0;
    std::string lastPrompt;

private:
    std::optional<std::string> answer_;
};

const char* libcupsAsks() {
    return cupsGetPassword2("Password for ann on office?", nullptr, "POST", "/");
}

TEST(PasswordScope, RoutesRequestsToThePromptWhileItLives) {
    CountingPrompt prompt("s3cret");
    {
        PasswordScope scope(&prompt);
        const char* answer = libcupsAsks();
        ASSERT_TRUE(answer);
        EXPECT_STREQ(answer, "s3cret");
        EXPECT_EQ(prompt.lastPrompt, "Password for ann on office?");
    }
    EXPECT_EQ(libcupsAsks(), nullptr);  // declined afterwards, never a terminal prompt
    EXPECT_EQ(prompt.asks, 1);
}

TEST(PasswordScope, DeclinedOrRepeatedRequestsEndTheExchange) {
    CountingPrompt declining(std::nullopt);
    {
        PasswordScope scope(&declining);
        EXPECT_EQ(libcupsAsks(), nullptr);
    }
    CountingPrompt wrong("wrong");
    {
        PasswordScope scope(&wrong);
        for (int i = 0; i < PasswordScope::kMaxAsks; ++i)
            EXPECT_TRUE(libcupsAsks());
        EXPECT_EQ(libcupsAsks(), nullptr);
        EXPECT_EQ(wrong.asks, PasswordScope::kMaxAsks);
    }
    {
        PasswordScope scope(nullptr);
        EXPECT_EQ(libcupsAsks(), nullptr);
    }
}

}  // namespace
}  // namespace quillet
