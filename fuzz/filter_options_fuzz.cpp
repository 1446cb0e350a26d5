// Feeds arbitrary text to what the filter takes from the print server's command line: the
// options argument (lp -o ...) and the job title. Checks that every parsed option has a name,
// that each value warned about is named in its warning, that margins
// taken are finite and not negative, that each listing option is given at most once, and that
// the file name made of the title is a plain, bounded, non-empty name.
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "device/text_codec.h"
#include "filter/filter_options.h"
#include "filter/filter_run.h"
#include "fuzz_support.h"

namespace {

using namespace quillet;
using fuzzing::require;

void requireMargin(const std::optional<double>& margin) {
    if (margin)
        require(std::isfinite(*margin) && *margin >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The options text, then after the first newline the job's title.
    const auto [optionText, title] =
        fuzzing::splitAt(std::string_view(reinterpret_cast<const char*>(data), size), "\n");

    const std::vector<JobOption> options = parseFilterOptionText(std::string(optionText));
    for (const JobOption& option : options)
        require(!option.name.empty());

    CliOptions cli;
    const FilterOptionsResult result = applyFilterOptions(options, cli);
    for (const std::string& warning : result.warnings) {
        bool named = false;
        for (const JobOption& option : options)
            named |= warning.starts_with(option.name + "=" + option.value + ": ");
        require(named);
    }
    requireMargin(cli.margins.top);
    requireMargin(cli.margins.left);
    requireMargin(cli.margins.right);
    requireMargin(cli.margins.bottom);
    std::set<const ListingDescriptor*> given;
    for (const ListingArgument& argument : cli.listing)
        require(given.insert(argument.option).second);

    const std::string name = fileNameForTitle(std::string(title));
    require(!name.empty() && name != "." && name != "..");
    require(name.size() <= 160);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        require(c != '/' && byte >= 0x20 && byte != 0x7F);
    }
    if (isValidUtf8(title))
        require(isValidUtf8(name));
    return 0;
}
