// Which record field each text key of the profile restores.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "profile/profile_keys.h"
#include "records/records.h"

namespace quillet {

// Ties a key to a pointer to member, so the loader and the saver walk the same table and cannot
// disagree about which key holds which field.
struct QueueTextKey {
    std::string_view key;
    std::string PRQINFO3::*field;
};

// The array size is fixed by hand: raising it without adding a row would leave an empty key and a
// null member pointer for the loops to follow.
inline constexpr std::array<QueueTextKey, 7> kQueueTextKeys = {{
    {profile_key::pszName, &PRQINFO3::name},
    {profile_key::pszSepFile, &PRQINFO3::sepFile},
    {profile_key::pszPrProc, &PRQINFO3::printProcessor},
    {profile_key::pszParms, &PRQINFO3::parameters},
    {profile_key::pszComment, &PRQINFO3::comment},
    {profile_key::pszPrinters, &PRQINFO3::printers},
    {profile_key::pszDriverName, &PRQINFO3::driverName},
}};

struct MarginKey {
    std::string_view key;
    std::string MarginTexts::*field;
};

inline constexpr std::array<MarginKey, 4> kMarginKeys = {{
    {profile_key::topMargin, &MarginTexts::top},
    {profile_key::leftMargin, &MarginTexts::left},
    {profile_key::rightMargin, &MarginTexts::right},
    {profile_key::bottomMargin, &MarginTexts::bottom},
}};

// The fields are optional here: saving removes the key of an unset one, while loading assigns a
// string in each case, so a missing key comes back as an empty text.
struct FontTextKey {
    std::string_view key;
    std::optional<std::string> FONTDLG::*field;
};

inline constexpr std::array<FontTextKey, 4> kFontTextKeys = {{
    {profile_key::pszTitle, &FONTDLG::title},
    {profile_key::pszPreview, &FONTDLG::previewText},
    {profile_key::pszPtSizeList, &FONTDLG::pointSizeList},
    {profile_key::pszFamilyname, &FONTDLG::familyName},
}};

}  // namespace quillet
