/*
 * Checks how paper sizes become printer forms and how the current form is found and shown. Media
 * sizes in hundredths of a millimetre are turned into HCINFO records in whole millimetres, whose
 * clip limits are measured from the lower left corner. The margin texts are then worked out from
 * those limits, and the current form is picked by a flag in each record. All input is built in
 * memory, with a device that returns a fixed list of forms, so no print server is needed.
 */
#include <gtest/gtest.h>

#include "printer/forms.h"
#include "printer/printer_device.h"

namespace quillet {
namespace {

// The limits go in as left, bottom, right, top, while showPrinterMargins answers as left, right,
// top, bottom; mind the difference when adding cases.
HCINFO form(const char* name, int32_t cx, int32_t cy, int32_t left, int32_t bottom, int32_t right,
            int32_t top, int32_t flags = 0) {
    HCINFO f = makeForm(name, cx, cy, left, bottom, right, top);
    f.flAttributes = flags;
    return f;
}

// Each field from its own edge of the form: left, right, top, bottom.
TEST(ShowPrinterMargins, EachFieldFromItsOwnEdge) {
    struct Case {
        HCINFO form;
        MarginFieldTexts texts;
    };
    // Right and top are distances from the far edge. For "Odd" the four are 1, 100 - 97 = 3, 200 -
    // 196 = 4 and 2 mm, all different, so two swapped fields cannot go unnoticed.
    const Case cases[] = {
        {form("A4", 210, 297, 5, 5, 205, 292), {"0.50 cm", "0.50 cm", "0.50 cm", "0.50 cm"}},
        {form("Letter", 216, 279, 7, 13, 203, 266), {"0.70 cm", "1.30 cm", "1.30 cm", "1.30 cm"}},
        {form("Odd", 100, 200, 1, 2, 97, 196), {"0.10 cm", "0.30 cm", "0.40 cm", "0.20 cm"}},
        {HCINFO{}, {"0.00 cm", "0.00 cm", "0.00 cm", "0.00 cm"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showPrinterMargins(c.form), c.texts) << fixedText(c.form.szFormname);
}

TEST(FormFromMedia, RoundsClipLimitsInwards) {
    // The generic PDF printer's A4: 595 x 842 pt, margins 18 pt across and 36 pt up.
    const HCINFO a4 = formFromMedia({"iso_a4_210x297mm", "A4", 20990, 29704, 635, 1270, 635, 1270});
    EXPECT_EQ(fixedText(a4.szFormname), "A4");
    EXPECT_EQ(a4.cx, 210);
    EXPECT_EQ(a4.cy, 297);
    EXPECT_EQ(a4.xLeftClip, 7);
    EXPECT_EQ(a4.yBottomClip, 13);
    EXPECT_EQ(a4.xRightClip, 203);
    EXPECT_EQ(a4.yTopClip, 284);
    EXPECT_EQ(a4.flAttributes, 0);
    EXPECT_GT(a4.xPels, 0);

    const HCINFO borderless = formFromMedia({"k", "Letter", 21590, 27940, 0, 0, 0, 0});
    EXPECT_EQ(borderless.cx, 216);
    EXPECT_EQ(borderless.xRightClip, 215);  // 215.9 mm of paper: 216 would print past it
    EXPECT_EQ(borderless.yTopClip, 279);
}

TEST(FormFromMedia, NonsenseMarginsNeverGiveANegativeArea) {
    // Two side margins of 60 mm on paper 100 mm wide would put the left limit beyond the right
    // one. The others are a negative margin and one of twice the height. Only the order and bounds
    // of the limits are checked, not their exact values.
    const HCINFO wide = formFromMedia({"k", "x", 10000, 10000, 6000, -50, 6000, 20000});
    EXPECT_LE(wide.xLeftClip, wide.xRightClip);
    EXPECT_LE(wide.yBottomClip, wide.yTopClip);
    EXPECT_GE(wide.yBottomClip, 0);
    EXPECT_LE(wide.xRightClip, wide.cx);
}

TEST(FormFromMedia, LongLabelCutTo31BytesOnACharacterBoundary) {
    std::string label;
    for (int i = 0; i < 20; ++i)
        label += "\xc3\xa9";  // 40 bytes
    const HCINFO f = formFromMedia({"k", label, 10000, 10000, 0, 0, 0, 0});
    // Byte 31 would be the first half of the sixteenth two-byte character, so the cut falls back
    // to 15 whole characters, 30 bytes.
    EXPECT_EQ(fixedText(f.szFormname), label.substr(0, 30));
}

TEST(FormsFromMedia, SelectionElseDefaultIsCurrent) {
    const std::vector<MediaSize> media = {{"a4", "A4", 21000, 29700, 0, 0, 0, 0},
                                          {"letter", "Letter", 21590, 27940, 0, 0, 0, 0}};
    // Collects the complete attribute words, so the comparisons below also fail if a bit other
    // than the current flag is set.
    auto current = [](const std::vector<HCINFO>& forms) {
        std::vector<int> flags;
        for (const HCINFO& f : forms)
            flags.push_back(f.flAttributes);
        return flags;
    };
    // A selection that is offered beats the default. An empty or unknown one, such as "tabloid",
    // falls back to the default, and with neither no form is flagged.
    EXPECT_EQ(current(formsFromMedia(media, "letter", "a4")), (std::vector<int>{0, 1}));
    EXPECT_EQ(current(formsFromMedia(media, "", "a4")), (std::vector<int>{1, 0}));
    EXPECT_EQ(current(formsFromMedia(media, "tabloid", "a4")), (std::vector<int>{1, 0}));
    EXPECT_EQ(current(formsFromMedia(media, "", "")), (std::vector<int>{0, 0}));
}

class FixedFormsDevice : public PrinterDevice {
public:
    explicit FixedFormsDevice(std::vector<HCINFO> forms) : forms_(std::move(forms)) {}
    std::vector<HCINFO> hardcopyCaps() override { return forms_; }
    Expected<std::unique_ptr<PrintDevice>> openJobDevice(const HCINFO&,
                                                         std::shared_ptr<FontLibrary>,
                                                         const std::string&,
                                                         const std::string&) override {
        return Failure{"not a printer"};
    }
    std::string unavailableReason() const override { return {}; }

private:
    std::vector<HCINFO> forms_;
};

TEST(QueryCurrentForm, LastFlaggedFormWinsNoneKeepsThePrevious) {
    // This name is in none of the lists, so finding it afterwards proves that the record was left
    // alone.
    const HCINFO previous = form("Previous", 1, 2, 0, 0, 1, 2, HCAPS_CURRENT);
    struct Case {
        std::vector<HCINFO> forms;
        const char* expected;
    };
    // In the first case two forms are flagged and the later one wins. Its extra bit 4 shows that
    // the flag is tested as a bit and not by comparing the whole word.
    const std::vector<Case> cases = {
        {{form("A4", 210, 297, 5, 5, 205, 292, HCAPS_CURRENT), form("A5", 148, 210, 5, 5, 143, 205),
          form("Letter", 216, 279, 5, 5, 211, 274, HCAPS_CURRENT | 4)},
         "Letter"},
        {{form("A4", 210, 297, 5, 5, 205, 292, HCAPS_CURRENT)}, "A4"},
        {{form("A4", 210, 297, 5, 5, 205, 292), form("A5", 148, 210, 5, 5, 143, 205)}, "Previous"},
        {{}, "Previous"},
    };
    for (const Case& c : cases) {
        FixedFormsDevice device(c.forms);
        HCINFO current = previous;
        queryCurrentForm(device, current);
        EXPECT_EQ(fixedText(current.szFormname), c.expected);
    }
}

}  // namespace
}  // namespace quillet
