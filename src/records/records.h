// The records the program keeps between runs and shares between the dialog and its jobs.
// Their stored byte layouts are fixed (32-bit, little-endian); the in-memory structs below
// that hold no pointers mirror that layout exactly, the others own their texts and are
// converted to and from their stored bytes by record_codec.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// ---- OptionsRecord: stored raw under "options" -------------------------------------------

struct OptionsRecord {
    int32_t oneSided;
    int32_t twoSided;
    int32_t shadeTitle;
    int32_t lineNumbers;
    int32_t wrapLines;
    char fileName[256];
    char titleSpec[256];
    char bottomSpec[256];
    char dateText[12];
    char timeText[12];
    int32_t pageNumber;
    int32_t pageCount;
    char pageNumberText[5];
    char pageCountText[7];
    int32_t bottomEnabled;
    uint32_t printButton;  // window-handle slots: 4 bytes, meaningless once stored
    uint32_t autoSizeButton;
    uint32_t mainDialog;
    int32_t carryPending;
    char lineBuffer[256];
    int32_t alternateMargins;
    int32_t fontChosen;
    int32_t fileChosen;
    int32_t printerChosen;
};

inline constexpr std::size_t kOptionsRecordSize = 1124;
static_assert(sizeof(OptionsRecord) == kOptionsRecordSize);
static_assert(offsetof(OptionsRecord, oneSided) == 0);
static_assert(offsetof(OptionsRecord, twoSided) == 4);
static_assert(offsetof(OptionsRecord, shadeTitle) == 8);
static_assert(offsetof(OptionsRecord, lineNumbers) == 12);
static_assert(offsetof(OptionsRecord, wrapLines) == 16);
static_assert(offsetof(OptionsRecord, fileName) == 20);
static_assert(offsetof(OptionsRecord, titleSpec) == 276);
static_assert(offsetof(OptionsRecord, bottomSpec) == 532);
static_assert(offsetof(OptionsRecord, dateText) == 788);
static_assert(offsetof(OptionsRecord, timeText) == 800);
static_assert(offsetof(OptionsRecord, pageNumber) == 812);
static_assert(offsetof(OptionsRecord, pageCount) == 816);
static_assert(offsetof(OptionsRecord, pageNumberText) == 820);
static_assert(offsetof(OptionsRecord, pageCountText) == 825);
static_assert(offsetof(OptionsRecord, bottomEnabled) == 832);
static_assert(offsetof(OptionsRecord, printButton) == 836);
static_assert(offsetof(OptionsRecord, autoSizeButton) == 840);
static_assert(offsetof(OptionsRecord, mainDialog) == 844);
static_assert(offsetof(OptionsRecord, carryPending) == 848);
static_assert(offsetof(OptionsRecord, lineBuffer) == 852);
static_assert(offsetof(OptionsRecord, alternateMargins) == 1108);
static_assert(offsetof(OptionsRecord, fontChosen) == 1112);
static_assert(offsetof(OptionsRecord, fileChosen) == 1116);
static_assert(offsetof(OptionsRecord, printerChosen) == 1120);

// ---- FATTRS: font attributes (56 bytes, no pointers) -------------------------------------

inline constexpr uint16_t FATTR_SEL_ITALIC = 0x0001;
inline constexpr uint16_t FATTR_SEL_UNDERSCORE = 0x0002;
inline constexpr uint16_t FATTR_SEL_OUTLINE = 0x0008;
inline constexpr uint16_t FATTR_SEL_STRIKEOUT = 0x0010;
inline constexpr uint16_t FATTR_SEL_BOLD = 0x0020;
inline constexpr uint16_t FATTR_FONTUSE_OUTLINE = 0x0004;
inline constexpr uint16_t FATTR_FONTUSE_TRANSFORMABLE = 0x0008;

struct FATTRS {
    uint16_t usRecordLength;
    uint16_t fsSelection;
    int32_t lMatch;
    char szFacename[32];
    uint16_t idRegistry;
    uint16_t usCodePage;
    int32_t lMaxBaselineExt;
    int32_t lAveCharWidth;
    uint16_t fsType;
    uint16_t fsFontUse;
};

static_assert(sizeof(FATTRS) == 56);
static_assert(offsetof(FATTRS, fsSelection) == 2);
static_assert(offsetof(FATTRS, lMatch) == 4);
static_assert(offsetof(FATTRS, szFacename) == 8);
static_assert(offsetof(FATTRS, idRegistry) == 40);
static_assert(offsetof(FATTRS, usCodePage) == 42);
static_assert(offsetof(FATTRS, lMaxBaselineExt) == 44);
static_assert(offsetof(FATTRS, lAveCharWidth) == 48);
static_assert(offsetof(FATTRS, fsType) == 52);
static_assert(offsetof(FATTRS, fsFontUse) == 54);

// A zeroed FATTRS for an outline face, code page 850: what the first start and the
// information fields use.
FATTRS makeOutlineFattrs(const char* faceName);

// ---- HCINFO: hard-copy form (68 bytes, no pointers) --------------------------------------

inline constexpr int32_t HCAPS_CURRENT = 1;

struct HCINFO {
    char szFormname[32];
    int32_t cx;
    int32_t cy;
    int32_t xLeftClip;
    int32_t yBottomClip;
    int32_t xRightClip;
    int32_t yTopClip;
    int32_t xPels;
    int32_t yPels;
    int32_t flAttributes;
};

static_assert(sizeof(HCINFO) == 68);

// A form of cx by cy mm printable from (xLeftClip, yBottomClip) to (xRightClip, yTopClip).
HCINFO makeForm(std::string_view name, int32_t cx, int32_t cy, int32_t xLeftClip,
                int32_t yBottomClip, int32_t xRightClip, int32_t yTopClip);
static_assert(offsetof(HCINFO, cx) == 32);
static_assert(offsetof(HCINFO, cy) == 36);
static_assert(offsetof(HCINFO, xLeftClip) == 40);
static_assert(offsetof(HCINFO, yBottomClip) == 44);
static_assert(offsetof(HCINFO, xRightClip) == 48);
static_assert(offsetof(HCINFO, yTopClip) == 52);
static_assert(offsetof(HCINFO, xPels) == 56);
static_assert(offsetof(HCINFO, yPels) == 60);
static_assert(offsetof(HCINFO, flAttributes) == 64);

// ---- DRIVDATA: driver data (variable length) ---------------------------------------------

inline constexpr std::size_t kDrivDataHeaderSize = 40;

struct DRIVDATA {
    int32_t lVersion = 0;
    char szDeviceName[32] = {};
    std::vector<uint8_t> abGeneralData;

    // cb as stored: the whole record, this field included.
    int32_t cb() const { return static_cast<int32_t>(kDrivDataHeaderSize + abGeneralData.size()); }
    bool operator==(const DRIVDATA&) const = default;
};

// ---- PRQINFO3: print queue, level 3 (44 bytes stored) ------------------------------------

// In memory the record owns its seven texts and its driver data.
struct PRQINFO3 {
    std::string name;
    uint16_t uPriority = 0;
    uint16_t uStartTime = 0;
    uint16_t uUntilTime = 0;
    uint16_t fsType = 0;
    std::string sepFile;
    std::string printProcessor;
    std::string parameters;
    std::string comment;
    uint16_t fsStatus = 0;
    uint16_t cJobs = 0;
    std::string printers;
    std::string driverName;
    std::optional<DRIVDATA> driverData;

    bool operator==(const PRQINFO3&) const = default;
};

// ---- FONTDLG: font dialog record (168 bytes stored) --------------------------------------

// In memory the four text pointers become owned, possibly absent, texts. Handle fields
// stay 4-byte slots.
struct FONTDLG {
    uint32_t cbSize = 0;
    uint32_t hpsScreen = 0;
    uint32_t hpsPrinter = 0;
    std::optional<std::string> title;
    std::optional<std::string> previewText;
    std::optional<std::string> pointSizeList;
    uint32_t pfnDlgProc = 0;
    std::optional<std::string> familyName;
    int32_t fxPointSize = 0;
    uint32_t fl = 0;
    uint32_t flFlags = 0;
    uint32_t flType = 0;
    uint32_t flTypeMask = 0;
    uint32_t flStyle = 0;
    uint32_t flStyleMask = 0;
    int32_t clrFore = 0;
    int32_t clrBack = 0;
    uint32_t ulUser = 0;
    int32_t lReturn = 0;
    int32_t lSRC = 0;
    int32_t lEmHeight = 0;
    int32_t lXHeight = 0;
    int32_t lExternalLeading = 0;
    uint32_t hMod = 0;
    FATTRS fAttrs = {};
    int16_t sNominalPointSize = 0;
    uint16_t usWeight = 0;
    uint16_t usWidth = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t usDlgId = 0;
    uint16_t usFamilyBufLen = 0;
    uint16_t usReserved = 0;
};

inline constexpr std::size_t kFontDlgSize = 168;
inline constexpr std::size_t kPrqInfo3Size = 44;

// ---- the four margin texts ---------------------------------------------------------------

inline constexpr std::size_t kMarginTextMax = 19;  // 20-byte buffers with their zero

struct MarginTexts {
    std::string top;
    std::string left;
    std::string right;
    std::string bottom;
    bool operator==(const MarginTexts&) const = default;
};

// ---- helpers for the fixed text buffers ----------------------------------------------------

// Copies text into a fixed buffer, cut so that the terminating zero always fits.
template <std::size_t N>
void setFixedText(char (&buffer)[N], std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = text[i];
    for (std::size_t i = n; i < N; ++i)
        buffer[i] = '\0';
}

// The text of a fixed buffer up to its first zero, never past the buffer's end.
template <std::size_t N>
std::string_view fixedText(const char (&buffer)[N]) {
    std::size_t n = 0;
    while (n < N && buffer[n] != '\0')
        ++n;
    return std::string_view(buffer, n);
}

}  // namespace quillet
