/*
 * Turns parsed command-line options into printed jobs and an exit status. One setUp() pass settles
 * the profile, login, queue, paper form and margins in members that later jobs read, so it must
 * succeed before anything is printed. After that, files go either one by one or all together as
 * one document. Both routes build a job snapshot, may change its font size on a trial device, and
 * meet again in printAndReport(), which opens a new device for the real output. Messages are
 * written where they arise, and callers get only a bool or a status back.
 */
#include "cli/print_run.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "base/translation.h"
#include "cli/cli_program.h"
#include "cli/destination.h"
#include "cli/input_file.h"
#include "cli/job_settings.h"
#include "cli/password_source.h"
#include "cli/printer_list.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"
#include "cli/usage_text.h"
#include "device/missing_glyphs.h"
#include "fields/field_spec.h"
#include "fonts/font_families.h"
#include "fonts/font_library.h"
#include "print/autosize.h"
#include "print/job_files.h"
#include "print/job_request.h"
#include "print/margin_check.h"
#include "printer/job_device.h"
#include "printer/job_options.h"
#include "printer/orientation.h"
#include "printer/pdf_printer_device.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"
#include "profile/profile.h"
#include "profile/profile_damage.h"
#include "render/decoded_file.h"

namespace quillet {
namespace {

constexpr const char* kDefaultProfile = "QUILLET.INI";
// Font sizes are kept in 65536ths of a point, so 10 points are stored as 655360.
constexpr int32_t kOnePoint = 65536;
// N_ only marks the text for translation, since a constant is set before the message catalogue is
// open. Each use has to pass it through _() to show it in the user's language.
constexpr const char* kBinaryRefusal = N_("is a binary file (it holds NUL bytes), not printed");

// Has three outcomes. A state means the profile is used, an error ends the run, and neither of
// them means the job goes on with the first-start settings.
struct LoadedProfile {
    std::optional<AppState> state;
    std::string error;  // set when a profile named on the command line cannot be read
};

// Returns an empty string when the file can be read, otherwise the reason it cannot. stat follows
// links, so a link to a regular file passes. errno is turned into text directly after the failing
// call, before another call can change it.
std::string readableFileProblem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return _("not a regular file");
    if (::access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return {};
}

// The profile is only read, never written: the dialog owns it.
LoadedProfile loadProfileFor(const CliOptions& cli, std::FILE* err) {
    if (cli.noProfile)
        return {};
    // The default name has no folder, so the check below looks for it in the current folder.
    std::string path = cli.profilePath.value_or(kDefaultProfile);
    const std::string problem = readableFileProblem(path);
    // Only a profile the user named is worth an error. A missing default profile is normal and
    // leads silently to the first-start settings.
    if (!problem.empty()) {
        if (cli.profilePath)
            return {std::nullopt, formatted(_("--profile %1: %2"), {path, problem})};
        return {};
    }
    AppState state;
    ProfileNotes notes;
    const int loaded = loadProfile(state, path, &notes);
    // Damage is reported before the plain "no printer" case and returns from here, so one profile
    // does not draw both messages. A damaged profile that did not load gives an empty result
    // without an error, even when it was named with --profile, and the job then runs on the
    // first-start settings.
    if (!notes.empty()) {
        // One line however much is wrong: the dialog keeps the copy and can show it all.
        std::fprintf(err, "%s: %s; %s\n", kProgramName,
                     escapedForTerminal(profileDamageSummary(path, notes)).c_str(),
                     loaded ? _("the rest of it is used") : _("its settings are not used"));
        return loaded ? LoadedProfile{std::move(state), {}} : LoadedProfile{};
    }
    if (!loaded) {
        std::fprintf(err, "%s: %s\n", kProgramName,
                     formatted(_("%1 holds no printer, so its settings are not used"),
                               {escapedForTerminal(path)})
                         .c_str());
        return {};
    }
    return {std::move(state), {}};
}

// A file of a kind a job cannot read, in the words of this program.
std::string refusalText(JobRefusal refusal, const std::string& error) {
    // The three kinds that concern the sort of file get wording of their own. For the other two
    // the builder's error text already says what is wrong and is passed on unchanged.
    switch (refusal) {
        case JobRefusal::folder:
            return _("is a directory, not a file");
        case JobRefusal::stream:
            return _(
                "is a pipe or device, which cannot be read twice; give it as \"-\" (standard "
                "input) instead");
        case JobRefusal::notRegular:
            return _("is not a regular file");
        case JobRefusal::settings:
        case JobRefusal::unreadable:
            break;
    }
    return error;
}

// form_ starts zeroed, so a device that fills in no size is recognised here as having no paper.
// One missing dimension is enough to count as none.
bool hasPaper(const HCINFO& form) {
    return form.cx > 0 && form.cy > 0;
}

// Keeps references to the options and streams, so both must outlive it. Members such as printer_
// are dereferenced without a check after setUp(), which is why run() is the only public way in.
class PrintRun {
public:
    PrintRun(const CliOptions& cli, const RunStreams& io) : cli_(cli), io_(io) {}

    // A status from setUp() ends the run, while no value means go on. One failed file does not
    // stop the others but does decide the exit status. For example, with --recursive, an empty
    // folder followed by a folder of two text files prints both files and still returns
    // kExitJobFailed, because expandedArguments() has already set the status. The combined route
    // returns that same status when its document prints.
    int run() {
        if (const std::optional<int> status = setUp())
            return *status;
        int status = kExitOk;
        const std::vector<std::string> files = expandedArguments(status);
        if (files.empty())
            return kExitJobFailed;
        // -o names one PDF: with several files, one document of them is what is meant.
        if (cli_.combine || (cli_.outputPath && files.size() > 1))
            return printCombined(files) ? status : kExitJobFailed;
        for (const std::string& file : files) {
            // Checked between files, so a stop ends the whole run and not just the file being
            // printed.
            if (stopped())
                break;
            if (!printOne(file))
                status = kExitJobFailed;
        }
        return status;
    }

private:
    bool stopped() const { return isCancelled(io_.stop); }
    std::optional<int> setUp();
    std::optional<int> setUpFailure(const std::string& message, int status);
    void sayFaceUsedInstead();
    void sayFieldWarnings();
    bool printOne(const std::string& argument);
    std::vector<std::string> expandedArguments(int& status);
    bool printCombined(const std::vector<std::string>& files);
    JobRequest requestFor(const std::string& path) const;
    bool fail(const std::string& shownName, const std::string& reason);
    Expected<std::unique_ptr<PrintDevice>> openJob(const std::string& argument,
                                                   const std::string& path,
                                                   std::shared_ptr<FontLibrary> fonts);
    bool autoSize(const std::string& argument, const std::string& path, JobSnapshot& job,
                  const std::string& shownAs = {});
    bool sizeForPitch(const std::string& argument, const std::string& path, JobSnapshot& job);
    // Prints the built job on its device with the progress line, then reports it.
    bool printAndReport(const std::string& argument, const std::string& path,
                        const JobSnapshot& job, const std::string& shownName);
    Expected<JobSnapshot> buildFor(const std::string& shownName, const std::string& path);
    void reportPrinted(const std::string& shownName, const JobReport& outcome);
    std::string profilePath() const { return cli_.profilePath.value_or(kDefaultProfile); }
    // An absent output path compares unequal to "-", so no separate test is needed. The answer
    // holds only once setUp() has set pdf_.
    bool writesToStandardOutput() const { return pdf_ && cli_.outputPath == "-"; }
    std::optional<int> setUpLogin();
    std::string withLoginHint(const std::string& reason) const;

    const CliOptions& cli_;
    const RunStreams& io_;
    std::optional<AppState> profile_;
    PrintSettings settings_;
    PRQINFO3 queue_;
    // Decoded from queue_ after the command line's job options were applied to it, so it must be
    // decoded again if queue_ ever changes later.
    QueueJobOptions queueOptions_;
    bool pdf_ = false;
    bool marginsRefused_ = false;  // said once: every later file has the same margins
    std::unique_ptr<PrinterDevice> printer_;
    HCINFO form_{};
    MarginTexts margins_;
    SystemClock clock_;
    // Shared with the printer device, which asks the questions. Keeping a pointer here lets
    // withLoginHint() see afterwards whether a question could not be asked, and one typed password
    // can serve several connections.
    std::shared_ptr<CliPasswordPrompt> prompt_;
};

// Runs before setUp() lists the queues, so the user name is in place when the server is first
// contacted. Without a password file the prompt gets no password and asks on the terminal when a
// question comes.
std::optional<int> PrintRun::setUpLogin() {
    if (cli_.user)
        setServerUser(*cli_.user);
    std::optional<std::string> password;
    if (cli_.passwordFile) {
        Expected<std::string> read = readPasswordFile(*cli_.passwordFile);
        if (!read)
            return setUpFailure(read.error(), kExitUsage);
        password = std::move(read.value());
        // Moving a short string copies its characters and can leave them in the source's own
        // buffer, so the source is wiped too. The wipe has to follow the move, or the password
        // itself would be lost.
        wipeText(read.value());
    }
    prompt_ = std::make_shared<CliPasswordPrompt>(std::move(password));
    return std::nullopt;
}

// The hint is added only if a question came with neither a file nor a terminal to answer it. The
// prompt keeps that flag once it is set, so failures of later files in the same run carry the hint
// as well.
std::string PrintRun::withLoginHint(const std::string& reason) const {
    if (!prompt_ || !prompt_->couldNotAsk())
        return reason;
    return reason + _(" (there is no terminal to ask on: give it with --password-file FILE)");
}

// Hands the status back so that setUp() can report and return in one statement. The margin
// refusals further down call it just for the message and ignore the result. The message is escaped
// here, so callers pass it raw. The usage line follows only when the command line itself is at
// fault.
std::optional<int> PrintRun::setUpFailure(const std::string& message, int status) {
    std::fprintf(io_.err, "%s: %s\n", kProgramName, escapedForTerminal(message).c_str());
    if (status == kExitUsage)
        std::fprintf(io_.err, "%s\n", usageLine().c_str());
    return status;
}

// A family fontconfig does not know is quietly replaced by its best match, often a face of
// another kind: the user is told which one prints.
void PrintRun::sayFaceUsedInstead() {
    // Requires --font, and applyCommandLine() must already have put the face into settings_,
    // because the lookup below uses those attributes.
    const std::string& asked = *cli_.face;
    // fontconfig's generic names stand for a face by design.
    for (const char* generic : {"monospace", "mono", "sans-serif", "sans", "serif"}) {
        if (::strcasecmp(generic, asked.c_str()) == 0)
            return;
    }
    // Names are compared without regard to case, so "courier" counts as Courier. The cheap
    // comparisons come first, and a font is loaded only when the name is not in the list. The
    // family actually found is then compared too, which keeps the message away when the name
    // matches after all.
    for (const std::string& family : scalableFontFamilies()) {
        if (::strcasecmp(family.c_str(), asked.c_str()) == 0)
            return;
    }
    FontLibrary fonts;
    const FaceSlot* face = fonts.font(settings_.job.font.attrs).primaryFace();
    if (face == nullptr || ::strcasecmp(face->family.c_str(), asked.c_str()) == 0)
        return;
    std::fprintf(io_.err, "%s: %s\n", kProgramName,
                 formatted(_("--font \"%1\": no installed font has that name; printing in \"%2\""),
                           {escapedForTerminal(asked), escapedForTerminal(face->family)})
                     .c_str());
}

// The fields print as parsed; what they hold that never prints is said, not refused.
void PrintRun::sayFieldWarnings() {
    const JobLayout& layout = settings_.job.layout;
    // The field name arrives marked with N_ and is translated here. The bottom field is looked at
    // only when it is enabled, since otherwise it does not print.
    auto say = [this](const char* field, const std::string& spec) {
        for (const std::string& warning : fieldSpecWarnings(spec)) {
            std::fprintf(io_.err, "%s: %s: %s\n", kProgramName, _(field),
                         escapedForTerminal(warning).c_str());
        }
    };
    say(N_("the title field"), layout.titleSpec);
    if (layout.bottomEnabled)
        say(N_("the bottom field"), layout.bottomSpec);
}

// Returns no value when jobs can start, otherwise the exit status after the reason was printed.
// The order matters: login comes before the server is contacted, job options are applied before
// the printer is opened, and the form is known before margins are worked out, because the minimum
// margins come from the form.
std::optional<int> PrintRun::setUp() {
    LoadedProfile loaded = loadProfileFor(cli_, io_.err);
    if (!loaded.error.empty())
        return setUpFailure(loaded.error, kExitUsage);
    profile_ = std::move(loaded.state);
    if (const std::optional<int> status = setUpLogin())
        return status;

    settings_ = settingsFrom(profile_ ? &*profile_ : nullptr);
    if (Status applied = applyCommandLine(cli_, settings_); !applied)
        return setUpFailure(applied.error(), kExitUsage);
    // Only a name taken from the profile needs this check. The first-start settings use the
    // automatic encoding, and a name given with --encoding was already checked while parsing.
    if (profile_ && !listingArgument(cli_, "encoding")) {
        // Otherwise every job would fail on it without saying where the name came from.
        if (Status usable = checkEncodingName(settings_.job.listing.encoding); !usable) {
            return setUpFailure(
                profilePath() + ": " + _("its textEncoding: ") + usable.error() +
                    _(" Give --encoding NAME (or auto), or save the profile again."),
                kExitJobFailed);
        }
    }
    if (cli_.face)
        sayFaceUsedInstead();
    sayFieldWarnings();

    const std::optional<PRQINFO3> stored = profile_ ? profile_->currentQueue : std::nullopt;
    // Decided before queues are listed, so writing a PDF does not ask the print server for
    // anything.
    pdf_ = wantsPdfDestination(cli_, stored);
    std::string serverProblem;
    const std::vector<PRQINFO3> known =
        pdf_ ? std::vector<PRQINFO3>{} : enumerateQueues(&serverProblem);
    const Expected<PRQINFO3> queue = chooseQueue(cli_, stored, known);
    // If listing the queues failed, that is the real cause, and a complaint about the chosen queue
    // would mislead, so the server's problem is reported in its place.
    if (!queue)
        return setUpFailure(serverProblem.empty() ? queue.error() : serverProblem, kExitJobFailed);
    queue_ = *queue;
    std::vector<JobOption> jobOptions = cli_.jobOptions;
    // Has three states: true asks for landscape, false for portrait, and an absent value adds no
    // option, which leaves the queue's own orientation alone.
    if (cli_.landscape)
        jobOptions.push_back({kOrientationOption, *cli_.landscape ? kLandscape : kPortrait});
    const AppliedJobOptions applied = applyJobOptions(queue_, jobOptions);
    if (!applied.error.empty())
        return setUpFailure(applied.error, kExitJobFailed);

    // The decoded options and the opened printer both start from queue_ as applyJobOptions() left
    // it. Doing either earlier would miss what the command line asked for.
    queueOptions_ = decodeQueueJobOptions(queue_);
    printer_ = PrinterDevice::openPrinterDevice(queue_, prompt_);
    const std::string shownQueue = formatted(_("printer \"%1\""), {queueDisplayName(queue_)});
    if (std::string reason = printer_->unavailableReason(); !reason.empty()) {
        return setUpFailure(shownQueue + ": " + reason, kExitJobFailed);
    }
    // Options listed as passed are handed to the device as name and value pairs. A device that
    // takes none fails the set-up, so a requested option is not dropped silently.
    if (!applied.passed.empty()) {
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const JobOption& option : applied.passed)
            attributes.emplace_back(option.name, option.value);
        if (!printer_->passJobAttributes(attributes))
            return setUpFailure(formatted(_("%1 takes no job attributes"), {shownQueue}),
                                kExitJobFailed);
    }
    // The profile's form is the starting point, as in the dialog; the device then says
    // which of its forms is current.
    if (profile_ && stored && stored->name == queue_.name)
        form_ = profile_->currentForm;
    queryCurrentForm(*printer_, form_);
    if (!hasPaper(form_)) {
        // A class of printers reports no media of its own: lay out on the system's default
        // paper, which its members most likely hold, and say so.
        queryCurrentForm(*PrinterDevice::openPrinterDevice(makePdfQueue()), form_);
        if (!hasPaper(form_)) {
            return setUpFailure(formatted(_("%1 reports no paper size"), {shownQueue}),
                                kExitJobFailed);
        }
        std::fprintf(io_.err, "%s: %s\n", kProgramName,
                     formatted(_("%1 reports no paper size; laying out on %2"),
                               {shownQueue, describeForm(form_)})
                         .c_str());
    }
    // Worked out once and shared by all files. The check that follows reads only the sides that
    // were not overridden, so a bad text in the profile is reported once, with the option that
    // replaces it, before any file is opened.
    margins_ = marginsFor(settings_, cli_.margins, form_);
    if (std::string problem = storedMarginProblem(margins_, cli_.margins, form_);
        !problem.empty()) {
        return setUpFailure(profilePath() + ": " + problem, kExitJobFailed);
    }
    return std::nullopt;
}

// Returns false so that a caller with a bool result can report and give up in one statement. Both
// texts are escaped here and should arrive raw.
bool PrintRun::fail(const std::string& shownName, const std::string& reason) {
    std::fprintf(io_.err, "%s: %s: %s\n", kProgramName, escapedForTerminal(shownName).c_str(),
                 escapedForTerminal(reason).c_str());
    return false;
}

Expected<std::unique_ptr<PrintDevice>> PrintRun::openJob(const std::string& argument,
                                                         const std::string& path,
                                                         std::shared_ptr<FontLibrary> fonts) {
    // argument is what the user typed and path is the file that is read. They differ for standard
    // input, whose temporary path would mean nothing to the user, so "-" gets a name of its own.
    // Each call opens another device: a file sized by AutoSize opens one for the trial and one for
    // the print.
    if (!pdf_) {
        const std::string source = argument == "-" ? _("standard input") : path;
        return printer_->openJobDevice(form_, std::move(fonts), kDocumentName, source);
    }
    const std::string title = argument == "-" ? "standard input" : documentTitleFor(argument);
    if (cli_.outputPath) {
        // Asked for by name: it replaces what is there. "-" is standard output.
        if (writesToStandardOutput() && ::isatty(STDOUT_FILENO))
            return Failure{
                _("-o - would write the PDF onto the terminal; redirect standard output")};
        const std::string target = writesToStandardOutput() ? "/dev/stdout" : *cli_.outputPath;
        return openPdfFileDevice(form_, std::move(fonts), target, true, title);
    }
    // The automatic name never replaces a file. It goes into the current folder (or the
    // folder the profile's PDF destination names), where a terminal user looks for it.
    const std::string& folder = queueOptions_.outputFolder;
    return openNumberedPdfDevice(form_, std::move(fonts), !folder.empty() ? folder : ".",
                                 argument == "-" ? "stdin" : argument, kDocumentName, title);
}

// Measures on a device of its own and changes only the size in the job, which printAndReport()
// then prints on a new device. A combined document passes shownAs, so messages name the whole
// document and not just its first file.
bool PrintRun::autoSize(const std::string& argument, const std::string& path, JobSnapshot& job,
                        const std::string& shownAs) {
    const std::string shownName = !shownAs.empty()  ? shownAs
                                  : argument == "-" ? _("standard input")
                                                    : argument;
    const Expected<std::unique_ptr<PrintDevice>> device =
        openJob(argument, path, std::make_shared<FontLibrary>());
    if (!device)
        return fail(shownName, device.error());
    const AutoSizeResult points = runAutoSize(job, **device, io_.stop);
    // Tested before the general failure, so a stop is not reported as a size that does not fit.
    if (points.cancelled())
        return false;
    if (!points)
        return fail(shownName, _("AutoSize found no size that fits: ") + points.error());
    // The result is in whole points and the font record in 65536ths, so 9 points become 589824.
    job.font.pointSize = *points * kOnePoint;
    if (!cli_.quiet) {
        std::fprintf(io_.err, "%s: %s\n", kProgramName,
                     formatted(_("AutoSize chose %1 points for %2"),
                               {std::to_string(*points), escapedForTerminal(shownName)})
                         .c_str());
    }
    return true;
}

// Needs --cpi to be set, as the value is dereferenced unchecked. printOne() calls it after
// autoSize(), so if both apply, the size found here is the one that stands.
bool PrintRun::sizeForPitch(const std::string& argument, const std::string& path,
                            JobSnapshot& job) {
    const std::string shownName = argument == "-" ? _("standard input") : argument;
    const Expected<std::unique_ptr<PrintDevice>> device =
        openJob(argument, path, std::make_shared<FontLibrary>());
    if (!device)
        return fail(shownName, device.error());
    // The qualifier is needed because this method has the same name as the free function and would
    // hide it. The result is already in 65536ths of a point and is stored without scaling.
    const Expected<FIXED> size = quillet::sizeForPitch(job, **device, *cli_.charactersPerInch);
    if (!size)
        return fail(shownName, size.error());
    job.font.pointSize = *size;
    return true;
}

// The page text depends on how much was written: 3 pages out of 10 give "3 of 10 pages", and a
// complete single page gives "1 page". The plural follows the total count. Clamping at 0 keeps a
// negative count from turning into a huge unsigned number.
void PrintRun::reportPrinted(const std::string& name, const JobReport& outcome) {
    if (cli_.quiet)
        return;
    const std::string shownName = escapedForTerminal(name);
    // What was written: with a page range fewer pages than the document has.
    const std::string pages =
        outcome.pagesPrinted < outcome.pageCount
            ? formatted(_n("%1 of %2 page", "%1 of %2 pages",
                           static_cast<unsigned long>(std::max(outcome.pageCount, 0))),
                        {std::to_string(outcome.pagesPrinted), std::to_string(outcome.pageCount)})
            : formatted(_n("%1 page", "%1 pages",
                           static_cast<unsigned long>(std::max(outcome.pageCount, 0))),
                        {std::to_string(outcome.pageCount)});
    // Tested first, because a report on standard output would end up inside the PDF. In the other
    // two cases the report goes to the normal output stream.
    if (writesToStandardOutput()) {
        // Standard output carries the PDF itself.
        std::fprintf(io_.err, "%s: %s\n", shownName.c_str(),
                     formatted(_("%1 written to standard output"), {pages}).c_str());
    } else if (!outcome.spool.outputPath.empty()) {
        std::fprintf(
            io_.out, "%s: %s\n", shownName.c_str(),
            formatted(_("%1 written to %2"), {pages, escapedForTerminal(outcome.spool.outputPath)})
                .c_str());
    } else {
        const std::string where =
            outcome.spool.jobId > 0
                ? formatted(_("%1 sent to %2 as job %3"),
                            {pages, queue_.name, std::to_string(outcome.spool.jobId)})
                : formatted(_("%1 sent to %2"), {pages, queue_.name});
        std::fprintf(io_.out, "%s: %s\n", shownName.c_str(), where.c_str());
    }
    // Flushed so that the report appears before the warnings printAndReport() writes to the error
    // stream next.
    std::fflush(io_.out);
}

// Every request starts from settings_ again. A size picked by AutoSize or for a pitch goes into
// one snapshot only, so it does not carry over to the next file.
JobRequest PrintRun::requestFor(const std::string& path) const {
    JobRequest request;
    request.path = path;
    request.settings = settings_.job;
    request.form = form_;
    request.margins = margins_;
    request.monochrome = queueOptions_.monochrome || printer_->printsMonochrome();
    return request;
}

// The job of one file, its questions answered as nobody can be asked here: a binary file is
// refused, and margins outside the printable area only with --force. A failure is said.
Expected<JobSnapshot> PrintRun::buildFor(const std::string& shownName, const std::string& path) {
    // The margins are the same for each file, so after one refusal later files fail at once
    // without being built or mentioned again. Their failure still reaches the exit status. The
    // text "margins" is not shown: printOne() drops the error, which is why every other failure
    // here is reported before returning.
    if (marginsRefused_)
        return Failure{"margins"};
    const JobRequest request = requestFor(path);
    // Starts as settings so that, if no other kind is reported, refusalText() shows the builder's
    // own error text.
    JobRefusal refusedFor = JobRefusal::settings;
    Expected<JobPlan> plan = buildJob(request, &refusedFor);
    if (!plan) {
        const std::string reason = refusalText(refusedFor, plan.error());
        fail(shownName, reason);
        return Failure{reason};
    }
    if (plan->asks(JobQuestion::binaryFile) && !cli_.printBinary) {
        fail(shownName, _(kBinaryRefusal));
        return Failure{_(kBinaryRefusal)};
    }
    if (plan->asks(JobQuestion::marginsOutside) && !cli_.force) {
        marginsRefused_ = true;
        setUpFailure(marginsOutsideText(plan->marginsOutside) + _(" Use --force to print anyway."),
                     kExitJobFailed);
        return Failure{"margins"};
    }
    return std::move(plan->snapshot);
}

bool PrintRun::printOne(const std::string& argument) {
    const std::string shownName = argument == "-" ? _("standard input") : argument;
    // Declared at function level because its destructor removes the copied file. The job reads
    // path until printAndReport() returns, so the copy must live that long.
    std::optional<StdinCopy> copy;
    std::string path = argument;
    if (argument == "-") {
        if (!copy.emplace().copyFrom(io_.input, io_.stop, "stdin", _("standard input"),
                                     settings_.job.listing.encoding, cli_.printBinary))
            return stopped() ? false : fail(shownName, copy->error());
        if (copy->binary() && !cli_.printBinary)  // the copy holds only what shows it
            return fail(shownName, _(kBinaryRefusal));
        path = copy->path();
    }
    Expected<JobSnapshot> built = buildFor(shownName, path);
    if (!built)
        return false;
    JobSnapshot& job = *built;
    // Has to come before the first openJob(), which may already happen in autoSize() and which
    // opens the -o target for replacement. A target that does not exist yet is not the same file
    // as anything and passes.
    if (pdf_ && cli_.outputPath && isSameFile(path, *cli_.outputPath)) {
        return fail(shownName, _("-o names the file being printed, which the PDF would replace"));
    }
    if (cli_.autoSize && !autoSize(argument, path, job))
        return false;
    if (cli_.charactersPerInch && !sizeForPitch(argument, path, job))
        return false;

    return printAndReport(argument, path, job, shownName);
}

// The arguments with each folder replaced by its text files when --recursive is given; what
// is left out is named on standard error.
std::vector<std::string> PrintRun::expandedArguments(int& status) {
    std::vector<std::string> files;
    for (const std::string& argument : cli_.files) {
        struct stat info {};
        // Whatever is not a folder that can be expanded stays in the list as given, including
        // names that do not exist. Building the job later refuses those with the proper reason, so
        // nothing is reported here. stat follows links, so a link to a folder is expanded like the
        // folder.
        if (!cli_.recursive || argument == "-" || ::stat(argument.c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode)) {
            files.push_back(argument);
            continue;
        }
        FolderFiles found = textFilesUnder(argument, cli_.excludes, settings_.job.listing.encoding);
        for (const LeftOutFile& left : found.leftOut) {
            std::fprintf(io_.err, "%s: %s: %s\n", kProgramName,
                         escapedForTerminal(left.path).c_str(),
                         formatted(_("left out: %1"), {escapedForTerminal(left.reason)}).c_str());
        }
        // An empty folder marks the run as failed but does not end it; the remaining arguments are
        // still expanded and printed.
        if (found.files.empty()) {
            fail(argument, _("holds no text file to print"));
            status = kExitJobFailed;
        }
        // Keeps the order of the arguments and does not remove duplicates: a file given by name
        // and found again in a folder is printed twice.
        files.insert(files.end(), found.files.begin(), found.files.end());
    }
    return files;
}

// All the files as one document: one job on the queue, one PDF named after the first file
// (or -o). Any file that cannot be printed stops the whole document before it starts.
bool PrintRun::printCombined(const std::vector<std::string>& files) {
    if (std::find(files.begin(), files.end(), "-") != files.end())
        return fail(_("standard input"), _("cannot be part of a document of several files"));
    // The list is not empty here, because run() returns before this call when it is. With three
    // files the name shown is the first one "and 2 more files", and a single file is shown by its
    // name alone.
    const std::string& first = files.front();
    const std::string shownName = files.size() == 1
                                      ? first
                                      : formatted(_n("%1 and %2 more file", "%1 and %2 more files",
                                                     static_cast<unsigned long>(files.size() - 1)),
                                                  {first, std::to_string(files.size() - 1)});
    if (marginsRefused_)
        return false;
    JobRequest request = requestFor(first);
    request.files = files;
    request.index = cli_.index;
    request.duplex = queueOptions_.duplex;
    JobRefusal refusedFor = JobRefusal::settings;
    std::string refusedFile;
    Expected<JobPlan> plan = buildJob(request, &refusedFor, &refusedFile);
    // A refusal that concerns one file names that file. If the builder names none, the message
    // carries the name of the whole document.
    if (!plan)
        return fail(refusedFile.empty() ? shownName : refusedFile,
                    refusalText(refusedFor, plan.error()));
    if (plan->asks(JobQuestion::binaryFile)) {
        for (const std::string& binary : plan->binaryFiles)
            fail(binary, _(kBinaryRefusal));
        return false;
    }
    if (plan->asks(JobQuestion::marginsOutside) && !cli_.force) {
        setUpFailure(marginsOutsideText(plan->marginsOutside) + _(" Use --force to print anyway."),
                     kExitJobFailed);
        return false;
    }
    JobSnapshot& job = plan->snapshot;
    // Each input is compared with the target, since replacing any one of them would destroy text
    // the document needs. As for a single file, this must precede the device that AutoSize opens.
    for (const std::string& file : files) {
        if (pdf_ && cli_.outputPath && isSameFile(file, *cli_.outputPath))
            return fail(file, _("-o names the file being printed, which the PDF would replace"));
    }
    // One size for the whole document: the largest at which every file fits.
    if (cli_.autoSize && !autoSize(first, first, job, shownName))
        return false;
    return printAndReport(first, first, job, shownName);
}

// The last step of both routes. job must already have its final font size, as nothing changes it
// from here on.
bool PrintRun::printAndReport(const std::string& argument, const std::string& path,
                              const JobSnapshot& job, const std::string& shownName) {
    const Expected<std::unique_ptr<PrintDevice>> device =
        openJob(argument, path, std::make_shared<FontLibrary>());
    if (!device)
        return fail(shownName, device.error());
    ProgressLine progress(io_.err, io_.showProgress);
    JobControl control;
    // The callback holds a reference to the progress line, which therefore has to outlive the
    // print call.
    control.progress = [&progress](const JobProgress& p) { progress.show(p); };
    control.cancel = io_.stop;
    const JobResult result = runPrintJob(job, **device, clock_, control);
    // Cleared before any message is written, so messages do not land on the line the progress
    // display was using.
    progress.clear();
    if (result.cancelled())
        return fail(shownName, _("stopped; nothing was printed"));
    if (!result)
        return fail(shownName, withLoginHint(result.error()));
    const JobReport& outcome = *result;
    if (!outcome.notice.empty())
        std::fprintf(io_.err, "%s: %s\n", kProgramName, escapedForTerminal(outcome.notice).c_str());
    reportPrinted(shownName, outcome);
    // Overlapping fields and missing characters are only warnings. The pages are out by now, so
    // the file still counts as printed and the result stays true.
    if (!outcome.fieldOverlap.empty()) {
        std::fprintf(io_.err, "%s: %s: %s\n", kProgramName, shownName.c_str(),
                     outcome.fieldOverlap.c_str());
    }
    // Text lost to boxes is a warning, so it is said even when quiet.
    if (const std::string missing = missingGlyphsSentence(outcome.spool.missingGlyphs);
        !missing.empty()) {
        std::fprintf(io_.err, "%s: %s: %s\n", kProgramName, shownName.c_str(), missing.c_str());
        std::fflush(io_.err);
    }
    return true;
}

}  // namespace

// The temporary lives until run() has returned, so the references it holds to both arguments stay
// valid throughout.
int printFiles(const CliOptions& cli, const RunStreams& streams) {
    return PrintRun(cli, streams).run();
}

}  // namespace quillet
