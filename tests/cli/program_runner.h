// Runs quillet-print (or a poppler tool) as a child process in a folder of its own and
// captures its exit status, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quillet::testing {

inline const std::string kQuilletPrint = QUILLET_BINARY_DIR "/quillet-print";

// A fresh temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "quillet-cli-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr)
            path_ = name;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(*this / name, std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool has(const std::string& name) const { return std::filesystem::exists(*this / name); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }

private:
    std::string path_;
};

struct RunResult {
    int status = -1;  // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
    double cpuSeconds = 0;  // user and system time the child used
};

struct RunSettings {
    std::string folder;               // working folder of the child
    std::string input;                // what its standard input holds
    std::vector<std::string> setEnv;  // NAME=VALUE added to the environment
    std::vector<std::string> unsetEnv;
};

// argv[0] is the program's path.
inline RunResult runProgram(const std::vector<std::string>& argv, const RunSettings& settings) {
    TempFolder capture;
    capture.write("in", settings.input);
    const std::string in = capture / "in", out = capture / "out", err = capture / "err";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(settings.folder.c_str()) != 0)
            ::_exit(127);
        const int inFd = ::open(in.c_str(), O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (inFd < 0 || outFd < 0 || errFd < 0)
            ::_exit(127);
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        for (const std::string& name : settings.unsetEnv)
            ::unsetenv(name.c_str());
        for (const std::string& assignment : settings.setEnv) {
            const std::size_t equals = assignment.find('=');
            ::setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(),
                     1);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    RunResult result;
    int raw = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &raw, 0, &usage) == child) {
        if (WIFEXITED(raw))
            result.status = WEXITSTATUS(raw);
        result.cpuSeconds =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    result.out = capture.read("out");
    result.err = capture.read("err");
    return result;
}

// Runs argv with standard input read from inputPath and standard output into a pipe whose
// reader takes at most keepBytes and then goes away, as `| head -c N` does (0: as `| true`).
// out holds what the reader took.
inline RunResult runIntoShortReader(const std::vector<std::string>& argv,
                                    const RunSettings& settings, const std::string& inputPath,
                                    std::size_t keepBytes) {
    TempFolder capture;
    const std::string err = capture / "err";
    int output[2];
    if (::pipe(output) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(output[0]);
        if (::chdir(settings.folder.c_str()) != 0)
            ::_exit(127);
        const int inFd = ::open(inputPath.c_str(), O_RDONLY);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (inFd < 0 || errFd < 0)
            ::_exit(127);
        ::dup2(inFd, 0);
        ::dup2(output[1], 1);
        ::dup2(errFd, 2);
        for (const std::string& assignment : settings.setEnv) {
            const std::size_t equals = assignment.find('=');
            ::setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(),
                     1);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(output[1]);
    RunResult result;
    char buffer[4096];
    while (result.out.size() < keepBytes) {
        const ssize_t got =
            ::read(output[0], buffer, std::min(sizeof buffer, keepBytes - result.out.size()));
        if (got <= 0)
            break;
        result.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int raw = 0;
    if (child > 0 && ::waitpid(child, &raw, 0) == child && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    result.err = capture.read("err");
    return result;
}

// quillet-print with args, in folder, reading input.
inline RunResult runQuilletPrint(const std::vector<std::string>& args, const std::string& folder,
                                 const std::string& input = {}) {
    std::vector<std::string> argv{kQuilletPrint};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, RunSettings{folder, input, {}, {}});
}

// The text of a PDF, laid out as on the page.
inline std::string pdfText(const std::string& path) {
    return runProgram({"/usr/bin/pdftotext", "-layout", path, "-"}, RunSettings{"/", {}, {}, {}})
        .out;
}

// One field of pdfinfo's report ("Pages", "Page size"), without its label.
inline std::string pdfInfo(const std::string& path, const std::string& field) {
    const std::string report =
        runProgram({"/usr/bin/pdfinfo", path}, RunSettings{"/", {}, {}, {}}).out;
    const std::size_t at = report.find(field + ":");
    if (at == std::string::npos)
        return {};
    std::size_t start = report.find_first_not_of(' ', at + field.size() + 1);
    const std::size_t end = report.find('\n', start);
    return report.substr(start, end - start);
}

inline std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "source line " + std::to_string(i) + "\n";
    return text;
}

}  // namespace quillet::testing
