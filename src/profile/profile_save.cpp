#include <string_view>

#include "base/translation.h"
#include "profile/ini_profile_store.h"
#include "profile/profile.h"
#include "profile/profile_fields.h"
#include "records/listing_descriptors.h"
#include "records/record_codec.h"

namespace quillet {

namespace {

// Writes single keys of the application, remembering the first one the store refused.
class ProfileWriter {
public:
    explicit ProfileWriter(ProfileStore& store) : store_(store) {}

    void text(std::string_view key, std::string_view value) {
        check(key, store_.writeText(kProfileApp, key, value));
    }
    void optionalText(std::string_view key, const std::optional<std::string>& value) {
        if (value) {
            text(key, *value);
        } else {
            remove(key);
        }
    }
    void data(std::string_view key, StoredView bytes) {
        check(key, store_.writeData(kProfileApp, key, bytes));
    }
    void remove(std::string_view key) { check(key, store_.removeKey(kProfileApp, key)); }

    // Success, or the first key the store refused.
    const Status& status() const { return status_; }

private:
    void check(std::string_view key, bool done) {
        if (!done && status_.ok())
            status_ = Status::failure(formatted(_("could not store \"%1\""), {std::string(key)}));
    }

    ProfileStore& store_;
    Status status_ = Status::success();
};

void writeQueue(ProfileWriter& writer, const PRQINFO3& queue) {
    writer.data(profile_key::currentQueue, encodePrqInfo3(queue));
    for (const QueueTextKey& text : kQueueTextKeys)
        writer.text(text.key, queue.*text.field);
    if (queue.driverData) {
        writer.data(profile_key::pDriverData, encodeDrivData(*queue.driverData));
    } else {
        writer.remove(profile_key::pDriverData);
    }
}

// Keys left from an earlier queue would otherwise make the next load find one.
void removeQueue(ProfileWriter& writer) {
    writer.remove(profile_key::currentQueue);
    for (const QueueTextKey& text : kQueueTextKeys)
        writer.remove(text.key);
    writer.remove(profile_key::pDriverData);
}

std::string_view marginText(const std::string& text) {
    // Cuts to what the loader's margin buffer can hold; substr lets a shorter text through whole.
    // The result is a view into the argument, which must outlive the write.
    return std::string_view(text).substr(0, kMarginTextMax);
}

}  // namespace

Status saveProfile(const AppState& state, ProfileStore& store, const std::string& path) {
    const Status opened = store.open(path);
    if (!opened.ok())
        return opened;
    ProfileWriter writer(store);
    // Written only when set (below): a value set at an earlier save must not stay. The file
    // writer puts every key in its place (profile_key_order.h).
    for (const ListingDescriptor& option : listingDescriptors()) {
        if (!option.key.empty())
            writer.remove(option.key);
    }
    if (state.currentQueue) {
        writeQueue(writer, *state.currentQueue);
    } else {
        removeQueue(writer);
    }
    for (const MarginKey& margin : kMarginKeys) {
        writer.text(margin.key, marginText(state.margins.*margin.field));
    }
    writer.data(profile_key::fontinfo, encodeFontDlg(state.fontinfo));
    for (const FontTextKey& text : kFontTextKeys) {
        writer.optionalText(text.key, state.fontinfo.*text.field);
    }
    writer.data(profile_key::options, encodeOptions(state.options));
    // Written only when changed, so files of users who never did stay as they were.
    writer.remove(profile_key::bigJobSheets);
    if (state.bigJobSheets != kDefaultBigJobSheets)
        writer.text(profile_key::bigJobSheets, std::to_string(state.bigJobSheets));
    // Also written only when set, for the same reason.
    for (const ListingDescriptor& option : listingDescriptors()) {
        const std::string text = option.format({state.listing, state.highlight});
        if (!option.key.empty() && text != defaultListingText(option))
            writer.text(option.key, text);
    }
    const Status closed = store.close();
    if (!closed.ok())
        return closed;
    return writer.status();
}

Status saveProfile(const AppState& state, const std::string& path) {
    IniProfileStore store;
    return saveProfile(state, store, path);
}

}  // namespace quillet
