// The stored byte layouts of the records that hold pointers in memory: 32-bit, every
// pointer and handle a 4-byte slot. These structs are never filled; they only give the
// codecs their offsets, checked here against the documented layouts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/records.h"

namespace quillet::stored {

// Pointer members are plain uint32_t because a real pointer takes 8 bytes on a 64-bit build and
// would shift every field after it. The order of the fields is the layout: four 16-bit fields fill
// bytes 4 to 11, so pszSepFile lands on 12 without padding, and the record ends at 44.
struct PrqInfo3Layout {
    uint32_t pszName;
    uint16_t uPriority;
    uint16_t uStartTime;
    uint16_t uUntilTime;
    uint16_t fsType;
    uint32_t pszSepFile;
    uint32_t pszPrProc;
    uint32_t pszParms;
    uint32_t pszComment;
    // Together with cJobs this fills the 4-byte slot at 28. Widening either one to 32 bits would
    // push pszPrinters from 32 to 36.
    uint16_t fsStatus;
    uint16_t cJobs;
    uint32_t pszPrinters;
    uint32_t pszDriverName;
    uint32_t pDriverData;
};

// The size alone would still match if two fields of equal width changed places, so each later
// field's offset is checked as well.
static_assert(sizeof(PrqInfo3Layout) == kPrqInfo3Size);
static_assert(offsetof(PrqInfo3Layout, uPriority) == 4);
static_assert(offsetof(PrqInfo3Layout, uStartTime) == 6);
static_assert(offsetof(PrqInfo3Layout, uUntilTime) == 8);
static_assert(offsetof(PrqInfo3Layout, fsType) == 10);
static_assert(offsetof(PrqInfo3Layout, pszSepFile) == 12);
static_assert(offsetof(PrqInfo3Layout, pszPrProc) == 16);
static_assert(offsetof(PrqInfo3Layout, pszParms) == 20);
static_assert(offsetof(PrqInfo3Layout, pszComment) == 24);
static_assert(offsetof(PrqInfo3Layout, fsStatus) == 28);
static_assert(offsetof(PrqInfo3Layout, cJobs) == 30);
static_assert(offsetof(PrqInfo3Layout, pszPrinters) == 32);
static_assert(offsetof(PrqInfo3Layout, pszDriverName) == 36);
static_assert(offsetof(PrqInfo3Layout, pDriverData) == 40);

// The fixed head of DRIVDATA; the driver's own bytes follow up to cb.
struct DrivDataHeaderLayout {
    int32_t cb;
    int32_t lVersion;
    // Stored inline, not behind a pointer: 4 + 4 + 32 bytes put the end of the head at 40.
    char szDeviceName[32];
};

static_assert(sizeof(DrivDataHeaderLayout) == kDrivDataHeaderSize);
static_assert(offsetof(DrivDataHeaderLayout, lVersion) == 4);
static_assert(offsetof(DrivDataHeaderLayout, szDeviceName) == 8);

// Twenty-four 4-byte slots fill bytes 0 to 95, the embedded FATTRS 96 to 151 and eight 16-bit
// fields 152 to 167, 168 bytes in all. Signedness changes no offset, so the checks below cannot
// notice a field that switches between signed and unsigned.
struct FontDlgLayout {
    uint32_t cbSize;
    uint32_t hpsScreen;
    uint32_t hpsPrinter;
    uint32_t pszTitle;
    uint32_t pszPreview;
    uint32_t pszPtSizeList;
    uint32_t pfnDlgProc;
    uint32_t pszFamilyname;
    int32_t fxPointSize;
    uint32_t fl;
    uint32_t flFlags;
    uint32_t flType;
    uint32_t flTypeMask;
    uint32_t flStyle;
    uint32_t flStyleMask;
    int32_t clrFore;
    int32_t clrBack;
    uint32_t ulUser;
    int32_t lReturn;
    int32_t lSRC;
    int32_t lEmHeight;
    int32_t lXHeight;
    int32_t lExternalLeading;
    uint32_t hMod;
    // Held by value, so a change to the size of FATTRS in records.h moves all the 16-bit fields
    // after it.
    FATTRS fAttrs;
    int16_t sNominalPointSize;
    uint16_t usWeight;
    uint16_t usWidth;
    int16_t x;
    int16_t y;
    uint16_t usDlgId;
    uint16_t usFamilyBufLen;
    // Names bytes 166 and 167. Without it the 4-byte alignment would still pad the struct to 168,
    // but those bytes would have no offset of their own.
    uint16_t usReserved;
};

static_assert(sizeof(FontDlgLayout) == kFontDlgSize);
static_assert(offsetof(FontDlgLayout, hpsScreen) == 4);
static_assert(offsetof(FontDlgLayout, hpsPrinter) == 8);
static_assert(offsetof(FontDlgLayout, pszTitle) == 12);
static_assert(offsetof(FontDlgLayout, pszPreview) == 16);
static_assert(offsetof(FontDlgLayout, pszPtSizeList) == 20);
static_assert(offsetof(FontDlgLayout, pfnDlgProc) == 24);
static_assert(offsetof(FontDlgLayout, pszFamilyname) == 28);
static_assert(offsetof(FontDlgLayout, fxPointSize) == 32);
static_assert(offsetof(FontDlgLayout, fl) == 36);
static_assert(offsetof(FontDlgLayout, flFlags) == 40);
static_assert(offsetof(FontDlgLayout, flType) == 44);
static_assert(offsetof(FontDlgLayout, flTypeMask) == 48);
static_assert(offsetof(FontDlgLayout, flStyle) == 52);
static_assert(offsetof(FontDlgLayout, flStyleMask) == 56);
static_assert(offsetof(FontDlgLayout, clrFore) == 60);
static_assert(offsetof(FontDlgLayout, clrBack) == 64);
static_assert(offsetof(FontDlgLayout, ulUser) == 68);
static_assert(offsetof(FontDlgLayout, lReturn) == 72);
static_assert(offsetof(FontDlgLayout, lSRC) == 76);
static_assert(offsetof(FontDlgLayout, lEmHeight) == 80);
static_assert(offsetof(FontDlgLayout, lXHeight) == 84);
static_assert(offsetof(FontDlgLayout, lExternalLeading) == 88);
static_assert(offsetof(FontDlgLayout, hMod) == 92);
static_assert(offsetof(FontDlgLayout, fAttrs) == 96);
// Also pins the size of the embedded record: 152 - 96 leaves FATTRS 56 bytes.
static_assert(offsetof(FontDlgLayout, sNominalPointSize) == 152);
static_assert(offsetof(FontDlgLayout, usWeight) == 154);
static_assert(offsetof(FontDlgLayout, usWidth) == 156);
static_assert(offsetof(FontDlgLayout, x) == 158);
static_assert(offsetof(FontDlgLayout, y) == 160);
static_assert(offsetof(FontDlgLayout, usDlgId) == 162);
static_assert(offsetof(FontDlgLayout, usFamilyBufLen) == 164);
static_assert(offsetof(FontDlgLayout, usReserved) == 166);

}  // namespace quillet::stored
