// The command line takes every listing option by its descriptor, and the bash completion and
// the manual page, written by hand, offer each of them and no flag the program lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "records/job_option_descriptors.h"

namespace quillet {
namespace {

std::string fileText(const std::string& relative) {
    std::ifstream in(std::string(QUILLET_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The long flags the completion offers: the words of _quillet_print_options.
std::set<std::string> completionFlags() {
    const std::string script = fileText("data/completion/quillet-print");
    const std::size_t start = script.find("_quillet_print_options() {");
    const std::size_t end = script.find("\n}", start);
    const std::string body = script.substr(start, end - start);
    std::set<std::string> flags;
    const std::regex flag(R"((^|\s)(--[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), flag);
         it != std::sregex_iterator(); ++it)
        flags.insert((*it)[2]);
    return flags;
}

// The long flags the manual page describes: those on its .B and .BR heading lines.
std::set<std::string> manualFlags(const std::string& page = "docs/quillet-print.1") {
    std::istringstream text(fileText(page));
    std::set<std::string> flags;
    const std::regex flag(R"(\\-\\-([a-z][a-z\\-]*))");
    for (std::string line; std::getline(text, line);) {
        if (!line.starts_with(".B ") && !line.starts_with(".BR "))
            continue;
        if (line.find("quillet-print") != std::string::npos)
            continue;  // an example, not a heading
        for (auto it = std::sregex_iterator(line.begin(), line.end(), flag);
             it != std::sregex_iterator(); ++it) {
            std::string name = (*it)[1];
            name = std::regex_replace(name, std::regex(R"(\\-)"), "-");
            flags.insert("--" + name);
        }
    }
    return flags;
}

// A value each option takes; every option needs one, so a new one cannot go untested.
const std::map<std::string_view, std::pair<std::string, std::string>> kGiven = {
    {"tab-width", {"4", "4"}},           {"form-feed", {"", "1"}},
    {"pages", {"3-5,9", "3-5,9"}},       {"encoding", {"ISO-8859-1", "ISO-8859-1"}},
    {"highlight", {"python", "python"}}, {"style", {"mono", "mono"}},
    {"ansi", {"auto", "auto"}},
    {"no-tags", {"", "0"}},
    {"direction", {"rtl", "rtl"}},       {"wrap", {"word", "word"}},
    {"jobs", {"3", "3"}},
};

// --ansi alone is a switch; a word after it is its value only when it is one of its values,
// so "--ansi -" reads standard input in colour.
TEST(ListingFlags, AnOptionalValueIsTakenOnlyWhenItIsOneOfItsWords) {
    struct Case {
        std::vector<std::string> args;
        std::string stored;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"--ansi", "-"}, "on", {"-"}},
        {{"--ansi", "auto", "log.txt"}, "auto", {"log.txt"}},
        {{"--ansi", "off", "-"}, "off", {"-"}},
        {{"--ansi=auto", "on"}, "auto", {"on"}},
        {{"--ansi", "notes.txt"}, "on", {"notes.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const CliParse parse = parseCommandLine(c.args);
        ASSERT_TRUE(parse.options) << parse.error;
        EXPECT_EQ(listingArgument(*parse.options, "ansi"), c.stored);
        EXPECT_EQ(parse.options->files, c.files);
    }
    const CliParse wrong = parseCommandLine({"--ansi=sometimes", "a"});
    EXPECT_FALSE(wrong.options);
    EXPECT_EQ(wrong.error, "--ansi \"sometimes\": give on, off or auto");
}

TEST(ListingFlags, EachOptionIsParsedByItsDescriptor) {
    for (const ListingDescriptor& option : listingDescriptors()) {
        SCOPED_TRACE(std::string(option.name));
        ASSERT_TRUE(kGiven.contains(option.name)) << "give the option a value to parse";
        const auto& [given, stored] = kGiven.at(option.name);
        std::vector<std::string> args{"--" + std::string(option.name)};
        if (*option.valueName == '=')
            args.back() += "=" + given;
        else if (*option.valueName != 0)
            args.push_back(given);
        args.push_back("a");
        const CliParse parse = parseCommandLine(args);
        ASSERT_TRUE(parse.options) << parse.error;
        EXPECT_EQ(listingArgument(*parse.options, option.name), stored)
            << "no other option of the command line takes the flag";
    }
}

TEST(ListingFlags, CompletionAndManualOfferEachAndNoStaleFlag) {
    const std::set<std::string> completion = completionFlags();
    const std::set<std::string> manual = manualFlags();
    ASSERT_GT(completion.size(), 20u);
    ASSERT_GT(manual.size(), 20u);
    for (const ListingDescriptor& option : listingDescriptors()) {
        const std::string flag = "--" + std::string(option.name);
        EXPECT_TRUE(completion.contains(flag)) << flag << " missing from the completion";
        EXPECT_TRUE(manual.contains(flag)) << flag << " missing from the manual page";
    }
    for (const JobOptionDescriptor& option : jobOptionDescriptors()) {
        if (option.flag.empty())
            continue;
        const std::string flag = "--" + std::string(option.flag);
        EXPECT_TRUE(completion.contains(flag)) << flag << " missing from the completion";
        EXPECT_TRUE(manual.contains(flag)) << flag << " missing from the manual page";
    }
    // The hand-kept translations of the page describe the same flags.
    for (const char* translated : {"docs/de/quillet-print.1"})
        EXPECT_EQ(manualFlags(translated), manual) << translated;
    std::set<std::string> offered = completion;
    offered.insert(manual.begin(), manual.end());
    for (const std::string& flag : offered) {
        const CliParse parse = parseCommandLine({flag});
        EXPECT_FALSE(parse.error.starts_with("unknown option")) << flag << ": " << parse.error;
    }
}

}  // namespace
}  // namespace quillet
