// The index that opens a document of several files: one row per file with the page its
// text starts on, its line count and when it was last changed, each row a link to that page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/print_device.h"
#include "print/page_geometry.h"

namespace quillet {

struct IndexEntry {
    std::string path;       // as given
    int32_t firstPage = 0;  // the document's page number of its first page (%n)
    int64_t lines = 0;
    std::string modified;    // "yyyy-mm-dd hh:mm", local time; empty when unknown
    int32_t targetPage = 0;  // the page of the output it starts on, from 0
};

// Pages the index of entries takes in area, at least 1. The device measures the texts.
int32_t indexPageCount(PrintDevice& device, const PageArea& area, std::size_t entries);

// Draws the index in area of the device's current page, a new frame between its pages
// (none after the last). documentPages is the files' page count.
void drawIndexPages(PrintDevice& device, const PageArea& area,
                    const std::vector<IndexEntry>& entries, int32_t documentPages);

// A file's modification time as the index shows it; empty when it cannot be read.
std::string modificationText(const std::string& path);

}  // namespace quillet
