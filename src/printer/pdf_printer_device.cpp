/*
 * Prints to PDF files, either under a free name in a folder or at a path the caller gives. The
 * constructor reads the queue's options once and builds the forms from them; openJobDevice then
 * picks the folder and hands over to openNumberedPdfDevice, which chooses the name.
 * openPdfFileDevice is the separate way for a named file, with no numbering. Folder and name are
 * checked before the device is made, so an unusable destination is reported early.
 */
#include "printer/pdf_printer_device.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/translation.h"
#include "pdf/file_sink.h"
#include "pdf/output_target.h"
#include "printer/job_device.h"
#include "printer/orientation.h"
#include "printer/pdf_papers.h"

namespace quillet {

namespace {

namespace fs = std::filesystem;

// The highest number tried after a name, used both when choosing a path and by the sink when that
// path is taken later.
constexpr int kMaxNumberedNames = 9999;

// A strip of 5 mm on every side, as the paper the layout was drawn for has: with none, the
// printer's minimum margins are 0 and text runs to the paper's edge.
constexpr int kPdfUnprintableStrip = 500;  // hundredths of a millimetre

std::vector<MediaSize> pdfMedia() {
    std::vector<MediaSize> media;
    constexpr int strip = kPdfUnprintableStrip;
    for (const PdfPaper& paper : pdfPapers()) {
        media.push_back(
            {paper.keyword, paper.label, paper.width, paper.length, strip, strip, strip, strip});
    }
    return media;
}

std::string optionOr(const JobOptions& options, const char* name, std::string fallback) {
    const auto found = options.find(name);
    // An option stored with an empty value counts as not set.
    return found == options.end() || found->second.empty() ? fallback : found->second;
}

Status checkWritableFolder(const std::string& folder) {
    std::error_code ec;
    // With the error code this does not throw; a folder that cannot be examined is reported as
    // missing too.
    if (!fs::is_directory(folder, ec))
        return Status::failure(formatted(_("the output folder %1 does not exist"), {folder}));
    // Creating a file in a directory takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return Status::failure(formatted(_("cannot write in the output folder %1"), {folder}) +
                               ": " + std::strerror(errno));
    }
    return Status::success();
}

// "/home/report.txt" gives "report". Without a source path the document name is used, and its
// slashes become dashes so that it cannot name another folder: "a/b" gives "a-b".
std::string outputStem(const std::string& sourcePath, const std::string& documentName) {
    std::string stem = fs::path(sourcePath).stem().string();
    if (stem.empty()) {
        stem = documentName;
    }
    for (char& c : stem) {
        c = c == '/' ? '-' : c;
    }
    return stem.empty() ? "document" : stem;
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    // Looks at a link itself, not its target, so a dangling link counts as taken. So does a path
    // whose status cannot be read, as only a definite "not found" makes a name free.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

PdfPrinterDevice::PdfPrinterDevice(const PRQINFO3& queue) : options_(jobOptionsOf(queue)) {
    // The stored medium may be a label or a keyword in any case; the forms are given the table's
    // own keyword, or an empty one when the paper is unknown or not set.
    const PdfPaper* chosen = findPdfPaper(optionOr(options_, "media", ""));
    forms_ = formsFromMedia(orientedMedia(pdfMedia(), landscapeRequested(options_)),
                            chosen ? chosen->keyword : "", systemDefaultPaper().keyword);
}

Expected<std::string> choosePdfOutputPath(const std::string& folder, const std::string& sourcePath,
                                          const std::string& documentName) {
    if (Status writable = checkWritableFolder(folder); !writable)
        return Failure{writable.error()};
    const std::string stem = outputStem(sourcePath, documentName);
    // Tries report.pdf, then report-1.pdf up to report-9999.pdf. Nothing is created here, so the
    // name returned is free only at the moment of the check.
    for (int n = 0; n <= kMaxNumberedNames; ++n) {
        const std::string name = n == 0 ? stem + ".pdf" : stem + "-" + std::to_string(n) + ".pdf";
        const fs::path path = fs::path(folder) / name;
        if (!pathExists(path)) {
            return path.string();
        }
    }
    return Failure{formatted(_("every name for %1.pdf in %2 is taken"), {stem, folder})};
}

Expected<std::unique_ptr<PrintDevice>> openNumberedPdfDevice(
    const HCINFO& form, std::shared_ptr<FontLibrary> fonts, const std::string& folder,
    const std::string& sourcePath, const std::string& documentName, const std::string& title) {
    const Expected<std::string> chosen = choosePdfOutputPath(folder, sourcePath, documentName);
    if (!chosen)
        return Failure{chosen.error()};
    // Runs started together all find the same name free: the one that finishes later takes
    // the next, as the sink never replaces a file.
    auto nextName = [folder, stem = outputStem(sourcePath, documentName)](int n) {
        return (fs::path(folder) / (stem + "-" + std::to_string(n) + ".pdf")).string();
    };
    return makeJobDevice(form, std::move(fonts), title, [path = *chosen, nextName] {
        return std::make_unique<FileSink>(path, nextName, kMaxNumberedNames);
    });
}

// Must pick the folder the way openJobDevice does, or a check made with this result would concern
// another folder than the job's. "docs/a.txt" gives "docs", and a bare "a.txt" gives ".".
std::string pdfOutputFolder(const PRQINFO3& queue, const std::string& sourcePath) {
    std::string besideSource = fs::path(sourcePath).parent_path().string();
    return optionOr(jobOptionsOf(queue), kOutputFolderOption,
                    besideSource.empty() ? "." : besideSource);
}

std::string unwritableFolderReason(const std::string& folder) {
    const Status writable = checkWritableFolder(folder);
    return writable ? std::string() : writable.error();
}

Expected<std::unique_ptr<PrintDevice>> PdfPrinterDevice::openJobDevice(
    const HCINFO& form, std::shared_ptr<FontLibrary> fonts, const std::string& documentName,
    const std::string& sourcePath) {
    // Uses the options read at construction, so a later change to the queue does not move this
    // device's output.
    std::string besideSource = fs::path(sourcePath).parent_path().string();
    const std::string folder =
        optionOr(options_, kOutputFolderOption, besideSource.empty() ? "." : besideSource);
    return openNumberedPdfDevice(form, std::move(fonts), folder, sourcePath, documentName,
                                 documentTitleFor(sourcePath));
}

Expected<std::unique_ptr<PrintDevice>> openPdfFileDevice(const HCINFO& form,
                                                         std::shared_ptr<FontLibrary> fonts,
                                                         const std::string& outputPath,
                                                         bool overwrite, const std::string& title) {
    const fs::path path(outputPath);
    // A path ending in a slash, such as "out/", has no file name and is refused here.
    if (outputPath.empty() || !path.has_filename())
        return Failure{_("no output file named")};
    const Expected<OutputTarget> target = resolveOutputTarget(outputPath);
    if (!target)
        return Failure{target.error()};
    // The temporary file goes beside the file that is replaced, which a link may put
    // elsewhere; a device or pipe is written straight through and needs no folder.
    const fs::path replaced(target->path);
    if (target->kind == OutputTarget::Kind::replaceFile) {
        // A bare "out.pdf" has no parent path, so the current folder is checked.
        const Status writable =
            checkWritableFolder(replaced.has_parent_path() ? replaced.parent_path().string() : ".");
        if (!writable)
            return Failure{writable.error()};
    }
    // Tests the name as given, not the resolved target, so an existing link is enough to refuse
    // when overwrite is off.
    if (!overwrite && pathExists(path))
        return Failure{formatted(_("%1 already exists"), {outputPath})};

    return makeJobDevice(form, std::move(fonts), title, [outputPath, overwrite] {
        return std::make_unique<FileSink>(outputPath, overwrite);
    });
}

}  // namespace quillet
