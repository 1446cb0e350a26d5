#include "filter/filter_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/posix_file.h"
#include "base/translation.h"
#include "cli/input_file.h"
#include "cli/print_run.h"
#include "cli/terminal_text.h"
#include "cli/usage_text.h"
#include "filter/filter_options.h"
#include "records/listing_descriptors.h"

namespace quillet {
namespace {

constexpr std::size_t kFirstOptionalArgument = 5;
// Room left in the job's path record for the temporary folder the copy sits in.
constexpr std::size_t kLongestFileName = 160;

// Collects what the command line's job code writes to its error stream, so each line can
// go out with the prefix the print server reads once the job's outcome is known.
class MessageBuffer {
public:
    MessageBuffer() : stream_(::open_memstream(&text_, &size_)) {}
    MessageBuffer(const MessageBuffer&) = delete;
    MessageBuffer& operator=(const MessageBuffer&) = delete;
    ~MessageBuffer() {
        if (stream_ != nullptr)
            std::fclose(stream_);
        std::free(text_);
    }
    std::FILE* stream() const { return stream_; }

    // Every line with prefix, without the command line's program name, shownName for path.
    void forward(std::FILE* err, const char* prefix, const std::string& path,
                 const std::string& shownName) {
        if (stream_ == nullptr)
            return;
        std::fflush(stream_);
        const std::string programPrefix = std::string(kProgramName) + ": ";
        std::string_view rest(text_, size_);
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (line.starts_with(programPrefix))
                line.remove_prefix(programPrefix.size());
            std::string shown(line);
            for (std::size_t at = shown.find(path); !path.empty() && at != std::string::npos;
                 at = shown.find(path, at + shownName.size())) {
                shown.replace(at, path.size(), shownName);
            }
            writeServerLine(err, prefix, shown);
        }
        std::fflush(err);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

int fail(std::FILE* err, const std::string& message) {
    writeServerLine(err, "ERROR: ", message);
    std::fflush(err);
    return 1;
}

const ListingDescriptor& encodingOption() {
    return *findListingDescriptor("encoding");
}

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The document's charset as the server passes it: a charset parameter of CONTENT_TYPE
// ("text/plain; charset=iso-8859-1"), else CHARSET. UTF-8 is what the server names for
// every job it is not told otherwise, and the usual detection reads it the same while
// still reading a stray line of another encoding: it names nothing.
std::optional<std::string> documentCharset() {
    std::string charset;
    if (const char* type = std::getenv("CONTENT_TYPE"); type != nullptr) {
        const std::string text = type;
        const std::size_t at = lowered(text).find("charset=");
        if (at != std::string::npos) {
            charset = text.substr(at + 8);
            charset = charset.substr(0, charset.find_first_of("; "));
            if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"')
                charset = charset.substr(1, charset.size() - 2);
        }
    }
    if (charset.empty()) {
        if (const char* named = std::getenv("CHARSET"); named != nullptr)
            charset = named;
    }
    const std::string name = lowered(charset);
    if (name.empty() || name == "utf-8" || name == "utf8" || name == "us-ascii")
        return std::nullopt;
    return charset;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void writeServerLine(std::FILE* err, std::string_view prefix, std::string_view text) {
    // The server reads every line of standard error as a command by its prefix ("PPD:",
    // "ATTR:", ...): a job's title or file name must never start a line of its own.
    const std::string line = std::string(prefix) + escapedForTerminal(text) + "\n";
    std::fputs(line.c_str(), err);
}

std::string fileNameForTitle(const std::string& title) {
    std::string name;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        name += c == '/' || byte < 0x20 || byte == 0x7F ? '_' : c;
    }
    if (name.size() > kLongestFileName) {
        std::size_t cut = kLongestFileName;
        while (cut > 0 && isContinuationByte(name[cut]))
            --cut;
        name.resize(cut);
    }
    if (name.empty() || name == "." || name == "..")
        return "untitled";
    return name;
}

int runFilter(const std::vector<std::string>& args, int input, std::FILE* err,
              const CancelToken* stop) {
    if (args.size() != kFirstOptionalArgument && args.size() != kFirstOptionalArgument + 1) {
        return fail(
            err, formatted(_("usage: %1 job-id user title copies options [file]"), {kFilterName}));
    }
    const std::string& title = args[2];
    CliOptions cli;
    cli.printer = "PDF";
    cli.outputPath = "-";
    cli.noProfile = true;
    // Nobody can be asked about margins the job itself gives, or whether to print a file
    // with NUL bytes: the sender chose them.
    cli.force = true;
    cli.printBinary = true;
    // Every line of a print job is printed, as the server's own text filter does.
    cli.wrapLines = true;
    if (const std::optional<std::string> charset = documentCharset(); charset) {
        if (const std::string why = setListingArgument(cli, encodingOption(), *charset);
            !why.empty()) {
            writeServerLine(
                err, "WARNING: ",
                formatted(_("charset %1: %2; the encoding is detected"), {*charset, why}));
        }
    }
    const FilterOptionsResult mapped = applyFilterOptions(parseFilterOptionText(args[4]), cli);
    for (const std::string& warning : mapped.warnings)
        writeServerLine(err, "WARNING: ", warning);
    for (const std::string& note : mapped.notes)
        writeServerLine(err, "INFO: ", note);

    const bool fromFile = args.size() > kFirstOptionalArgument;
    // A file named on the command line is ours to close; standard input is not.
    const FileDescriptor opened(
        fromFile ? ::open(args[kFirstOptionalArgument].c_str(), O_RDONLY | O_CLOEXEC) : -1);
    const int source = fromFile ? opened.get() : input;
    if (source < 0) {
        const std::string name = fromFile ? args[kFirstOptionalArgument] : _("standard input");
        return fail(err, formatted(_("cannot read %1: %2"),
                                   {name, std::strerror(fromFile ? errno : EBADF)}));
    }
    // The job reads its file twice, and %f shows the file's name: a copy named after the
    // title gives both.
    StdinCopy copy;
    if (!copy.copyFrom(source, stop, fileNameForTitle(title),
                       fromFile ? args[kFirstOptionalArgument] : _("standard input"), {}, true)) {
        return fail(err, copy.error());
    }
    cli.files = {copy.path()};

    MessageBuffer messages;
    if (messages.stream() == nullptr)
        return fail(err, _("cannot keep messages: ") + std::string(std::strerror(errno)));
    const RunStreams streams{stdout, messages.stream(), -1, false, stop};
    const int status = printFiles(cli, streams);
    messages.forward(err, status == 0 ? "INFO: " : "ERROR: ", copy.path(), "\"" + title + "\"");
    return status == 0 ? 0 : 1;
}

}  // namespace quillet
