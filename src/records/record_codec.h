// The stored bytes of the shared records: explicit little-endian, at the documented
// offsets, independent of how the compiler lays the structs out. Pointer and handle slots
// are written as zero and ignored when read; the owned texts and driver data travel under
// keys of their own. Decoders accept only the exact stored size (DRIVDATA: a cb that fits)
// and return every fixed text buffer zero-terminated, so no later reader can run off it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/records.h"

namespace quillet {

using StoredBytes = std::vector<uint8_t>;
using StoredView = std::span<const uint8_t>;

StoredBytes encodeOptions(const OptionsRecord& options);
std::optional<OptionsRecord> decodeOptions(StoredView bytes);

StoredBytes encodeFattrs(const FATTRS& attrs);
std::optional<FATTRS> decodeFattrs(StoredView bytes);

StoredBytes encodeHcinfo(const HCINFO& form);
std::optional<HCINFO> decodeHcinfo(StoredView bytes);

// Texts are not part of the 168 bytes: a decoded record has none.
StoredBytes encodeFontDlg(const FONTDLG& font);
std::optional<FONTDLG> decodeFontDlg(StoredView bytes);

// Texts and driver data are not part of the 44 bytes: a decoded record has empty texts
// and no driver data.
StoredBytes encodePrqInfo3(const PRQINFO3& queue);
std::optional<PRQINFO3> decodePrqInfo3(StoredView bytes);

// cb bytes: the header and the driver's own data.
StoredBytes encodeDrivData(const DRIVDATA& data);
// Needs cb >= 40 and cb <= bytes.size(); bytes past cb are not part of the record.
std::optional<DRIVDATA> decodeDrivData(StoredView bytes);

}  // namespace quillet
