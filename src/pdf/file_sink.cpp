#include "pdf/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>

#include "base/translation.h"
#include "pdf/output_target.h"

namespace quillet {
namespace {

constexpr int kTemporaryNameTries = 100;
constexpr char kTemporaryPrefix[] = ".quillet-";
constexpr std::size_t kSuffixLength = 8;
// A partial file this old belongs to no document still being written: its run was killed.
constexpr std::time_t kStaleSeconds = 24 * 60 * 60;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string randomSuffix(std::mt19937& random) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kDigits) - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        suffix += kDigits[pick(random)];
    return suffix;
}

bool isTemporaryName(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) ||
        name.size() != sizeof(kTemporaryPrefix) - 1 + kSuffixLength)
        return false;
    return std::all_of(name.begin() + sizeof(kTemporaryPrefix) - 1, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A run killed before its rename (SIGKILL, a power cut) leaves its hidden partial file; the
// next run into the folder removes ours that are more than a day old.
void removeStalePartialFiles(const std::string& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec)
        return;
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryName(name))
            continue;
        struct stat info {};
        const std::string path = entry.path().string();
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || now - info.st_mtime < kStaleSeconds)
            continue;
        ::unlink(path.c_str());
    }
}

bool pathExists(const std::string& path) {
    struct stat info {};
    // lstat rather than stat, so a symbolic link counts as existing even when the file it points
    // to does not.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

FileSink::FileSink(std::string path, std::function<std::string(int)> nextName, int lastNumber)
    : FileSink(std::move(path), false, std::move(nextName), lastNumber) {}

FileSink::FileSink(std::string path, bool overwrite)
    : FileSink(std::move(path), overwrite, {}, 0) {}

FileSink::FileSink(std::string path, bool overwrite, std::function<std::string(int)> nextName,
                   int lastNumber)
    : path_(std::move(path)),
      overwrite_(overwrite),
      nextName_(std::move(nextName)),
      lastNumber_(lastNumber) {
    while (!overwrite_ && pathExists(path_)) {
        if (!takeNextName()) {
            fail(path_, EEXIST);
            return;
        }
    }
    const Expected<OutputTarget> target = resolveOutputTarget(path_);
    if (!target) {
        error_ = target.error();
        return;
    }
    if (target->kind == OutputTarget::Kind::writeThrough) {
        openWriteThrough(*target);
        return;
    }
    finalPath_ = target->path;
    openTemporary();
}

void FileSink::openWriteThrough(const OutputTarget& target) {
    // The qualifier is needed: the member function of the same name hides the free one.
    const Expected<int> opened = quillet::openWriteThrough(target);
    if (!opened) {
        error_ = opened.error();
        return;
    }
    const int fd = *opened;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // Saved first, because close() may change errno.
        const int why = errno;
        ::close(fd);
        fail(path_, why);
        return;
    }
    file_.reset(file);
    writeThrough_ = true;
}

FileSink::~FileSink() {
    if (!finished_)
        cancel();
}

bool FileSink::fail(const std::string& what, int errorNumber) {
    // A short write without errno set still must not read as success.
    if (error_.empty())
        error_ = what + ": " + std::strerror(errorNumber != 0 ? errorNumber : EIO);
    return false;
}

void FileSink::openTemporary() {
    // Our own names rather than mkstemp, so the file gets the usual umask permissions. The
    // name is short and fixed in length, so any target name the folder allows works.
    std::random_device seed;
    std::mt19937 random(seed());
    // A file that is replaced keeps its mode (and, for root, its owner), so a private file
    // stays private; the partial file is private from the start and has that mode before
    // the rename.
    struct stat replaced {};
    const bool replacing = ::stat(finalPath_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    removeStalePartialFiles(folderOf(finalPath_));
    const std::string stem = folderOf(finalPath_) + "/" + kTemporaryPrefix;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string candidate = stem + randomSuffix(random);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              replacing ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            fail(folderOf(finalPath_), errno);
            return;
        }
        if (replacing) {
            // Owner first: a change of owner clears the set-id bits the mode then restores.
            // Anyone but root may only keep the group, and only one of theirs; a group the
            // user is not in stays the user's own, which is no reason to fail the job.
            const uid_t owner = ::geteuid() == 0 ? replaced.st_uid : static_cast<uid_t>(-1);
            if (::fchown(fd, owner, replaced.st_gid) != 0) {
            }
            (void)::fchmod(fd, replaced.st_mode & 07777);
        }
        std::FILE* file = ::fdopen(fd, "wb");
        if (file == nullptr) {
            const int why = errno;
            ::close(fd);
            ::unlink(candidate.c_str());
            fail(candidate, why);
            return;
        }
        tempPath_ = candidate;
        file_.reset(file);
        return;
    }
    fail(folderOf(finalPath_), EEXIST);
}

bool FileSink::write(const unsigned char* data, std::size_t size) {
    // Once an error is noted no later write is accepted, so a document with a gap in it cannot
    // reach finish() as a success.
    if (!error_.empty() || finished_ || !file_)
        return false;
    if (size == 0)
        return true;
    if (std::fwrite(data, 1, size, file_.get()) != size)
        return fail(path_, errno);
    return true;
}

bool FileSink::moveIntoPlace() {
    if (writeThrough_)
        return true;
    if (overwrite_) {
        if (std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0)
            return fail(finalPath_, errno);
        return true;
    }
    // Never replaces a file that appeared while the document was written; with numbered
    // names, one that another run took meanwhile sends this one to the next name.
    for (;;) {
        if (::renameat2(AT_FDCWD, tempPath_.c_str(), AT_FDCWD, finalPath_.c_str(),
                        RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EINVAL || errno == ENOSYS) {
            if (::link(tempPath_.c_str(), finalPath_.c_str()) == 0) {
                ::unlink(tempPath_.c_str());
                return true;
            }
        }
        if (errno != EEXIST || !takeNextName())
            return fail(finalPath_, errno);
    }
}

bool FileSink::takeNextName() {
    if (!nextName_ || number_ >= lastNumber_)
        return false;
    path_ = nextName_(++number_);
    finalPath_ = path_;
    return true;
}

Expected<SpoolReceipt> FileSink::finish() {
    if (finished_)
        return Failure{error_.empty() ? path_ + ": " + _("document already finished") : error_};
    if (error_.empty() && file_) {
        std::FILE* file = file_.release();
        if (std::fflush(file) != 0 || std::ferror(file) != 0)
            fail(path_, errno);
        if (std::fclose(file) != 0)
            fail(path_, errno);
    }
    if (error_.empty() && moveIntoPlace()) {
        finished_ = true;
        tempPath_.clear();
        return SpoolReceipt{0, path_, {}};  // the name taken, when numbered
    }
    cancel();
    return Failure{error_};
}

void FileSink::cancel() {
    file_.reset();
    removeTemporary();
    finished_ = true;
}

void FileSink::removeTemporary() {
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace quillet
