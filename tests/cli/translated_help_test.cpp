// quillet-print's help in the user's language: German from the catalogue when the messages'
// locale asks for it, and exactly the English text under C or English.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli/program_runner.h"
#include "cli/usage_text.h"
#include "printer/queue_list.h"
#include "profile/profile.h"
#include "support/private_server.h"

namespace quillet::testing {
namespace {

// The environments passed here set LC_ALL, which outranks the two locale variables named in the
// last list.
RunResult helpUnder(const std::vector<std::string>& environment) {
    TempFolder folder;
    return runProgram({kQuilletPrint, "--help"},
                      RunSettings{folder.path(), {}, environment, {"LANG", "LC_MESSAGES"}});
}

// C.UTF-8 is not the plain C locale, so gettext goes on to consult LANGUAGE and finds German
// there.
TEST(TranslatedHelp, GermanWhenTheLanguageIsGerman) {
    const RunResult r = helpUnder({"LC_ALL=C.UTF-8", "LANGUAGE=de"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Aufruf: quillet-print [OPTION]... DATEI...\n")) << r.out;
    // The listing options' lines come from the same catalogue, the new options' among them.
    EXPECT_NE(r.out.find("      --direction auto|ltr|rtl\n"
                         "                           die Richtung jeder Zeile"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("      --tab-width N        Tabulatoren alle N Spalten (1 bis 16)\n"),
              std::string::npos);
    // gettext returns the English original when the catalogue lacks a message, so a leftover
    // phrase here means an untranslated line.
    for (const char* english : {"Prints text files", "number the lines", "the file's encoding",
                                "wrap long lines at the last word boundary"})
        EXPECT_EQ(r.out.find(english), std::string::npos) << english;
    // It reads in a terminal of 80 columns: no line is longer, counted in characters.
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one for
        // each character. "ü" is C3 BC: C3 counts and BC does not. Counting bytes would make lines
        // with umlauts look too long.
        const auto characters = std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        EXPECT_LE(characters, 80) << line;
    }
}

TEST(TranslatedHelp, EnglishStaysAsWrittenUnderCAndEnglish) {
    const std::vector<std::vector<std::string>> environments = {
        {"LC_ALL=C", "LANGUAGE=de"},  // gettext ignores LANGUAGE in the C locale
        {"LC_ALL=C.UTF-8", "LANGUAGE=en"},
        {"LC_ALL=C.UTF-8"},
    };
    for (const auto& environment : environments) {
        // The last environment has a single entry, so the second is added to the trace only where
        // it exists.
        SCOPED_TRACE(environment.front() + (environment.size() > 1 ? " " + environment[1] : ""));
        const RunResult r = helpUnder(environment);
        ASSERT_EQ(r.status, 0) << r.err;
        // Compares the whole output with the program's own English text, so a single changed or
        // translated line fails.
        EXPECT_EQ(r.out, helpText());
    }
}

// A file, argument or profile quillet-print refuses, with what it says in either language.
struct Refusal {
    const char* what;
    // What follows "quillet-print -o out.pdf" on the command line; runIn puts that part in front.
    std::vector<std::string> args;
    // A piece of the error output, looked for anywhere in it. It may stop before the end of the
    // message, as the "missing file" text does after its colon, and what follows is then not
    // compared.
    const char* german;
    const char* english;
};

// These choose the language through LANG and LANGUAGE, and a set LC_ALL or LC_MESSAGES would
// outrank LANG. That is why the runs using them name those two variables in the last list.
const std::vector<std::string> kGerman = {"LANG=C.UTF-8", "LANGUAGE=de"};
const std::vector<std::string> kEnglish = {"LANG=C.UTF-8"};

// The rows depend on writeFixtures. missing.txt is deliberately not among its files, f.txt fills
// one page so that page 4 is beyond it, and 40 lies outside the tab widths from 1 to 16. The two
// languages must differ in each row, because the German test also requires the English text to be
// absent.
const Refusal kRefusals[] = {
    {"missing file",
     {"missing.txt"},
     "quillet-print: missing.txt: nicht lesbar: ",
     "quillet-print: missing.txt: cannot read: "},
    {"directory",
     {"adir"},
     "quillet-print: adir: ist ein Verzeichnis, keine Datei\n",
     "quillet-print: adir: is a directory, not a file\n"},
    {"binary file",
     {"bin.dat"},
     "quillet-print: bin.dat: ist eine Binärdatei (sie enthält NUL-Bytes), nicht gedruckt\n",
     "quillet-print: bin.dat: is a binary file (it holds NUL bytes), not printed\n"},
    {"option value",
     {"--tab-width", "40", "f.txt"},
     "--tab-width \"40\": eine ganze Zahl von Spalten von 1 bis 16 angeben\n",
     "--tab-width \"40\": give a whole number of columns from 1 to 16\n"},
    {"unknown encoding",
     {"--encoding", "NO-SUCH-CODE", "f.txt"},
     "--encoding: „NO-SUCH-CODE“ ist keine Kodierung, aus der dieses System umwandeln kann.\n",
     "--encoding: \"NO-SUCH-CODE\" is not an encoding this system can convert from.\n"},
    {"page range beyond the file",
     {"--pages", "4", "f.txt"},
     "f.txt: Seiten: \"4\" verlangt Seite 4, aber das Dokument hat 1 Seite.\n",
     "f.txt: Pages: \"4\" asks for page 4, but the document has 1 page.\n"},
    {"page range with several files",
     {"--pages", "2", "f.txt", "g.txt"},
     "f.txt und 1 weitere Datei: ein Seitenbereich gilt für eine Datei, nicht für ein "
     "Dokument aus mehreren Dateien\n",
     "f.txt and 1 more file: a page range is for one file, not for a document of several\n"},
    {"field outside a block",
     {"--title", "x{a}", "f.txt"},
     "quillet-print: das Titelfeld: \"x{a}\" steht außerhalb jedes Blocks",
     "quillet-print: the title field: \"x{a}\" is outside any block"},
    {"damaged profile key",
     {"--profile", "damaged.ini", "f.txt"},
     "damaged.ini war beschädigt (tabWidth: ist keine Tabulatorweite von 0 bis 16)",
     "damaged.ini was damaged (tabWidth: is not a tab width from 0 to 16)"},
    {"password file others may read",
     {"-U", "someone", "--password-file", "f.txt", "f.txt"},
     "--password-file f.txt: andere dürfen sie lesen; zuerst privat machen (chmod 600)",
     "--password-file f.txt: others may read it; make it private first (chmod 600)"},
};

// The fixtures every refusal needs: two small text files, a folder, a binary file and a
// profile whose tab width cannot be used.
void writeFixtures(const TempFolder& folder) {
    // Serves both as the document and as the password file that others may read. The chmod below
    // sets 0644 explicitly, so that refusal does not depend on the umask of whoever runs the
    // tests.
    folder.write("f.txt", "one line\n");
    folder.write("g.txt", "another\n");
    // The explicit length keeps the NUL and the two bytes after it. Without it the string would
    // end at "ELF" and the file would be plain text.
    folder.write("bin.dat", std::string("ELF\0\1\2", 6));
    std::filesystem::create_directory(folder / "adir");
    ::chmod((folder / "f.txt").c_str(), 0644);
    AppState state;
    state.currentQueue = makePdfQueue();
    // A fatal assertion needs a function returning void, and it leaves only this function: the
    // calling test goes on.
    ASSERT_TRUE(saveProfile(state, folder / "damaged.ini").ok());
    // Appended to a profile that saveProfile has just written, so this line is the damage. 99 is
    // above the limit of 16 that the expected message names.
    std::ofstream(folder / "damaged.ini", std::ios::app) << "tabWidth = text \"99\"\n";
}

RunResult runIn(const TempFolder& folder, std::vector<std::string> args,
                const std::vector<std::string>& environment) {
    // args is a copy, so the rows of kRefusals stay as they are for the next environment. The
    // first row runs as "quillet-print -o out.pdf missing.txt".
    args.insert(args.begin(), {kQuilletPrint, "-o", "out.pdf"});
    return runProgram(args, RunSettings{folder.path(), {}, environment, {"LC_ALL", "LC_MESSAGES"}});
}

TEST(TranslatedMessages, RefusalsAreGermanUnderAGermanLocale) {
    TempFolder folder;
    writeFixtures(folder);
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.what);
        const RunResult r = runIn(folder, c.args, kGerman);
        EXPECT_NE(r.err.find(c.german), std::string::npos) << r.err;
        // Finding the German is not enough: a message printed in both languages would pass the
        // line above.
        EXPECT_EQ(r.err.find(c.english), std::string::npos) << r.err;
    }
}

TEST(TranslatedMessages, RefusalsStayEnglishWithoutALanguage) {
    TempFolder folder;
    writeFixtures(folder);
    // Two ways to get English: a UTF-8 locale with no language asked for, and the plain C locale,
    // where gettext ignores LANGUAGE=de.
    for (const std::vector<std::string>& environment :
         {kEnglish, std::vector<std::string>{"LANG=C", "LANGUAGE=de"}}) {
        for (const Refusal& c : kRefusals) {
            SCOPED_TRACE(std::string(c.what) + " under " + environment.front());
            const RunResult r = runIn(folder, c.args, environment);
            EXPECT_NE(r.err.find(c.english), std::string::npos) << r.err;
        }
    }
}

// The print server's refusal of a queue it does not have, and the listing of its queues.
TEST(TranslatedMessages, ThePrintServersAnswersAreGerman) {
    // Stands first because both runs below ask the print server.
    QUILLET_NEEDS_PRIVATE_SERVER();
    TempFolder folder;
    writeFixtures(folder);
    // Calls runProgram directly, since runIn would add -o out.pdf and the job has to go to a queue
    // here.
    const RunResult queue =
        runProgram({kQuilletPrint, "-d", "NoSuchQueue", "f.txt"},
                   RunSettings{folder.path(), {}, kGerman, {"LC_ALL", "LC_MESSAGES"}});
    EXPECT_EQ(queue.status, 1);
    EXPECT_NE(queue.err.find("keine Druckerwarteschlange \"NoSuchQueue\""), std::string::npos)
        << queue.err;
    EXPECT_EQ(queue.err.find("no printer queue"), std::string::npos) << queue.err;
    const RunResult listed =
        runProgram({kQuilletPrint, "--list-printers"},
                   RunSettings{folder.path(), {}, kGerman, {"LC_ALL", "LC_MESSAGES"}});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_TRUE(listed.out.starts_with("WARTESCHLANGE")) << listed.out;
    // Passes only if the listing shows the ready, paused and rejecting states as well as the PDF
    // entry, so the server needs queues in these states.
    for (const char* german : {"bereit", "angehalten", "gesperrt", "Als PDF speichern"})
        EXPECT_NE(listed.out.find(german), std::string::npos) << german << "\n" << listed.out;
    // The search covers the whole listing, so a queue whose name contains one of these words would
    // fail it too.
    for (const char* english : {"QUEUE", "ready", "paused", "rejecting jobs", "Save as PDF"})
        EXPECT_EQ(listed.out.find(english), std::string::npos) << english << "\n" << listed.out;
}

}  // namespace
}  // namespace quillet::testing
