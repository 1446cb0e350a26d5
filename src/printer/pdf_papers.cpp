#include "printer/pdf_papers.h"

#include <strings.h>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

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

// The first word of the first line that is neither blank nor a comment, as the paper
// configuration file is written; empty when the file cannot be read or names nothing.
std::string firstPaperWord(const char* path) {
    std::ifstream file(path);
    std::string line;
    for (int lines = 0; lines < 64 && std::getline(file, line); ++lines) {
        std::size_t at = 0;
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        if (at == line.size() || line[at] == '#')
            continue;
        std::size_t end = at;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        return line.substr(at, end - at);
    }
    return {};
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

// Read as the system's paper library reads it (which is not linked: its licence does not go
// with the rest of the program's): PAPERSIZE, else the file PAPERCONF names, else
// /etc/papersize.
const PdfPaper& systemDefaultPaper() {
    std::string name;
    if (const char* size = std::getenv("PAPERSIZE"); size && *size)
        name = size;
    else if (const char* conf = std::getenv("PAPERCONF"); conf && *conf)
        name = firstPaperWord(conf);
    else
        name = firstPaperWord("/etc/papersize");
    const PdfPaper* paper = findPdfPaper(name);
    return paper ? *paper : kPapers[0];
}

}  // namespace quillet
