/*
 * Checks the job options dialog against a small model built in memory, with no print server and no
 * event loop run. Each test fills a model, builds the dialog on it, works the controls directly
 * and then reads the model back. The dialog writes into the caller's model, so the model is
 * declared first and outlives it. Controls, form rows and model entries share one index, which
 * ties the checks together.
 */
#include "app/job_properties_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "printer/pdf_printer_device.h"

namespace quillet {
namespace {

// Three options, one for each kind of control: a list of choices, a number range and free text.
// Their order matters, since the tests reach them as 0, 1 and 2. No queue name is set, so titles
// fall back to the device name "Memo".
JobOptionModel sampleModel() {
    JobOptionModel model;
    model.deviceName = "Memo";
    JobOptionEntry media;
    media.name = "media";
    media.label = "Paper";
    media.choices = {{"iso_a4_210x297mm", "A4"}, {"na_letter", "Letter"}};
    media.current = "iso_a4_210x297mm";
    JobOptionEntry copies;
    copies.name = "copies";
    copies.label = "Copies";
    copies.range = std::pair{1, 99};
    copies.current = "1";
    JobOptionEntry folder;
    folder.name = kOutputFolderOption;
    folder.label = "Folder";
    folder.current = "/tmp";
    model.options = {media, copies, folder};
    return model;
}

// The casts check the kind of control as well: qobject_cast gives null for any other widget class,
// and the ASSERT then stops the test before the pointer is used.
TEST(JobPropertiesDialog, OffersOneControlPerOptionWithItsChoices) {
    JobOptionModel model = sampleModel();
    JobPropertiesDialog dialog(model, nullptr);
    auto* media = qobject_cast<QComboBox*>(dialog.optionControl(0));
    ASSERT_NE(media, nullptr);
    ASSERT_EQ(media->count(), 2);
    EXPECT_EQ(media->itemText(1), "Letter");
    EXPECT_EQ(media->currentText(), "A4");
    auto* copies = qobject_cast<QSpinBox*>(dialog.optionControl(1));
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->maximum(), 99);
    auto* folder = qobject_cast<QLineEdit*>(dialog.optionControl(2));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), "/tmp");
}

TEST(JobPropertiesDialog, WritesTheValuesOnlyOnOk) {
    for (bool confirm : {true, false}) {
        JobOptionModel model = sampleModel();
        JobPropertiesDialog dialog(model, nullptr);
        qobject_cast<QComboBox*>(dialog.optionControl(0))->setCurrentIndex(1);
        qobject_cast<QSpinBox*>(dialog.optionControl(1))->setValue(3);
        qobject_cast<QLineEdit*>(dialog.optionControl(2))->setText("/var/tmp");
        if (confirm) {
            dialog.apply();
        } else {
            dialog.reject();
        }
        EXPECT_EQ(dialog.result(), confirm ? QDialog::Accepted : QDialog::Rejected);
        // The model gets the choice's keyword, not the label shown: index 1 reads "Letter" but is
        // stored as "na_letter". The spin box's 3 likewise comes back as the text "3".
        EXPECT_EQ(model.options[0].current, confirm ? "na_letter" : "iso_a4_210x297mm");
        EXPECT_EQ(model.options[1].current, confirm ? "3" : "1");
        EXPECT_EQ(model.options[2].current, confirm ? "/var/tmp" : "/tmp");
    }
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

TEST(JobPropertiesDialog, HasATitleLabelsInAFormAndABrowseButtonForTheFolder) {
    JobOptionModel model = sampleModel();
    QStringList starts;
    // Stands in for the folder dialog and answers before the click returns, so the field can be
    // checked at once. The start folder is recorded first, so the size is 1 on the first call,
    // which picks a folder, and 2 on the second, which answers with a null string as a cancel.
    JobPropertiesDialog dialog(model, nullptr,
                               [&starts](QWidget*, const QString& start, auto chosen) {
                                   starts << start;
                                   chosen(starts.size() == 1 ? QStringLiteral("/srv/out")
                                                             : QString());
                               });
    ASSERT_NE(dialog.titleLabel(), nullptr);
    EXPECT_EQ(dialog.titleLabel()->text(), "Job properties of Memo");
    auto* form = dialog.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->rowCount(), 3);
    auto* paperLabel = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget());
    ASSERT_NE(paperLabel, nullptr);
    EXPECT_EQ(paperLabel->text(), "Paper:");
    EXPECT_EQ(dialog.browseButton(0), nullptr);
    EXPECT_EQ(dialog.browseButton(1), nullptr);
    QPushButton* browse = dialog.browseButton(2);
    ASSERT_NE(browse, nullptr);
    auto* folder = qobject_cast<QLineEdit*>(dialog.optionControl(2));
    browse->click();  // a folder chosen
    EXPECT_EQ(folder->text(), "/srv/out");
    browse->click();  // cancelled: the text stays
    // The second browse starts from the field's present text, although the model still holds
    // "/tmp" until apply().
    EXPECT_EQ(starts, (QStringList{"/tmp", "/srv/out"}));
    EXPECT_EQ(folder->text(), "/srv/out");
    dialog.apply();
    EXPECT_EQ(model.options[2].current, "/srv/out");
}

TEST(JobPropertiesDialog, SidesSaysItMeansThePapersSides) {
    JobOptionModel model = sampleModel();
    JobOptionEntry sides;
    sides.name = "sides";
    sides.label = "Sides";
    sides.choices = {{"one-sided", "One-sided"}, {"two-sided-long-edge", "Two-sided (long edge)"}};
    sides.current = "one-sided";
    // Appended before the dialog is built, so its control has index 3.
    model.options.push_back(sides);
    JobPropertiesDialog dialog(model, nullptr);
    EXPECT_EQ(dialog.optionControl(3)->toolTip(), "print on both sides of the paper");
    EXPECT_TRUE(dialog.optionControl(0)->toolTip().isEmpty());
    auto* combo = qobject_cast<QComboBox*>(dialog.optionControl(3));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(1), "Two-sided (long edge)");  // the texts themselves stay
}

// Titled with the queue the user chose, not the driver's device name many queues share.
TEST(JobPropertiesDialog, IsTitledWithTheQueue) {
    JobOptionModel model = sampleModel();
    // Both names are set and differ, so the title shows which one wins.
    model.deviceName = "Generic PDF Printer";
    model.queueName = "Office laser";
    JobPropertiesDialog dialog(model, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Job Properties - Office laser");
    EXPECT_EQ(dialog.titleLabel()->text(), "Job properties of Office laser");
}

}  // namespace
}  // namespace quillet
