// A device a job prints on: a presentation space plus document framing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "device/gpi_types.h"
#include "device/presentation_space.h"

namespace quillet {

// Where a finished document went. A failed one carries why, with the server's reason
// where there is one.
struct SpoolReceipt {
    int32_t jobId = 0;       // the spooler's job number where it has one, else 0
    std::string outputPath;  // where a file destination wrote the document
    // Characters drawn as boxes because no installed font has them, ascending, each once.
    std::vector<char32_t> missingGlyphs;
};

class DocumentFraming {
public:
    virtual ~DocumentFraming() = default;
    virtual void startDocument(std::string_view name) = 0;
    virtual void newFrame() = 0;
    virtual void abortDocument() = 0;
    virtual Expected<SpoolReceipt> endDocument() = 0;
    // Success while the output is healthy; the first failure otherwise, so a job can stop
    // early.
    virtual Status outputStatus() const = 0;
    // The threads a job may keep busy (1: its own alone), told before startDocument; a
    // device with work of its own to hand off (deflating) may use the others.
    virtual void setJobThreads(int threads) { (void)threads; }

    // Navigation of a document made of several files; a device that cannot keep it ignores
    // it. An outline entry opens on the page drawn next (or being drawn); a link covers an
    // area of the page being drawn (page units) and leads to a page of the document,
    // counted from 0. Both are written when the document ends, when every page is known.
    virtual void addOutlineEntry(std::string_view title) { (void)title; }
    virtual void addPageLink(RECTL area, int32_t targetPage) {
        (void)area;
        (void)targetPage;
    }
};

class PrintDevice : public PresentationSpace, public DocumentFraming {};

}  // namespace quillet
