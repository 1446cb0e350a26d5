/*
 * Exercises buildJob, which turns a JobRequest into a JobPlan or refuses it with an error text, a
 * reason and, for a list of files, the name of the one that failed. The tests start from
 * requestFor, whose request is accepted for a plain text file, and then change the part they
 * examine. An accepted plan holds a snapshot of the settings and the questions left for the user,
 * such as whether to print a binary file. The inputs are real files, folders and pipes, since the
 * checks depend on the file system.
 */
#include "print/job_request.h"

#include <sched.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace quillet {
namespace {

// A4 printable from (5, 6) to (204, 290) mm.
HCINFO a4() {
    return makeForm("A4", 210, 297, 5, 6, 204, 290);
}

// The baseline request: margins of 1 lie inside the printable area of the form, so they raise no
// question by themselves.
JobRequest requestFor(const std::string& path) {
    JobRequest request;
    request.path = path;
    request.settings.layout.oneSided = true;
    request.form = a4();
    request.margins = MarginTexts{"1", "1", "1", "1"};
    return request;
}

TEST(JobRequest, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const testing::TempFolder folder;
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so the kind of
    // file has to be found out without such an open.
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* error;
        JobRefusal refusal;
    };
    const Case cases[] = {
        {fifo, "it is a pipe or device, which cannot be read twice", JobRefusal::stream},
        {folder.path().string(), "it is a folder", JobRefusal::folder},
        {folder.file("missing"), "cannot read: No such file or directory", JobRefusal::unreadable},
        {"/dev/null", "it is a pipe or device, which cannot be read twice", JobRefusal::stream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto started = std::chrono::steady_clock::now();
        // Starts with a reason that no row expects, so a match below proves that buildJob set it.
        JobRefusal refusedFor = JobRefusal::settings;
        const Expected<JobPlan> plan = buildJob(requestFor(c.path), &refusedFor);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        ASSERT_FALSE(plan.ok());
        EXPECT_EQ(plan.error(), c.error);
        EXPECT_EQ(refusedFor, c.refusal);
    }
}

TEST(JobRequest, BuildsTheSnapshotAndAsksWhatOnlyTheUserCanAnswer) {
    const testing::TempFolder folder;
    const std::string text = folder.file("a.txt");
    const std::string binary = folder.file("b.bin");
    std::ofstream(text) << "text\n";
    // The explicit length keeps the zero byte and the b after it; without it the string would end
    // after "a" and the file would be plain text.
    std::ofstream(binary, std::ios::binary) << std::string("a\0b", 3);
    // A path longer than any stored field is kept whole.
    const std::string deep = folder.path().string() + "/" + std::string(250, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    // Folder and file names each stay under the usual limit of 255 bytes for one name, while the
    // path as a whole exceeds it: 250 and 44 characters plus the rest.
    const std::string longPath = deep + "/" + std::string(40, 'f') + ".txt";
    std::ofstream(longPath) << "text\n";

    struct Case {
        const char* name;
        std::string path;
        MarginTexts margins;
        std::vector<JobQuestion> questions;
    };
    // Questions are compared in order, so the binary file comes before the margins when both
    // apply. A negative margin is also a question and not a refusal.
    const Case cases[] = {
        {"plain", text, {"1", "1", "1", "1"}, {}},
        {"binary", binary, {"1", "1", "1", "1"}, {JobQuestion::binaryFile}},
        {"margin below the minimum", text, {"1", "0.1", "1", "1"}, {JobQuestion::marginsOutside}},
        {"both", binary, {"1", "-1", "1", "1"},
         {JobQuestion::binaryFile, JobQuestion::marginsOutside}},
        {"a long path", longPath, {"1", "1", "1", "1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobRequest request = requestFor(c.path);
        request.margins = c.margins;
        // Changes the layout from what requestFor gives, so the comparison below would catch a
        // snapshot filled with defaults.
        request.settings.layout.titleSpec = "c{%F}";
        const Expected<JobPlan> plan = buildJob(request);
        ASSERT_TRUE(plan.ok()) << plan.error();
        EXPECT_EQ(plan->questions, c.questions);
        EXPECT_EQ(plan->snapshot.path, c.path);
        EXPECT_EQ(plan->snapshot.layout, request.settings.layout);
        // The text about the margins must be present exactly when the question is asked.
        EXPECT_EQ(plan->marginsOutside.empty(), !plan->asks(JobQuestion::marginsOutside));
    }
}

TEST(JobRequest, RefusesSettingsThatCannotPrintAndAppliesTheMonochromeRule) {
    const testing::TempFolder folder;
    const std::string text = folder.file("a.txt");
    std::ofstream(text) << "text\n";

    JobRequest noRoom = requestFor(text);
    // The two margins of 11 cm add up to 220 mm, more than the page width of 210 mm, so no
    // printable width remains.
    noRoom.margins = MarginTexts{"2 cm", "11 cm", "11 cm", "2 cm"};
    JobRefusal refusedFor = JobRefusal::unreadable;
    const Expected<JobPlan> refused = buildJob(noRoom, &refusedFor);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "the margins leave no room on the 210 x 297 mm page");
    EXPECT_EQ(refusedFor, JobRefusal::settings);

    JobRequest badEncoding = requestFor(text);
    badEncoding.settings.listing.encoding = "NO-SUCH-ENCODING-17";
    EXPECT_FALSE(buildJob(badEncoding).ok());

    // The same request is built twice, and only the monochrome flag changes between them: it must
    // override the colour style that the settings ask for.
    JobRequest mono = requestFor(text);
    mono.settings.highlight.style = HighlightStyle::color;
    EXPECT_EQ(buildJob(mono)->snapshot.highlight.style, HighlightStyle::color);
    mono.monochrome = true;
    EXPECT_EQ(buildJob(mono)->snapshot.highlight.style, HighlightStyle::mono);
}

// --jobs auto is the cores the process may run on, which taskset narrows; a number stays.
TEST(JobRequest, AutomaticThreadsAreTheCoresOfTheAffinityMask) {
    const testing::TempFolder folder;
    const std::string text = folder.file("a.txt");
    std::ofstream(text) << "text\n";
    // The mask the test was started with is both the expected value and what has to be put back
    // later.
    cpu_set_t whole;
    ASSERT_EQ(sched_getaffinity(0, sizeof whole, &whole), 0);
    JobRequest request = requestFor(text);
    EXPECT_EQ(buildJob(request)->snapshot.listing.jobThreads, CPU_COUNT(&whole));
    cpu_set_t first;
    CPU_ZERO(&first);
    // Takes the first core that is allowed rather than core 0, which the starting mask may leave
    // out; the call below fails for a mask with no permitted core.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &whole)) {
            CPU_SET(cpu, &first);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
    // The result is stored and the mask restored before anything is checked, so a wrong count
    // cannot leave later tests confined to one core.
    const int narrowed = buildJob(request)->snapshot.listing.jobThreads;
    ASSERT_EQ(sched_setaffinity(0, sizeof whole, &whole), 0);
    EXPECT_EQ(narrowed, 1);
    // An explicit number is kept as it is, even where the machine has fewer cores.
    request.settings.listing.jobThreads = 3;
    EXPECT_EQ(buildJob(request)->snapshot.listing.jobThreads, 3);
}

TEST(JobRequest, SeveralFilesAreEachCheckedAndTheOneThatFailsIsNamed) {
    const testing::TempFolder folder;
    std::vector<std::string> files;
    for (const char* name : {"a.txt", "b.txt"}) {
        files.push_back(folder.file(name));
        std::ofstream(files.back()) << "text\n";
    }
    JobRequest request = requestFor(files.front());
    request.files = files;
    // The missing file goes in at index 2, between good ones, so the name reported must come from
    // the failing entry and not from the first or last. b.txt is listed twice on purpose.
    request.files.push_back(folder.file("missing.txt"));
    request.files.push_back(folder.file("b.txt"));
    JobRefusal refusal = JobRefusal::settings;
    std::string failed;
    const Expected<JobPlan> plan = buildJob(request, &refusal, &failed);
    ASSERT_FALSE(plan.ok());
    EXPECT_EQ(failed, folder.file("missing.txt"));
    EXPECT_EQ(refusal, JobRefusal::unreadable);

    // Replacing the missing entry makes the list acceptable, repeated file included. The binary
    // file raises one question, and binaryFiles tells which entry caused it.
    request.files[2] = folder.file("binary.dat");
    std::ofstream(request.files[2]) << std::string("a\0b", 3);
    request.index = true;
    request.duplex = true;
    const Expected<JobPlan> asked = buildJob(request);
    ASSERT_TRUE(asked.ok()) << asked.error();
    EXPECT_EQ(asked->questions, std::vector<JobQuestion>{JobQuestion::binaryFile});
    EXPECT_EQ(asked->binaryFiles, std::vector<std::string>{folder.file("binary.dat")});
    EXPECT_EQ(asked->snapshot.files, request.files);
    // With several files, the single path of the snapshot is the first of the list.
    EXPECT_EQ(asked->snapshot.path, files.front());
    EXPECT_TRUE(asked->snapshot.index);
    EXPECT_TRUE(asked->snapshot.duplex);

    // A page range names pages of one file.
    request.settings.listing.pages = "2-3";
    // The list was accepted just before, so the range alone causes this refusal.
    const Expected<JobPlan> ranged = buildJob(request);
    ASSERT_FALSE(ranged.ok());
    EXPECT_NE(ranged.error().find("page range"), std::string::npos) << ranged.error();
}

}  // namespace
}  // namespace quillet
