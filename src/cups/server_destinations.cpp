/*
 * Copies the server's destinations out of libcups into plain values, joining two requests made
 * over one connection. The destination list comes first; a CUPS-Get-Printers request then adds
 * class members and job counts, matched by queue name. Losing the connection fills in the problem
 * text but keeps whatever was already listed.
 */
#include "cups/server_destinations.h"

#include <cstring>

#include "cups/cups_handles.h"

namespace quillet {
namespace {

struct PrinterFacts {
    std::vector<std::string> members;  // of a class
    int queuedJobs = 0;
};

// A null from ippGetString becomes an empty string, since building a std::string from null is
// undefined.
std::string ippText(ipp_attribute_t* attribute, int index) {
    const char* text = ippGetString(attribute, index, nullptr);
    return text ? text : "";
}

// One CUPS-Get-Printers request for what the destination list does not carry.
std::map<std::string, PrinterFacts> queryPrinterFacts(http_t* http) {
    std::map<std::string, PrinterFacts> facts;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name", "member-names", "queued-job-count"};
    // The count of 3 must match the number of entries in wanted.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  wanted);
    // cupsDoRequest frees the request itself, so only the response needs an owner here.
    IppPtr response(cupsDoRequest(http, request, "/"));
    if (!response) {
        return facts;
    }
    std::string name;
    PrinterFacts current;
    // The response is one flat run of attributes, so a printer's facts collect in current until
    // its group ends. A group without a printer-name is dropped, and the reset keeps one printer's
    // members from reaching the next.
    auto flush = [&] {
        if (!name.empty())
            facts[name] = current;
        name.clear();
        current = PrinterFacts{};
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a;
         a = ippNextAttribute(response.get())) {
        const char* attrName = ippGetName(a);
        if (!attrName) {
            flush();  // a separator between printers
            continue;
        }
        if (std::strcmp(attrName, "printer-name") == 0) {
            name = ippText(a, 0);
        } else if (std::strcmp(attrName, "member-names") == 0) {
            for (int i = 0; i < ippGetCount(a); ++i) {
                current.members.push_back(ippText(a, i));
            }
        } else if (std::strcmp(attrName, "queued-job-count") == 0) {
            current.queuedJobs = ippGetInteger(a, 0);
        }
    }
    // No separator has to follow the last printer, so it is stored here; after a trailing
    // separator the name is empty and this does nothing.
    flush();
    return facts;
}

ServerDestination destinationOf(const cups_dest_t& dest, const PrinterFacts* facts) {
    ServerDestination d;
    d.name = dest.name;
    if (dest.instance)
        d.instance = dest.instance;
    // The first of a repeated option wins, as a lookup in the list finds it.
    for (int i = 0; i < dest.num_options; ++i)
        d.options.emplace(dest.options[i].name, dest.options[i].value);
    // The option holds the state as decimal text, so the enum value is compared as a string: "5"
    // means stopped.
    d.stopped = d.option("printer-state") == std::to_string(IPP_PSTATE_STOPPED);
    if (facts) {
        d.members = facts->members;
        d.queuedJobs = facts->queuedJobs;
    }
    return d;
}

}  // namespace

std::string ServerDestination::option(const std::string& name) const {
    const auto found = options.find(name);
    return found == options.end() ? std::string() : found->second;
}

ServerDestinations listServerDestinations() {
    ServerDestinations listed;
    Expected<HttpPtr> connected = connectToServer();
    if (!connected) {
        listed.problem = connected.error();
        return listed;
    }
    HttpPtr& http = *connected;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    DestList list(dests, count);
    const bool answered = !connectionFailed(http.get());
    const std::map<std::string, PrinterFacts> facts =
        answered ? queryPrinterFacts(http.get()) : std::map<std::string, PrinterFacts>{};
    // Checked again because the second request can lose the connection too.
    if (!answered || connectionFailed(http.get()))
        listed.problem = connectionError(http.get());
    for (int i = 0; i < list.size(); ++i) {
        // Looked up by name without the instance, so all instances of a queue get the same members
        // and job count.
        const auto found = facts.find(list[i].name);
        listed.destinations.push_back(
            destinationOf(list[i], found == facts.end() ? nullptr : &found->second));
    }
    return listed;
}

}  // namespace quillet
