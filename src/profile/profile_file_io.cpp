#include "profile/profile_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/translation.h"

namespace quillet {

namespace {

constexpr std::size_t kChunk = 16 * 1024;

// what: the text with %1 for the path.
std::string failure(const char* what, const std::string& path, int error) {
    return formatted(what, {path}) + ": " + std::strerror(error);
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a failure here leaves a correct file, so it is not an
// error worth reporting.
void syncDirectoryOf(const std::string& path) {
    FileDescriptor dir(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

FileDescriptor createExclusive(const std::string& path) {
    // O_EXCL with O_NOFOLLOW: a link planted under the temporary name is never written through.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    FileDescriptor fd(::open(path.c_str(), flags, 0666));
    if (!fd.valid() && errno == EEXIST && ::unlink(path.c_str()) == 0) {
        // A leftover of an earlier save that died before its rename.
        fd = FileDescriptor(::open(path.c_str(), flags, 0666));
    }
    return fd;
}

Status writeDurably(FileDescriptor& fd, std::string_view bytes, const std::string& path) {
    if (!writeAll(fd.get(), bytes))
        return Status::failure(failure(_("cannot write %1"), path, errno));
    if (::fsync(fd.get()) != 0)
        return Status::failure(failure(_("cannot flush %1"), path, errno));
    if (!fd.close())
        return Status::failure(failure(_("cannot close %1"), path, errno));
    return Status::success();
}

// A profile the user made private stays private after the save replaced it.
void keepModeOf(const std::string& path, const FileDescriptor& replacement) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        ::fchmod(replacement.get(), info.st_mode & 07777);
}

}  // namespace

FileRead readBoundedFile(const std::string& path, std::size_t limit) {
    FileRead result;
    // Non-blocking, so that a pipe put in place of the file cannot stall the open.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        result.outcome = errno == ENOENT ? ReadOutcome::absent : ReadOutcome::failed;
        result.error = failure(_("cannot open %1"), path, errno);
        return result;
    }
    const Expected<FileKind> kind = fileKindOf(fd.get());
    if (!kind || *kind != FileKind::regular) {
        result.error = formatted(_("cannot read %1: not a regular file"), {path});
        return result;
    }
    // One byte more than allowed tells a file at the limit from a larger one.
    Expected<std::string> bytes = readAll(fd.get(), limit + 1);
    if (!bytes) {
        result.error = formatted(_("cannot read %1"), {path}) + ": " + bytes.error();
        return result;
    }
    if (bytes->size() > limit) {
        result.outcome = ReadOutcome::tooLarge;
        result.error = formatted(_("%1 is larger than %2 bytes"), {path, std::to_string(limit)});
        return result;
    }
    result.bytes = std::move(*bytes);
    result.outcome = ReadOutcome::read;
    return result;
}

std::string temporaryPathFor(const std::string& path) {
    return path + ".tmp" + std::to_string(::getpid());
}

Status writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = temporaryPathFor(path);
    FileDescriptor fd = createExclusive(temporary);
    if (!fd.valid())
        return Status::failure(failure(_("cannot create %1"), temporary, errno));
    keepModeOf(path, fd);
    Status status = writeDurably(fd, bytes, temporary);
    if (status.ok() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        status = Status::failure(failure(_("cannot replace %1"), path, errno));
    }
    if (!status.ok()) {
        ::unlink(temporary.c_str());
        return status;
    }
    syncDirectoryOf(path);
    return status;
}

Status copyFile(const std::string& from, const std::string& to) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source.valid())
        return Status::failure(failure(_("cannot open %1"), from, errno));
    // A new file that then takes the name: whatever held the name before, a link to a file
    // elsewhere included, is replaced and never written through.
    const std::string temporary = temporaryPathFor(to);
    FileDescriptor target = createExclusive(temporary);
    if (!target.valid())
        return Status::failure(failure(_("cannot create %1"), temporary, errno));
    keepModeOf(from, target);
    Status status;
    char buffer[kChunk];
    for (;;) {
        const ssize_t got = readSome(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            status = Status::failure(failure(_("cannot read %1"), from, errno));
            break;
        }
        if (got == 0) {
            status = writeDurably(target, {}, temporary);
            break;
        }
        if (!writeAll(target.get(), std::string_view(buffer, static_cast<std::size_t>(got)))) {
            status = Status::failure(failure(_("cannot write %1"), temporary, errno));
            break;
        }
    }
    if (status.ok() && ::rename(temporary.c_str(), to.c_str()) != 0)
        status = Status::failure(failure(_("cannot create %1"), to, errno));
    if (!status.ok())
        ::unlink(temporary.c_str());
    return status;
}

}  // namespace quillet
