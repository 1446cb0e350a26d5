/*
 * Answers questions about what a queue can print by asking libcups over one connection kept for
 * the life of the object. read() has to succeed first: it fills the connection, destination and
 * capability handles that the other methods pass to libcups without checking. For a queue that
 * reports no media it may settle on a member queue instead, and the later answers then describe
 * that member.
 */
#include "cups/queue_capabilities.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/translation.h"

namespace quillet {
namespace {

// Enums and integers have no string form in libcups, so they become decimal text: an enum value of
// 4 gives "4". Other values without a string give an empty text.
std::string attributeText(ipp_attribute_t* attribute, int index) {
    if (ippGetValueTag(attribute) == IPP_TAG_ENUM || ippGetValueTag(attribute) == IPP_TAG_INTEGER) {
        return std::to_string(ippGetInteger(attribute, index));
    }
    const char* text = ippGetString(attribute, index, nullptr);
    return text ? text : "";
}

// Localized text that differs from the keyword it was asked for; empty otherwise.
std::string ownText(const char* text, const std::string& keyword) {
    if (text && *text && keyword != text)
        return text;
    return {};
}

}  // namespace

Expected<QueueCapabilities> QueueCapabilities::read(const std::string& queueName,
                                                    const std::string& members) {
    Expected<HttpPtr> connected = connectToServer();
    if (!connected)
        return Failure{connected.error()};
    QueueCapabilities described;
    described.http_ = std::move(*connected);
    // Stays valid when the handle moves with the returned object, since moving changes the owner
    // and not the connection.
    http_t* http = described.http_.get();
    described.dest_ = findDestination(http, queueName);
    if (!described.dest_) {
        return Failure{connectionFailed(http)
                           ? connectionError(http)
                           : formatted(_("the queue %1 is not on the print server"), {queueName})};
    }
    described.info_.reset(cupsCopyDestInfo(http, described.dest_.get()));
    if (!described.info_)
        return Failure{formatted(_("cannot read the capabilities of %1"), {queueName}) + ": " +
                       connectionError(http)};
    // Names the queue whose capabilities are held; replaced below if a member takes over.
    described.describedBy_ = queueName;
    const auto hasMedia = [http](const DestPtr& dest, const DestInfoPtr& info) {
        return cupsGetDestMediaCount(http, dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT) > 0;
    };
    if (hasMedia(described.dest_, described.info_))
        return described;
    // A class answers without media: its members know what they print on.
    std::size_t start = 0;
    // For "a,,b" the steps yield "a", an empty name that is skipped, and "b"; start then becomes
    // 5, past the length 4, and the loop ends. An empty list gives one empty name and also ends.
    while (start <= members.size()) {
        const std::size_t comma = std::min(members.find(',', start), members.size());
        const std::string member = members.substr(start, comma - start);
        start = comma + 1;
        // The queue itself has already been found to have no media, so asking it again would gain
        // nothing.
        if (member.empty() || member == queueName)
            continue;
        DestPtr dest = findDestination(http, member);
        // A member that cannot be found or described is passed over, not treated as a failure, so
        // one bad member does not hide a usable one.
        if (!dest)
            continue;
        DestInfoPtr info(cupsCopyDestInfo(http, dest.get()));
        if (!info || !hasMedia(dest, info))
            continue;
        // Both handles change together, because the capabilities belong to the destination they
        // were copied from.
        described.dest_ = std::move(dest);
        described.info_ = std::move(info);
        described.describedBy_ = member;
        return described;
    }
    return described;  // the queue itself, without media
}

// An entry libcups cannot return is skipped, so the result may be shorter than the count. Sizes
// and margins stay in libcups's unit, hundredths of a millimetre: A4 is 21000 by 29700.
std::vector<DestinationMedium> QueueCapabilities::media() const {
    std::vector<DestinationMedium> media;
    http_t* http = http_.get();
    const int count =
        cupsGetDestMediaCount(http, dest_.get(), info_.get(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(http, dest_.get(), info_.get(), i, CUPS_MEDIA_FLAGS_DEFAULT,
                                     &size)) {
            continue;
        }
        // libcups answers with the dimensions ("69 x 95 mm") when the server has no name.
        const char* localized =
            cupsLocalizeDestMedia(http, dest_.get(), info_.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size);
        // A leading digit is taken as the sign of bare dimensions, so "69 x 95 mm" leaves the name
        // empty while the keyword is still passed on. The cast is needed because isdigit is
        // undefined for negative char values, which UTF-8 text can produce.
        const bool named = localized != nullptr && *localized != '\0' &&
                           !std::isdigit(static_cast<unsigned char>(*localized));
        media.push_back({size.media, named ? localized : "", size.width, size.length, size.left,
                         size.bottom, size.right, size.top});
    }
    return media;
}

// Empty when libcups reports no default size.
std::string QueueCapabilities::defaultMediaKeyword() const {
    cups_size_t size{};
    if (!cupsGetDestMediaDefault(http_.get(), dest_.get(), info_.get(), CUPS_MEDIA_FLAGS_DEFAULT,
                                 &size)) {
        return {};
    }
    return size.media;
}

// Tells whether the queue lists supported values for the option at all; supports() tests one
// particular value.
bool QueueCapabilities::publishes(const std::string& option) const {
    return cupsFindDestSupported(http_.get(), dest_.get(), info_.get(), option.c_str()) != nullptr;
}

bool QueueCapabilities::supports(const std::string& option, const std::string& value) const {
    return cupsCheckDestSupported(http_.get(), dest_.get(), info_.get(), option.c_str(),
                                  value.c_str()) != 0;
}

// Keeps the order in which the server lists the values. An option it does not publish gives an
// empty list.
std::vector<std::string> QueueCapabilities::supportedValues(const std::string& option) const {
    std::vector<std::string> values;
    ipp_attribute_t* supported =
        cupsFindDestSupported(http_.get(), dest_.get(), info_.get(), option.c_str());
    if (!supported)
        return values;
    // The attribute belongs to the capabilities held in info_, so it is read here and not freed.
    for (int i = 0; i < ippGetCount(supported); ++i)
        values.push_back(attributeText(supported, i));
    return values;
}

std::optional<std::pair<int, int>> QueueCapabilities::supportedRange(
    const std::string& option) const {
    ipp_attribute_t* supported =
        cupsFindDestSupported(http_.get(), dest_.get(), info_.get(), option.c_str());
    // An option published as a list of single values gives nothing here; supportedValues() is the
    // one to read those.
    if (!supported || ippGetValueTag(supported) != IPP_TAG_RANGE)
        return std::nullopt;
    int upper = 0;
    // The lower bound is returned and the upper one written through the pointer, so a range of 1
    // to 99 becomes the pair (1, 99). Further ranges of the same attribute are not read.
    const int lower = ippGetRange(supported, 0, &upper);
    return std::pair{lower, upper};
}

// Just the first value is given when the default has several.
std::string QueueCapabilities::defaultValue(const std::string& option) const {
    ipp_attribute_t* attribute =
        cupsFindDestDefault(http_.get(), dest_.get(), info_.get(), option.c_str());
    return attribute ? attributeText(attribute, 0) : "";
}

std::string QueueCapabilities::optionText(const std::string& option) const {
    return ownText(cupsLocalizeDestOption(http_.get(), dest_.get(), info_.get(), option.c_str()),
                   option);
}

std::string QueueCapabilities::valueText(const std::string& option,
                                         const std::string& value) const {
    return ownText(
        cupsLocalizeDestValue(http_.get(), dest_.get(), info_.get(), option.c_str(), value.c_str()),
        value);
}

// Reads the options stored with the destination when it was looked up, so it sends no request and
// does not notice later changes. An empty text means neither condition was found, which includes a
// destination without these options.
std::string QueueCapabilities::readiness() const {
    const cups_dest_t& dest = *dest_.get();
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    // Checked before the state, so a queue that is both rejecting and stopped is shown as
    // rejecting jobs.
    if (accepting && std::strcmp(accepting, "false") == 0)
        return _("rejecting jobs");
    // The state arrives as text holding the enum's number: "5" is stopped.
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED)
        return _("paused");

    return {};
}

}  // namespace quillet
