/*
 * Lays out and draws the index of a document of several files: a framed title box on each page, a
 * row of column heads, then one row per file. Counting and drawing both divide the entries by the
 * same rows per page, so the page count agrees with the pages drawn as long as the area is the
 * same. Each page sets its own fonts, measures its columns and works downwards row by row, telling
 * the device what a piece is before drawing it.
 */
#include "print/index_sheet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "device/text_codec.h"
#include "records/records.h"
#include "render/frame.h"

namespace quillet {
namespace {

constexpr int32_t kNormalFont = 3;
constexpr int32_t kBoldFont = 2;
// As a page of one page per sheet: its frame, title box and insets.
constexpr int32_t kLineWidth = 40;
constexpr int32_t kBoxHeight = 750;
constexpr int32_t kInset = 300;
constexpr int32_t kBodyTop = 800;
constexpr int32_t kBodyBottom = 300;
constexpr int32_t kRowHeight = 500;   // 10-point text with room between the rows
constexpr int32_t kRowBaseline = 80;  // the text box above the row's lower edge
constexpr int32_t kColumnGap = 500;

// Drops the fraction, towards zero: 812.9 becomes 812.
int32_t cut(float value) {
    return static_cast<int32_t>(value);
}

// The rows for files that fit between the body's insets, at least 1 even where the area is too low
// for one. With yTop 12000 and yBottom 0 the body is 11200 - 300 = 10900 high, which holds 21
// rows, so 20 are left under the heads.
int32_t rowsPerPage(const PageArea& area) {
    const int32_t height = cut(area.yTop - kBodyTop) - cut(area.yBottom + kBodyBottom);
    // The first row holds the column heads.
    return std::max(1, height / kRowHeight - 1);
}

// Measures in the font and character box set last, so useFont has to come first.
int32_t widthOf(PresentationSpace& ps, std::u32string_view text) {
    const TextBox box = ps.queryTextBox(text);
    return box[TXTBOX_BOTTOMRIGHT].x - box[TXTBOX_TOPLEFT].x;
}

void useFont(PresentationSpace& ps, int32_t lcid, int32_t points) {
    ps.setCharSet(lcid);
    const FIXED box = charBoxForPoints(points);
    ps.setCharBox({box, box});
}

void textAt(PresentationSpace& ps, int32_t x, int32_t y, int32_t alignment,
            std::u32string_view text) {
    ps.setTextAlignment(alignment, TA_BOTTOM);
    ps.charStringAt({x, y}, text);
}

// A path too wide for its column loses its first characters, so the file name stays.
std::u32string fitted(PresentationSpace& ps, std::u32string text, int32_t width) {
    if (widthOf(ps, text) <= width)
        return text;
    // Measured again after each character dropped, with the ellipsis included. One character
    // always stays, so in a very narrow column the result can still be wider than width.
    while (text.size() > 1 && widthOf(ps, U"\u2026" + text) > width)
        text.erase(0, 1);
    return U"\u2026" + text;
}

struct Columns {
    int32_t pathLeft, pathWidth, pageRight, linesRight, modifiedRight;
};

// Works from the right edge inwards: each column is as wide as a sample text, with a gap before
// it, and the path gets what remains. The samples are measured in the current font, so the caller
// selects the font of the rows first.
Columns columnsFor(PresentationSpace& ps, const PageArea& area) {
    Columns c{};
    c.pathLeft = cut(area.xLeft + kInset);
    c.modifiedRight = cut(area.xRight - kInset);
    c.linesRight = c.modifiedRight - widthOf(ps, U"0000-00-00 00:00") - kColumnGap;
    c.pageRight = c.linesRight - widthOf(ps, U"00000000") - kColumnGap;
    c.pathWidth = c.pageRight - widthOf(ps, U"000000") - kColumnGap - c.pathLeft;
    return c;
}

std::u32string number(int64_t value) {
    return decodeLine(std::to_string(value));
}

// For a tagged document: the first page's title, summary and column heads are the index's
// heading and paragraphs, repeated on later pages as running heads; each row is an entry.
void markIndex(PrintDevice& device, bool firstPage, IndexRole role,
               std::u32string_view reading = {}) {
    if (firstPage)
        device.markIndexText(role, reading, {});
    else
        device.markArtifact(ArtifactKind::header);
}

// Draws the entries from first up to, but not including, end. The summary still counts all
// entries, so it reads the same on each page of the index.
void drawPage(PrintDevice& device, const PageArea& area, const std::vector<IndexEntry>& entries,
              std::size_t first, std::size_t end, int32_t documentPages) {
    const bool firstPage = first == 0;
    device.markArtifact(ArtifactKind::layout);
    const int32_t l = cut(area.xLeft), b = cut(area.yBottom), r = cut(area.xRight),
                  t = cut(area.yTop);
    drawFrame(device, l, b, r, t, kLineWidth, 0);
    drawFrame(device, l, cut(area.yTop - kBoxHeight), r, t, kLineWidth, 0);
    const int32_t titleBase = cut(area.yTop - kBoxHeight) + 75;
    useFont(device, kBoldFont, 15);
    markIndex(device, firstPage, IndexRole::heading);
    textAt(device, cut(area.xLeft + kInset), titleBase, TA_LEFT, U"Index");
    useFont(device, kNormalFont, 13);
    const std::string summary = std::to_string(entries.size()) + " files, " +
                                std::to_string(documentPages) +
                                (documentPages == 1 ? " page" : " pages");
    markIndex(device, firstPage, IndexRole::text);
    textAt(device, cut(area.xRight - kInset), titleBase, TA_RIGHT, decodeLine(summary));

    // The columns are measured in the normal font because the rows are printed in it; the bold
    // font is selected only afterwards, for the heads.
    useFont(device, kNormalFont, 10);
    const Columns c = columnsFor(device, area);
    int32_t rowTop = cut(area.yTop - kBodyTop);
    useFont(device, kBoldFont, 10);
    // y grows upwards, so a row's text sits kRowBaseline above its lower edge: a row whose top is
    // 11200 ends at 10700 and has its text at 10780.
    const int32_t headBase = rowTop - kRowHeight + kRowBaseline;
    // The columns' pieces read with a tab between them.
    markIndex(device, firstPage, IndexRole::text, U"File\tPage\tLines\tModified");
    textAt(device, c.pathLeft, headBase, TA_LEFT, U"File");
    textAt(device, c.pageRight, headBase, TA_RIGHT, U"Page");
    textAt(device, c.linesRight, headBase, TA_RIGHT, U"Lines");
    textAt(device, c.modifiedRight, headBase, TA_RIGHT, U"Modified");
    rowTop -= kRowHeight;
    useFont(device, kNormalFont, 10);
    for (std::size_t i = first; i < end; ++i) {
        const IndexEntry& entry = entries[i];
        const int32_t base = rowTop - kRowHeight + kRowBaseline;
        // Shortened while the normal 10-point font is set, the one the path is then printed in.
        const std::u32string path = fitted(device, decodeLine(entry.path), c.pathWidth);
        const std::u32string page = number(entry.firstPage), lines = number(entry.lines);
        const std::u32string modified = decodeLine(entry.modified);
        // The same tab-separated order as the heads. An unknown modification time adds neither a
        // text nor a trailing tab.
        std::u32string reading = path + U'\t' + page + U'\t' + lines;
        if (!modified.empty())
            reading += U'\t' + modified;
        // The last text is built from the full path, while reading holds the path as printed,
        // which may have lost its beginning.
        device.markIndexText(IndexRole::entry, reading,
                             decodeLine(entry.path + ", page " + std::to_string(entry.firstPage)));
        textAt(device, c.pathLeft, base, TA_LEFT, path);
        textAt(device, c.pageRight, base, TA_RIGHT, page);
        textAt(device, c.linesRight, base, TA_RIGHT, lines);
        if (!modified.empty())
            textAt(device, c.modifiedRight, base, TA_RIGHT, modified);
        // The link covers the whole row, gaps between the columns included. It goes to targetPage,
        // the output page counted from 0, and not to the page number printed in the row.
        device.addPageLink({c.pathLeft, rowTop - kRowHeight, c.modifiedRight, rowTop},
                           entry.targetPage);
        rowTop -= kRowHeight;
    }
}

// Has to run before useFont selects either of the two fonts.
void createFonts(PrintDevice& device) {
    device.createLogFont(kNormalFont, makeOutlineFattrs("Helvetica"));
    device.createLogFont(kBoldFont, makeOutlineFattrs("Helvetica Bold"));
}

}  // namespace

int32_t indexPageCount(PrintDevice& device, const PageArea& area, std::size_t entries) {
    (void)device;
    const auto rows = static_cast<std::size_t>(rowsPerPage(area));
    // Rounds up: with 20 rows to a page, 41 entries give (41 + 19) / 20 = 3 pages. No entries give
    // 0, raised to 1 because drawIndexPages draws a page even then.
    return static_cast<int32_t>(std::max<std::size_t>(1, (entries + rows - 1) / rows));
}

void drawIndexPages(PrintDevice& device, const PageArea& area,
                    const std::vector<IndexEntry>& entries, int32_t documentPages) {
    createFonts(device);
    device.beginIndex();
    const auto rows = static_cast<std::size_t>(rowsPerPage(area));
    std::size_t first = 0;
    // The test comes last so that an empty list still gets its title and heads. The new frame is
    // asked for before each page but the first, which leaves the device on the last index page.
    do {
        if (first > 0)
            device.newFrame();
        const std::size_t end = std::min(entries.size(), first + rows);
        drawPage(device, area, entries, first, end, documentPages);
        first = end;
    } while (first < entries.size());
}

// Follows a symbolic link, so the time is that of the file it names.
std::string modificationText(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    std::tm local{};
    if (::localtime_r(&info.st_mtime, &local) == nullptr)
        return {};
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

}  // namespace quillet
