// A print server that freezes (SIGSTOP) in the middle of a job: quillet-print gives up
// within its server timeout and says so, instead of waiting until killed. The server is a
// private one of this test's own, since freezing the shared one would stall other tests.
#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "cli/program_runner.h"
#include "support/server_jobs.h"

namespace quillet::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kServerScript = QUILLET_SOURCE_DIR "/scripts/cupsd-private.sh";

// A private cupsd in a folder of its own, stopped (and thawed first) when the test ends.
class OwnServer {
public:
    OwnServer() {
        if (::geteuid() != 0 || !std::filesystem::exists("/usr/sbin/cupsd"))
            return;
        const std::string command = kServerScript + " start " + folder_.path() + " >/dev/null";
        started_ = std::system(command.c_str()) == 0;
    }
    ~OwnServer() {
        if (!started_)
            return;
        ::kill(pid(), SIGCONT);
        const std::string command = kServerScript + " stop " + folder_.path();
        if (std::system(command.c_str()) != 0)
            ADD_FAILURE() << "the test's own server did not stop";
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool started() const { return started_; }
    std::string socket() const { return folder_ / "cups.sock"; }
    pid_t pid() const { return static_cast<pid_t>(std::stoi(folder_.read("cupsd.pid"))); }

    // The number of jobs the server holds for queue, asked on this thread.
    int jobCount(const char* queue) const {
        cupsSetServer(socket().c_str());
        const int count = static_cast<int>(serverJobs(queue).size());
        cupsSetServer(nullptr);
        return count;
    }

private:
    TempFolder folder_;
    bool started_ = false;
};

TEST(FrozenServer, JobStoppedMidwayEndsWithinTheTimeoutSayingWhy) {
    OwnServer server;
    if (!server.started())
        GTEST_SKIP() << "a server of the test's own needs root and cupsd";
    TempFolder folder;
    // Far more PDF than the socket buffers hold, so the writes meet the frozen server.
    folder.write("big.txt", numberedLines(120000));
    const int before = server.jobCount("QuilletMemo");

    const pid_t print = ::fork();
    if (print == 0) {
        if (::chdir(folder.path().c_str()) != 0)
            ::_exit(127);
        const int err = ::open((folder / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        ::setenv("CUPS_SERVER", server.socket().c_str(), 1);
        ::setenv("QUILLET_SERVER_TIMEOUT", "2", 1);
        ::execl(kQuilletPrint.c_str(), kQuilletPrint.c_str(), "-d", "QuilletMemo", "big.txt",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(print, 0);
    // Freeze the server as soon as the job exists on it: the document is then being sent.
    bool created = false;
    for (auto waited = 0ms; waited < 60s && !created; waited += 10ms) {
        created = server.jobCount("QuilletMemo") > before;
        if (!created)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(created) << "no job appeared on the server";
    ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
    const auto frozen = Clock::now();

    int raw = 0;
    bool ended = false;
    while (!ended && Clock::now() - frozen < 120s) {
        ended = ::waitpid(print, &raw, WNOHANG) == print;
        if (!ended)
            std::this_thread::sleep_for(20ms);
    }
    if (!ended) {
        ::kill(print, SIGKILL);
        ::waitpid(print, &raw, 0);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - frozen);
    ASSERT_TRUE(ended) << "quillet-print still waited 120 s after the server froze";
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    // One timeout for the stalled write, two for the connections that try to cancel the
    // job, each with libcups' first poll of about a second.
    EXPECT_LE(seconds.count(), 15);
    const std::string err = folder.read("err");
    EXPECT_NE(err.find("big.txt: "), std::string::npos) << err;
    EXPECT_NE(err.find("the print server at " + server.socket() + " did not answer within 2 s"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("successful"), std::string::npos) << err;
    // The job the frozen server holds cannot be cancelled either: the user is told which it is.
    EXPECT_NE(
        err.find("could not be cancelled and may still be on the server (cancel QuilletMemo-"),
        std::string::npos)
        << err;
}

}  // namespace
}  // namespace quillet::testing
