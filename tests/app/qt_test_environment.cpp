// One QApplication for every test of this program, on the offscreen platform so the tests
// need no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <optional>

#include "app/translations.h"

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // The German run (app_german_dialog) loads the catalogues as the program does.
        if (qEnvironmentVariableIsSet("QUILLET_TEST_TRANSLATIONS"))
            translations_.emplace();
    }
    void TearDown() override {
        translations_.reset();
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "test_app";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    std::optional<quillet::DialogTranslations> translations_;
};

const testing::Environment* const kQtEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
