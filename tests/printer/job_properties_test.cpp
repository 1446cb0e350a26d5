/*
 * Drives the editing of job properties without a window. editJobProperties offers an editor a
 * model made from the queue, and stores the edited values in the driver data only if the editor
 * returns true and the values are ones the options offer. applyJobOptionAssignments reaches the
 * same driver data from NAME=VALUE texts. The tests compare the driver data before and after,
 * since a refused change must leave it exactly as it was.
 */
#include <gtest/gtest.h>

#include <functional>

#include "device/gpi_types.h"
#include "printer/job_options.h"
#include "printer/job_properties.h"
#include "printer/pdf_printer_device.h"
#include "printer/queue_list.h"
#include "profile/profile.h"
#include "support/memory_profile_store.h"

namespace quillet {
namespace {

// Plays the user's part: the script changes the model, and its result stands for Apply (true) or
// Cancel (false).
class ScriptedEditor : public JobPropertiesEditor {
public:
    explicit ScriptedEditor(std::function<bool(JobOptionModel&)> script)
        : script_(std::move(script)) {}
    bool edit(JobOptionModel& model) override {
        // Copied before the script runs, so seen holds the model as it was offered, not as it was
        // edited.
        seen = model;
        return script_(model);
    }
    JobOptionModel seen;

private:
    std::function<bool(JobOptionModel&)> script_;
};

TEST(JobOptionEntry, RejectsValuesNotOffered) {
    const JobOptionEntry sides{
        "sides", "Sides",     {{"one-sided", "Off"}, {"two-sided-long-edge", "Long"}},
        {},      "one-sided", ""};
    // With no list of choices, the range decides: 1 and 99 are both allowed. The text must be a
    // whole number from end to end, so "2x" and " 3" are refused, as is a number beyond 32 bits.
    const JobOptionEntry copies{"copies", "Copies", {}, std::pair{1, 99}, "1", ""};
    const JobOptionEntry folder{"output-folder", "Folder", {}, {}, "", ""};
    EXPECT_EQ(sides.rejectionOf("two-sided-long-edge"), "");
    EXPECT_EQ(sides.rejectionOf(""), "");  // the queue's default
    EXPECT_NE(sides.rejectionOf("two-sided"), "");
    for (const char* good : {"1", "42", "99"})
        EXPECT_EQ(copies.rejectionOf(good), "") << good;
    for (const char* bad : {"0", "100", "-1", "2x", " 3", "99999999999"}) {
        EXPECT_NE(copies.rejectionOf(bad), "") << bad;
    }
    EXPECT_EQ(folder.rejectionOf("/any/folder"), "");
}

TEST(EditJobProperties, ApplyStoresTheEditedOptionsInTheDriverData) {
    PRQINFO3 queue = makePdfQueue();
    ScriptedEditor editor([](JobOptionModel& model) {
        model.find("media")->current = "iso_a5_148x210mm";
        model.find(kOutputFolderOption)->current = "/tmp";
        return true;
    });
    EXPECT_TRUE(editJobProperties(queue, editor).ok());
    EXPECT_EQ(editor.seen.driverName, "PDF");
    EXPECT_EQ(editor.seen.deviceName, "Save as PDF");
    const JobOptions options = jobOptionsOf(queue);
    EXPECT_EQ(options.at("media"), "iso_a5_148x210mm");
    EXPECT_EQ(options.at(kOutputFolderOption), "/tmp");
}

TEST(EditJobProperties, CancelOrAnInvalidValueLeavesTheDriverData) {
    const PRQINFO3 original = makePdfQueue();
    struct Case {
        std::function<bool(JobOptionModel&)> script;
        const char* why;
    };
    const std::vector<Case> cases = {
        {[](JobOptionModel& m) {
             m.find("media")->current = "iso_a5_148x210mm";
             return false;
         },
         "cancelled"},
        {[](JobOptionModel& m) {
             m.find("media")->current = "tabloid";
             return true;
         },
         "does not offer"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case cannot hide or cause a change in the next.
        PRQINFO3 queue = original;
        ScriptedEditor editor(c.script);
        const Status edited = editJobProperties(queue, editor);
        EXPECT_FALSE(edited.ok());
        EXPECT_NE(edited.error().find(c.why), std::string::npos) << edited.error();
        EXPECT_EQ(queue.driverData, original.driverData);
    }
}

TEST(EditJobProperties, CommaCutHappensEvenOnCancelAndIsSavedWithTheProfile) {
    AppState state;
    state.currentQueue = makePdfQueue();
    // The list is cut to "PDF" whatever the editor answers, so even a cancelled edit changes the
    // queue, and the save below stores the short list.
    state.currentQueue->printers = "PDF,Second,Third";
    state.currentQueue->driverName = "PDF";  // no "." : empty device name
    ScriptedEditor editor([](JobOptionModel&) { return false; });
    EXPECT_FALSE(editJobProperties(*state.currentQueue, editor).ok());
    EXPECT_EQ(state.currentQueue->printers, "PDF");
    EXPECT_EQ(editor.seen.driverName, "PDF");
    EXPECT_EQ(editor.seen.deviceName, "");

    MemoryProfileStore store;
    ASSERT_TRUE(saveProfile(state, store).ok());
    AppState loaded;
    ASSERT_EQ(loadProfile(loaded, store), 1);
    ASSERT_TRUE(loaded.currentQueue);
    EXPECT_EQ(loaded.currentQueue->printers, "PDF");
    EXPECT_EQ(jobOptionsOf(*loaded.currentQueue), jobOptionsOf(*state.currentQueue));
}

TEST(ApplyJobOptionAssignments, AllOrNone) {
    PRQINFO3 queue = makePdfQueue();
    const auto before = queue.driverData;
    struct Case {
        std::vector<std::string> assignments;
        const char* errorMentions;
    };
    const std::vector<Case> failures = {
        {{"media=iso_a5_148x210mm", "media=tabloid"}, "tabloid"},
        {{"colour=blue"}, "colour"},
        {{"media"}, "NAME=VALUE"},
        {{"=A4"}, "NAME=VALUE"},
    };
    // The first case begins with a valid assignment: media must not stay at A5 once "tabloid" is
    // refused. The cases share one queue, and the valid call after the loop shows that it still
    // accepts a change.
    for (const Case& c : failures) {
        const Status applied = applyJobOptionAssignments(queue, c.assignments);
        EXPECT_FALSE(applied.ok());
        EXPECT_NE(applied.error().find(c.errorMentions), std::string::npos) << applied.error();
        EXPECT_EQ(queue.driverData, before);
    }
    const Status applied = applyJobOptionAssignments(queue, {"media=na_letter_8.5x11in"});
    EXPECT_TRUE(applied.ok()) << applied.error();
    EXPECT_EQ(jobOptionsOf(queue).at("media"), "na_letter_8.5x11in");
}

}  // namespace
}  // namespace quillet
