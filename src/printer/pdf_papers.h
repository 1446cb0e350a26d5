// The paper sizes of the built-in PDF destination and the system's default paper.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quillet {

struct PdfPaper {
    const char* label;    // the form name
    const char* keyword;  // the media keyword stored in the job options
    int width;            // hundredths of a millimetre
    int length;
};

std::span<const PdfPaper> pdfPapers();

// The paper of that keyword or label (case-insensitive); null when there is none.
const PdfPaper* findPdfPaper(std::string_view name);

// The system's default paper (PAPERSIZE, else the file PAPERCONF names, else
// /etc/papersize: its first word that is not a comment), A4 when it names none of ours.
const PdfPaper& systemDefaultPaper();

}  // namespace quillet
