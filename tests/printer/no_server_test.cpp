// What happens when the print server cannot be reached, and how password requests travel.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <sys/prctl.h>

#include <cstring>
#include <thread>

#include "cups/cups_job_sink.h"
#include "cups/cups_password.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"

namespace quillet {
namespace {

// Points libcups on this thread at a socket nobody listens on.
class UnreachableServer : public ::testing::Test {
protected:
    // libcups takes a server name that begins with a slash as the path of a local socket.
    void SetUp() override { cupsSetServer("/nonexistent/quillet-test/cups.sock"); }
    // Null brings back the default server; without it, later tests on this thread would still look
    // for the dead socket.
    void TearDown() override { cupsSetServer(nullptr); }
};

TEST_F(UnreachableServer, OnlyThePdfDestinationIsListed) {
    std::string problem;
    const std::vector<PRQINFO3> queues = enumerateQueues(&problem);
    // The PDF destination needs no server, so the list still has one entry, and the failure is
    // reported through problem instead.
    ASSERT_EQ(queues.size(), 1u);
    EXPECT_TRUE(isPdfQueue(queues[0]));
    EXPECT_NE(problem.find("the print server "), std::string::npos) << problem;
    EXPECT_NE(problem.find(" cannot be reached"), std::string::npos) << problem;
    // libcups may still hold a status text such as "successful-ok" when a connection fails; that
    // must not be given as the reason.
    EXPECT_EQ(problem.find("successful"), std::string::npos) << problem;
}

TEST_F(UnreachableServer, DeviceHasNoFormsAndItsJobsFailWithTheReason) {
    PRQINFO3 queue;
    queue.name = "Office";
    queue.driverName = "CUPS.Acme";
    auto device = PrinterDevice::openPrinterDevice(queue);
    // Opening yields a device even without a server. The failure is told by the empty form list
    // and by unavailableReason.
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->hardcopyCaps().empty());
    EXPECT_NE(device->unavailableReason().find("cannot be reached"), std::string::npos)
        << device->unavailableReason();
    const auto refused = device->openJobDevice(HCINFO{}, nullptr, "Quillet/2", "");
    EXPECT_FALSE(refused.ok());
    // The job is refused with the same text the device gives, so a user reads one reason wherever
    // it is shown.
    EXPECT_EQ(refused.error(), device->unavailableReason());

    auto none = PrinterDevice::openPrinterDevice(PRQINFO3{});
    EXPECT_FALSE(none->unavailableReason().empty());
}

TEST_F(UnreachableServer, SinkFailsInsteadOfReportingSuccess) {
    CupsJobSink sink({"Office", "Quillet/2", {}}, nullptr);
    const unsigned char bytes[] = "%PDF-1.5\n";
    // The array ends with a zero byte that is not part of the document, hence one less.
    EXPECT_FALSE(sink.write(bytes, sizeof bytes - 1));
    EXPECT_NE(sink.error().find("cannot be reached"), std::string::npos) << sink.error();
    // Finishing after a failed write must fail too and repeat the first error, not replace it with
    // a later one.
    const Expected<SpoolReceipt> result = sink.finish();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), sink.error());
}

// Nothing is written before finish, so there is no earlier error to pass on: finish itself has to
// notice that there is no document.
TEST(CupsJobSink, EmptyDocumentIsNotReportedAsPrinted) {
    CupsJobSink sink({"Office", "Quillet/2", {}}, nullptr);
    const Expected<SpoolReceipt> result = sink.finish();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
}

// Answers each request with the same password, or cancels when there is none, and records what it
// was asked. A Login with an empty user names nobody, so the user already set stays in use.
class CountingPrompt : public PasswordPrompt {
public:
    explicit CountingPrompt(std::optional<std::string> answer, std::string user = {})
        : answer_(std::move(answer)), user_(std::move(user)) {}
    std::optional<Login> ask(const std::string& prompt, const std::string& user,
                             int attempt) override {
        ++asks;
        attempts.push_back(attempt);
        lastPrompt = prompt;
        presetUser = user;
        if (!answer_)
            return std::nullopt;
        return Login{user_, *answer_};
    }
    int asks = 0;
    std::string lastPrompt;
    std::string presetUser;
    std::vector<int> attempts;

private:
    std::optional<std::string> answer_;
    std::string user_;
};

const char* libcupsAsks() {
    // Calls the password callback that is installed on this thread, the same one libcups uses when
    // a server demands a login, so the tests need no real server.
    return cupsGetPassword2("Password for ann on office?", nullptr, "POST", "/");
}

TEST(PasswordScope, RoutesRequestsToThePromptWhileItLives) {
    CountingPrompt prompt("s3cret");
    {
        // The block ends the scope before the request below it, which is how the tests see what
        // its destructor leaves behind.
        PasswordScope scope(&prompt);
        const char* answer = libcupsAsks();
        ASSERT_TRUE(answer);
        EXPECT_STREQ(answer, "s3cret");
        EXPECT_EQ(prompt.lastPrompt, "Password for ann on office?");
    }
    EXPECT_EQ(libcupsAsks(), nullptr);  // declined afterwards, never a terminal prompt
    EXPECT_EQ(prompt.asks, 1);
}

// Once a prompt is asked, for the dialog as for the command line, the process leaves core
// dumps and same-user debuggers out (and overwrites freed memory, which cannot be seen here).
TEST(PasswordScope, AskingForAPasswordKeepsTheProcessOutOfCoreDumps) {
    // Sets a known start, because a prompt asked in an earlier test may already have cleared the
    // flag for the whole process.
    ASSERT_EQ(::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0), 0);
    {
        PasswordScope scope(nullptr);  // nobody to ask: declined, nothing held
        EXPECT_EQ(libcupsAsks(), nullptr);
    }
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    CountingPrompt prompt("s3cret");
    {
        PasswordScope scope(&prompt);
        EXPECT_STREQ(libcupsAsks(), "s3cret");
    }
    // The flag stays cleared after the scope has ended. The call below sets it again for the tests
    // that follow.
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}

// libcups reads the user name after asking for the password: a name typed at the prompt is the
// one the server gets, on this thread only.
TEST(PasswordScope, ALoginNamingAUserMakesItTheServersUser) {
    setServerUser("root");
    CountingPrompt prompt("s3cret", "ann");
    {
        PasswordScope scope(&prompt);
        ASSERT_TRUE(libcupsAsks());
        // The prompt is offered the user currently set, which the typed name then replaces.
        EXPECT_EQ(prompt.presetUser, "root");
        EXPECT_STREQ(cupsUser(), "ann");
    }
    std::string otherThreads;
    // libcups keeps the user per thread, so a new thread must not see "ann". Joining first makes
    // the string ready to read.
    std::thread([&] { otherThreads = cupsUser(); }).join();
    EXPECT_NE(otherThreads, "ann");
    // Puts the user back, so that a name typed in this test does not reach later ones on the same
    // thread.
    setServerUser("root");
}

TEST(PasswordScope, SaysWhyALoginFailed) {
    setServerUser("ann");
    struct Case {
        const char* what;
        std::optional<std::string> answer;
        bool hasPrompt;
        int asks;  // how often libcups asks
        const char* failure;
    };
    // "Refused three times" needs four requests: three are answered, and the fourth is declined
    // because the limit is reached, so the text counts 3 tries. A single answered request already
    // counts as one failed try.
    const Case cases[] = {
        {"never asked", "s3cret", true, 0, ""},
        {"one password given", "s3cret", true, 1, "did not accept the password for ann (1 try)"},
        {"refused three times", "wrong", true, 4, "did not accept the password for ann (3 tries)"},
        {"cancelled", std::nullopt, true, 1,
         "asks for a user name and password, and none was given"},
        {"nobody to ask", std::nullopt, false, 1,
         "asks for a user name and password, and none was given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingPrompt prompt(c.answer);
        // Each case gets its own scope, so requests and failures are counted from zero.
        PasswordScope scope(c.hasPrompt ? &prompt : nullptr);
        for (int i = 0; i < c.asks; ++i)
            libcupsAsks();
        const std::string failure = scope.loginFailure();
        // An empty text is found in any string, so the case without a failure needs an exact
        // comparison.
        if (*c.failure == '\0')
            EXPECT_EQ(failure, "");
        else
            EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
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
        // The limit is three, as the attempts below show. The next request is declined without
        // asking the prompt again, so asks stays at three and libcups stops repeating a wrong
        // password.
        EXPECT_EQ(libcupsAsks(), nullptr);
        EXPECT_EQ(wrong.asks, PasswordScope::kMaxAsks);
        EXPECT_EQ(wrong.attempts, (std::vector<int>{1, 2, 3}));
    }
    {
        PasswordScope scope(nullptr);
        EXPECT_EQ(libcupsAsks(), nullptr);
    }
}

}  // namespace
}  // namespace quillet
