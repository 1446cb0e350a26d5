// The built-in "PDF" destination: no print server, the document goes to a PDF file.
#pragma once

#include "printer/forms.h"
#include "printer/job_options.h"
#include "printer/printer_device.h"

namespace quillet {

inline constexpr const char* kOutputFolderOption = "output-folder";

class PdfPrinterDevice : public PrinterDevice {
public:
    explicit PdfPrinterDevice(const PRQINFO3& queue);

    std::vector<HCINFO> hardcopyCaps() override { return forms_; }
    Expected<std::unique_ptr<PrintDevice>> openJobDevice(const HCINFO& form,
                                                         std::shared_ptr<FontLibrary> fonts,
                                                         const std::string& documentName,
                                                         const std::string& sourcePath) override;
    std::string unavailableReason() const override { return {}; }

private:
    JobOptions options_;
    std::vector<HCINFO> forms_;
};

// The folder a PDF job on the PDF destination queue writes into: its output-folder option,
// else the printed file's folder.
std::string pdfOutputFolder(const PRQINFO3& queue, const std::string& sourcePath);

// Why a PDF cannot be written in folder ("cannot write in the output folder ..."); empty
// when it can.
std::string unwritableFolderReason(const std::string& folder);

// NAME.pdf in folder, NAME being the source file's name without its extension (the document
// name when there is no source); NAME-1.pdf, NAME-2.pdf... when taken. Fails when the folder
// cannot be written or every numbered name is taken.
Expected<std::string> choosePdfOutputPath(const std::string& folder, const std::string& sourcePath,
                                          const std::string& documentName);

// A PDF job device writing the name choosePdfOutputPath gives; when another run takes that
// name before this document is finished, the next free NAME-n.pdf. title is what the PDF
// calls itself.
Expected<std::unique_ptr<PrintDevice>> openNumberedPdfDevice(
    const HCINFO& form, std::shared_ptr<FontLibrary> fonts, const std::string& folder,
    const std::string& sourcePath, const std::string& documentName, const std::string& title);

}  // namespace quillet
