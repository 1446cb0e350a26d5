/*
 * Drives the listing options dialog through its controls, without a user: a test fills option
 * structs, builds the dialog over them, edits widgets and then ends it with apply() or reject().
 * The dialog writes straight into the structs it was given, so these must outlive it, and a
 * cancelled dialog has to leave them untouched. The big-job threshold and the highlighting options
 * come as optional pointers; when one is left out its controls do not exist and their accessors
 * return null. Input that cannot be accepted is reported as text by refusal(), where an empty
 * string means all is well.
 */
#include "app/listing_options_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>

namespace quillet {
namespace {

TEST(ListingOptionsDialog, ShowsTheCurrentValues) {
    ListingOptions off;
    ListingOptionsDialog plain(off, nullptr);
    EXPECT_FALSE(plain.expandTabs()->isChecked());
    // With tab expansion off the width box is greyed, yet it still shows 8, so ticking the box
    // starts from a usable width.
    EXPECT_FALSE(plain.tabWidth()->isEnabled());
    EXPECT_EQ(plain.tabWidth()->value(), 8);
    EXPECT_FALSE(plain.formFeed()->isChecked());
    EXPECT_EQ(plain.pages()->text(), "");
    EXPECT_EQ(plain.encoding()->currentText(), "Each line: UTF-8, else code page 850");

    // The values are, in order, tab width, form feed, pages and encoding. The encoding is stored
    // in capitals but shown in the spelling of the list, so the lookup must not depend on case.
    ListingOptions set{4, true, "2-3", "WINDOWS-1252"};
    ListingOptionsDialog shown(set, nullptr);
    EXPECT_TRUE(shown.expandTabs()->isChecked());
    EXPECT_EQ(shown.tabWidth()->value(), 4);
    EXPECT_TRUE(shown.formFeed()->isChecked());
    EXPECT_EQ(shown.pages()->text(), "2-3");
    EXPECT_EQ(shown.encoding()->currentText(), "Windows-1252");

    ListingOptions typed{0, false, "", "KOI8-R"};
    // The temporary dialog lives until the end of the whole expression, so its combo box still
    // exists while currentText() is read.
    EXPECT_EQ(ListingOptionsDialog(typed, nullptr).encoding()->currentText(), "KOI8-R");
}

TEST(ListingOptionsDialog, WritesTheValuesOnlyOnOk) {
    // Both rounds make the same edits and differ only in how the dialog ends, so any change seen
    // after reject() would be a premature write.
    for (const bool confirm : {true, false}) {
        ListingOptions listing;
        ListingOptionsDialog dialog(listing, nullptr);
        dialog.expandTabs()->setChecked(true);
        dialog.tabWidth()->setValue(16);
        dialog.formFeed()->setChecked(true);
        // The blanks around the page list are there to be trimmed: " 3-5,9 " must be stored as
        // "3-5,9".
        dialog.pages()->setText(" 3-5,9 ");
        // The visible entry "Detect" is stored as "auto". findText() gives -1 for a missing entry,
        // which would clear the selection, so the label has to match exactly.
        dialog.encoding()->setCurrentIndex(dialog.encoding()->findText("Detect"));
        if (confirm)
            dialog.apply();
        else
            dialog.reject();
        EXPECT_EQ(dialog.result(), confirm ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(listing,
                  confirm ? (ListingOptions{16, true, "3-5,9", "auto"}) : ListingOptions{});
    }
}

TEST(ListingOptionsDialog, TerminalColoursAreOffUnlessChosen) {
    ListingOptions listing;
    ListingOptionsDialog dialog(listing, nullptr);
    QComboBox* colours = dialog.row("ansi").list;
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->currentText(), "Off: escape sequences print as symbols");
    colours->setCurrentIndex(colours->findText("When the file holds them"));
    dialog.apply();
    EXPECT_EQ(listing.terminalColours, TerminalColours::automatic);
    // A second dialog over the same struct shows that the stored value leads back to the entry
    // chosen before.
    EXPECT_EQ(ListingOptionsDialog(listing, nullptr).row("ansi").list->currentIndex(), 2);
}

TEST(ListingOptionsDialog, HighlightingShowsAndWritesItsChoice) {
    ListingOptions listing;
    int32_t sheets = 100;
    // Passing the threshold alone brings no highlighting controls; those depend on the fourth
    // argument.
    EXPECT_EQ(ListingOptionsDialog(listing, nullptr, &sheets).highlightLanguage(), nullptr);

    HighlightOptions off;
    ListingOptionsDialog plain(listing, nullptr, &sheets, &off);
    ASSERT_NE(plain.highlightLanguage(), nullptr);
    EXPECT_EQ(plain.highlightLanguage()->currentText(), "Off");
    EXPECT_FALSE(plain.highlightStyle()->isEnabled()) << "no style without highlighting";
    // Languages start at index 2, after "Off" and the detecting entry at index 1. A missing name
    // would give -1 and fail here too.
    EXPECT_GE(plain.highlightLanguage()->findText("python"), 2);

    HighlightOptions stored{"klingon", HighlightStyle::mono};
    ListingOptionsDialog kept(listing, nullptr, &sheets, &stored);
    EXPECT_EQ(kept.highlightLanguage()->currentText(), "klingon") << "an unknown name is kept";
    EXPECT_EQ(kept.highlightStyle()->currentIndex(), 1);

    for (const bool confirm : {true, false}) {
        HighlightOptions chosen;
        ListingOptionsDialog dialog(listing, nullptr, &sheets, &chosen);
        QComboBox* language = dialog.highlightLanguage();
        // Choosing a language is what enables the style box, which is greyed while highlighting is
        // off.
        language->setCurrentIndex(language->findText("python"));
        EXPECT_TRUE(dialog.highlightStyle()->isEnabled());
        dialog.highlightStyle()->setCurrentIndex(1);
        if (confirm)
            dialog.apply();
        else
            dialog.reject();
        EXPECT_EQ(chosen, confirm ? (HighlightOptions{"python", HighlightStyle::mono})
                                  : HighlightOptions{});
    }
    HighlightOptions detect;
    ListingOptionsDialog dialog(listing, nullptr, &sheets, &detect);
    // Index 1 is stored as "auto", and the style, not touched here, stays at color.
    dialog.highlightLanguage()->setCurrentIndex(1);
    dialog.apply();
    EXPECT_EQ(detect, (HighlightOptions{"auto", HighlightStyle::color}));
}

TEST(ListingOptionsDialog, TypedEncodingNamesAndTabsOff) {
    ListingOptions listing{8, true, "", ""};
    ListingOptionsDialog dialog(listing, nullptr);
    // Unticking is stored as width 0, whatever number the width box still holds: 8 becomes 0 while
    // the form feed setting stays true.
    dialog.expandTabs()->setChecked(false);
    dialog.encoding()->setEditText("iso-8859-2");
    dialog.apply();
    EXPECT_EQ(listing, (ListingOptions{0, true, "", "iso-8859-2"}));
}

TEST(ListingOptionsDialog, BadInputNamesTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {"5-3", "Pages: \"5-3\" runs backwards."},
        {"0", "Pages: \"0\": pages are numbered from 1."},
        {"x", "Pages: \"x\" is not a page number or a range such as 3-5 or 7-."},
    };
    for (const auto& [pages, message] : cases) {
        ListingOptions listing;
        ListingOptionsDialog dialog(listing, nullptr);
        dialog.pages()->setText(pages);
        // The message quotes the entry and starts with the name of its field, so the user can tell
        // which control to correct.
        EXPECT_EQ(dialog.refusal(), message);
    }
    ListingOptions listing;
    ListingOptionsDialog dialog(listing, nullptr);
    dialog.encoding()->setEditText("NO-SUCH-CODE");
    EXPECT_EQ(dialog.refusal(),
              "Encoding: \"NO-SUCH-CODE\" is not an encoding this system can convert from.");
    // The same dialog is asked again, so refusal() must judge the present contents of the fields
    // and not remember an earlier complaint.
    dialog.encoding()->setEditText("CP850");
    EXPECT_EQ(dialog.refusal(), "");
}

// The big-job threshold: shown only when the dialog is given it, 0 shown as "do not ask",
// written only on OK.
TEST(ListingOptionsDialog, BigJobThreshold) {
    ListingOptions listing;
    EXPECT_EQ(ListingOptionsDialog(listing, nullptr).askBigJobs(), nullptr);
    struct ThresholdCase {
        const char* name;
        int32_t stored;
        bool ask;
        // The number in the spin box, which need not equal the stored one: a stored 0 shows 100.
        int shownValue;
        std::optional<int> typed;  // then checked
        bool untick;
        bool confirm;
        int32_t result;
    };
    const ThresholdCase cases[] = {
        {"default shown", 100, true, 100, std::nullopt, false, true, 100},
        {"never asking shows the default, unticked", 0, false, 100, std::nullopt, false, true, 0},
        {"a new number", 100, true, 100, 2500, false, true, 2500},
        {"unticked: never ask", 250, true, 250, std::nullopt, true, true, 0},
        {"ticked again from never", 0, false, 100, 40, false, true, 40},
        {"cancelled keeps the old one", 250, true, 250, 7, false, false, 250},
        {"beyond the largest is held at it", 100, true, 100, 5000000, false, true, 1000000},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog writes through the pointer, so every case works on its own copy and the table
        // stays unchanged.
        int32_t threshold = c.stored;
        ListingOptionsDialog dialog(listing, nullptr, &threshold);
        ASSERT_NE(dialog.askBigJobs(), nullptr);
        EXPECT_EQ(dialog.askBigJobs()->isChecked(), c.ask);
        EXPECT_EQ(dialog.bigJobSheets()->isEnabled(), c.ask);
        EXPECT_EQ(dialog.bigJobSheets()->value(), c.shownValue);
        if (c.typed) {
            // The box must be ticked before OK, or the typed number would be dropped: from a
            // stored 0, ticking and typing 40 gives 40. Typing 5000000 gives 1000000, since the
            // spin box holds a value within its range.
            dialog.askBigJobs()->setChecked(true);
            dialog.bigJobSheets()->setValue(*c.typed);
        }
        if (c.untick)
            dialog.askBigJobs()->setChecked(false);
        if (c.confirm)
            dialog.apply();
        else
            dialog.reject();
        EXPECT_EQ(threshold, c.result);
    }
}

// Every option of the table has its control, named after it; a dependent one starts greyed.
TEST(ListingOptionsDialog, AControlForEachOption) {
    ListingOptions listing;
    HighlightOptions highlight;
    int32_t sheets = 100;
    ListingOptionsDialog dialog(listing, nullptr, &sheets, &highlight);
    // Options of the command line group have no row in the dialog, so the expected row count
    // leaves them out.
    const auto shown = [](const ListingDescriptor& option) {
        return option.group != ListingGroup::commandLine;
    };
    ASSERT_EQ(dialog.rows().size(),
              static_cast<std::size_t>(
                  std::count_if(listingDescriptors().begin(), listingDescriptors().end(), shown)));
    for (const ListingDescriptor& option : listingDescriptors()) {
        if (!shown(option)) {
            // Asking for an option without a row is allowed and yields a row whose main() is null.
            EXPECT_EQ(dialog.row(option.name).main(), nullptr) << option.name;
            continue;
        }
        const ListingOptionsDialog::Row row = dialog.row(option.name);
        ASSERT_NE(row.main(), nullptr) << option.name;
        EXPECT_EQ(row.main()->objectName().toStdString(), option.name);
        // An option with a non-empty enabledBy depends on another control. All options are at
        // their defaults here, so every dependent control must start disabled.
        EXPECT_EQ(row.main()->isEnabled(), option.control.enabledBy.empty()) << option.name;
    }
    ListingOptionsDialog plain(listing, nullptr);
    for (const ListingOptionsDialog::Row& row : plain.rows()) {
        EXPECT_EQ(row.option->group, ListingGroup::listing) << "highlighting only when given";
    }
}

}  // namespace
}  // namespace quillet
