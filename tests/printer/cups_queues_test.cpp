// Against the private test server of scripts/cupsd-private.sh.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "cups/cups_handles.h"
#include "printer/forms.h"
#include "printer/job_options.h"
#include "printer/job_properties.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"
#include "printing_support.h"
#include "support/server_jobs.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ServerJob;
using testing::serverJobs;

// The pointer leads into the caller's vector, so it holds only while that vector lives and keeps
// its order. Null means no queue has that name.
const PRQINFO3* findQueue(const std::vector<PRQINFO3>& queues, const std::string& name) {
    for (const PRQINFO3& q : queues) {
        if (q.name == name)
            return &q;
    }
    return nullptr;
}

// Copies the queue out, because the list it was found in ends with this function. A missing queue
// comes back as an empty PRQINFO3 rather than a failure, so a test that depends on the name has to
// check it.
PRQINFO3 queueNamed(const std::string& name) {
    const std::vector<PRQINFO3> queues = enumerateQueues();
    const PRQINFO3* queue = findQueue(queues, name);
    return queue ? *queue : PRQINFO3{};
}

// The state of a job once the server is done with it; 0 when it is not done in time.
ipp_jstate_t waitForJobEnd(const std::string& queue, int jobId) {
    // Asks up to 300 times with 100 ms between the questions. Only the pauses are counted, so slow
    // answers from the server lengthen the wait beyond 30 s. IPP numbers its job states in order,
    // so the comparison takes in stopped, canceled, aborted and completed, and leaves out pending,
    // held and processing.
    for (auto waited = 0ms; waited < 30s; waited += 100ms) {
        for (const ServerJob& job : serverJobs(queue)) {
            if (job.id == jobId && job.state >= IPP_JSTATE_STOPPED)
                return job.state;
        }
        std::this_thread::sleep_for(100ms);
    }
    return ipp_jstate_t(0);
}

class CupsQueues : public ::testing::Test {
protected:
    void SetUp() override { QUILLET_NEEDS_PRIVATE_SERVER(); }

    // A job device on the queue's current form, or why there is none.
    Expected<std::unique_ptr<PrintDevice>> openJob(const std::string& name) {
        // The current form has to be read from the printer device first, as the job device is
        // opened with it. The printer device is a local here; the caller receives only the job
        // device.
        auto device = PrinterDevice::openPrinterDevice(queueNamed(name));
        HCINFO form{};
        queryCurrentForm(*device, form);
        return device->openJobDevice(form, fonts_, "Quillet/2", "/tmp/notes.txt");
    }

    // GoogleTest builds a new fixture for each test, so the library is shared by the devices of
    // one test but not between tests.
    std::shared_ptr<FontLibrary> fonts_ = std::make_shared<FontLibrary>();
};

TEST_F(CupsQueues, EnumeratedWithTheirTextsAndSortedByComment) {
    std::vector<PRQINFO3> queues = enumerateQueues();
    const PRQINFO3* memo = findQueue(queues, "QuilletMemo");
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->comment, "Memo printer");
    EXPECT_EQ(memo->printers, "QuilletMemo");
    // The driver name joins the driver and the device with a dot; the driver data checked below
    // holds only the device part.
    EXPECT_EQ(memo->driverName, "CUPS.Generic PDF Printer");
    ASSERT_TRUE(memo->driverData);
    EXPECT_EQ(fixedText(memo->driverData->szDeviceName), "Generic PDF Printer");
    EXPECT_EQ(memo->fsStatus, 0);

    const PRQINFO3* group = findQueue(queues, "QuilletClass");
    ASSERT_TRUE(group);
    // A class lists its member queues in this field, separated by commas, where a plain queue
    // lists itself.
    EXPECT_EQ(group->printers, "QuilletMemo,QuilletTwo");
    ASSERT_TRUE(findQueue(queues, "QuilletStopped"));
    EXPECT_EQ(findQueue(queues, "QuilletStopped")->fsStatus, PRQ3_PAUSED);
    ASSERT_TRUE(findQueue(queues, "PDF"));
    EXPECT_TRUE(isPdfQueue(*findQueue(queues, "PDF")));

    // Sorting moves the elements within the vector, so memo and group may now point at other
    // queues and must not be used below.
    sortQueues(queues);
    EXPECT_EQ(queues.front().name, "QuilletPlain");
    EXPECT_EQ(queueDisplayName(queues.front()), "QuilletPlain");
    // No queue may sort before the one ahead of it. Asking it this way round lets queues with
    // equal comments stand next to each other.
    for (std::size_t i = 1; i < queues.size(); ++i) {
        EXPECT_FALSE(compareQueueComments(queues[i], queues[i - 1]));
    }
}

TEST_F(CupsQueues, FormsOfThePpdWithTheDefaultOrChosenOneCurrent) {
    PRQINFO3 queue = queueNamed("QuilletMemo");
    auto device = PrinterDevice::openPrinterDevice(queue);
    EXPECT_EQ(device->unavailableReason(), "");
    EXPECT_GT(device->hardcopyCaps().size(), 5u);
    HCINFO current{};
    queryCurrentForm(*device, current);
    EXPECT_EQ(fixedText(current.szFormname), "A4");
    EXPECT_EQ(current.cx, 210);
    EXPECT_EQ(current.cy, 297);
    // The texts stand in the order left, right, top, bottom.
    EXPECT_EQ(showPrinterMargins(current),
              (MarginFieldTexts{"0.70 cm", "0.70 cm", "1.30 cm", "1.30 cm"}));

    // The option is stored with this copy of the queue, and a device is opened anew to pick it up.
    // The option uses the standard media name, while the form shows the short name "Letter".
    storeJobOptions(queue, {{"media", "na_letter_8.5x11in"}});
    queryCurrentForm(*PrinterDevice::openPrinterDevice(queue), current);
    EXPECT_EQ(fixedText(current.szFormname), "Letter");
}

// The private queues print in black by default (the generic PDF printer's default colour
// mode), which no stored option says; a colour mode chosen for the queue decides instead.
TEST_F(CupsQueues, MonochromeFromTheChosenColourModeOrTheQueuesDefault) {
    struct Case {
        const char* stored;  // print-color-mode stored with the queue; empty: none
        bool monochrome;
    };
    // The first row stores nothing and shows the queue's default; "color" in the last row shows
    // that a stored mode overrides it.
    const Case cases[] = {{"", true}, {"monochrome", true}, {"color", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Fetched again in each round, so that the mode stored in one case is not the starting
        // point of the next.
        PRQINFO3 queue = queueNamed("QuilletMemo");
        if (c.stored[0] != '\0')
            storeJobOptions(queue, {{"print-color-mode", c.stored}});
        EXPECT_EQ(PrinterDevice::openPrinterDevice(queue)->printsMonochrome(), c.monochrome);
    }
    // The PDF queue has no stored mode here either, yet it counts as a colour device.
    EXPECT_FALSE(PrinterDevice::openPrinterDevice(makePdfQueue())->printsMonochrome());
}

TEST_F(CupsQueues, LandscapeTurnsEveryFormAndTheirMargins) {
    PRQINFO3 queue = queueNamed("QuilletMemo");
    // Assignments take the keyword "landscape", and a word that is not known, such as "sideways"
    // below, is refused.
    const Status landscape = applyJobOptionAssignments(queue, {"orientation-requested=landscape"});
    ASSERT_TRUE(landscape.ok()) << landscape.error();
    auto device = PrinterDevice::openPrinterDevice(queue);
    HCINFO current{};
    queryCurrentForm(*device, current);
    EXPECT_EQ(fixedText(current.szFormname), "A4");
    EXPECT_EQ(current.cx, 297);
    EXPECT_EQ(current.cy, 210);
    // Portrait: left 0.70, right 0.70, top 1.30, bottom 1.30. The landscape page's top is
    // the sheet's left edge and its left the sheet's bottom.
    EXPECT_EQ(showPrinterMargins(current),
              (MarginFieldTexts{"1.30 cm", "1.30 cm", "0.70 cm", "0.70 cm"}));
    // Checks the other forms as well as the current one; a square form would pass, since its sides
    // are equal.
    for (const HCINFO& form : device->hardcopyCaps())
        EXPECT_GE(form.cx, form.cy) << fixedText(form.szFormname);

    // The later assignment has to replace the landscape one already stored, which the width of 210
    // shows.
    ASSERT_TRUE(applyJobOptionAssignments(queue, {"orientation-requested=portrait"}).ok());
    queryCurrentForm(*PrinterDevice::openPrinterDevice(queue), current);
    EXPECT_EQ(current.cx, 210);
    EXPECT_FALSE(applyJobOptionAssignments(queue, {"orientation-requested=sideways"}).ok());
}

TEST_F(CupsQueues, JobSpoolsAndArrivesAsPdf) {
    auto opened = openJob("QuilletPlain");
    ASSERT_TRUE(opened.ok()) << opened.error();
    std::unique_ptr<PrintDevice> job = std::move(*opened);
    const Expected<SpoolReceipt> result =
        testing::printOnePage(*job, U"Spooled through the test server");
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_GT(result->jobId, 0);
    // The PDF is read only after the server reports the job completed, since it may not be fully
    // written before that. A timeout gives state 0 and so fails here too.
    ASSERT_EQ(waitForJobEnd("QuilletPlain", result->jobId), IPP_JSTATE_COMPLETED);
    EXPECT_NE(testing::pdfText(testing::privateServerOutput() / "QuilletPlain.pdf")
                  .find("Spooled through the test server"),
              std::string::npos);
}

TEST_F(CupsQueues, AbortedDocumentPrintsNothing) {
    // No other test prints on this queue: every job it holds was aborted by this test.
    const fs::path output = testing::privateServerOutput() / "QuilletAbort.pdf";
    auto opened = openJob("QuilletAbort");
    ASSERT_TRUE(opened.ok()) << opened.error();
    std::unique_ptr<PrintDevice> job = std::move(*opened);
    // The abort comes with one page finished and a second one begun, so neither a complete page
    // nor a partial one may reach the printer.
    job->startDocument("Quillet/2");
    job->createLogFont(1, makeOutlineFattrs("Helvetica"));
    job->setCharSet(1);
    job->setCharBox({charBoxForPoints(12), charBoxForPoints(12)});
    job->charStringAt({1000, 1000}, U"never printed");
    job->newFrame();
    job->charStringAt({1000, 1000}, U"never printed either");
    job->abortDocument();
    // The device is destroyed before the server is asked, so whatever its destructor does has
    // already happened when the jobs are listed.
    job.reset();
    for (const ServerJob& j : serverJobs("QuilletAbort")) {
        // Completed is numbered above canceled, so this check alone would accept a printed job;
        // the next one rules that out. Together they leave canceled and aborted. An empty list
        // passes as well, which is right when nothing was ever queued.
        EXPECT_GE(j.state, IPP_JSTATE_CANCELED) << "job " << j.id << " still queued";
        EXPECT_NE(j.state, IPP_JSTATE_COMPLETED) << "job " << j.id << " was printed";
    }
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(CupsQueues, StoppedRejectingOrMissingQueueIsAFailureWithTheReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"QuilletStopped", "stopped for the tests"},
        {"QuilletRejecting", "not accepting"},
    };
    for (const auto& [name, reason] : cases) {
        // Opening a job on a stopped or rejecting queue succeeds; the refusal arrives with the
        // result of printing, and its text has to carry the reason.
        auto opened = openJob(name);
        ASSERT_TRUE(opened.ok()) << opened.error();
        std::unique_ptr<PrintDevice> job = std::move(*opened);
        const Expected<SpoolReceipt> result = testing::printOnePage(*job, U"refused");
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_NE(result.error().find(reason), std::string::npos) << result.error();
    }
    // Starts from a real queue and changes only its name, so the rest of the record stays
    // plausible and the name alone causes the failure. Opening the printer device still yields an
    // object, one without forms, and it is openJobDevice that refuses.
    PRQINFO3 missing = queueNamed("QuilletMemo");
    missing.name = "QuilletGone";
    auto device = PrinterDevice::openPrinterDevice(missing);
    EXPECT_TRUE(device->hardcopyCaps().empty());
    const auto refused = device->openJobDevice(HCINFO{}, fonts_, "Quillet/2", "");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("QuilletGone"), std::string::npos) << refused.error();
}

// Plays the user of the properties dialog: it records the model it is offered, chooses two-sided
// printing and then answers with apply or cancel as the test decides.
class ScriptedEditor : public JobPropertiesEditor {
public:
    explicit ScriptedEditor(bool apply) : apply_(apply) {}
    bool edit(JobOptionModel& model) override {
        // Copied before the change below, so seen holds the options as they were offered.
        seen = model;
        if (JobOptionEntry* sides = model.find("sides"))
            sides->current = "two-sided-long-edge";
        // The model has been changed even when this is false, so a cancelled edit shows whether
        // the caller discards the changes.
        return apply_;
    }
    JobOptionModel seen;

private:
    bool apply_;
};

TEST_F(CupsQueues, JobPropertiesOfAClass) {
    PRQINFO3 queue = queueNamed("QuilletClass");
    const auto before = queue.driverData;
    ScriptedEditor cancelling(false);
    EXPECT_FALSE(editJobProperties(queue, cancelling).ok());
    // Even a cancelled edit narrows the class from "QuilletMemo,QuilletTwo" to its first member,
    // while the driver data stays as it was.
    EXPECT_EQ(queue.printers, "QuilletMemo");
    EXPECT_EQ(queue.driverData, before);

    PRQINFO3 printer = queueNamed("QuilletMemo");
    ScriptedEditor applying(true);
    EXPECT_TRUE(editJobProperties(printer, applying).ok());
    // The edited choice is read back from the queue itself, which shows it was stored there and
    // not just left in the model.
    EXPECT_EQ(jobOptionsOf(printer).at("sides"), "two-sided-long-edge");
    EXPECT_EQ(applying.seen.driverName, "CUPS");
    EXPECT_EQ(applying.seen.deviceName, "Generic PDF Printer");
    const JobOptionEntry* media = applying.seen.find("media");
    ASSERT_TRUE(media);
    EXPECT_EQ(media->current, "iso_a4_210x297mm");
    EXPECT_TRUE(std::any_of(media->choices.begin(), media->choices.end(),
                            [](const JobChoice& c) { return c.label == "A4"; }));
    EXPECT_TRUE(applying.seen.find("sides"));
    EXPECT_TRUE(applying.seen.find("copies"));
}

TEST_F(CupsQueues, AClassTakesFormsAndOptionsOfItsFirstAnsweringMember) {
    // As listed (both members) and as Job Properties leaves it (the first only).
    for (const char* members :
         {"QuilletMemo,QuilletTwo", "QuilletMemo", "QuilletGone,QuilletTwo"}) {
        PRQINFO3 queue = queueNamed("QuilletClass");
        // An empty record from queueNamed would otherwise go on with the members set below and
        // blur the cause of a failure.
        ASSERT_EQ(queue.name, "QuilletClass");
        // In the third list the first member does not exist, so forms and options have to come
        // from QuilletTwo.
        queue.printers = members;
        auto device = PrinterDevice::openPrinterDevice(queue);
        EXPECT_EQ(device->unavailableReason(), "") << members;
        HCINFO current{};
        queryCurrentForm(*device, current);
        EXPECT_EQ(fixedText(current.szFormname), "A4") << members;
        EXPECT_EQ(showPrinterMargins(current),
                  (MarginFieldTexts{"0.70 cm", "0.70 cm", "1.30 cm", "1.30 cm"}))
            << members;

        const Expected<JobOptionModel> built = buildJobOptionModel(queue);
        ASSERT_TRUE(built.ok()) << members << ": " << built.error();
        const JobOptionModel& model = *built;
        // Expects the paper size as the first option. The test for an empty list avoids calling
        // front() on it, and the pointer leads into built, which lives to the end of the round.
        const JobOptionEntry* media = model.options.empty() ? nullptr : &model.options.front();
        ASSERT_TRUE(media) << members;
        EXPECT_EQ(media->name, "media");
        EXPECT_GT(media->choices.size(), 5u) << members;
        EXPECT_EQ(media->current, "iso_a4_210x297mm") << members;
    }
    // A class whose members all fail to answer has no forms, as before.
    PRQINFO3 lonely = queueNamed("QuilletClass");
    lonely.printers = "QuilletGone";
    EXPECT_TRUE(PrinterDevice::openPrinterDevice(lonely)->hardcopyCaps().empty());
}

TEST_F(CupsQueues, JobPropertiesNameOptionsAndChoicesReadably) {
    const Expected<JobOptionModel> built = buildJobOptionModel(queueNamed("QuilletMemo"));
    ASSERT_TRUE(built.ok()) << built.error();
    const JobOptionModel& model = *built;
    std::map<std::string, std::string> labels;
    std::map<std::string, std::string> choiceLabels;
    for (const JobOptionEntry& option : model.options) {
        labels[option.name] = option.label;
        // The key joins option and value, as in "sides=two-sided-long-edge", because the same
        // value may occur under several options.
        for (const JobChoice& choice : option.choices)
            choiceLabels[option.name + "=" + choice.value] = choice.label;
    }
    // A lookup of a missing name adds an empty label, so an absent option shows up as a failed
    // comparison and the other labels are still checked.
    EXPECT_EQ(labels["media"], "Paper size");
    EXPECT_EQ(labels["sides"], "Sides");
    EXPECT_EQ(labels["print-color-mode"], "Color mode");
    EXPECT_EQ(choiceLabels["sides=two-sided-long-edge"], "Two-sided (long edge)");
    EXPECT_EQ(choiceLabels["print-color-mode=monochrome"], "Monochrome");
    EXPECT_EQ(choiceLabels["media=iso_a4_210x297mm"], "A4");
    // A custom size has no name of its own, so its label is made of the measurements, spaced out
    // and with the unit once.
    EXPECT_EQ(choiceLabels["media=custom_68.79x95.25mm_68.79x95.25mm"], "68.79 x 95.25 mm");
    // The part after the equals sign is the raw value, for instance "two-sided-long-edge". A label
    // equal to it would mean the choice was shown without a readable name.
    for (const auto& [value, label] : choiceLabels)
        EXPECT_NE(label, value.substr(value.find('=') + 1)) << value;
}

TEST_F(CupsQueues, CommandLineOptionsCheckedAgainstTheQueue) {
    PRQINFO3 queue = queueNamed("QuilletMemo");
    const Status applied =
        applyJobOptionAssignments(queue, {"sides=two-sided-short-edge", "copies=2"});
    EXPECT_TRUE(applied.ok()) << applied.error();
    EXPECT_EQ(jobOptionsOf(queue).at("copies"), "2");
    // One value that is unknown, one below the range and one paper size this queue does not take.
    // Each is tried alone, so that one refusal cannot hide another's absence.
    for (const char* bad : {"sides=sideways", "copies=0", "media=iso_a0_841x1189mm"}) {
        const Status refused = applyJobOptionAssignments(queue, {bad});
        EXPECT_FALSE(refused.ok()) << bad;
        EXPECT_FALSE(refused.error().empty());
    }
}

}  // namespace
}  // namespace quillet
