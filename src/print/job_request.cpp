#include "print/job_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/binary_probe.h"
#include "base/posix_file.h"
#include "base/translation.h"
#include "render/decoded_file.h"
#include "render/terminal_escapes.h"

namespace quillet {
namespace {

std::string kindProblem(FileKind kind) {
    switch (kind) {
        case FileKind::regular:
            return {};
        case FileKind::directory:
            return _("it is a folder");
        case FileKind::stream:
            return _("it is a pipe or device, which cannot be read twice");
        case FileKind::other:
            break;
    }
    return _("it is not a regular file");
}

Status checkRoom(const PageGeometry& geometry, const HCINFO& form) {
    // A destination that has not said its paper yet (a server that does not answer) is
    // refused, with its own reason, when its device is opened.
    if (form.cx <= 0 || form.cy <= 0)
        return Status::success();
    const PageArea& a = geometry.normal;
    const PageArea& b = geometry.alternate;
    if (a.xRight <= a.xLeft || a.yTop <= a.yBottom || b.xRight <= b.xLeft) {
        return Status::failure(formatted(_("the margins leave no room on the %1 x %2 mm page"),
                                         {std::to_string(form.cx), std::to_string(form.cy)}));
    }
    return Status::success();
}

// The opened file, or why not: the system's reason (systemError) or the file's kind.
struct OpenedJobFile {
    FileDescriptor file;
    std::string problem;
    JobRefusal refusal = JobRefusal::unreadable;
};

JobRefusal refusalFor(FileKind kind) {
    switch (kind) {
        case FileKind::directory:
            return JobRefusal::folder;
        case FileKind::stream:
            return JobRefusal::stream;
        case FileKind::regular:
        case FileKind::other:
            break;
    }
    return JobRefusal::notRegular;
}

OpenedJobFile openChecked(const std::string& path) {
    // Non-blocking, so that opening a FIFO with no writer returns at once; the kind is then
    // judged on what was opened, not on what the name may name by now.
    OpenedJobFile opened;
    opened.file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!opened.file.valid()) {
        opened.problem = systemErrorText(errno);
        return opened;
    }
    const Expected<FileKind> kind = fileKindOf(opened.file.get());
    if (kind)
        opened.refusal = refusalFor(*kind);
    opened.problem = kind ? kindProblem(*kind) : kind.error();
    return opened;
}

// An automatic choice reads terminal colours when the file's start holds any; highlighting by
// detection leaves a file that brings colours of its own as they are.
void settleTerminalColours(int fd, JobSnapshot& job) {
    std::string start(kBinaryProbeBytes, '\0');
    const ssize_t got = ::pread(fd, start.data(), start.size(), 0);
    start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const bool coloured = holdsSgrSequence(start);
    if (job.listing.terminalColours == TerminalColours::automatic)
        job.listing.terminalColours = coloured ? TerminalColours::on : TerminalColours::off;
    if (coloured && readsTerminalColours(job.listing) && job.highlight.language == kHighlightAuto)
        job.highlight.language.clear();
}

}  // namespace

bool JobPlan::asks(JobQuestion question) const {
    return std::find(questions.begin(), questions.end(), question) != questions.end();
}

Expected<FileDescriptor> openJobFile(const std::string& path) {
    OpenedJobFile opened = openChecked(path);
    if (!opened.problem.empty())
        return Failure{opened.problem};
    return std::move(opened.file);
}

Expected<JobPlan> buildJob(const JobRequest& request, JobRefusal* refusedFor) {
    if (refusedFor != nullptr)
        *refusedFor = JobRefusal::settings;
    JobPlan plan;
    JobSnapshot& job = plan.snapshot;
    job.path = request.path;
    job.layout = request.settings.layout;
    job.font = request.settings.font;
    job.listing = request.settings.listing;
    job.highlight = request.settings.highlight;
    if (request.monochrome)
        job.highlight.style = HighlightStyle::mono;

    if (Status encoding = checkEncodingName(job.listing.encoding); !encoding)
        return Failure{encoding.error()};
    if (Status computed = computePageGeometry(request.margins, request.form, job.geometry);
        !computed)
        return Failure{computed.error()};
    if (Status room = checkRoom(job.geometry, request.form); !room)
        return Failure{room.error()};

    const OpenedJobFile opened = openChecked(request.path);
    if (refusedFor != nullptr)
        *refusedFor = opened.refusal;
    if (!opened.problem.empty()) {
        const bool unreadable = opened.refusal == JobRefusal::unreadable;
        return Failure{unreadable ? _("cannot read: ") + opened.problem : opened.problem};
    }
    // Judged on the decoded text: UTF-16 holds NUL bytes in every ASCII character.
    const Expected<std::string> head = readAll(opened.file.get(), kBinaryProbeBytes);
    if (!head)
        return Failure{_("cannot read: ") + head.error()};
    if (holdsNulCharacters(*head, job.listing.encoding))
        plan.questions.push_back(JobQuestion::binaryFile);
    if (job.listing.terminalColours != TerminalColours::off)
        settleTerminalColours(opened.file.get(), job);

    plan.marginsOutside = marginsOutsidePrintableArea(request.margins, request.form);
    if (!plan.marginsOutside.empty())
        plan.questions.push_back(JobQuestion::marginsOutside);
    return plan;
}

}  // namespace quillet
