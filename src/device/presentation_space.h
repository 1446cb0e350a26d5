// The drawing operations a job performs on the printer's presentation space.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/gpi_types.h"
#include "records/records.h"

namespace quillet {

using TextBox = std::array<POINTL, TXTBOX_COUNT>;

// The base direction of a run of text: the order its parts take on the line.
enum class TextDirection : uint8_t { leftToRight, rightToLeft };

// What is drawn that is not the file's text, for a device that keeps a document's
// structure (a tagged PDF): page furniture a reader or a copy leaves out.
enum class ArtifactKind : uint8_t {
    layout,  // frames, shading, a line's number or continuation blanks, a wrap marker
    header,  // the title field
    footer,  // the bottom field
};

// The parts of a document's index, for a device that keeps its structure.
enum class IndexRole : uint8_t {
    heading,  // the index's title
    text,     // a line about the document, or the column heads
    entry,    // a row naming one file, which the link added on the page next leads from
};

// Characters of drawn text that stand for other text of the file: the blanks of a tab
// ("\t"), the symbol of a tab or form feed. A span of no characters is text that prints
// nothing at that place.
struct TextStand {
    std::size_t at = 0;  // in the drawn text, counted over every call since markLineText
    std::size_t length = 0;
    std::u32string text;
};

// How the file's text that follows reads: its first prefix characters are the line's number
// or continuation blanks (an artifact), stands in ascending order.
struct LineTextReading {
    std::size_t prefix = 0;
    std::span<const TextStand> stands{};
};

class PresentationSpace {
public:
    virtual ~PresentationSpace() = default;

    virtual void createLogFont(int32_t lcid, const FATTRS& attrs) = 0;
    virtual void setCharSet(int32_t lcid) = 0;
    virtual void setCharBox(SIZEF box) = 0;
    virtual void setTextAlignment(int32_t horizontal, int32_t vertical) = 0;

    // Width = box[TXTBOX_BOTTOMRIGHT].x - box[TXTBOX_TOPLEFT].x, which is the sum of the
    // characters' advances (see charAdvances) truncated toward zero.
    virtual TextBox queryTextBox(std::u32string_view text) = 0;

    // The advance of every character of text in the current font and box, in page units,
    // unrounded. Summed in order in double and truncated, they give queryTextBox's width.
    virtual void charAdvances(std::u32string_view text, std::vector<double>& advances) = 0;

    // Where text may be cut: starts[i] is 0 for a character that continues the cluster
    // begun before it (a base and its marks, a conjunct, an emoji sequence), which a cut
    // must never separate. A device that draws one glyph per character has no such pairs.
    virtual void clusterStarts(std::u32string_view text, std::vector<uint8_t>& starts) {
        starts.assign(text.size(), 1);
    }

    // The base direction text is measured and drawn in from now on: right to left lays a
    // run out as a right-to-left paragraph (its parts ordered from the right, neutral
    // characters at its ends taking that direction). A device that draws characters one
    // after the other, in order, keeps left to right.
    virtual void setTextDirection(TextDirection direction) { (void)direction; }

    // The direction of text's first strong (letter-like) character, as a paragraph's
    // direction is found; left to right when it has none, and on a device that does not
    // reorder text.
    virtual TextDirection firstStrongDirection(std::u32string_view text) {
        (void)text;
        return TextDirection::leftToRight;
    }

    // Draws text with the point placed by the current alignment; a right-to-left run is
    // ordered for reading. Not clipped.
    virtual void charStringAt(POINTL point, std::u32string_view text) = 0;

    // The colour text is drawn in from now on (glyphs, their boxes and decorations), as
    // 0xRRGGBB. A device that prints black only ignores it.
    virtual void setTextColor(uint32_t rgb) { (void)rgb; }

    // Whether text may be drawn in separate runs that together look as drawing it whole. A
    // device that shapes a line (joining, reordering) answers false for such a line: split
    // into runs it would draw differently, so it is drawn whole and plain.
    virtual bool drawsRunsApart(std::u32string_view text) {
        (void)text;
        return true;
    }

    virtual void setLineEnd(int32_t lineEnd) = 0;
    virtual void setLineWidthGeom(int32_t width) = 0;
    virtual void setAreaColor(int32_t colour) = 0;
    virtual void move(POINTL point) = 0;
    virtual void beginPath() = 0;
    virtual void endPath() = 0;
    virtual void polyLine(std::span<const POINTL> points) = 0;
    virtual void fillPath() = 0;
    virtual void strokePath() = 0;

    // The presentation page size: the printable extent in page units.
    virtual SIZEL queryPageSize() = 0;

    // Structure marks. A device that keeps the document's structure (a tagged PDF) starts
    // doing so at the first beginFile; a job that wants none never calls it. Every other
    // device ignores them, so they never change what is drawn.
    //
    // A printed file begins: the lines that follow are its. lang is a BCP 47 tag or empty.
    virtual void beginFile(std::u32string_view title, std::string_view lang) {
        (void)title;
        (void)lang;
    }
    // A line of the file begins (a long line read in pieces is still one line).
    virtual void beginSourceLine() {}
    // The text drawn from now on, in one or more charStringAt calls, is the current line's,
    // read as reading says (its stands are copied).
    virtual void markLineText(const LineTextReading& reading) { (void)reading; }
    // Text of the current line that is drawn nowhere (a form feed that ends the line or its
    // part on a page).
    virtual void addUndrawnText(std::u32string_view text) { (void)text; }
    // What is drawn from now on is not the file's text, until markLineText.
    virtual void markArtifact(ArtifactKind kind) { (void)kind; }
    // The document's index begins, before its files: it is an element of its own.
    virtual void beginIndex() {}
    // The text drawn from now on is a new element of the index. reading is what it reads as
    // when it is drawn in pieces (empty: the glyphs' own text); an entry's link (added on its
    // page next) is described by linkText.
    virtual void markIndexText(IndexRole role, std::u32string_view reading,
                               std::u32string_view linkText) {
        (void)role;
        (void)reading;
        (void)linkText;
    }
};

// The width a text box reports for a run of advances: their sum in order, cut toward zero.
int32_t textWidthFromAdvances(std::span<const double> advances);

// How far the text box reaches below the baseline at a character box, in whole units.
int32_t textDescent(SIZEF charBox, double descenderEm);

// The five points of the text box of a run of advances, relative to its baseline start.
// Every device builds its boxes here, so all measure alike.
TextBox textBoxFor(std::span<const double> advances, SIZEF charBox, double descenderEm);

}  // namespace quillet
