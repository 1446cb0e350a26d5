// What a queue's capabilities say about media and job options, in plain C++ types, so the
// rooms above ask about a queue without calling libcups themselves.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "cups/cups_handles.h"

namespace quillet {

// One medium as the server lists it (sizes and margins in hundredths of a millimetre).
struct DestinationMedium {
    std::string keyword;        // the PWG name the job options use
    std::string localizedName;  // the server's own name; empty when it has only dimensions
    int width = 0;
    int length = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

class QueueCapabilities {
public:
    // Connects to the configured server (in the caller's PasswordScope, when it has one) and
    // reads the capabilities that describe the queue: the queue's own, or, for a class that
    // reports no media of its own, those of the first of its members (names separated by
    // commas) that answers. Fails, with the reason, when neither the queue nor a member
    // answers.
    static Expected<QueueCapabilities> read(const std::string& queueName,
                                            const std::string& members);

    // The queue's own name or the member's whose capabilities these are.
    const std::string& describedBy() const { return describedBy_; }

    std::vector<DestinationMedium> media() const;
    // The keyword of the default medium; empty when the queue reports none.
    std::string defaultMediaKeyword() const;

    // Whether the queue publishes supported values for the option (PPD options do not).
    bool publishes(const std::string& option) const;
    bool supports(const std::string& option, const std::string& value) const;
    // The supported values of an option, as text (enums and integers as numbers).
    std::vector<std::string> supportedValues(const std::string& option) const;
    // The supported range of an option published as one, like copies.
    std::optional<std::pair<int, int>> supportedRange(const std::string& option) const;
    // The default value as text; empty when the queue names none.
    std::string defaultValue(const std::string& option) const;

    // The server's localized text for an option or one of its values; empty when it has
    // none (it answers with the keyword itself then).
    std::string optionText(const std::string& option) const;
    std::string valueText(const std::string& option, const std::string& value) const;

    // Why the queue does not print now ("rejecting jobs", "paused"); empty when it is ready.
    std::string readiness() const;

private:
    QueueCapabilities() = default;

    HttpPtr http_;
    DestPtr dest_;
    DestInfoPtr info_;
    std::string describedBy_;
};

}  // namespace quillet
