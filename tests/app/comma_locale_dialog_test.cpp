// The dialog under a locale that writes a decimal comma, as Qt sets the C library's locale
// from the user's environment: margins it writes keep a decimal point, margins typed with a
// comma mean what they say, and the profile and quillet-print agree with it.
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "dialog_fixture.h"
#include "support/comma_locale.h"
#include "support/pdf_words.h"
#include "support/private_server.h"

namespace quillet {
namespace {

constexpr int kJobTimeoutMs = 60000;

class CommaLocaleDialog : public DialogFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(locale_.active()) << locale_.problem();
        DialogFixture::SetUp();
    }

    std::vector<QString> marginTexts() const {
        return {text(id::kTopMargin), text(id::kLeftMargin), text(id::kRightMargin),
                text(id::kBottomMargin)};
    }

    CommaLocale locale_;
};

TEST_F(CommaLocaleDialog, PrinterMarginsAreWrittenWithADecimalPoint) {
    selectPrinterNamed("Save as PDF");
    // The PDF destination's 5 mm strip, written with a point whatever the locale.
    const std::vector<QString> expected(4, QStringLiteral("0.50 cm"));
    EXPECT_EQ(marginTexts(), expected);
}

TEST_F(CommaLocaleDialog, MarginsTypedWithACommaPrintWhereTheySayAndAreKept) {
    const std::string file = writeFile("comma.txt", "Bodytext\n");
    chooseEverything(file);
    field(id::kTopMargin)->setText("3,5 cm");
    field(id::kLeftMargin)->setText("2,5");
    field(id::kRightMargin)->setText("1,5 cm");
    field(id::kBottomMargin)->setText("2 cm");
    field(id::kSizeField)->setText("10,5");
    ASSERT_TRUE(press(id::kPrint));
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    EXPECT_EQ(text(id::kSizeField), "10");
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();

    const std::optional<WordBox> word = pdfWordBox(path("comma.pdf"), "Bodytext");
    ASSERT_TRUE(word.has_value());
    // The body text starts 3 mm inside the 2.5 cm margin.
    EXPECT_NEAR(word->xMin, (25 + 3) * kPointsPerMm, 0.5);

    const std::vector<QString> typed = marginTexts();
    open();
    EXPECT_EQ(marginTexts(), typed);
}

// The whole way of a printer's margins under the comma locale: the dialog shows them, the
// profile keeps them, a restart and quillet-print read them back. Needs the private print
// server's "Memo printer", whose A4 form has strips of 7 mm at the sides and 13 mm at the
// top and bottom.
TEST_F(CommaLocaleDialog, PrinterMarginsSurviveTheProfileAndReachQuilletPrint) {
    QUILLET_NEEDS_PRIVATE_SERVER();
    selectPrinterNamed("Memo printer");
    ASSERT_EQ(text(id::kPrinterField), "Memo printer");
    const std::vector<QString> shown{"1.30 cm", "0.70 cm", "0.70 cm", "1.30 cm"};
    EXPECT_EQ(marginTexts(), shown);

    open();  // closing saves the profile
    EXPECT_EQ(marginTexts(), shown);
    std::ifstream in(profilePath(), std::ios::binary);
    const std::string profile((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(profile.find("0.70 cm"), std::string::npos);
    EXPECT_EQ(profile.find("0,70"), std::string::npos);

    writeFile("memo.txt", "Bodytext\n");
    // LOCPATH already names the test's locale folder.
    const std::string command = "cd '" + folder_.path().toStdString() +
                                "' && LC_ALL=" + CommaLocale::kName +
                                " " QUILLET_BINARY_DIR "/quillet-print -q --profile '" +
                                profilePath() + "' -o memo.pdf memo.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::optional<WordBox> word = pdfWordBox(path("memo.pdf"), "Bodytext");
    ASSERT_TRUE(word.has_value());
    // 3 mm inside the 0.70 cm margin; a margin read as 0 would put it at 3 mm.
    EXPECT_NEAR(word->xMin, (7 + 3) * kPointsPerMm, 0.5);
}

}  // namespace
}  // namespace quillet
