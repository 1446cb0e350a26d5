/*
 * Loads a profile in two stages: every value is first read from the store into locals, then all of
 * them are moved into the state together. A small reader fetches single keys, checks size and
 * kind, and turns whatever it cannot use into a note and a missing value. The queue record decides
 * whether the load counts at all: without it the result is 0 and the state is untouched. Damage in
 * other keys costs only the value concerned.
 */
#include <string_view>

#include "base/translation.h"
#include "profile/ini_profile_store.h"
#include "profile/profile.h"
#include "profile/profile_fields.h"
#include "records/listing_descriptors.h"
#include "records/record_codec.h"

namespace quillet {

namespace {

// One byte more than the longest margin text, because readText gives the last byte of the buffer
// to the terminating zero.
constexpr std::size_t kMarginBufferSize = kMarginTextMax + 1;

// Reads single keys of the application; whatever cannot be used is noted and comes back
// as missing.
class ProfileReader {
public:
    ProfileReader(const ProfileStore& store, ProfileNotes* notes) : store_(store), notes_(notes) {}

    // For records of a fixed size. A missing key is normal and leaves no note; a wrong size does.
    // A text that happens to have the right size passes here and is refused in dataOf.
    std::optional<StoredBytes> exactData(std::string_view key, std::size_t size) {
        const auto stored = store_.querySize(kProfileApp, key);
        if (!stored)
            return std::nullopt;
        if (*stored != size) {
            return unusable(key, formatted(_("wrong size (%1 bytes, not %2)"),
                                           {std::to_string(*stored), std::to_string(size)}));
        }
        return dataOf(key, size);
    }

    std::optional<DRIVDATA> driverData() {
        const std::string_view key = profile_key::pDriverData;
        const auto stored = store_.querySize(kProfileApp, key);
        if (!stored)
            return std::nullopt;
        // The size varies with the driver, so only an upper bound is checked, and before the data
        // is read. Driver data that fails here leaves the queue itself usable.
        if (*stored > kMaxDriverDataBytes)
            return unusable(key, _("too large"));
        const auto bytes = dataOf(key, *stored);
        if (!bytes)
            return std::nullopt;
        auto data = decodeDrivData(*bytes);
        if (!data)
            return unusable(key, _("truncated"));
        return data;
    }

    // bufferSize 0: as large as the stored text.
    std::string text(std::string_view key, std::size_t bufferSize = 0) {
        // Absent, too large and wrong kind all come back as an empty text; only the last two leave
        // a note.
        const auto stored = store_.querySize(kProfileApp, key);
        if (!stored)
            return {};
        if (bufferSize == 0) {
            if (*stored > kMaxProfileTextBytes) {
                unusable(key, _("too large"));
                return {};
            }
            bufferSize = *stored;
        }
        auto text = store_.readText(kProfileApp, key, bufferSize);
        if (!text) {
            unusable(key, _("not text"));
            return {};
        }
        // A zero inside ends the text, as it would for any reader of the buffer.
        const std::size_t zero = text->find('\0');
        // For example, the five bytes a, b, zero, c, d come back as "ab".
        if (zero != std::string::npos)
            text->resize(zero);
        return *text;
    }

    int32_t unusableNumber(std::string_view key) {
        unusable(key, _("not a number of sheets from 0 to 1000000"));
        return kDefaultBigJobSheets;
    }

    // Returns nullopt so that a caller can note the reason and give up in one statement, whatever
    // optional it returns. Without a notes list the reason is dropped and the result is the same.
    std::nullopt_t unusable(std::string_view key, const std::string& why) {
        if (notes_ != nullptr)
            notes_->push_back(std::string(key) + ": " + why);
        return std::nullopt;
    }

private:
    std::optional<StoredBytes> dataOf(std::string_view key, std::size_t size) {
        auto bytes = store_.readData(kProfileApp, key, size);
        if (!bytes)
            return unusable(key, _("not data"));
        return bytes;
    }

    const ProfileStore& store_;
    ProfileNotes* notes_;
};

// Only a missing or damaged record makes the queue fail. Its texts and driver data are separate
// keys: a bad text becomes empty and bad driver data becomes absent.
std::optional<PRQINFO3> readQueue(ProfileReader& reader) {
    const auto bytes = reader.exactData(profile_key::currentQueue, kPrqInfo3Size);
    if (!bytes)
        return std::nullopt;
    auto queue = decodePrqInfo3(*bytes);
    if (!queue)
        return reader.unusable(profile_key::currentQueue, _("unreadable record"));
    for (const QueueTextKey& text : kQueueTextKeys)
        (*queue).*text.field = reader.text(text.key);
    queue->driverData = reader.driverData();
    return queue;
}

MarginTexts readMargins(ProfileReader& reader) {
    MarginTexts margins;
    for (const MarginKey& margin : kMarginKeys) {
        margins.*margin.field = reader.text(margin.key, kMarginBufferSize);
    }
    return margins;
}

// A missing or unusable record keeps the previous font, except for its texts, which come from
// their own keys in either case. A missing text key therefore gives an empty text, not the
// previous one.
FONTDLG readFont(ProfileReader& reader, const FONTDLG& previous) {
    const auto bytes = reader.exactData(profile_key::fontinfo, kFontDlgSize);
    FONTDLG font = previous;
    if (bytes) {
        if (auto decoded = decodeFontDlg(*bytes))
            font = *decoded;
        else
            reader.unusable(profile_key::fontinfo, _("unreadable record"));
    }
    // The texts replace the slots of the stored record, present or not.
    for (const FontTextKey& text : kFontTextKeys)
        font.*text.field = reader.text(text.key);
    return font;
}

// A whole number of sheets, 0 to a million; anything else is noted and the default kept.
int32_t readBigJobSheets(ProfileReader& reader) {
    const std::string text = reader.text(profile_key::bigJobSheets);
    if (text.empty())
        return kDefaultBigJobSheets;
    int32_t value = 0;
    for (const char c : text) {
        // Checked before each digit so that the value cannot overflow: 100000 may still take a
        // digit and reach at most 1000009, which the final comparison judges. Signs and spaces are
        // refused like any other non-digit.
        if (c < '0' || c > '9' || value > 100000)
            return reader.unusableNumber(profile_key::bigJobSheets);
        value = value * 10 + (c - '0');
    }
    return value <= kLargestBigJobSheets ? value : reader.unusableNumber(profile_key::bigJobSheets);
}

// Unlike the font, the options have no keys besides the record, so it is all or nothing: the
// decoded record or the previous options.
OptionsRecord readOptions(ProfileReader& reader, const OptionsRecord& previous) {
    const auto bytes = reader.exactData(profile_key::options, kOptionsRecordSize);
    if (!bytes)
        return previous;
    if (auto decoded = decodeOptions(*bytes))
        return *decoded;
    reader.unusable(profile_key::options, _("unreadable record"));
    return previous;
}

// Absent or empty keys keep the defaults, so an older profile prints as it did. A language
// no longer known is kept: the job then prints plain and says so.
void readListing(ProfileReader& reader, ListingValues values) {
    for (const ListingDescriptor& option : listingDescriptors()) {
        if (option.key.empty())
            continue;
        const std::string text = reader.text(option.key);
        // A text the option cannot parse is noted with that option's own message, and the loop
        // goes on with the next one.
        if (!text.empty() && !option.parse(text, values))
            reader.unusable(option.key, *option.damage ? _(option.damage) : option.damage);
    }
}

}  // namespace

// Returns 1 when the state was replaced and 0 when it was left alone. The caller's notes may hold
// entries even after a 1, for keys that were skipped.
int loadProfile(AppState& state, ProfileStore& store, const std::string& path,
                ProfileNotes* notes) {
    const Status opened = store.open(path);
    if (!opened.ok()) {
        if (notes != nullptr)
            notes->push_back(opened.error());
        return 0;
    }
    ProfileReader reader(store, notes);
    // Without a usable queue record the profile counts as absent: nothing else is read.
    std::optional<PRQINFO3> queue = readQueue(reader);
    if (!queue) {
        store.close();
        return 0;
    }
    MarginTexts margins = readMargins(reader);
    FONTDLG font = readFont(reader, state.fontinfo);
    const OptionsRecord options = readOptions(reader, state.options);
    const int32_t bigJobSheets = readBigJobSheets(reader);
    // These start from their defaults and not from the state, so an option missing in the file is
    // reset by the load, while the font and options records fall back on what the state held.
    ListingOptions listing;
    HighlightOptions highlight;
    readListing(reader, {listing, highlight});
    store.close();

    // Nothing below can reject the profile any more, so the state never ends up with a mix of an
    // old and a half-read one.
    state.currentQueue = std::move(queue);
    state.margins = std::move(margins);
    state.fontinfo = std::move(font);
    state.options = options;
    state.bigJobSheets = bigJobSheets;
    state.listing = std::move(listing);
    state.highlight = std::move(highlight);
    return 1;
}

int loadProfile(AppState& state, const std::string& path, ProfileNotes* notes) {
    IniProfileStore store;
    const int loaded = loadProfile(state, store, path, notes);
    // The problems found in the file's lines go in front of the notes about single keys, also when
    // the load returned 0, since they may explain why a key was missing.
    if (notes != nullptr)
        notes->insert(notes->begin(), store.problems().begin(), store.problems().end());
    return loaded;
}

}  // namespace quillet
