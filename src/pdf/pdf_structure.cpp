/*
 * Writes the structure elements of a tagged PDF piece by piece, reserving each object's number
 * before its body is known so that parents and children can name each other. The begin methods
 * reserve a number and keep it in a member; the matching end methods write the body once the
 * children are known and set the member back to 0, which means nothing is open. lineMark ties
 * content on a page to the open line, and endPage writes the same link in the other direction.
 * finish closes whatever is open and writes the document, the parent tree and the root, so it
 * comes last.
 */
#include "pdf/pdf_structure.h"

#include "pdf/pdf_numbers.h"

namespace quillet {
namespace {

void appendReference(std::string& out, uint32_t object) {
    appendPdfInteger(out, object);
    out += " 0 R";
}

// "[a 0 R b 0 R ...]".
template <typename Numbers>
std::string referenceArray(const Numbers& objects) {
    // Objects 5 and 7 give "[5 0 R 7 0 R ]", and no objects give "[]"; PDF allows the space before
    // the bracket.
    std::string out = "[";
    for (const uint32_t object : objects) {
        appendReference(out, object);
        out += ' ';
    }
    out += ']';
    return out;
}

// Plain ASCII as a literal string, which tools show as it is; any other text as UTF-16.
std::string titleString(std::u32string_view title) {
    std::string literal = "(";
    for (const char32_t c : title) {
        // Parentheses and the backslash have a meaning inside a literal string, so a single one
        // sends the whole title to pdfTextString instead of being escaped here.
        if (c < 0x20 || c > 0x7E || c == U'(' || c == U')' || c == U'\\')
            return pdfTextString(title);
        literal += static_cast<char>(c);
    }
    return literal + ")";
}

// A language tag as a PDF string, with only the characters a tag has.
std::string languageString(std::string_view tag) {
    std::string out = "(";
    for (const char c : tag) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            out += c;
    }
    return out + ")";
}

}  // namespace

StructureTree::StructureTree(PdfFile& file) : file_(file) {
    // Reserved at once because every part names document_ as its parent long before finish writes
    // that object.
    root_ = file_.reserve();
    document_ = file_.reserve();
}

void StructureTree::beginFile(std::u32string_view title, std::string_view lang) {
    // An index part and a file part are never open together, so both are closed before the new
    // part takes its number.
    endIndex();
    endFile();
    fileElement_ = file_.reserve();
    files_.push_back(fileElement_);
    fileTitle_ = title.empty() ? std::string() : titleString(title);
    fileLanguage_ = std::string(lang);
    // Only the first entry of files_ can set the document's language. With an empty lang there,
    // "en" stays; a later part in another language gets its own /Lang in endFile.
    if (files_.size() == 1 && !lang.empty())
        firstLanguage_ = fileLanguage_;
}

void StructureTree::ensureFile() {
    if (fileElement_ == 0)
        beginFile({}, {});
}

void StructureTree::beginLine() {
    endLine();
    endIndex();
    ensureFile();
    // The block is reserved with its first child, so a page on which nothing begins adds no empty
    // Div.
    if (block_ == 0) {
        block_ = file_.reserve();
        blocks_.push_back(block_);
    }
    line_ = file_.reserve();
    // Kept apart from block_ because a wrapped line may outlive its block: endPage sets block_ to
    // 0 while the line is still open.
    lineParent_ = block_;
    lineType_ = "P";
    blockLines_.push_back(line_);
}

void StructureTree::beginIndex() {
    endLine();
    endIndex();
    endBlock();
    // A part without blocks has not been written yet, so its number and its place in files_ can
    // pass to the index. If object 7 was begun for the file, 7 becomes the index part and no empty
    // part is left behind.
    if (fileElement_ != 0 && blocks_.empty()) {
        indexPart_ = fileElement_;
        fileElement_ = 0;
    } else {
        endFile();
        indexPart_ = file_.reserve();
        files_.push_back(indexPart_);
    }
}

void StructureTree::beginIndexElement(IndexRole role) {
    endLine();
    if (indexPart_ == 0)
        beginIndex();
    // Headings and paragraphs hang directly from the index part. Entries share one TOC, reserved
    // with the first of them, even when a heading comes in between.
    if (role != IndexRole::entry) {
        line_ = file_.reserve();
        lineParent_ = indexPart_;
        lineType_ = role == IndexRole::heading ? "H1" : "P";
        indexKids_.push_back(line_);
        return;
    }
    if (toc_ == 0) {
        toc_ = file_.reserve();
        indexKids_.push_back(toc_);
    }
    // The TOCI and the Reference have one child each, already numbered, so both are written now.
    // Only the innermost Link stays open as line_, to collect marks and annotations until endLine.
    const uint32_t item = file_.reserve();
    const uint32_t reference = file_.reserve();
    line_ = file_.reserve();
    tocKids_.push_back(item);
    std::string body = "<</S/TOCI/P ";
    appendReference(body, toc_);
    body += "/K ";
    appendReference(body, reference);
    body += ">>";
    file_.packedObject(item, body);
    body = "<</S/Reference/P ";
    appendReference(body, item);
    body += "/K ";
    appendReference(body, line_);
    body += ">>";
    file_.packedObject(reference, body);
    lineParent_ = reference;
    lineType_ = "Link";
}

// Call this between beginPage and endPage, since both paths record page_. The returned key is a
// position in pageParents_, which annotations share with pages: an annotation's key leads to one
// element, a page's key to an array.
uint32_t StructureTree::addLinkAnnotation(uint32_t annotation) {
    if (line_ != 0 && std::string_view(lineType_) == "Link") {
        lineAnnotations_.push_back({page_, annotation});
        pageParents_.push_back(line_);
        return static_cast<uint32_t>(pageParents_.size() - 1);
    }
    // A link outside an index entry: a Link element of its own that holds the annotation
    // alone, beside the open line, which keeps the text drawn after it.
    const uint32_t element = file_.reserve();
    uint32_t parent = indexPart_;
    if (indexPart_ != 0) {
        indexKids_.push_back(element);
    } else {
        ensureFile();
        if (block_ == 0) {
            block_ = file_.reserve();
            blocks_.push_back(block_);
        }
        parent = block_;
        blockLines_.push_back(element);
    }
    std::string body = "<</S/Link/P ";
    appendReference(body, parent);
    body += "/K<</Type/OBJR/Pg ";
    appendReference(body, page_);
    body += "/Obj ";
    appendReference(body, annotation);
    body += ">>>>";
    file_.packedObject(element, body);
    pageParents_.push_back(element);
    return static_cast<uint32_t>(pageParents_.size() - 1);
}

void StructureTree::endIndex() {
    if (indexPart_ == 0)
        return;
    // Closed here so that text drawn after the index can't be marked as part of its last element.
    endLine();
    if (toc_ != 0) {
        std::string toc = "<</S/TOC/P ";
        appendReference(toc, indexPart_);
        toc += "/K " + referenceArray(tocKids_) + ">>";
        file_.packedObject(toc_, toc);
    }
    std::string part = "<</S/Part/P ";
    appendReference(part, document_);
    part += "/T (Index)/K " + referenceArray(indexKids_) + ">>";
    file_.packedObject(indexPart_, part);
    indexPart_ = 0;
    toc_ = 0;
    indexKids_.clear();
    tocKids_.clear();
}

void StructureTree::beginPage(uint32_t pageObject) {
    page_ = pageObject;
    // The size of parents_ is the next mark number, so emptying it restarts the numbering at 0.
    // line_ is left alone, which lets a line run on from the page before.
    parents_.clear();
}

uint32_t StructureTree::lineMark() {
    // Text drawn with nothing open still needs an owner: a paragraph of the index while that is
    // open, otherwise a new line of the file.
    if (line_ == 0 && indexPart_ != 0)
        beginIndexElement(IndexRole::text);
    else if (line_ == 0)
        beginLine();
    // The number is also the position in parents_: the third call on a page returns 2, and
    // parents_[2] is its line. endPage relies on this order when it writes the array.
    const auto mcid = static_cast<uint32_t>(parents_.size());
    parents_.push_back(line_);
    lineMarks_.push_back({page_, mcid});
    return mcid;
}

uint32_t StructureTree::endPage() {
    const uint32_t array = file_.reserve();
    file_.packedObject(array, referenceArray(parents_));
    pageParents_.push_back(array);
    parents_.clear();
    page_ = 0;
    // The lines begun on the next page form a block of their own.
    endBlock();
    return static_cast<uint32_t>(pageParents_.size() - 1);
}

// A line's marks on one page are listed by number under the page; marks on several pages
// as references naming their page.
void StructureTree::endLine() {
    if (line_ == 0)
        return;
    std::string& body = scratch_;  // reused: one per line of the file
    body.assign("<</S/");
    body += lineType_;
    body += "/P ";
    appendReference(body, lineParent_);
    // The short form has room for mark numbers only, so an annotation rules it out, as does a mark
    // on a second page. Marks 0 and 1 on page object 12 give "/Pg 12 0 R/K [0 1 ]"; a single mark
    // 0 gives "/K 0".
    bool onePage = lineAnnotations_.empty();
    for (const Mark& mark : lineMarks_)
        onePage = onePage && mark.page == lineMarks_.front().page;
    if (!lineMarks_.empty() && onePage) {
        body += "/Pg ";
        appendReference(body, lineMarks_.front().page);
        body += "/K ";
        if (lineMarks_.size() == 1) {
            appendPdfInteger(body, lineMarks_.front().mcid);
        } else {
            body += '[';
            for (const Mark& mark : lineMarks_) {
                appendPdfInteger(body, mark.mcid);
                body += ' ';
            }
            body += ']';
        }
    } else if (!lineMarks_.empty() || !lineAnnotations_.empty()) {
        body += " /K [";
        for (const Mark& mark : lineMarks_) {
            body += "<< /Type /MCR /Pg ";
            appendReference(body, mark.page);
            body += " /MCID ";
            appendPdfInteger(body, mark.mcid);
            body += " >> ";
        }
        // An annotation's object reference (mark.mcid holds its object number).
        for (const Mark& mark : lineAnnotations_) {
            body += "<< /Type /OBJR /Pg ";
            appendReference(body, mark.page);
            body += " /Obj ";
            appendReference(body, mark.mcid);
            body += " >> ";
        }
        body += ']';
    }
    body += ">>";
    file_.packedObject(line_, body);
    line_ = 0;
    lineMarks_.clear();
    lineAnnotations_.clear();
}

void StructureTree::endBlock() {
    if (block_ == 0)
        return;
    std::string body = "<< /S /Div /P ";
    // fileElement_ must still be set here, which is why endFile and beginIndex call endBlock
    // before they clear it.
    appendReference(body, fileElement_);
    body += " /K " + referenceArray(blockLines_) + " >>";
    file_.packedObject(block_, body);
    block_ = 0;
    blockLines_.clear();
}

void StructureTree::endFile() {
    if (fileElement_ == 0)
        return;
    endLine();
    endBlock();
    std::string body = "<< /S /Part /P ";
    appendReference(body, document_);
    if (!fileTitle_.empty())
        body += " /T " + fileTitle_;
    if (!fileLanguage_.empty() && fileLanguage_ != firstLanguage_)
        body += " /Lang " + languageString(fileLanguage_);
    body += " /K " + referenceArray(blocks_) + " >>";
    file_.packedObject(fileElement_, body);
    fileElement_ = 0;
    blocks_.clear();
}

void StructureTree::finish() {
    endIndex();
    endFile();
    std::string document = "<< /S /Document /P ";
    appendReference(document, root_);
    document += " /K " + referenceArray(files_) + " >>";
    file_.packedObject(document_, document);
    const uint32_t parentTree = file_.reserve();
    std::string nums = "<< /Nums [";
    // Keys go out in ascending order, as a PDF number tree requires; entries 9 and 14 give "0 9 0
    // R 1 14 0 R ".
    for (std::size_t key = 0; key < pageParents_.size(); ++key) {
        appendPdfInteger(nums, static_cast<int64_t>(key));
        nums += ' ';
        appendReference(nums, pageParents_[key]);
        nums += ' ';
    }
    nums += "] >>";
    file_.packedObject(parentTree, nums);
    std::string root = "<< /Type /StructTreeRoot /K ";
    appendReference(root, document_);
    root += " /ParentTree ";
    appendReference(root, parentTree);
    // Keys run from 0 without gaps, so their count is the first unused one.
    root += " /ParentTreeNextKey ";
    appendPdfInteger(root, static_cast<int64_t>(pageParents_.size()));
    root += " >>";
    file_.packedObject(root_, root);
}

}  // namespace quillet
