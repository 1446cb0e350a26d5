// quillet-print against the private server's queue that asks for a login (QuilletLocked),
// reached over the server's loopback TCP port: on its socket cupsd trusts the caller's uid
// and refuses instead of asking.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "cli/program_runner.h"
#include "support/private_server.h"

namespace quillet::testing {
namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PasswordServer : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLET_NEEDS_PRIVATE_SERVER();
        serverDir = std::filesystem::path(privateServerSocket()).parent_path();
        const PrivateLogin login = privateServerLogin();
        if (!login.missing.empty())
            GTEST_SKIP() << login.missing;
        user = login.user;
        password = login.password;
        address = "127.0.0.1:" + login.port;
        marker = "locked-" + std::to_string(::getpid()) + "-";
        // The queue writes every job to one file: the tests that print there take turns on it,
        // or one would read another's job there.
        queueLock = std::make_unique<QueueLock>("QuilletLocked");
        ASSERT_TRUE(queueLock->held());
    }
    // quillet-print without a controlling terminal (setsid), as a script or a service runs it.
    RunResult runDetached(std::vector<std::string> args) {
        std::vector<std::string> argv{"/usr/bin/timeout", "120", "/usr/bin/setsid", "-w",
                                      kQuilletPrint};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProgram(
            argv,
            RunSettings{
                folder.path(), {}, {"CUPS_SERVER=" + address, "QUILLET_SERVER_TIMEOUT=20"}, {}});
    }

    void writePasswordFile(const std::string& name, const std::string& content, mode_t mode) {
        folder.write(name, content);
        ::chmod((folder / name).c_str(), mode);
    }

    bool arrived(const std::string& text) {
        const std::string out = (serverDir / "out" / "QuilletLocked.pdf").string();
        for (int i = 0; i < 150; ++i) {
            if (std::filesystem::exists(out) && contains(pdfText(out), text))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    // Nothing the run wrote, and nothing the server logged, holds the password.
    void expectPasswordNowhere(const RunResult& r) {
        EXPECT_FALSE(contains(r.out, password));
        EXPECT_FALSE(contains(r.err, password));
        for (const char* log : {"error_log", "access_log", "page_log"})
            EXPECT_FALSE(contains(readAll(serverDir / "logs" / log), password)) << log;
    }

    std::filesystem::path serverDir;
    std::string address, user, password, marker;
    std::unique_ptr<QueueLock> queueLock;
    TempFolder folder;
};

TEST_F(PasswordServer, PasswordFileLogsInOrFailsSayingWhy) {
    struct Case {
        const char* what;
        std::string fileContent;  // empty: no --password-file
        mode_t mode;
        int status;
        std::string said;  // in standard error, or standard output for a printed job
        bool prints;
    };
    const Case cases[] = {
        {"right password", password + "\n", 0600, 0, "sent to QuilletLocked as job ", true},
        {"right password, no line end", password, 0400, 0, "sent to QuilletLocked as job ", true},
        {"wrong password", "not-" + password + "\n", 0600, 1,
         "the print server did not accept the password for " + user + " (1 try)", false},
        {"no password and no terminal", "", 0600, 1,
         "asks for a user name and password, and none was given", false},
        {"file others may read", password + "\n", 0644, 2, "others may read it", false},
        {"empty file", "\n", 0600, 2, "holds no password", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = marker + std::to_string(index++);
        folder.write("job.txt", text + "\n");
        std::vector<std::string> args{"-U", user, "-d", "QuilletLocked", "job.txt"};
        if (!c.fileContent.empty()) {
            writePasswordFile("pw", c.fileContent, c.mode);
            args.insert(args.begin(), {"--password-file", "pw"});
        }
        const auto started = Clock::now();
        const RunResult r = runDetached(args);
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count();
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(contains(c.prints ? r.out : r.err, c.said)) << r.out << r.err;
        // A refused login ends at once (the server's own delay after a wrong password is
        // about 3 s), far below the timeout(1) bound of 120 s.
        EXPECT_LT(seconds, 30);
        if (c.prints) {
            EXPECT_TRUE(arrived(text));
        }
        if (c.status == 1 && c.fileContent.empty()) {
            EXPECT_TRUE(contains(r.err, "--password-file")) << r.err;
        }
        expectPasswordNowhere(r);
    }
}

// The terminal: a pseudo-terminal the program asks on, with what a user types.
struct TerminalRun {
    int status = -1;                // exit status; -1 when it did not exit by itself
    bool coreDumped = false;        // the kernel reports a core dump, wherever it went
    std::string shown;              // everything the terminal showed
    int questions = 0;              // how often it asked for the password
    bool echoOffWhileAsked = true;  // at every question, the terminal did not echo
    bool echoAfter = false;         // the terminal echoes again after the program ended
    std::string listings;      // its command line and environment, read while it ran after typing
    std::string memoryAtExit;  // its writable memory as it exits (traced runs only)
};

struct TerminalScript {
    std::string question;  // how each question ends (libcups words it in the user's language)
    std::vector<std::string> typed;  // each answer is followed by a line end; kCtrlC is not
    bool traceExit = false;          // stop the program as it exits and read its memory
    int signalAfterAnswers = 0;      // sent at the question that comes after the typed answers
    bool allowCore = false;          // the program may leave a core file in its folder
};

const std::string kCtrlC = "\x03";

bool echoes(int terminal) {
    termios settings{};
    return ::tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

// The command line and environment of a running process, as ps shows them to anyone.
std::string processListing(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    return readAll(proc + "/cmdline") + readAll(proc + "/environ");
}

// Every writable mapping of a stopped, traced process: where copies of a password would be.
std::string writableMemory(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream maps(proc + "/maps");
    const int mem = ::open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    std::string memory, line;
    while (mem >= 0 && std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[1] != 'w')
            continue;
        std::string block(to - from, '\0');
        const ssize_t got = ::pread(mem, block.data(), block.size(), static_cast<off_t>(from));
        if (got > 0)
            memory.append(block, 0, static_cast<std::size_t>(got));
    }
    if (mem >= 0)
        ::close(mem);
    return memory;
}

// Runs argv on a new pseudo-terminal whose own end the test keeps open, so its settings can
// be read after the program ends.
TerminalRun runOnTerminal(const std::vector<std::string>& argv, const std::string& folder,
                          const std::vector<std::string>& env, const TerminalScript& script) {
    TerminalRun run;
    int master = -1, terminal = -1;
    if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        ::setsid();
        const rlimit core{RLIM_INFINITY, RLIM_INFINITY};
        if (script.allowCore && ::setrlimit(RLIMIT_CORE, &core) != 0)
            ::_exit(127);
        if (::ioctl(terminal, TIOCSCTTY, 0) != 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(terminal, fd);
        for (const std::string& assignment : env)
            ::putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (child < 0)
        return run;
    if (script.traceExit)
        ::ptrace(PTRACE_SEIZE, child, nullptr, PTRACE_O_TRACEEXIT);
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    std::size_t answered = 0;
    bool ended = false;
    int raw = 0;
    auto readShown = [&](int waitMs) {
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            run.shown.append(buffer, static_cast<std::size_t>(got));
            waitMs = 0;
        }
    };
    while (!ended && Clock::now() < deadline) {
        readShown(50);
        // Type the next answer once the program has asked for it.
        std::size_t asked = 0;
        for (std::size_t at = run.shown.find(script.question); at != std::string::npos;
             at = run.shown.find(script.question, at + 1))
            ++asked;
        run.questions = static_cast<int>(asked);
        if (asked > answered && answered < script.typed.size()) {
            run.echoOffWhileAsked = run.echoOffWhileAsked && !echoes(terminal);
            const std::string& answer = script.typed[answered++];
            const std::string keys = answer == kCtrlC ? answer : answer + "\n";
            if (::write(master, keys.data(), keys.size()) < 0)
                break;
        } else if (asked > answered && script.signalAfterAnswers != 0) {
            ::kill(child, script.signalAfterAnswers);
            answered = asked;
        } else if (answered == script.typed.size()) {
            run.listings += processListing(child);
        }
        const pid_t changed = ::waitpid(child, &raw, WNOHANG);
        if (changed != child)
            continue;
        if (WIFEXITED(raw) || WIFSIGNALED(raw)) {
            ended = true;
        } else if (WIFSTOPPED(raw) && (raw >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            run.memoryAtExit = writableMemory(child);
            ::ptrace(PTRACE_CONT, child, nullptr, 0);
        } else if (WIFSTOPPED(raw)) {
            ::ptrace(PTRACE_CONT, child, nullptr, WSTOPSIG(raw));  // pass its signals on
        }
    }
    if (!ended) {
        ::kill(child, SIGKILL);  // it waited on: a hang, reported by the status
        ::waitpid(child, &raw, 0);
    }
    readShown(0);
    if (WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    run.coreDumped = WIFSIGNALED(raw) && WCOREDUMP(raw);
    run.echoAfter = echoes(terminal);
    ::close(master);
    ::close(terminal);
    return run;
}

TEST_F(PasswordServer, TerminalAsksWithoutEchoUpToThreeTimes) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        int status;
        int questions;
        std::string said;
    };
    const Case cases[] = {
        {"right at once", {password}, 0, 1, "sent to QuilletLocked as job "},
        {"right at the second try", {"nope", password}, 0, 2, "sent to QuilletLocked as job "},
        {"wrong three times",
         {"nope1", "nope2", "nope3"},
         1,
         3,
         "did not accept the password for " + user + " (3 tries)"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = marker + "tty-" + std::to_string(index++);
        folder.write("job.txt", text + "\n");
        const TerminalRun run = runOnTerminal(
            {kQuilletPrint, "--user", user, "-d", "QuilletLocked", "job.txt"}, folder.path(),
            {"CUPS_SERVER=" + address, "QUILLET_SERVER_TIMEOUT=20"}, {"127.0.0.1? ", c.typed});
        EXPECT_EQ(run.status, c.status) << run.shown;
        EXPECT_EQ(run.questions, c.questions) << run.shown;
        EXPECT_TRUE(run.echoOffWhileAsked);
        EXPECT_TRUE(run.echoAfter);
        EXPECT_TRUE(contains(run.shown, user + " ")) << "the question names the user";
        EXPECT_TRUE(contains(run.shown, c.said)) << run.shown;
        for (const std::string& typed : c.typed)
            EXPECT_FALSE(contains(run.shown, typed)) << "echoed: " << run.shown;
        if (c.status == 0) {
            EXPECT_TRUE(arrived(text));
        }
    }
}

// A core file the program left in folder, by the name the kernel's core pattern gives it
// (relative patterns only).
bool leftCore(const TempFolder& folder) {
    for (const std::string& name : folder.names())
        if (name.rfind("core", 0) == 0)
            return true;
    return false;
}

// Jobs of the password queue that a user sent (other tests print on it meanwhile).
int jobsOf(const std::string& who) {
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "QuilletLocked", 0, CUPS_WHICHJOBS_ALL);
    int found = 0;
    for (int i = 0; i < count; ++i)
        found += jobs[i].user && who == jobs[i].user ? 1 : 0;
    cupsFreeJobs(count, jobs);
    return found;
}

TEST_F(PasswordServer, CtrlCAtThePromptRestoresTheTerminalAndQueuesNothing) {
    // A user of this run alone, so that a job it left would be told from other tests' jobs.
    const std::string who = "ctrl-c-" + std::to_string(::getpid());
    folder.write("job.txt", "never printed\n");
    const TerminalRun run = runOnTerminal(
        {kQuilletPrint, "--user", who, "-d", "QuilletLocked", "job.txt"}, folder.path(),
        {"CUPS_SERVER=" + address, "QUILLET_SERVER_TIMEOUT=20"}, {"127.0.0.1? ", {kCtrlC}});
    EXPECT_EQ(run.questions, 1) << run.shown;
    EXPECT_TRUE(run.echoOffWhileAsked);
    EXPECT_TRUE(run.echoAfter) << "the terminal was left without echo";
    EXPECT_EQ(run.status, 130) << run.shown;
    EXPECT_FALSE(contains(run.shown, "sent to QuilletLocked")) << run.shown;
    EXPECT_EQ(jobsOf(who), 0) << "a job was created";
    EXPECT_EQ(folder.names(), std::vector<std::string>{"job.txt"});
}

// The password shows in no process listing while the job runs, no copy is left in the
// program's memory as it exits, and a program killed while it holds one leaves no core.
TEST_F(PasswordServer, PasswordInNoListingCoreOrLeftoverMemory) {
    const std::vector<std::string> env{"CUPS_SERVER=" + address, "QUILLET_SERVER_TIMEOUT=20"};
    const std::vector<std::string> print{kQuilletPrint, "--user",        user,
                                         "-d",          "QuilletLocked", "job.txt"};
    folder.write("job.txt", marker + "memory\n");
    TerminalScript typed{"127.0.0.1? ", {password}};
    // A program holding a password refuses other tracers than root; a sanitizer's program
    // reserves terabytes of shadow and heap, too much to read back.
    typed.traceExit = ::geteuid() == 0 && !kSanitized;
    const TerminalRun run = runOnTerminal(print, folder.path(), env, typed);
    ASSERT_EQ(run.status, 0) << run.shown;
    EXPECT_TRUE(contains(run.listings, "QuilletLocked")) << "the listing was not read";
    EXPECT_FALSE(contains(run.listings, password));
    if (typed.traceExit) {
        EXPECT_GT(run.memoryAtExit.size(), 100000u) << "the memory was not read";
        EXPECT_FALSE(contains(run.memoryAtExit, password)) << "a copy outlived the job";
    }

    // The core pattern decides where cores go (a file here, or a program it pipes to); the
    // kernel's exit status says whether a dump was taken at all. A program that does not
    // protect itself shows that this machine takes them.
    TempFolder control;
    TerminalScript quit{"127.0.0.1? ", {}};
    quit.signalAfterAnswers = SIGQUIT;
    quit.allowCore = true;
    const TerminalRun unprotected = runOnTerminal(
        {"/bin/sh", "-c", "printf '127.0.0.1? '; exec head -c 1"}, control.path(), {}, quit);
    if (!unprotected.coreDumped && !leftCore(control))
        GTEST_SKIP() << "this machine takes no core dumps (core_pattern pipes to a missing "
                        "program, or cores are off)";
    // Asked again after a refused password: the first one is still held.
    TempFolder held;
    held.write("job.txt", marker + "core\n");
    TerminalScript refused{"127.0.0.1? ", {"first-" + password}};
    refused.signalAfterAnswers = SIGQUIT;
    refused.allowCore = true;
    const TerminalRun killed = runOnTerminal(print, held.path(), env, refused);
    EXPECT_EQ(killed.questions, 2) << killed.shown;
    EXPECT_FALSE(killed.coreDumped) << "a core was dumped while a password was held";
    EXPECT_FALSE(leftCore(held)) << "a core was written while a password was held";
}

TEST(QuilletPrintPassword, NeverAnArgument) {
    TempFolder folder;
    folder.write("a.txt", "x\n");
    const RunResult r =
        runQuilletPrint({"--password", "hunter2", "-o", "a.pdf", "a.txt"}, folder.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "--password-file")) << r.err;
    EXPECT_FALSE(contains(r.err, "hunter2")) << r.err;
    EXPECT_FALSE(folder.has("a.pdf"));
}

}  // namespace
}  // namespace quillet::testing
