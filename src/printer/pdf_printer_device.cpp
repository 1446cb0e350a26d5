#include "printer/pdf_printer_device.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pdf/file_sink.h"
#include "pdf/output_target.h"
#include "printer/job_device.h"
#include "printer/orientation.h"
#include "printer/pdf_papers.h"

namespace quillet {

namespace {

namespace fs = std::filesystem;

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
    return found == options.end() || found->second.empty() ? fallback : found->second;
}

bool writableFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "the output folder " + folder + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write in the output folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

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
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

PdfPrinterDevice::PdfPrinterDevice(const PRQINFO3& queue) : options_(jobOptionsOf(queue)) {
    const PdfPaper* chosen = findPdfPaper(optionOr(options_, "media", ""));
    forms_ = formsFromMedia(orientedMedia(pdfMedia(), landscapeRequested(options_)),
                            chosen ? chosen->keyword : "", systemDefaultPaper().keyword);
}

std::string choosePdfOutputPath(const std::string& folder, const std::string& sourcePath,
                                const std::string& documentName, std::string& error) {
    if (!writableFolder(folder, error)) {
        return {};
    }
    const std::string stem = outputStem(sourcePath, documentName);
    for (int n = 0; n <= kMaxNumberedNames; ++n) {
        const std::string name = n == 0 ? stem + ".pdf" : stem + "-" + std::to_string(n) + ".pdf";
        const fs::path path = fs::path(folder) / name;
        if (!pathExists(path)) {
            return path.string();
        }
    }
    error = "every name for " + stem + ".pdf in " + folder + " is taken";
    return {};
}

std::unique_ptr<PrintDevice> PdfPrinterDevice::openJobDevice(const HCINFO& form,
                                                             std::shared_ptr<FontLibrary> fonts,
                                                             const std::string& documentName,
                                                             const std::string& sourcePath,
                                                             std::string& error) {
    std::string besideSource = fs::path(sourcePath).parent_path().string();
    const std::string folder =
        optionOr(options_, kOutputFolderOption, besideSource.empty() ? "." : besideSource);
    const std::string path = choosePdfOutputPath(folder, sourcePath, documentName, error);
    if (path.empty()) {
        return nullptr;
    }
    return makeJobDevice(form, std::move(fonts), documentTitleFor(sourcePath),
                         [path] { return std::make_unique<FileSink>(path, false); });
}

std::unique_ptr<PrintDevice> openPdfFileDevice(const HCINFO& form,
                                               std::shared_ptr<FontLibrary> fonts,
                                               const std::string& outputPath, bool overwrite,
                                               const std::string& title, std::string& error) {
    const fs::path path(outputPath);
    if (outputPath.empty() || !path.has_filename()) {
        error = "no output file named";
        return nullptr;
    }
    const OutputTarget target = resolveOutputTarget(outputPath);
    if (target.kind == OutputTarget::Kind::refused) {
        error = target.error;
        return nullptr;
    }
    // The temporary file goes beside the file that is replaced, which a link may put
    // elsewhere; a device or pipe is written straight through and needs no folder.
    const fs::path replaced(target.path);
    if (target.kind == OutputTarget::Kind::replaceFile &&
        !writableFolder(replaced.has_parent_path() ? replaced.parent_path().string() : ".",
                        error)) {
        return nullptr;
    }
    if (!overwrite && pathExists(path)) {
        error = outputPath + " already exists";
        return nullptr;
    }
    return makeJobDevice(form, std::move(fonts), title, [outputPath, overwrite] {
        return std::make_unique<FileSink>(outputPath, overwrite);
    });
}

}  // namespace quillet
