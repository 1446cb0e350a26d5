/*
 * Builds the usage, help and version texts as strings and leaves the printing to the caller. The
 * help page is one fixed, translated template into which helpText() splices option lines that
 * listingHelp() generates from two descriptor tables. An option described in those tables
 * therefore gets its help from there, while the other options are described by hand in the
 * template. No state is kept between calls, and the texts are put together anew each time.
 */
#include "cli/usage_text.h"

#include "base/translation.h"
#include "records/job_option_descriptors.h"
#include "records/listing_descriptors.h"

#ifndef QUILLET_VERSION
// Used when the build defines no version; versionText() then ends its first line with "unknown". A
// definition from the build has to be a quoted string, because it is appended to a std::string.
#define QUILLET_VERSION "unknown"
#endif

namespace quillet {

// Has no line break at its end, and neither has versionText(), whereas the help template ends with
// one; a caller has to allow for the difference.
std::string usageLine() {
    return _("usage: quillet-print [OPTION]... FILE...   (quillet-print --help for more)");
}

namespace {

// Walks the listing options in table order and, after each, adds the job options whose helpAfter
// names it. Several job options behind the same name keep the order of their own table. A job
// option whose helpAfter matches no listing option does not appear in the help at all, so renaming
// a listing option means changing the helpAfter values that refer to it.
std::string listingHelp() {
    std::string text;
    for (const ListingDescriptor& option : listingDescriptors()) {
        // The help text is translated here, when the page is built; the value name is passed on as
        // the table has it.
        text += helpLines(option.shortFlag, option.name, option.valueName, _(option.help));
        // Job options with a flag of their own keep their place among these.
        for (const JobOptionDescriptor& job : jobOptionDescriptors()) {
            if (job.helpAfter == option.name)
                text += helpLines(job.shortFlag, job.flag, "", _(job.help));
        }
    }
    return text;
}

}  // namespace

// The template is a raw string, so its line breaks and column spacing appear exactly as typed, and
// a closing parenthesis directly followed by a double quote would end it early. Fields such as %f
// and %p stay literal because the text does not go through formatted(). Limits and defaults quoted
// in it, such as 1 to 1000 for --size, are plain words that must be changed by hand along with the
// behaviour they describe.
std::string helpText() {
    std::string text = _(R"(usage: quillet-print [OPTION]... FILE...
Prints text files as Quillet/2 does, each file as one job (or all of them as one document,
see below). FILE "-" is standard input; without a FILE, standard input is printed when it
is not a terminal. Long options may be shortened while they stay unique, and take their
value after a space or an equals sign.
Defaults come from the profile (--profile FILE, else ./QUILLET.INI when present), which is
never written. Without a profile, tab stops are every 8 columns, form feeds start new
pages and the encoding is detected (auto); with one, the profile's settings apply.

Destination (-d, else the PRINTER variable, else LPDEST, else the profile's queue,
else the PDF destination; -o is always the PDF destination):
  -d, --printer QUEUE      print on a CUPS queue, or "PDF" for the built-in PDF destination
  -o, --output PATH        write the PDF to PATH, replacing a file already there (through
                           a symbolic link; a pipe or device is written to); "-" is
                           standard output
                           (without -o the PDF destination writes NAME.pdf in the current
                           directory and never replaces a file: NAME-1.pdf, NAME-2.pdf, ...)
      --option NAME=VALUE  job option, as with lp -o (media=A4, sides=two-sided-long-edge,
                           copies=2, number-up=2); may be repeated. The queue's own job
                           options are checked first; any other goes to the server as
                           given. The PDF destination takes media,
                           orientation-requested and output-folder
  -U, --user NAME          the user name to give a print server that asks for a login
      --password-file FILE its password, the file's first line (the file must be private:
                           chmod 600); without it the password is asked on the terminal,
                           without echo
Font:
      --font FACE          body font, e.g. "Courier" or "Helvetica Bold"
      --size N|auto        size in whole points (1 to 1000), or auto: the largest size up to
                           24 points at which no line is wider than the column
Layout:
  -1, --one-sided          one page per sheet
  -2, --two-sided          two pages side by side on each sheet
  -n, --line-numbers       number the lines
  -w, --wrap               wrap long lines
      --shade              shade the title and bottom boxes
      --alternate-margins  exchange left and right margins on even pages
      --title SPEC         title field, e.g. "l{%f}, C{%d}, r{Page %p of %P}"
      --bottom SPEC        bottom field (switches the bottom field on)
@LISTING@
      --margins T,L,R,B    margins in centimetres; or one at a time with
      --top CM, --left CM, --right CM, --bottom-margin CM
                           (without margins: the printer's minimum margins)
      --force              print even when a margin is negative or below the printer's
                           minimum (otherwise such a job is refused)
Field syntax: blocks l{...}, c{...}, r{...} (left, centre, right; an uppercase letter
prints the block bold), separated by commas; variables %f file name, %F path, %d date,
%t time, %p page, %P page count.
In a document of several files %p and %P are the file's own; %n is the page and %N the page
count of the whole document.
Several files, one document:
      --combine            print all the files as one document (one job, one PDF named
                           after the first file): each file starts on a new sheet, and on
                           the front of one with sides=two-sided-*; the PDF has an outline
                           with an entry per file. -o with several files does the same
      --index              an index sheet first: each file's first page, lines and time
                           of change, each row a link to the file (implies --combine)
      --recursive          a folder argument gives its text files in name order (binary
                           files left out and named on standard error)
      --exclude GLOB       leave out files and folders whose name or path below the
                           folder matches GLOB, e.g. "*.o" or ".git"; may be repeated
Other:
      --profile FILE       take every default from this QUILLET.INI
      --list-printers      list the queues with status and current form
      --list-fonts         list the scalable font families
      --list-languages     list the languages --highlight knows and the names for them
  -q, --quiet              no progress line, AutoSize or printed-file reports
  -h, --help               this text
      --version            the version

Exit status: 0 all jobs printed, 1 a job failed, 2 usage error.

Examples:
  quillet-print notes.txt                      notes.pdf in the current directory
  quillet-print -o listing.pdf -n -w main.cpp  numbered, wrapped, into listing.pdf
  quillet-print -d Office -2 --size auto *.log two pages per sheet on queue Office
  make 2>&1 | quillet-print --title "l{build log}, r{%p/%P}" -
  git diff --color=always | quillet-print --ansi -
  quillet-print -o review.pdf --index --recursive --exclude .git src
                                               src's text files in one PDF with an index
)");
    // The marker includes its line break, 10 characters in all, so no empty line is left behind
    // and the break before --margins has to come from the generated lines. Each translation of the
    // template must keep this marker line unchanged: if it is not found, find() returns npos and
    // replace() throws std::out_of_range. Just the first occurrence is replaced.
    const std::string marker = "@LISTING@\n";
    return text.replace(text.find(marker), marker.size(), listingHelp());
}

// The first line, program name and version, stays outside the translation, so it reads the same in
// every language; the licence notice below it is translated as one piece.
std::string versionText() {
    return std::string(kProgramName) + " " + QUILLET_VERSION + "\n" +
           _("Licence GPL-3.0-or-later: GNU GPL version 3 or later"
             " <https://www.gnu.org/licenses/gpl.html>.\n"
             "This is free software: you are free to change and redistribute it.\n"
             "There is NO WARRANTY, to the extent permitted by law.");
}

}  // namespace quillet
