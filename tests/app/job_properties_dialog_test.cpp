#include "app/job_properties_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace quillet {
namespace {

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
    folder.name = "output-folder";
    folder.label = "Folder";
    folder.current = "/tmp";
    model.options = {media, copies, folder};
    return model;
}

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
        EXPECT_EQ(model.options[0].current, confirm ? "na_letter" : "iso_a4_210x297mm");
        EXPECT_EQ(model.options[1].current, confirm ? "3" : "1");
        EXPECT_EQ(model.options[2].current, confirm ? "/var/tmp" : "/tmp");
    }
}

}  // namespace
}  // namespace quillet
