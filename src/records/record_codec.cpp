/*
 * Turns the shared records into their stored bytes and back. For the fixed-size records, each
 * encode and decode pair passes one visit function to encodeWith or decodeWith, which runs it over
 * a ByteWriter or a ByteReader, so both directions follow the same offsets. Driver data varies in
 * length, so its pair works without a visit function and takes the length from the record's own
 * cb. Decoders return no value when the sizes do not fit, and no state is kept between calls.
 */
#include "records/record_codec.h"

#include <algorithm>

#include "records/byte_fields.h"
#include "records/stored_layouts.h"

namespace quillet {

namespace {

// Each visit function lists a record's stored fields once; Codec is a ByteWriter with a
// const record or a ByteReader with a mutable one.

template <class Codec, class Options>
void visitOptions(Codec& c, Options& r) {
    using R = OptionsRecord;
    // The offset comes from the struct and the width from the member's type: an int32_t takes four
    // bytes, a char array its full length. Changing a member's type therefore changes the stored
    // format.
    c.field(offsetof(R, oneSided), r.oneSided);
    c.field(offsetof(R, twoSided), r.twoSided);
    c.field(offsetof(R, shadeTitle), r.shadeTitle);
    c.field(offsetof(R, lineNumbers), r.lineNumbers);
    c.field(offsetof(R, wrapLines), r.wrapLines);
    c.field(offsetof(R, fileName), r.fileName);
    c.field(offsetof(R, titleSpec), r.titleSpec);
    c.field(offsetof(R, bottomSpec), r.bottomSpec);
    c.field(offsetof(R, dateText), r.dateText);
    c.field(offsetof(R, timeText), r.timeText);
    c.field(offsetof(R, pageNumber), r.pageNumber);
    c.field(offsetof(R, pageCount), r.pageCount);
    // Five stored characters 12345 without a zero read back as 1234, because the reader gives up
    // the last byte to end the text. The writer stores all five bytes as they are.
    c.field(offsetof(R, pageNumberText), r.pageNumberText);
    c.field(offsetof(R, pageCountText), r.pageCountText);
    c.field(offsetof(R, bottomEnabled), r.bottomEnabled);
    c.field(offsetof(R, printButton), r.printButton);
    c.field(offsetof(R, autoSizeButton), r.autoSizeButton);
    c.field(offsetof(R, mainDialog), r.mainDialog);
    c.field(offsetof(R, carryPending), r.carryPending);
    c.field(offsetof(R, lineBuffer), r.lineBuffer);
    c.field(offsetof(R, alternateMargins), r.alternateMargins);
    c.field(offsetof(R, fontChosen), r.fontChosen);
    c.field(offsetof(R, fileChosen), r.fileChosen);
    c.field(offsetof(R, printerChosen), r.printerChosen);
}

// Serves both a FATTRS stored alone and the one nested in a font dialog record, so these offsets
// count from the codec's current base.
template <class Codec, class Attrs>
void visitFattrs(Codec& c, Attrs& r) {
    c.field(offsetof(FATTRS, usRecordLength), r.usRecordLength);
    c.field(offsetof(FATTRS, fsSelection), r.fsSelection);
    c.field(offsetof(FATTRS, lMatch), r.lMatch);
    c.field(offsetof(FATTRS, szFacename), r.szFacename);
    c.field(offsetof(FATTRS, idRegistry), r.idRegistry);
    c.field(offsetof(FATTRS, usCodePage), r.usCodePage);
    c.field(offsetof(FATTRS, lMaxBaselineExt), r.lMaxBaselineExt);
    c.field(offsetof(FATTRS, lAveCharWidth), r.lAveCharWidth);
    c.field(offsetof(FATTRS, fsType), r.fsType);
    c.field(offsetof(FATTRS, fsFontUse), r.fsFontUse);
}

// The struct holds no pointers and its offsets are asserted in records.h, so it can act as its own
// layout.
template <class Codec, class Form>
void visitHcinfo(Codec& c, Form& r) {
    c.field(offsetof(HCINFO, szFormname), r.szFormname);
    c.field(offsetof(HCINFO, cx), r.cx);
    c.field(offsetof(HCINFO, cy), r.cy);
    c.field(offsetof(HCINFO, xLeftClip), r.xLeftClip);
    c.field(offsetof(HCINFO, yBottomClip), r.yBottomClip);
    c.field(offsetof(HCINFO, xRightClip), r.xRightClip);
    c.field(offsetof(HCINFO, yTopClip), r.yTopClip);
    c.field(offsetof(HCINFO, xPels), r.xPels);
    c.field(offsetof(HCINFO, yPels), r.yPels);
    c.field(offsetof(HCINFO, flAttributes), r.flAttributes);
}

// The handle and text slots are left out: zero when written, ignored when read.
template <class Codec, class Font>
void visitFontDlg(Codec& c, Font& r) {
    using L = stored::FontDlgLayout;
    // From here on the offsets come from the stored layout, not from FONTDLG, whose optional
    // strings take a different amount of space in memory than the stored slots.
    c.field(offsetof(L, cbSize), r.cbSize);
    c.field(offsetof(L, fxPointSize), r.fxPointSize);
    c.field(offsetof(L, fl), r.fl);
    c.field(offsetof(L, flFlags), r.flFlags);
    c.field(offsetof(L, flType), r.flType);
    c.field(offsetof(L, flTypeMask), r.flTypeMask);
    c.field(offsetof(L, flStyle), r.flStyle);
    c.field(offsetof(L, flStyleMask), r.flStyleMask);
    c.field(offsetof(L, clrFore), r.clrFore);
    c.field(offsetof(L, clrBack), r.clrBack);
    c.field(offsetof(L, ulUser), r.ulUser);
    c.field(offsetof(L, lReturn), r.lReturn);
    c.field(offsetof(L, lSRC), r.lSRC);
    c.field(offsetof(L, lEmHeight), r.lEmHeight);
    c.field(offsetof(L, lXHeight), r.lXHeight);
    c.field(offsetof(L, lExternalLeading), r.lExternalLeading);
    c.field(offsetof(L, sNominalPointSize), r.sNominalPointSize);
    c.field(offsetof(L, usWeight), r.usWeight);
    c.field(offsetof(L, usWidth), r.usWidth);
    c.field(offsetof(L, x), r.x);
    c.field(offsetof(L, y), r.y);
    c.field(offsetof(L, usDlgId), r.usDlgId);
    c.field(offsetof(L, usFamilyBufLen), r.usFamilyBufLen);
    c.field(offsetof(L, usReserved), r.usReserved);
    // Shifts the nested fields to where fAttrs starts: szFacename, at 8 in FATTRS, lands at that
    // start plus 8. Without this they would overwrite the first fields of the dialog record.
    c.setBase(offsetof(L, fAttrs));
    visitFattrs(c, r.fAttrs);
    // Back to the record's own start, so that a field added after this point is not shifted.
    c.setBase(0);
}

// Only the numeric fields are visited. The slots of the texts and driver data keep the writer's
// initial zeros, and on reading those members stay empty. Each number here is a uint16_t, so a
// uPriority of 0x0102 is stored as 02 01.
template <class Codec, class Queue>
void visitPrqInfo3(Codec& c, Queue& r) {
    using L = stored::PrqInfo3Layout;
    c.field(offsetof(L, uPriority), r.uPriority);
    c.field(offsetof(L, uStartTime), r.uStartTime);
    c.field(offsetof(L, uUntilTime), r.uUntilTime);
    c.field(offsetof(L, fsType), r.fsType);
    c.field(offsetof(L, fsStatus), r.fsStatus);
    c.field(offsetof(L, cJobs), r.cJobs);
}

template <class Record, class Visit>
StoredBytes encodeWith(const Record& record, std::size_t size, Visit visit) {
    // The buffer starts zeroed at its full size, so gaps and skipped slots come out as zero. A
    // field past the end is dropped silently when writing, so size must cover each visited field.
    ByteWriter writer(size);
    visit(writer, record);
    return writer.take();
}

// The record starts from zero, so fields a visit leaves out read as zero.
template <class Record, class Visit>
std::optional<Record> decodeWith(StoredView bytes, std::size_t size, Visit visit) {
    // Longer input is refused as well as shorter: 57 bytes are not a FATTRS of 56.
    if (bytes.size() != size)
        return std::nullopt;
    Record record{};
    ByteReader reader(bytes);
    visit(reader, record);
    // Catches a visit function that reaches beyond size, which the length test above cannot see.
    if (!reader.ok())
        return std::nullopt;
    return record;
}

}  // namespace

StoredBytes encodeOptions(const OptionsRecord& options) {
    // The lambda fixes the codec type and the constness of the record; a function template has no
    // single type that could be passed as visit.
    return encodeWith(options, kOptionsRecordSize,
                      [](ByteWriter& w, const OptionsRecord& r) { visitOptions(w, r); });
}

std::optional<OptionsRecord> decodeOptions(StoredView bytes) {
    return decodeWith<OptionsRecord>(bytes, kOptionsRecordSize,
                                     [](ByteReader& rd, OptionsRecord& r) { visitOptions(rd, r); });
}

StoredBytes encodeFattrs(const FATTRS& attrs) {
    return encodeWith(attrs, sizeof(FATTRS),
                      [](ByteWriter& w, const FATTRS& r) { visitFattrs(w, r); });
}

std::optional<FATTRS> decodeFattrs(StoredView bytes) {
    return decodeWith<FATTRS>(bytes, sizeof(FATTRS),
                              [](ByteReader& rd, FATTRS& r) { visitFattrs(rd, r); });
}

StoredBytes encodeHcinfo(const HCINFO& form) {
    return encodeWith(form, sizeof(HCINFO),
                      [](ByteWriter& w, const HCINFO& r) { visitHcinfo(w, r); });
}

std::optional<HCINFO> decodeHcinfo(StoredView bytes) {
    return decodeWith<HCINFO>(bytes, sizeof(HCINFO),
                              [](ByteReader& rd, HCINFO& r) { visitHcinfo(rd, r); });
}

StoredBytes encodeFontDlg(const FONTDLG& font) {
    return encodeWith(font, kFontDlgSize,
                      [](ByteWriter& w, const FONTDLG& r) { visitFontDlg(w, r); });
}

std::optional<FONTDLG> decodeFontDlg(StoredView bytes) {
    return decodeWith<FONTDLG>(bytes, kFontDlgSize,
                               [](ByteReader& rd, FONTDLG& r) { visitFontDlg(rd, r); });
}

StoredBytes encodePrqInfo3(const PRQINFO3& queue) {
    return encodeWith(queue, kPrqInfo3Size,
                      [](ByteWriter& w, const PRQINFO3& r) { visitPrqInfo3(w, r); });
}

std::optional<PRQINFO3> decodePrqInfo3(StoredView bytes) {
    return decodeWith<PRQINFO3>(bytes, kPrqInfo3Size,
                                [](ByteReader& rd, PRQINFO3& r) { visitPrqInfo3(rd, r); });
}

StoredBytes encodeDrivData(const DRIVDATA& data) {
    using L = stored::DrivDataHeaderLayout;
    // The buffer is sized by the same cb that is stored in it: 10 bytes of general data give 40 +
    // 10 = 50.
    ByteWriter writer(static_cast<std::size_t>(data.cb()));
    writer.field(offsetof(L, cb), data.cb());
    writer.field(offsetof(L, lVersion), data.lVersion);
    writer.field(offsetof(L, szDeviceName), data.szDeviceName);
    StoredBytes bytes = writer.take();
    // The general data has no fixed length for a field call, so it is copied in behind the header
    // once the writer has given up its buffer.
    std::copy(data.abGeneralData.begin(), data.abGeneralData.end(),
              bytes.begin() + kDrivDataHeaderSize);
    return bytes;
}

std::optional<DRIVDATA> decodeDrivData(StoredView bytes) {
    using L = stored::DrivDataHeaderLayout;
    // Ensures that cb and the other header fields can be read, which is why reader.ok() is not
    // asked later.
    if (bytes.size() < kDrivDataHeaderSize)
        return std::nullopt;
    ByteReader reader(bytes);
    int32_t cb = 0;
    reader.field(offsetof(L, cb), cb);
    // The signed comparison comes first and turns away negative values, so the cast to size_t
    // below cannot make a huge number of one.
    if (cb < static_cast<int32_t>(kDrivDataHeaderSize) ||
        static_cast<std::size_t>(cb) > bytes.size()) {
        return std::nullopt;
    }
    DRIVDATA data;
    reader.field(offsetof(L, lVersion), data.lVersion);
    reader.field(offsetof(L, szDeviceName), data.szDeviceName);
    // Ends at cb, not at the end of the input: 60 bytes with a cb of 50 give 10 bytes of general
    // data. A cb of 40 gives none.
    data.abGeneralData.assign(bytes.begin() + kDrivDataHeaderSize, bytes.begin() + cb);
    return data;
}

}  // namespace quillet
