/*
 * Pins down the byte layout of the stored records and the rules for decoding them. Sample records
 * are encoded and inspected at fixed offsets through small readers that do not use the codec, so a
 * mistake made alike in encoding and decoding still shows. Round trips then check what survives,
 * and the remaining tests feed in wrong sizes, false lengths and texts without a terminator.
 * Fixed-size records must match their size exactly, while driver data is judged by the length it
 * carries.
 */
#include "records/record_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quillet {
namespace {

// Puts the value together byte by byte, so the result does not depend on the machine's own byte
// order. Each byte is widened to unsigned before the shift; a plain byte would become a signed
// int, and shifting it by 24 could reach the sign bit. The caller must make sure that at + 3 lies
// inside the record.
uint32_t storedU32(const StoredBytes& bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

uint16_t storedU16(const StoredBytes& bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Reads up to the first zero byte, so the record needs a terminator somewhere at or after this
// offset.
std::string storedText(const StoredBytes& bytes, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at));
}

OptionsRecord sampleOptions() {
    // Empty braces zero the record, including the space behind short texts. The round trip test
    // compares the raw bytes and relies on this.
    OptionsRecord options{};
    options.oneSided = 1;
    options.wrapLines = -2;
    setFixedText(options.fileName, "/home/user/notes.txt");
    setFixedText(options.titleSpec, "%F|%D|Page %P of %N");
    setFixedText(options.pageCountText, "123456");
    options.printButton = 0xA1B2C3D4;
    options.carryPending = 1;
    setFixedText(options.lineBuffer, "rest of a long line");
    options.printerChosen = 0x01020304;
    return options;
}

FONTDLG sampleFont() {
    FONTDLG font;
    font.cbSize = kFontDlgSize;
    // The handle and the procedure are given values other than zero so that zeros in the encoded
    // record prove they were dropped, not just never set.
    font.hpsScreen = 77;
    font.pfnDlgProc = 99;
    font.title = "Font";
    font.familyName = "Courier";
    font.fxPointSize = 10 << 16 | 0x8000;
    font.clrFore = -1;
    font.fAttrs = makeOutlineFattrs("Courier Bold");
    font.fAttrs.fsSelection = FATTR_SEL_BOLD;
    font.sNominalPointSize = -120;
    font.usReserved = 0xBEEF;
    return font;
}

TEST(RecordCodec, FieldsLandAtTheirStoredOffsetsLittleEndian) {
    const StoredBytes options = encodeOptions(sampleOptions());
    ASSERT_EQ(options.size(), 1124u);
    EXPECT_EQ(storedU32(options, 0), 1u);
    // wrapLines is -2, stored in two's complement as 0xFFFFFFFE.
    EXPECT_EQ(storedU32(options, 16), 0xFFFFFFFEu);
    EXPECT_EQ(storedText(options, 20), "/home/user/notes.txt");
    // The offset is odd: texts follow one another without alignment.
    EXPECT_EQ(storedText(options, 825), "123456");
    EXPECT_EQ(storedU32(options, 836), 0xA1B2C3D4u);
    EXPECT_EQ(storedText(options, 852), "rest of a long line");
    EXPECT_EQ(storedU32(options, 1120), 0x01020304u);

    const StoredBytes font = encodeFontDlg(sampleFont());
    ASSERT_EQ(font.size(), 168u);
    EXPECT_EQ(storedU32(font, 0), 168u);
    EXPECT_EQ(storedU32(font, 4), 0u) << "handles are written as zero";
    EXPECT_EQ(storedU32(font, 12), 0u) << "text pointers are written as zero";
    EXPECT_EQ(storedU32(font, 24), 0u);
    // 10 << 16 gives 0x000A0000 and the half point adds 0x8000.
    EXPECT_EQ(storedU32(font, 32), 0x000A8000u);
    EXPECT_EQ(storedU32(font, 60), 0xFFFFFFFFu);
    // The font attributes are embedded at offset 96 and begin with their own length, 56. They end
    // at 152, where the nominal point size follows: -120 as 16 bits is 65536 - 120 = 0xFF88.
    EXPECT_EQ(storedU16(font, 96), 56u);
    EXPECT_EQ(storedText(font, 104), "Courier Bold");
    EXPECT_EQ(storedU16(font, 138), 850u);
    EXPECT_EQ(storedU16(font, 150), FATTR_FONTUSE_OUTLINE | FATTR_FONTUSE_TRANSFORMABLE);
    EXPECT_EQ(storedU16(font, 152), 0xFF88u);
    EXPECT_EQ(storedU16(font, 166), 0xBEEFu);

    PRQINFO3 queue;
    queue.name = "LASER";
    queue.uPriority = 5;
    queue.fsType = 0x0102;
    queue.cJobs = 3;
    queue.driverData = DRIVDATA{};
    const StoredBytes queueBytes = encodePrqInfo3(queue);
    ASSERT_EQ(queueBytes.size(), 44u);
    EXPECT_EQ(storedU16(queueBytes, 4), 5u);
    EXPECT_EQ(storedU16(queueBytes, 10), 0x0102u);
    EXPECT_EQ(storedU16(queueBytes, 30), 3u);
    // The name and the driver data are set above, yet their slots must be zero as well: addresses
    // mean nothing in a stored record, and the profile keeps those values under keys of their own.
    for (std::size_t slot : {0u, 12u, 16u, 20u, 24u, 32u, 36u, 40u}) {
        EXPECT_EQ(storedU32(queueBytes, slot), 0u) << "pointer slot " << slot;
    }

    HCINFO form{};
    setFixedText(form.szFormname, "A4");
    form.cx = 210;
    form.yTopClip = 292;
    form.flAttributes = HCAPS_CURRENT;
    const StoredBytes formBytes = encodeHcinfo(form);
    ASSERT_EQ(formBytes.size(), 68u);
    EXPECT_EQ(storedText(formBytes, 0), "A4");
    EXPECT_EQ(storedU32(formBytes, 32), 210u);
    EXPECT_EQ(storedU32(formBytes, 52), 292u);
    EXPECT_EQ(storedU32(formBytes, 64), 1u);
}

TEST(RecordCodec, DecodeGivesBackWhatWasEncoded) {
    const OptionsRecord options = sampleOptions();
    const auto decodedOptions = decodeOptions(encodeOptions(options));
    ASSERT_TRUE(decodedOptions);
    // A raw comparison also covers the bytes behind each text's terminator, so decoding must leave
    // them zero too.
    EXPECT_EQ(std::memcmp(&*decodedOptions, &options, sizeof options), 0);

    const FONTDLG font = sampleFont();
    const auto decodedFont = decodeFontDlg(encodeFontDlg(font));
    ASSERT_TRUE(decodedFont);
    // Handles and texts are lost on encoding, so the two fonts are not equal as such; comparing
    // their encoded forms covers just what is stored.
    EXPECT_EQ(encodeFontDlg(*decodedFont), encodeFontDlg(font));
    EXPECT_EQ(decodedFont->fxPointSize, font.fxPointSize);
    EXPECT_EQ(std::memcmp(&decodedFont->fAttrs, &font.fAttrs, sizeof(FATTRS)), 0);
    EXPECT_FALSE(decodedFont->title) << "texts are not part of the stored record";
    EXPECT_EQ(decodedFont->hpsScreen, 0u);

    PRQINFO3 queue;
    // No name or driver data is set here, since the record would not carry them and the comparison
    // of the whole queue would fail.
    queue.uPriority = 9;
    queue.uStartTime = 60;
    queue.uUntilTime = 1380;
    queue.fsStatus = 2;
    const auto decodedQueue = decodePrqInfo3(encodePrqInfo3(queue));
    ASSERT_TRUE(decodedQueue);
    EXPECT_EQ(*decodedQueue, queue);

    DRIVDATA driver;
    driver.lVersion = 3;
    setFixedText(driver.szDeviceName, "LaserJet");
    driver.abGeneralData = {0, 1, 2, 0xFF, 0x80};
    const StoredBytes driverBytes = encodeDrivData(driver);
    // A header of 40 bytes and 5 general bytes. The record's first field holds this total, not the
    // size of the general data alone.
    ASSERT_EQ(driverBytes.size(), 45u);
    EXPECT_EQ(storedU32(driverBytes, 0), 45u);
    EXPECT_EQ(decodeDrivData(driverBytes), driver);
    EXPECT_EQ(decodeDrivData(encodeDrivData(DRIVDATA{})), DRIVDATA{});
}

TEST(RecordCodec, WrongSizesAreRefused) {
    struct Case {
        const char* record;
        std::size_t size;
        bool (*decodes)(StoredView);
    };
    const Case cases[] = {
        {"OptionsRecord", 1124, [](StoredView b) { return decodeOptions(b).has_value(); }},
        {"FATTRS", 56, [](StoredView b) { return decodeFattrs(b).has_value(); }},
        {"HCINFO", 68, [](StoredView b) { return decodeHcinfo(b).has_value(); }},
        {"FONTDLG", 168, [](StoredView b) { return decodeFontDlg(b).has_value(); }},
        {"PRQINFO3", 44, [](StoredView b) { return decodePrqInfo3(b).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Records of nothing but zeros are accepted, so only the number of bytes decides, not the
        // length fields inside a record. One byte less, one more and none at all are refused.
        EXPECT_TRUE(c.decodes(StoredBytes(c.size, 0)));
        EXPECT_FALSE(c.decodes(StoredBytes(c.size - 1, 0)));
        EXPECT_FALSE(c.decodes(StoredBytes(c.size + 1, 0)));
        EXPECT_FALSE(c.decodes(StoredBytes{}));
    }
}

TEST(RecordCodec, DriverDataLengthMustFitItsBytes) {
    DRIVDATA driver;
    driver.abGeneralData = {1, 2, 3, 4};
    const StoredBytes good = encodeDrivData(driver);  // cb 44
    struct Case {
        const char* what;
        int32_t cb;
        std::size_t storedSize;
        bool usable;
    };
    // The length must be at least the 40 header bytes and at most the stored size. With 42 of 44
    // bytes claimed, the record is usable and the last two bytes are ignored, leaving two general
    // bytes.
    const Case cases[] = {
        {"cb equal to the stored size", 44, 44, true},
        {"cb larger than the stored bytes", 45, 44, false},
        {"cb smaller than the header", 39, 44, false},
        {"negative cb", -4, 44, false},
        {"absurd cb", 0x7FFFFFFF, 44, false},
        {"bytes past cb", 42, 44, true},
        {"shorter than the header", 44, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredBytes bytes = good;
        bytes.resize(c.storedSize);
        // Unsigned, so that the shifts below are well defined for negative lengths: -4 becomes
        // 0xFFFFFFFC and is stored as FC FF FF FF.
        const auto cb = static_cast<uint32_t>(c.cb);
        for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
            bytes[i] = (cb >> (8 * i)) & 0xFF;
        const auto decoded = decodeDrivData(bytes);
        ASSERT_EQ(decoded.has_value(), c.usable);
        if (decoded) {
            EXPECT_EQ(decoded->cb(), c.cb) << "the record is cb bytes long";
        }
    }
}

TEST(RecordCodec, UnterminatedStoredTextsComeBackTerminated) {
    // With every byte set to 'A' no text field has an end. Decoding must put a zero in the last
    // place, so a field of 256 bytes yields 255 characters and later reads cannot run into the
    // next field.
    StoredBytes options(1124, 'A');
    const auto decoded = decodeOptions(options);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(fixedText(decoded->fileName).size(), 255u);
    EXPECT_EQ(decoded->fileName[255], '\0');
    EXPECT_EQ(decoded->pageNumberText[4], '\0');
    EXPECT_EQ(decoded->lineBuffer[255], '\0');

    StoredBytes font(168, 0xFF);
    const auto decodedFont = decodeFontDlg(font);
    ASSERT_TRUE(decodedFont);
    EXPECT_EQ(decodedFont->fAttrs.szFacename[31], '\0');

    StoredBytes form(68, 'x');
    EXPECT_EQ(decodeHcinfo(form)->szFormname[31], '\0');
}

}  // namespace
}  // namespace quillet
