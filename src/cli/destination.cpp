#include "cli/destination.h"

#include <strings.h>

#include <algorithm>

#include "base/translation.h"
#include "printer/job_properties.h"
#include "printer/orientation.h"
#include "printer/queue_list.h"

namespace quillet {
namespace {

bool sameQueueName(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The middle of a PWG media name: "iso_a4_210x297mm" -> "a4".
std::string pwgSizeName(const std::string& keyword) {
    const std::size_t first = keyword.find('_');
    const std::size_t last = keyword.rfind('_');
    if (first == std::string::npos || last <= first)
        return {};
    return keyword.substr(first + 1, last - first - 1);
}

bool sameText(const std::string& a, const std::string& b) {
    return !a.empty() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// As with lp -o, media=A4 or media=letter names the offered "iso_a4_210x297mm" or
// "na_letter_8.5x11in": a choice may be given by its keyword, its label or its size name,
// in any case. Anything else is passed on for the queue to refuse.
std::string offeredValueFor(const JobOptionModel& model, const JobOption& option) {
    for (const JobOptionEntry& entry : model.options) {
        if (entry.name != option.name)
            continue;
        for (const JobChoice& choice : entry.choices) {
            if (sameText(choice.value, option.value) || sameText(choice.label, option.value) ||
                sameText(pwgSizeName(choice.value), option.value)) {
                return choice.value;
            }
        }
    }
    return option.value;
}

// IPP's orientation-requested numbers and keywords, as lp -o gives them, in the words the
// queue's job properties hold: the layout turns the page, so only the turn matters.
std::string orientationKeyword(const std::string& value) {
    for (const char* portrait : {"3", "6", "reverse-portrait"}) {
        if (value == portrait)
            return kPortrait;
    }
    for (const char* landscape : {"4", "5", "reverse-landscape"}) {
        if (value == landscape)
            return kLandscape;
    }
    return value;
}

bool storedIsPdf(const std::optional<PRQINFO3>& stored) {
    return stored && isPdfQueue(*stored);
}

}  // namespace

bool wantsPdfDestination(const CliOptions& cli, const std::optional<PRQINFO3>& stored) {
    if (cli.outputPath || (cli.printer && namesPdfDestination(*cli.printer)))
        return true;
    if (cli.printer)
        return false;
    return !stored || isPdfQueue(*stored);
}

Expected<PRQINFO3> chooseQueue(const CliOptions& cli, const std::optional<PRQINFO3>& stored,
                               const std::vector<PRQINFO3>& known) {
    if (wantsPdfDestination(cli, stored))
        return storedIsPdf(stored) ? *stored : makePdfQueue();
    // Not the PDF destination, so without -d there is a stored queue.
    if (!cli.printer)
        return *stored;
    if (stored && !isPdfQueue(*stored) && sameQueueName(stored->name, *cli.printer)) {
        return *stored;
    }
    for (const PRQINFO3& queue : known) {
        if (!isPdfQueue(queue) && sameQueueName(queue.name, *cli.printer))
            return queue;
    }
    const std::string namedBy =
        cli.printerVariable.empty() ? "" : formatted(_("named by %1; "), {cli.printerVariable});
    return Failure{
        formatted(_("no printer queue \"%1\" (%2quillet-print --list-printers shows them)"),
                  {*cli.printer, namedBy})};
}

AppliedJobOptions applyJobOptions(PRQINFO3& queue, const std::vector<JobOption>& options) {
    if (options.empty())
        return {};
    const Expected<JobOptionModel> model = buildJobOptionModel(queue);
    if (!model)
        return {"--option: " + model.error(), {}};
    AppliedJobOptions applied;
    std::vector<std::string> assignments;
    std::string names;  // the PDF destination's, for its refusal
    for (const JobOptionEntry& entry : model->options)
        names += (names.empty() ? "" : ", ") + entry.name;
    for (const JobOption& given : options) {
        const JobOption option{given.name, given.name == kOrientationOption
                                               ? orientationKeyword(given.value)
                                               : given.value};
        const bool known =
            std::any_of(model->options.begin(), model->options.end(),
                        [&](const JobOptionEntry& e) { return e.name == option.name; });
        if (known) {
            assignments.push_back(option.name + "=" + offeredValueFor(*model, option));
        } else if (isPdfQueue(queue)) {
            return {"--option " + given.name + "=" + given.value + ": " +
                        formatted(_("the PDF destination has no such option (it takes %1); job "
                                    "attributes of a print server go to its queues, with -d QUEUE"),
                                  {names}),
                    {}};
        } else {
            applied.passed.push_back(given);
        }
    }
    if (Status done = applyJobOptionAssignments(queue, assignments); !done)
        return {"--option: " + done.error(), {}};
    return applied;
}

}  // namespace quillet
