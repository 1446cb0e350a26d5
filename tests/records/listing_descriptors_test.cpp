/*
 * Checks the tables that describe listing and job options, mostly by looping over the tables
 * themselves, so a new entry is tested without a new test. Text takes one route through a listing
 * option: fromArgument turns what was typed into stored text, parse puts stored text into a
 * ListingOptions and HighlightOptions pair, and format writes it back. Job options are checked
 * against the listing options because both share flags and filter names. The last test fixes the
 * columns of the help text.
 */
#include "records/listing_descriptors.h"

#include "records/job_option_descriptors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace quillet {
namespace {

// Stored texts each option must read back as it wrote them, besides its default and its
// choices; every option needs an entry, so a new one cannot go untested.
const std::map<std::string_view, std::vector<std::string>> kStoredSamples = {
    {"tab-width", {"1", "16"}}, {"form-feed", {"1"}},      {"pages", {"3-5,9", "7-"}},
    {"encoding", {"KOI8-R"}},   {"highlight", {"python"}}, {"style", {"mono"}},
    {"ansi", {"on", "auto"}},
    {"no-tags", {"0"}},
    {"direction", {"rtl"}},     {"wrap", {"word"}},
    {"jobs", {"1", "16"}},
};

// Stored texts the profile must refuse, with its note.
const std::map<std::string_view, std::vector<std::string>> kUnusable = {
    {"tab-width", {"17", "-1", "8x", " 8"}},
    {"form-feed", {"2", "yes"}},
    {"no-tags", {"2", "off"}},
    {"style", {"colour", "grey"}},
    {"ansi", {"1", "yes", "AUTO"}},
    {"direction", {"RTL", "right", ""}},
    {"wrap", {"words", "1"}},
};

// Parses each text into fresh options and formats those again, expecting the very same text.
// Agreeing on the meaning is not enough: "16" for tab-width must come back as "16", not as "016".
TEST(ListingDescriptors, StoredTextRoundTrips) {
    for (const ListingDescriptor& option : listingDescriptors()) {
        SCOPED_TRACE(std::string(option.name));
        ASSERT_TRUE(kStoredSamples.contains(option.name)) << "give the option stored samples";
        std::vector<std::string> texts = kStoredSamples.at(option.name);
        // The default and the choices come from the descriptor itself, so a choice that parse does
        // not know fails here without an entry in the samples.
        texts.push_back(defaultListingText(option));
        for (const ListingChoice& choice : option.control.choices)
            texts.emplace_back(choice.value);
        for (const std::string& text : texts) {
            ListingOptions listing;
            HighlightOptions highlight;
            ASSERT_TRUE(option.parse(text, {listing, highlight})) << text;
            EXPECT_EQ(option.format({listing, highlight}), text);
        }
        if (kUnusable.contains(option.name)) {
            EXPECT_NE(std::string(option.damage), "");
            for (const std::string& text : kUnusable.at(option.name)) {
                ListingOptions listing;
                HighlightOptions highlight;
                EXPECT_FALSE(option.parse(text, {listing, highlight})) << text;
                // Comparing both structs whole catches a parse that writes a field before it finds
                // the text bad, as with "8x", whose leading 8 is a usable width.
                EXPECT_EQ(listing, ListingOptions{}) << "a refused text changes nothing";
                EXPECT_EQ(highlight, HighlightOptions{});
            }
        }
    }
}

// insert gives false in second for a value already in the set, which is how a duplicate shows. An
// empty key or filter name and a short flag of 0 mean the option has none, so several options may
// share those.
TEST(ListingDescriptors, NamesKeysAndFlagsAreUnique) {
    std::set<std::string_view> names, keys, filterNames;
    std::set<char> shortFlags;
    for (const ListingDescriptor& option : listingDescriptors()) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
        if (!option.key.empty()) {
            EXPECT_TRUE(keys.insert(option.key).second) << option.key;
        }
        if (!option.filterName.empty()) {
            EXPECT_TRUE(filterNames.insert(option.filterName).second) << option.filterName;
        }
        if (option.shortFlag != 0) {
            EXPECT_TRUE(shortFlags.insert(option.shortFlag).second) << option.shortFlag;
        }
        // Compares addresses: the lookup must return the table's own element, not an equal copy,
        // and listingDescriptors must hand out the same storage on each call.
        EXPECT_EQ(findListingDescriptor(option.name), &option);
        EXPECT_NE(std::string(option.help), "") << option.name;
        EXPECT_NE(std::string(option.control.label), "") << option.name;
    }
    EXPECT_EQ(findListingDescriptor("no-such-option"), nullptr);
}

// What the command line takes is stored text the option reads; refusals name the flag.
TEST(ListingDescriptors, CommandLineValuesAreStoredText) {
    struct Case {
        std::string_view option;
        std::string given;
        // Empty can also be the stored form of a good value: "lines" for encoding and "none" for
        // highlight are both stored as empty text. The refusal column therefore decides which
        // outcome a case expects.
        std::string stored;  // empty with a refusal
        std::string refusal;
    };
    const Case cases[] = {
        {"tab-width", "4", "4", ""},
        {"tab-width", "0", "", "--tab-width \"0\": give a whole number of columns from 1 to 16"},
        {"tab-width", "17", "", "--tab-width \"17\": give a whole number of columns from 1 to 16"},
        {"form-feed", "", "1", ""},
        {"no-tags", "", "0", ""},
        {"pages", "3-5", "3-5", ""},
        {"jobs", "auto", "auto", ""},
        {"jobs", "4", "4", ""},
        {"jobs", "0", "", "--jobs \"0\": give auto or a number from 1 to 256"},
        {"jobs", "2x", "", "--jobs \"2x\": give auto or a number from 1 to 256"},
        {"encoding", "lines", "", ""},
        {"encoding", "", "", "--encoding needs a value"},
        {"highlight", "none", "", ""},
        {"highlight", "", "", "--highlight needs a language, auto or none"},
        {"style", "colour", "color", ""},
        {"style", "grey", "", "--style \"grey\": give color or mono"},
        {"direction", "auto", "auto", ""},
        {"direction", "left", "", "--direction \"left\": give auto, ltr or rtl"},
        {"wrap", "word", "word", ""},
        {"wrap", "line", "", "--wrap=line: give --wrap=word or --wrap=cut"},
    };
    for (const Case& c : cases) {
        const ListingDescriptor* option = findListingDescriptor(c.option);
        ASSERT_NE(option, nullptr) << c.option;
        // Typed text may be looser than stored text. For style, "colour" is accepted here and
        // stored as "color", while parse refuses "colour" in the table above.
        const Expected<std::string> text = option->fromArgument(c.given);
        if (!c.refusal.empty()) {
            EXPECT_EQ(text.error(), c.refusal);
            continue;
        }
        ASSERT_TRUE(text) << text.error();
        EXPECT_EQ(*text, c.stored);
        ListingOptions listing;
        HighlightOptions highlight;
        EXPECT_TRUE(option->parse(*text, {listing, highlight})) << c.option;
    }
}

// Job options and listing options share the command line and the filter's names.
TEST(JobOptionDescriptors, NamesFlagsAndFilterNamesAreUnique) {
    // The listing options go in first and unchecked, as their own uniqueness is tested above; a
    // job option's flag then collides with any of their names. The set names starts empty, so a
    // job option may share its name with a listing option, but not its flag.
    std::set<std::string_view> names, flags, filterNames;
    std::set<char> shortFlags;
    for (const ListingDescriptor& option : listingDescriptors()) {
        flags.insert(option.name);
        if (option.shortFlag != 0)
            shortFlags.insert(option.shortFlag);
        if (!option.filterName.empty())
            filterNames.insert(option.filterName);
    }
    for (const JobOptionDescriptor& option : jobOptionDescriptors()) {
        SCOPED_TRACE(std::string(option.name));
        EXPECT_TRUE(names.insert(option.name).second);
        EXPECT_NE(option.label, "");
        EXPECT_EQ(findJobOptionDescriptor(option.name), &option);
        if (!option.flag.empty()) {
            EXPECT_TRUE(flags.insert(option.flag).second);
            EXPECT_NE(std::string(option.help), "");
            EXPECT_NE(findListingDescriptor(option.helpAfter), nullptr) << "its help has a place";
        }
        if (option.shortFlag != 0) {
            EXPECT_TRUE(shortFlags.insert(option.shortFlag).second);
        }
        for (const std::string_view filterName : option.filterNames) {
            EXPECT_TRUE(filterNames.insert(filterName).second) << filterName;
            EXPECT_EQ(jobOptionForFilterName(filterName), &option);
        }
    }
    EXPECT_EQ(jobOptionForFilterName("wrap"), nullptr) << "a layout option, not a job option";
}

// Help text starts after 27 characters. "      --encoding NAME|auto" is 26 long, so a space and
// the text still follow on the same line; with "--highlight LANG|auto|none" the left part is 32
// long and the text moves to the next line. Further lines of a help text are indented to the same
// column.
TEST(ListingDescriptors, HelpColumns) {
    EXPECT_EQ(helpLines(0, "encoding", "NAME|auto", "one\ntwo"),
              "      --encoding NAME|auto one\n"
              "                           two\n");
    EXPECT_EQ(helpLines('r', "landscape", "", "turn"), "  -r, --landscape          turn\n");
    EXPECT_EQ(helpLines(0, "highlight", "LANG|auto|none", "syntax"),
              "      --highlight LANG|auto|none\n"
              "                           syntax\n");
}

}  // namespace
}  // namespace quillet
