// quillet-print stopped by a signal mid-job: the exit status says which, and nothing of the
// job is left behind: no PDF or hidden temporary PDF, no copy of standard input, no queued
// job on the print server.
#include <cups/cups.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "cli/program_runner.h"
#include "support/private_server.h"
#include "support/server_jobs.h"

namespace quillet::testing {
namespace {

using namespace std::chrono_literals;

// quillet-print running in the background; its standard input is a pipe held open, so a
// job reading "-" waits for more until it is stopped.
class RunningPrint {
public:
    RunningPrint(const std::vector<std::string>& args, const std::string& folder,
                 const std::vector<std::string>& env) {
        int input[2];
        if (::pipe(input) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(input[0], 0);
            ::close(input[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(127);
            for (const std::string& assignment : env) {
                const std::size_t equals = assignment.find('=');
                ::setenv(assignment.substr(0, equals).c_str(),
                         assignment.substr(equals + 1).c_str(), 1);
            }
            std::vector<char*> argv{const_cast<char*>(kQuilletPrint.c_str())};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        inputWriter_ = input[1];
    }
    ~RunningPrint() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (inputWriter_ >= 0)
            ::close(inputWriter_);
    }

    bool started() const { return pid_ > 0; }
    // False when the program ended before the condition held.
    bool waitUntil(const std::function<bool()>& condition) {
        for (auto waited = 0ms; waited < 20s; waited += 5ms) {
            if (condition())
                return true;
            if (::waitpid(pid_, &raw_, WNOHANG) == pid_) {
                reaped_ = true;
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // The exit status after the signal; -1 when it did not exit by itself, -2 when it did
    // not end within 20 seconds (it is then killed).
    int stopWith(int signalNumber) {
        ::kill(pid_, signalNumber);
        for (auto waited = 0ms; waited < 20s; waited += 5ms) {
            if (::waitpid(pid_, &raw_, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(raw_) ? WEXITSTATUS(raw_) : -1;
            }
            std::this_thread::sleep_for(5ms);
        }
        return -2;
    }

private:
    pid_t pid_ = -1;
    int inputWriter_ = -1;
    int raw_ = 0;
    bool reaped_ = false;
};

struct SignalCase {
    int signalNumber;
    int exitStatus;
};
constexpr SignalCase kSignals[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};

std::string bigText() {
    return numberedLines(60000);  // about 850 pages: long enough to be caught mid-job
}

bool anyNameStartsWith(const TempFolder& folder, const std::string& start) {
    const std::vector<std::string> names = folder.names();
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return name.rfind(start, 0) == 0; });
}

TEST(StopSignal, PdfJobLeavesNoFileBehind) {
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(strsignal(c.signalNumber));
        TempFolder folder;
        folder.write("big.txt", bigText());
        RunningPrint print({"-d", "PDF", "-o", "out.pdf", "big.txt"}, folder.path(), {});
        ASSERT_TRUE(print.started());
        // The hidden temporary PDF appears beside the target once pages are being written.
        ASSERT_TRUE(print.waitUntil([&] { return anyNameStartsWith(folder, ".quillet-"); }))
            << "the job ended before it could be stopped";
        EXPECT_EQ(print.stopWith(c.signalNumber), c.exitStatus);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"big.txt"});
    }
}

TEST(StopSignal, HighlightedLongLinesStopWithinASecond) {
    // Lines of letters and digits as long as the highlighter takes at once, highlighted on
    // the job's worker thread while the job counts and draws.
    std::string line;
    while (line.size() < 256 * 1024)
        line += "deadbeef0123";
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += line + "\n";
    TempFolder folder;
    folder.write("hex.txt", text);
    RunningPrint print({"-o", "out.pdf", "--highlight", "c", "hex.txt"}, folder.path(), {});
    ASSERT_TRUE(print.started());
    ASSERT_TRUE(print.waitUntil([&] { return anyNameStartsWith(folder, ".quillet-"); }))
        << "the job ended before it could be stopped";
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(print.stopWith(SIGTERM), 143);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 1s);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"hex.txt"});
}

TEST(StopSignal, WaitingStandardInputLeavesNoCopy) {
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(strsignal(c.signalNumber));
        TempFolder folder, tmp;
        RunningPrint print({"-d", "PDF", "-"}, folder.path(), {"TMPDIR=" + tmp.path()});
        ASSERT_TRUE(print.started());
        ASSERT_TRUE(print.waitUntil([&] { return anyNameStartsWith(tmp, "quillet-print."); }));
        EXPECT_EQ(print.stopWith(c.signalNumber), c.exitStatus);
        EXPECT_TRUE(tmp.names().empty());
        EXPECT_TRUE(folder.names().empty());
    }
}

// A reader that goes away (SIGPIPE for a program that does not ignore it) ends the job
// through its error path: no copy of standard input stays behind.
TEST(StopSignal, ClosedOutputPipeLeavesNoCopyOfStandardInput) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::size_t keepBytes;
    };
    const Case cases[] = {
        {"PDF to a reader that takes 100 bytes", {"-o", "-", "-"}, 100},
        {"PDF to a reader that takes nothing", {"-o", "-", "-"}, 0},
        {"a file, with the report to a reader that takes nothing", {"-d", "PDF", "-"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder, tmp;
        folder.write("big.txt", bigText());
        std::vector<std::string> argv{kQuilletPrint};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult run =
            runIntoShortReader(argv, RunSettings{folder.path(), {}, {"TMPDIR=" + tmp.path()}, {}},
                               folder / "big.txt", c.keepBytes);
        EXPECT_NE(run.status, -1) << "killed by a signal";
        EXPECT_TRUE(tmp.names().empty());
    }
}

TEST(StopSignal, BinaryStandardInputIsRefusedWithoutCopyingItAll) {
    // A pipe that gives 64 KiB of NUL bytes and then stays open without more, as /dev/zero
    // would go on for ever: the first 64 KiB must be enough to refuse it.
    TempFolder folder, tmp, fifoFolder;
    const std::string fifo = fifoFolder / "zeros";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::promise<void> finished;
    std::thread writer([&fifo, done = finished.get_future()] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0)
            return;
        const std::string zeros(64 * 1024, '\0');
        if (::write(fd, zeros.data(), zeros.size()) < 0) {
            // The program went away before reading: the run below says so.
        }
        done.wait();
        ::close(fd);
    });
    const RunResult run =
        runIntoShortReader({kQuilletPrint, "-o", "out.pdf", "-"},
                           RunSettings{folder.path(), {}, {"TMPDIR=" + tmp.path()}, {}}, fifo, 0);
    finished.set_value();
    writer.join();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("binary"), std::string::npos) << run.err;
    EXPECT_TRUE(tmp.names().empty());
    EXPECT_TRUE(folder.names().empty());
}

TEST(StopSignal, QueueJobIsCancelledOnTheServer) {
    QUILLET_NEEDS_PRIVATE_SERVER();
    constexpr const char* kQueue = "QuilletCancel";
    TempFolder folder;
    folder.write("big.txt", bigText());
    int newest = 0;
    for (const auto& [id, state] : serverJobs(kQueue, 0))
        newest = std::max(newest, id);

    RunningPrint print({"-d", kQueue, "big.txt"}, folder.path(), {});
    ASSERT_TRUE(print.started());
    ASSERT_TRUE(print.waitUntil([&] { return !serverJobs(kQueue, newest).empty(); }))
        << "the job ended before it could be stopped";
    EXPECT_EQ(print.stopWith(SIGINT), 130);
    const auto jobs = serverJobs(kQueue, newest);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED) << "job " << jobs[0].id;
}

}  // namespace
}  // namespace quillet::testing
