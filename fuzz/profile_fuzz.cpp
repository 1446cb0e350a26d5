// Feeds arbitrary bytes to the profile reader and the record decoders. Besides crashes and
// out-of-bounds reads it checks two properties: a parsed profile written out and parsed
// again is unchanged, and a loaded state saved and loaded again is unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "profile/profile.h"
#include "profile/profile_text_format.h"
#include "records/record_codec.h"
#include "support/memory_profile_store.h"

namespace {

using namespace quillet;

void require(bool condition) {
    if (!condition)
        std::abort();
}

void decodeRaw(StoredView bytes) {
    (void)decodeOptions(bytes);
    (void)decodeFattrs(bytes);
    (void)decodeHcinfo(bytes);
    (void)decodePrqInfo3(bytes);
    (void)decodeDrivData(bytes);
    if (const auto font = decodeFontDlg(bytes)) {
        require(decodeFontDlg(encodeFontDlg(*font)).has_value());
    }
    // The fixed-size decoders again on exact-size prefixes, so their fields get exercised.
    for (std::size_t size :
         {std::size_t{44}, std::size_t{56}, std::size_t{68}, std::size_t{168}, std::size_t{1124}}) {
        if (bytes.size() < size)
            continue;
        const StoredView prefix = bytes.first(size);
        (void)decodeOptions(prefix);
        (void)decodeFattrs(prefix);
        (void)decodeHcinfo(prefix);
        (void)decodePrqInfo3(prefix);
        (void)decodeFontDlg(prefix);
    }
}

void requireSameState(const AppState& a, const AppState& b) {
    require(encodeOptions(a.options) == encodeOptions(b.options));
    require(a.currentQueue == b.currentQueue);
    require(a.margins == b.margins);
    require(encodeFontDlg(a.fontinfo) == encodeFontDlg(b.fontinfo));
    require(a.fontinfo.title == b.fontinfo.title);
    require(a.fontinfo.previewText == b.fontinfo.previewText);
    require(a.fontinfo.pointSizeList == b.fontinfo.pointSizeList);
    require(a.fontinfo.familyName == b.fontinfo.familyName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    decodeRaw(StoredView(data, size));

    ParsedProfile parsed = parseProfileText(text);
    const ParsedProfile again = parseProfileText(formatProfileText(parsed.contents));
    require(again.problems.empty());
    require(again.contents == parsed.contents);

    MemoryProfileStore store(std::move(parsed.contents));
    AppState loaded;
    const int found = loadProfile(loaded, store);

    MemoryProfileStore saved;
    require(saveProfile(loaded, saved).ok());
    AppState reloaded;
    require(loadProfile(reloaded, saved) == found);
    if (found == 1)
        requireSameState(loaded, reloaded);
    return 0;
}
