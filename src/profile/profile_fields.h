// Which record field each text key of the profile restores.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "profile/profile_keys.h"
#include "records/records.h"

namespace quillet {

struct QueueTextKey {
    std::string_view key;
    std::string PRQINFO3::*field;
};

inline constexpr std::array<QueueTextKey, 7> kQueueTextKeys = {{
    {profile_key::pszName, &PRQINFO3::pszName},
    {profile_key::pszSepFile, &PRQINFO3::pszSepFile},
    {profile_key::pszPrProc, &PRQINFO3::pszPrProc},
    {profile_key::pszParms, &PRQINFO3::pszParms},
    {profile_key::pszComment, &PRQINFO3::pszComment},
    {profile_key::pszPrinters, &PRQINFO3::pszPrinters},
    {profile_key::pszDriverName, &PRQINFO3::pszDriverName},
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

struct FontTextKey {
    std::string_view key;
    std::optional<std::string> FONTDLG::*field;
};

inline constexpr std::array<FontTextKey, 4> kFontTextKeys = {{
    {profile_key::pszTitle, &FONTDLG::pszTitle},
    {profile_key::pszPreview, &FONTDLG::pszPreview},
    {profile_key::pszPtSizeList, &FONTDLG::pszPtSizeList},
    {profile_key::pszFamilyname, &FONTDLG::pszFamilyname},
}};

}  // namespace quillet
