#include "print/job_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/binary_probe.h"
#include "base/posix_file.h"
#include "base/translation.h"
#include "base/worker_pool.h"
#include "print/page_range.h"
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

}  // namespace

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

bool JobPlan::asks(JobQuestion question) const {
    return std::find(questions.begin(), questions.end(), question) != questions.end();
}

Expected<FileDescriptor> openJobFile(const std::string& path) {
    OpenedJobFile opened = openChecked(path);
    if (!opened.problem.empty())
        return Failure{opened.problem};
    return std::move(opened.file);
}

namespace {

// One file's checks: it opens as a regular file and its first bytes can be read. A job of
// one file settles its terminal colours here; each file of several settles its own when
// it is printed.
Status checkJobFile(const std::string& path, JobPlan& plan, JobRefusal* refusedFor,
                    bool settleColours) {
    const OpenedJobFile opened = openChecked(path);
    if (refusedFor != nullptr)
        *refusedFor = opened.refusal;
    if (!opened.problem.empty()) {
        const bool unreadable = opened.refusal == JobRefusal::unreadable;
        return Status::failure(unreadable ? _("cannot read: ") + opened.problem : opened.problem);
    }
    // Judged on the decoded text: UTF-16 holds NUL bytes in every ASCII character.
    const Expected<std::string> head = readAll(opened.file.get(), kBinaryProbeBytes);
    if (!head)
        return Status::failure(_("cannot read: ") + head.error());
    if (holdsNulCharacters(*head, plan.snapshot.listing.encoding)) {
        if (!plan.asks(JobQuestion::binaryFile))
            plan.questions.push_back(JobQuestion::binaryFile);
        plan.binaryFiles.push_back(path);
    }
    if (settleColours && plan.snapshot.listing.terminalColours != TerminalColours::off)
        settleTerminalColours(opened.file.get(), plan.snapshot);
    return Status::success();
}

}  // namespace

Expected<JobPlan> buildJob(const JobRequest& request, JobRefusal* refusedFor,
                           std::string* refusedFile) {
    if (refusedFor != nullptr)
        *refusedFor = JobRefusal::settings;
    JobPlan plan;
    JobSnapshot& job = plan.snapshot;
    job.path = request.files.empty() ? request.path : request.files.front();
    job.layout = request.settings.layout;
    job.font = request.settings.font;
    job.listing = request.settings.listing;
    if (job.listing.jobThreads <= 0)
        job.listing.jobThreads = usableCores();
    job.highlight = request.settings.highlight;
    if (request.monochrome)
        job.highlight.style = HighlightStyle::mono;
    job.files = request.files;
    job.index = request.index && !request.files.empty();
    job.duplex = request.duplex;

    if (Status encoding = checkEncodingName(job.listing.encoding); !encoding)
        return Failure{encoding.error()};
    if (Status computed = computePageGeometry(request.margins, request.form, job.geometry);
        !computed)
        return Failure{computed.error()};
    if (Status room = checkRoom(job.geometry, request.form); !room)
        return Failure{room.error()};
    if (!job.files.empty()) {
        const Expected<PageRange> range = PageRange::parse(job.listing.pages);
        if (range && !range->all())
            return Failure{_("a page range is for one file, not for a document of several")};
    }

    const std::vector<std::string> one{job.path};
    for (const std::string& path : job.files.empty() ? one : job.files) {
        if (Status checked = checkJobFile(path, plan, refusedFor, job.files.empty()); !checked) {
            if (refusedFile != nullptr)
                *refusedFile = path;
            return Failure{checked.error()};
        }
    }

    plan.marginsOutside = marginsOutsidePrintableArea(request.margins, request.form);
    if (!plan.marginsOutside.empty())
        plan.questions.push_back(JobQuestion::marginsOutside);
    return plan;
}

}  // namespace quillet
