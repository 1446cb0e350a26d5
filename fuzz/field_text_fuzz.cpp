// Feeds arbitrary field texts (the title and bottom fields from the profile, the command line
// and the dialog) to the parser and the variable expansion, with any path, page numbers and
// clock. Checks that each block stays within its 255 bytes, that valid UTF-8 stays valid
// after parsing, expanding and cutting, that only an uppercase letter makes a block bold,
// that a block without '%' is left as it is, and that the clock texts keep their length.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "device/text_codec.h"
#include "fields/field_spec.h"
#include "fuzz_support.h"
#include "support/fixed_clock.h"

namespace {

using namespace quillet;
using fuzzing::require;

int32_t takeInt(std::string_view& bytes) {
    int32_t value = 0;
    const std::size_t n = std::min(bytes.size(), sizeof value);
    std::memcpy(&value, bytes.data(), n);
    bytes.remove_prefix(n);
    return value;
}

void requireExpands(const std::string& block, const FieldContext& context, bool validText) {
    std::string expanded = block;
    expandBlockVariables(expanded, context);
    require(expanded.size() <= kMaxBlockText);
    if (validText)
        require(isValidUtf8(expanded));
    if (block.find('%') == std::string::npos)
        require(expanded == block);
}

bool hasUppercaseLetter(std::string_view spec, std::string_view letters) {
    return spec.find_first_of(letters) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Six numbers for the clock and the pages, then the field text, a newline and the path.
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DateTime at{takeInt(bytes), takeInt(bytes), takeInt(bytes),
                      takeInt(bytes), takeInt(bytes), takeInt(bytes)};
    const int32_t page = takeInt(bytes);
    const int32_t pages = takeInt(bytes);
    const auto [spec, path] = fuzzing::splitAt(bytes, "\n");

    const FieldBlocks blocks = parseFieldSpec(spec);
    for (const std::string* text : {&blocks.leftText, &blocks.centreText, &blocks.rightText}) {
        require(text->size() <= kMaxBlockText);
        if (isValidUtf8(spec))
            require(isValidUtf8(*text));
    }
    require(!blocks.leftBold || hasUppercaseLetter(spec, "L"));
    require(!blocks.centreBold || hasUppercaseLetter(spec, "C"));
    require(!blocks.rightBold || hasUppercaseLetter(spec, "R"));
    require(parseFieldSpec(spec) == blocks);

    FieldContext context;
    context.path = path;
    context.page = page;
    context.pages = pages;
    refreshClockTexts(context, FixedClock(at));
    require(context.date.size() <= 11 && context.time.size() <= 11);
    require(isValidUtf8(context.date) && isValidUtf8(context.time));

    // The whole text as one block too: the parser keeps blocks shorter than a stored one can be.
    const bool validText = isValidUtf8(spec) && isValidUtf8(path);
    for (const std::string& block :
         {blocks.leftText, blocks.centreText, blocks.rightText, std::string(spec)}) {
        if (block.size() <= kMaxBlockText)
            requireExpands(block, context, validText);
    }
    return 0;
}
