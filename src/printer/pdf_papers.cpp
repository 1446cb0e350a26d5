/*
 * Holds the fixed table of papers for PDF output, finds one by name and picks the system's default
 * from it. The references and pointers handed out point into the static table, so they stay valid
 * and nobody frees them.
 */
#include "printer/pdf_papers.h"

#include <paper.h>

#include <strings.h>
#include <array>
#include <cstdlib>
#include <memory>

#include "base/unique_handle.h"

namespace quillet {

namespace {

// A4 must stay first, as it is the fallback of systemDefaultPaper. Inch sizes are converted at
// 25.4 mm: 8.5 in is 215.9 mm, or 21590.
constexpr std::array<PdfPaper, 5> kPapers = {{
    {"A4", "iso_a4_210x297mm", 21000, 29700},
    {"A5", "iso_a5_148x210mm", 14800, 21000},
    {"A3", "iso_a3_297x420mm", 29700, 42000},
    {"Letter", "na_letter_8.5x11in", 21590, 27940},
    {"Legal", "na_legal_8.5x14in", 21590, 35560},
}};

bool sameName(std::string_view a, const char* b) {
    // The lengths are compared first, so a mere prefix doesn't match, and the view needs no
    // terminating zero.
    return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

std::span<const PdfPaper> pdfPapers() {
    return kPapers;
}

const PdfPaper* findPdfPaper(std::string_view name) {
    for (const PdfPaper& paper : kPapers) {
        if (sameName(name, paper.label) || sameName(name, paper.keyword)) {
            return &paper;
        }
    }
    return nullptr;
}

const PdfPaper& systemDefaultPaper() {
    paperinit();
    // systempapername returns allocated text, which chosen frees. The name is copied into a string
    // before paperdone ends the use of libpaper.
    const MallocTextPtr chosen(systempapername());
    const std::string name = chosen ? chosen.get() : defaultpapername() ? defaultpapername() : "";
    paperdone();
    const PdfPaper* paper = findPdfPaper(name);
    return paper ? *paper : kPapers[0];
}

}  // namespace quillet
