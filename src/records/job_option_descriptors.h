// One descriptor per job option we know by name: its name in the queue's job options, its
// label in Job Properties when the print server gives none, how the command line gives it
// and the print server's text option that maps onto it. Job Properties, the command line's
// help and the filter read this table.
#pragma once

#include <span>
#include <string_view>

namespace quillet {

struct JobOptionDescriptor {
    std::string_view name;   // as stored in the queue's job options and sent to the server
    std::string_view label;  // Job Properties, when the server has no text of its own
    // The command line: every option as --option NAME=VALUE; some also by a flag of their own.
    char shortFlag;              // 0: none
    std::string_view flag;       // empty: only --option
    const char* help;            // the flag's help lines; empty without a flag
    std::string_view helpAfter;  // the listing option whose help lines these follow
    // The print server's text options that map onto it, as the filter reads them.
    std::span<const std::string_view> filterNames;
};

std::span<const JobOptionDescriptor> jobOptionDescriptors();
const JobOptionDescriptor* findJobOptionDescriptor(std::string_view name);
// The job option a filter's text option maps onto; nothing for one of the rest of the chain.
const JobOptionDescriptor* jobOptionForFilterName(std::string_view filterName);

}  // namespace quillet
