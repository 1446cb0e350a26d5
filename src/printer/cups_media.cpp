/*
 * Asks libcups what a destination prints on and which job options it takes, and turns the answers
 * into the program's own records. describeQueue() comes first: the DescribedQueue it returns owns
 * the handles that a DestinationInfo merely borrows for the other functions, so it has to outlive
 * them, as does the connection.
 */
#include "printer/cups_media.h"

#include <algorithm>
#include <cctype>

#include "printer/option_labels.h"

namespace quillet {

namespace {

// The server's name for the medium when it has a real one; libcups otherwise answers with
// its dimensions ("69 x 95 mm"), and the name the PWG keyword carries reads better.
std::string mediaLabel(const DestinationInfo& d, cups_size_t& size) {
    const char* localized =
        cupsLocalizeDestMedia(d.http, d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    const std::string named = mediaName(size.media);
    // A leading digit is taken as the sign of a bare dimension, so a real name that begins with
    // one is replaced as well. The cast keeps isdigit defined for bytes above 127, which UTF-8
    // names contain.
    if (localized == nullptr || *localized == '\0' ||
        std::isdigit(static_cast<unsigned char>(*localized)))
        return named;
    return localized;
}

}  // namespace

Expected<DescribedQueue> describeQueue(http_t* http, const std::string& queueName,
                                       const std::string& members) {
    DescribedQueue described;
    described.dest = findDestination(http, queueName);
    if (!described.dest) {
        // A lost connection also leaves the destination unfound, so it is told apart here and not
        // reported as a missing queue.
        return Failure{connectionFailed(http)
                           ? connectionError(http)
                           : "the queue " + queueName + " is not on the print server"};
    }
    described.info.reset(cupsCopyDestInfo(http, described.dest.get()));
    if (!described.info)
        return Failure{"cannot read the capabilities of " + queueName + ": " +
                       connectionError(http)};
    described.describedBy = queueName;
    const auto hasMedia = [http](const DescribedQueue& q) {
        return cupsGetDestMediaCount(http, q.dest.get(), q.info.get(), CUPS_MEDIA_FLAGS_DEFAULT) >
               0;
    };
    if (hasMedia(described))
        return described;
    // A class answers without media: its members know what they print on.
    std::size_t start = 0;
    // For "a,b" the passes take "a" at 0 and "b" at 2, then start becomes 4 and the loop ends. The
    // last name needs no comma after it, and an empty list gives one empty name, which is skipped.
    while (start <= members.size()) {
        const std::size_t comma = std::min(members.find(',', start), members.size());
        const std::string member = members.substr(start, comma - start);
        start = comma + 1;
        if (member.empty() || member == queueName)
            continue;
        DescribedQueue candidate;
        candidate.dest = findDestination(http, member);
        // A member that cannot be found or read is passed over without an error, since a later one
        // may still answer.
        if (!candidate.dest)
            continue;
        candidate.info.reset(cupsCopyDestInfo(http, candidate.dest.get()));
        if (!candidate.info || !hasMedia(candidate))
            continue;
        candidate.describedBy = member;
        return candidate;
    }
    return described;  // the queue itself, without media
}

std::vector<MediaSize> readMediaList(const DestinationInfo& d) {
    std::vector<MediaSize> media;
    const int count = cupsGetDestMediaCount(d.http, d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        // A medium that cannot be read is left out, so the list can be shorter than count. libcups
        // gives sizes and margins in hundredths of a millimetre, and they are kept that way here.
        if (!cupsGetDestMediaByIndex(d.http, d.dest, d.info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
            continue;
        }
        media.push_back({size.media, mediaLabel(d, size), size.width, size.length, size.left,
                         size.bottom, size.right, size.top});
    }
    return media;
}

std::string defaultMediaKeyword(const DestinationInfo& d) {
    cups_size_t size{};
    if (!cupsGetDestMediaDefault(d.http, d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        return {};
    }
    return size.media;
}

JobOptions supportedOptions(const DestinationInfo& d, const JobOptions& options) {
    JobOptions kept;
    for (const auto& [name, value] : options) {
        const bool published = cupsFindDestSupported(d.http, d.dest, d.info, name.c_str());
        // Only an option that has published values, this one not among them, is dropped. The test
        // for published values comes first so that an option without them is kept whatever the
        // value check would say.
        if (!published ||
            cupsCheckDestSupported(d.http, d.dest, d.info, name.c_str(), value.c_str())) {
            kept.emplace(name, value);
        }
    }
    return kept;
}

}  // namespace quillet
