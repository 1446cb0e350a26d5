// quillet-print against the private server's queue that asks for a login (QuilletLocked),
// reached over the server's loopback TCP port: on its socket cupsd trusts the caller's uid
// and refuses instead of asking.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/program_runner.h"
#include "support/private_server.h"

namespace quillet::testing {
namespace {

using Clock = std::chrono::steady_clock;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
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
        const std::string port = firstLine(serverDir / "tcp-port");
        user = firstLine(serverDir / "auth-user");
        password = firstLine(serverDir / "auth-password");
        if (port.empty() || user.empty() || password.empty())
            GTEST_SKIP() << "the private server has no password queue (older cupsd-private.sh)";
        address = "127.0.0.1:" + port;
        marker = "locked-" + std::to_string(::getpid()) + "-";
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
    int status = -1;
    std::string shown;  // everything the terminal showed
    int questions = 0;  // how often it asked for the password
};

// question: how each question of the program ends (libcups words it in the user's language).
TerminalRun runOnTerminal(const std::vector<std::string>& argv, const std::string& folder,
                          const std::vector<std::string>& env, const std::string& question,
                          const std::vector<std::string>& typed) {
    TerminalRun run;
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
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
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    std::size_t answered = 0;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (Clock::now() > deadline || ::poll(&p, 1, 200) < 0)
            break;
        if (p.revents & POLLIN) {
            char buffer[512];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            run.shown.append(buffer, static_cast<std::size_t>(got));
        } else if (p.revents & (POLLHUP | POLLERR)) {
            break;
        }
        // Type the next answer once the program has asked for it.
        std::size_t asked = 0;
        for (std::size_t at = run.shown.find(question); at != std::string::npos;
             at = run.shown.find(question, at + 1))
            ++asked;
        run.questions = static_cast<int>(asked);
        if (asked > answered && answered < typed.size()) {
            const std::string line = typed[answered++] + "\n";
            if (::write(master, line.data(), line.size()) < 0)
                break;
        }
    }
    if (Clock::now() > deadline)
        ::kill(child, SIGKILL);  // it waited on: a hang, reported by the status
    int raw = 0;
    if (::waitpid(child, &raw, 0) == child && WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    ::close(master);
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
            {"CUPS_SERVER=" + address, "QUILLET_SERVER_TIMEOUT=20"}, "127.0.0.1? ", c.typed);
        EXPECT_EQ(run.status, c.status) << run.shown;
        EXPECT_EQ(run.questions, c.questions) << run.shown;
        EXPECT_TRUE(contains(run.shown, user + " ")) << "the question names the user";
        EXPECT_TRUE(contains(run.shown, c.said)) << run.shown;
        for (const std::string& typed : c.typed)
            EXPECT_FALSE(contains(run.shown, typed)) << "echoed: " << run.shown;
        if (c.status == 0) {
            EXPECT_TRUE(arrived(text));
        }
    }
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
