// Apart from cups_handles.cpp: quillet-print does not parse option text, so this file and
// the libcups functions it calls stay out of the program (see cli/cups_on_demand.cpp).
#include "cups/option_text.h"

#include <cups/cups.h>

namespace quillet {

std::vector<std::pair<std::string, std::string>> parseOptionText(const std::string& text) {
    struct Parsed {
        ~Parsed() { cupsFreeOptions(count, options); }
        int count = 0;
        cups_option_t* options = nullptr;
    } owned;
    owned.count = cupsParseOptions(text.c_str(), 0, &owned.options);
    std::vector<std::pair<std::string, std::string>> parsed;
    for (int i = 0; i < owned.count; ++i)
        parsed.emplace_back(owned.options[i].name, owned.options[i].value);
    return parsed;
}

}  // namespace quillet
