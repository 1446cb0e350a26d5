/*
 * Copies an input descriptor into a file in a fresh temporary folder, which the StdinCopy object
 * owns and removes when destroyed. While copying, the first bytes are collected to tell binary
 * input from text, and a stop token can end the wait for more. Failures are kept as an error text
 * and returned as false; binary input is not a failure but a separate flag.
 */
#include "cli/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "base/binary_probe.h"
#include "base/posix_file.h"
#include "base/translation.h"
#include "cli/stop_signals.h"
#include "render/decoded_file.h"

namespace quillet {
namespace {

std::string reasonFor(int errorNumber) {
    return systemErrorText(errorNumber);
}

// Waits until fd has data or its end, or a stop signal arrives (false, with the token set).
bool waitForInput(int fd, const StopSignalsHeld& held, const CancelToken& stop) {
    pollfd wanted{fd, POLLIN, 0};
    while (!stop.cancelled()) {
        // ppoll swaps in the wait mask only while it sleeps, so a held signal cannot slip in
        // between the check of the token and the wait. Errors other than EINTR also return true,
        // leaving the read to report them.
        if (::ppoll(&wanted, 1, nullptr, &held.waitMask()) > 0 || errno != EINTR)
            return true;
    }
    return false;
}

}  // namespace

bool isSameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // Device and inode together identify a file, so links to it match. If either path cannot be
    // examined the answer is false, even for two equal paths.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

StdinCopy::~StdinCopy() {
    // The file goes first, as rmdir removes only an empty folder. An empty path means that step
    // was never reached.
    if (!path_.empty())
        ::unlink(path_.c_str());
    if (!folder_.empty())
        ::rmdir(folder_.c_str());
}

bool StdinCopy::fail(const std::string& what, int errorNumber) {
    error_ = what + ": " + reasonFor(errorNumber);
    return false;
}

bool StdinCopy::copyFrom(int fd, const CancelToken* stop, const std::string& encoding) {
    return copyFrom(fd, stop, "stdin", _("standard input"), encoding, false);
}

bool StdinCopy::copyFrom(int fd, const CancelToken* stop, const std::string& name,
                         const std::string& source, const std::string& encoding, bool keepBinary) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folderTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillet-print.XXXXXX";
    if (::mkdtemp(folderTemplate.data()) == nullptr) {
        return fail(formatted(_("cannot make a temporary folder for %1"), {source}), errno);
    }
    // Stored only once mkdtemp has made the folder and filled in the X's, so the destructor never
    // touches a name that was not created.
    folder_ = folderTemplate;
    const std::string target = folder_ + "/" + name;
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return fail(formatted(_("cannot make a temporary file for %1"), {source}), errno);
    path_ = target;

    std::vector<char> buffer(64 * 1024);
    // Only a copy that can be stopped holds the signals back; otherwise they act as usual.
    std::optional<StopSignalsHeld> held;
    if (stop != nullptr)
        held.emplace();
    std::string head;  // the first bytes, which tell binary input
    // With keepBinary the input counts as judged from the start, so the probe never runs.
    bool judged = keepBinary;
    for (;;) {
        if (held && !waitForInput(fd, *held, *stop))
            return fail(formatted(_("cannot read %1"), {source}), EINTR);
        const ssize_t got = readSome(fd, buffer.data(), buffer.size());
        if (got < 0)
            return fail(formatted(_("cannot read %1"), {source}), errno);
        if (got == 0)
            break;
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
        if (!writeAll(out.get(), bytes)) {
            return fail(formatted(_("cannot copy %1 to %2"), {source, path_}), errno);
        }
        // Binary input is refused by its first bytes; copying the rest (/dev/zero never
        // ends) would only fill the disk first.
        if (!judged) {
            // Reads may be short, so the head is topped up to exactly the probe size: with 100
            // bytes held, at most kBinaryProbeBytes - 100 are added.
            head.append(bytes.substr(0, kBinaryProbeBytes - head.size()));
            if (head.size() == kBinaryProbeBytes) {
                judged = true;
                // Leaving here still returns true with a partial copy, so binary_ has to be looked
                // at too.
                if ((binary_ = holdsNulCharacters(head, encoding)))
                    break;
            }
        }
    }
    // Input that ended before filling the probe is judged by what there was.
    if (!judged)
        binary_ = holdsNulCharacters(head, encoding);
    // Some write errors surface only on closing, so the copy counts as complete only after this.
    if (!out.close())
        return fail(formatted(_("cannot copy %1 to %2"), {source, path_}), errno);
    return true;
}

}  // namespace quillet
