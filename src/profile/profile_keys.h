// The keys of QUILLET.INI, in the order in which they are written and read.
#pragma once

#include <array>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kProfileFileName = "QUILLET.INI";
// The section under which the loader and the saver address their keys. With another name here, the
// queue record of an existing file would not be found and the file would count as absent.
inline constexpr std::string_view kProfileApp = "Quillet/2";

namespace profile_key {
// This record decides the whole load: when it is missing or unreadable, loadProfile returns 0 and
// reads no other key.
inline constexpr std::string_view currentQueue = "currentQueue";
inline constexpr std::string_view pszName = "pszName";
inline constexpr std::string_view pszSepFile = "pszSepFile";
inline constexpr std::string_view pszPrProc = "pszPrProc";
inline constexpr std::string_view pszParms = "pszParms";
inline constexpr std::string_view pszComment = "pszComment";
inline constexpr std::string_view pszPrinters = "pszPrinters";
inline constexpr std::string_view pszDriverName = "pszDriverName";
// Stored only for a queue that has driver data; otherwise the saver removes it, so that data of an
// earlier queue is not attached to the new one.
inline constexpr std::string_view pDriverData = "pDriverData";
inline constexpr std::string_view topMargin = "topMargin";
inline constexpr std::string_view leftMargin = "leftMargin";
inline constexpr std::string_view rightMargin = "rightMargin";
inline constexpr std::string_view bottomMargin = "bottomMargin";
inline constexpr std::string_view fontinfo = "fontinfo";
inline constexpr std::string_view pszTitle = "pszTitle";
inline constexpr std::string_view pszPreview = "pszPreview";
inline constexpr std::string_view pszPtSizeList = "pszPtSizeList";
inline constexpr std::string_view pszFamilyname = "pszFamilyname";
inline constexpr std::string_view options = "options";
// Our own keys, after the nineteen: files without them load as before.
inline constexpr std::string_view bigJobSheets = "bigJobSheets";
}  // namespace profile_key

// The saver removes these keys before it writes the first value, because a key still present would
// keep its old place. The order in the file then follows from the sequence of writes in
// saveProfile, which has to match this list.
inline constexpr std::array<std::string_view, 19> kProfileKeyOrder = {
    profile_key::currentQueue, profile_key::pszName,       profile_key::pszSepFile,
    profile_key::pszPrProc,    profile_key::pszParms,      profile_key::pszComment,
    profile_key::pszPrinters,  profile_key::pszDriverName, profile_key::pDriverData,
    profile_key::topMargin,    profile_key::leftMargin,    profile_key::rightMargin,
    profile_key::bottomMargin, profile_key::fontinfo,      profile_key::pszTitle,
    profile_key::pszPreview,   profile_key::pszPtSizeList, profile_key::pszFamilyname,
    profile_key::options};

}  // namespace quillet
