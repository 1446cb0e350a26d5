// The destinations of the configured print server, in plain C++ types.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct ServerDestination {
    std::string name;
    std::optional<std::string> instance;
    std::map<std::string, std::string> options;  // what the destination list carries
    std::vector<std::string> members;            // of a class
    int queuedJobs = 0;
    bool stopped = false;  // printer-state says the queue is paused

    // The option's value; empty when the destination does not carry it.
    std::string option(const std::string& name) const;
};

struct ServerDestinations {
    std::vector<ServerDestination> destinations;
    // Why the server could not be reached or stopped answering; empty when it answered.
    std::string problem;
};

// Every destination of the configured server, with the members and queued jobs one
// CUPS-Get-Printers request adds; none when the server cannot be reached.
ServerDestinations listServerDestinations();

}  // namespace quillet
