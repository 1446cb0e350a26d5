// The structure tree of a tagged PDF, written as the pages go out: the document, one part
// per printed file, a block of the lines begun on each page, and one paragraph per line of
// the file, whose marked content may run over several pages (a wrapped line). Everything is
// packed into object streams; what stays in memory is the open line, the page's marks and
// one number per page.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "device/presentation_space.h"
#include "pdf/pdf_file.h"

namespace quillet {

class StructureTree {
public:
    explicit StructureTree(PdfFile& file);

    uint32_t root() const { return root_; }
    // The language of the first file, for the catalog; "en" before any.
    const std::string& language() const { return firstLanguage_; }

    void beginFile(std::u32string_view title, std::string_view lang);
    void beginLine();
    // A page begins; its content's marked sequences are numbered from 0.
    void beginPage(uint32_t pageObject);
    // The next marked-content number of the page, for the current line (a line begun
    // implicitly when none was).
    uint32_t lineMark();
    // The document's index begins: a part of its own, with a heading, paragraphs and a table
    // of contents. A file part begun with nothing in it yet gives its place to the index
    // (the file is begun again after it).
    void beginIndex();
    // A new element of the index, ending the one before: an entry is a TOCI holding a
    // Reference holding a Link, which takes the entry's text and its link.
    void beginIndexElement(IndexRole role);
    // A link annotation on the current page: it joins the open entry's Link, or is a Link
    // of its own. Its StructParent key.
    uint32_t addLinkAnnotation(uint32_t annotation);
    // The page ends: its parent-tree entry goes out. The page's StructParents key.
    uint32_t endPage();
    // Writes what is still open and the root.
    void finish();

private:
    struct Mark {
        uint32_t page;  // the page object
        uint32_t mcid;
    };
    void endLine();
    void endBlock();
    void endFile();
    void ensureFile();
    void endIndex();

    PdfFile& file_;
    uint32_t root_ = 0, document_ = 0;
    std::string firstLanguage_ = "en";
    std::vector<uint32_t> files_;

    uint32_t fileElement_ = 0;  // the part open, 0 none
    std::string fileTitle_, fileLanguage_;
    std::deque<uint32_t> blocks_;  // the part's blocks, one per page with lines begun

    uint32_t block_ = 0;  // the current page's block, 0 none yet
    std::vector<uint32_t> blockLines_;

    uint32_t line_ = 0;  // the open line (or element of the index), 0 none
    uint32_t lineParent_ = 0;
    const char* lineType_ = "P";
    std::vector<Mark> lineMarks_;
    std::vector<Mark> lineAnnotations_;  // the link annotations of an open Link, by object

    uint32_t indexPart_ = 0;  // the index's part while open, 0 none
    std::vector<uint32_t> indexKids_;
    uint32_t toc_ = 0;
    std::vector<uint32_t> tocKids_;

    uint32_t page_ = 0;                 // the page object, 0 between pages
    std::vector<uint32_t> parents_;     // by marked-content number of the page: its line
    std::deque<uint32_t> pageParents_;  // by StructParents key: the page's parent array
    std::string scratch_;
};

}  // namespace quillet
