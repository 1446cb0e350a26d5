/*
 * Collects one row of text per print queue and lays the rows out as a table. listQueues()
 * enumerates and sorts the queues, then opens each one's device to ask for its state and form. The
 * rows hold raw server text; formatQueueListing() escapes it before measuring, so other users of
 * the rows must escape for themselves.
 */
#include "cli/printer_list.h"

#include <algorithm>

#include "base/translation.h"
#include "cli/terminal_text.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"

namespace quillet {
namespace {

// The first answer wins: a reason the device is unavailable, then its state text, and the queue's
// paused flag only when both are empty.
std::string statusOf(const PRQINFO3& queue, const PrinterDevice& device) {
    if (std::string reason = device.unavailableReason(); !reason.empty())
        return reason;
    if (std::string state = device.stateText(); !state.empty())
        return state;
    return (queue.fsStatus & PRQ3_PAUSED) ? _("paused") : _("ready");
}

// Text already at the width is returned uncut; without that test the unsigned subtraction would
// wrap to a huge count.
std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

// A size of zero or less in either direction counts as no form, even if a name is set. Without a
// name, 210 by 297 gives "210 x 297 mm".
std::string describeForm(const HCINFO& form) {
    if (form.cx <= 0 || form.cy <= 0)
        return "-";
    std::string name(fixedText(form.szFormname));
    const std::string size = std::to_string(form.cx) + " x " + std::to_string(form.cy) + " mm";
    return name.empty() ? size : name + " " + size;
}

std::vector<QueueListing> listQueues(std::string& serverProblem) {
    std::vector<PRQINFO3> queues = enumerateQueues(&serverProblem);
    sortQueues(queues);
    std::vector<QueueListing> listing;
    for (const PRQINFO3& queue : queues) {
        const std::unique_ptr<PrinterDevice> device = PrinterDevice::openPrinterDevice(queue);
        // Zeroed, so a query that fills in nothing ends as "-".
        HCINFO form{};
        queryCurrentForm(*device, form);
        listing.push_back(
            {queue.name, queueDisplayName(queue), statusOf(queue, *device), describeForm(form)});
    }
    return listing;
}

std::string formatQueueListing(const std::vector<QueueListing>& listed) {
    // Every column comes from the print server, which may hold escape sequences for the
    // user's terminal; they are shown as visible escapes, and the widths count those.
    std::vector<QueueListing> queues;
    queues.reserve(listed.size());
    for (const QueueListing& q : listed) {
        queues.push_back({escapedForTerminal(q.name), escapedForTerminal(q.displayName),
                          escapedForTerminal(q.status), escapedForTerminal(q.form)});
    }
    const QueueListing heading{_("QUEUE"), _("NAME"), _("STATUS"), _("FORM")};
    // The form column is not measured: it comes last and needs no padding.
    std::size_t nameWidth = heading.name.size(), displayWidth = heading.displayName.size(),
                statusWidth = heading.status.size();
    for (const QueueListing& q : queues) {
        nameWidth = std::max(nameWidth, q.name.size());
        displayWidth = std::max(displayWidth, q.displayName.size());
        statusWidth = std::max(statusWidth, q.status.size());
    }
    std::string text;
    auto addRow = [&](const QueueListing& row) {
        text += padded(row.name, nameWidth + 2) + padded(row.displayName, displayWidth + 2) +
                padded(row.status, statusWidth + 2) + row.form + "\n";
    };
    addRow(heading);
    for (const QueueListing& q : queues)
        addRow(q);
    return text;
}

}  // namespace quillet
