/*
 * Saves application states to a profile, damages or rearranges what was stored, and checks what a
 * load makes of it. savedState supplies the state to save, previousState the one a load starts
 * from, and expectSameState compares the outcome. Tests of the file itself go through
 * IniProfileStore in a temporary folder, while the tables of damaged values use
 * MemoryProfileStore. A load returns 1 when the profile holds a usable currentQueue and 0
 * otherwise, and it adds a note for a value that it could not use.
 */
#include "profile/profile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include "profile/file_history.h"
#include "profile/ini_profile_store.h"
#include "profile/profile_text_format.h"
#include "profile/profile_damage.h"
#include "records/record_codec.h"
#include "support/memory_profile_store.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

constexpr std::string_view kApp = "Quillet/2";

// The tests below count on these exact values, among them the sizes of the stored records and the
// texts that a load must give back, so a change here has to be followed there.
AppState savedState() {
    AppState state;
    state.options.oneSided = 1;
    state.options.lineNumbers = 1;
    state.options.bottomEnabled = 1;
    state.options.mainDialog = 0x1234;
    setFixedText(state.options.titleSpec, "%F||Page %P/%N");
    setFixedText(state.options.dateText, "Dec 16 2026");
    PRQINFO3 queue;
    queue.name = "LASER";
    queue.uPriority = 5;
    queue.cJobs = 2;
    // Empty but present: the key is still written, with an empty text, and is not treated like the
    // font texts that are absent.
    queue.sepFile = "";
    queue.printProcessor = "PMPRINT";
    queue.parameters = "COPIES=1";
    queue.comment = "Laser on the 2nd floor";
    queue.printers = "LPT1";  // Job Properties cut the list at its first comma
    queue.driverName = "LASERJET.HP LaserJet 4";
    DRIVDATA driver;
    driver.lVersion = 1;
    setFixedText(driver.szDeviceName, "HP LaserJet 4");
    // Bytes that a text file could spoil if they were written as they are: a zero, a line feed, a
    // quote, a backslash and two above 0x7F. The count of six also enters the size of pDriverData
    // checked below.
    driver.abGeneralData = {0, 0xFF, 0x0A, '"', '\\', 0x80};
    queue.driverData = driver;
    state.currentQueue = queue;
    state.margins = {"2.00 cm", "1.50 cm", "1.00 cm", "  odd text  "};
    state.fontinfo.cbSize = kFontDlgSize;
    state.fontinfo.fAttrs = makeOutlineFattrs("Courier Bold");
    // The size is in 16.16 fixed point, so 9 << 16 is 9 points and 0x4000 adds a quarter: 9.25
    // points. The fraction shows whether the low half survives.
    state.fontinfo.fxPointSize = 9 << 16 | 0x4000;
    state.fontinfo.familyName = "Courier";
    state.listing = ListingOptions{4, true, "3-5", "WINDOWS-1252"};
    return state;
}

// Distinct from both a fresh state and savedState(), so a load that changes something shows.
AppState previousState() {
    AppState state;
    // Later checks look for this 7, and for the point size 3 below, to tell that a damaged record
    // left the previous content alone.
    state.options.wrapLines = 7;
    state.margins.top = "previous";
    state.fontinfo.fxPointSize = 3;
    state.fontinfo.title = "previous title";
    return state;
}

// The options and the font record are compared in their encoded form, and the font's title and
// family name separately. The preview text, the point size list and bigJobSheets are not compared
// here, so a test that depends on them has to check them itself.
void expectSameState(const AppState& actual, const AppState& expected) {
    EXPECT_EQ(encodeOptions(actual.options), encodeOptions(expected.options));
    EXPECT_EQ(actual.currentQueue, expected.currentQueue);
    EXPECT_EQ(actual.margins, expected.margins);
    EXPECT_EQ(encodeFontDlg(actual.fontinfo), encodeFontDlg(expected.fontinfo));
    EXPECT_EQ(actual.fontinfo.title, expected.fontinfo.title);
    EXPECT_EQ(actual.fontinfo.familyName, expected.fontinfo.familyName);
    EXPECT_EQ(actual.listing, expected.listing);
    EXPECT_EQ(actual.highlight, expected.highlight);
}

// Gives the keys in the order in which the store holds them, which is what the order tests
// compare. On the way it checks that no section of another application has appeared.
std::vector<std::string> storedKeys(const ContentsProfileStore& store) {
    std::vector<std::string> keys;
    for (const ProfileSection& section : store.contents().sections()) {
        EXPECT_EQ(section.app, kApp);
        for (const ProfileEntry& entry : section.entries)
            keys.push_back(entry.key);
    }
    return keys;
}

// GoogleTest builds a new fixture for each test, so each one starts with a folder of its own and
// no profile in it.
class ProfileTest : public ::testing::Test {
protected:
    // Opens the file anew, so that a test sees what reached the disk and not what some earlier
    // store still held in memory. A change made through the returned store needs a close() before
    // the next load can be expected to see it.
    IniProfileStore reopened() {
        IniProfileStore store;
        EXPECT_TRUE(store.open(path).ok());
        return store;
    }

    // Must stay above path, whose initializer calls folder.file(): members are initialized in the
    // order of their declaration.
    TempFolder folder;
    std::string path = folder.file("QUILLET.INI");
};

TEST_F(ProfileTest, FirstStartWithoutAFileLoadsNothing) {
    AppState state = previousState();
    ProfileNotes notes;
    EXPECT_EQ(loadProfile(state, path, &notes), 0);
    expectSameState(state, previousState());
    EXPECT_TRUE(notes.empty());
    // Loading must not create the file as a side effect; it comes into being with the first save.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ProfileTest, SaveThenLoadGivesEverythingBack) {
    const AppState saved = savedState();
    ASSERT_TRUE(saveProfile(saved, path).ok());
    // Starting from a state with other content shows that the load really replaces it: "previous
    // title" has to give way to an empty title, although the file has no key for one.
    AppState loaded = previousState();
    ProfileNotes notes;
    ASSERT_EQ(loadProfile(loaded, path, &notes), 1);
    EXPECT_TRUE(notes.empty());
    AppState expected = saved;
    expected.fontinfo.title = "";  // absent texts were removed and come back empty
    expected.fontinfo.previewText = "";
    expected.fontinfo.pointSizeList = "";
    expected.listing.pages = "";  // a page range belongs to one job, not to the profile
    expectSameState(loaded, expected);
    EXPECT_EQ(loaded.fontinfo.previewText, "");
    EXPECT_EQ(loaded.fontinfo.pointSizeList, "");
}

TEST_F(ProfileTest, SaveWritesTheNineteenKeysInOrderWithTheirKinds) {
    ASSERT_TRUE(saveProfile(savedState(), path).ok());
    // The font dialog leaves three texts absent: written as removals of keys that exist.
    IniProfileStore store = reopened();
    for (std::string_view key : {"pszTitle", "pszPreview", "pszPtSizeList"}) {
        // Puts a value under each of the three keys, so that the second save has something to
        // remove. That save gives only the title a text, so pszTitle is overwritten with "Font"
        // and the other two keys must go.
        store.writeText(kApp, key, "stale");
    }
    ASSERT_TRUE(store.close().ok());
    AppState state = savedState();
    state.fontinfo.title = "Font";
    ASSERT_TRUE(saveProfile(state, path).ok());

    store = reopened();
    std::vector<std::string> expected(kProfileKeyOrder.begin(), kProfileKeyOrder.end());
    std::erase(expected, "pszPreview");
    std::erase(expected, "pszPtSizeList");
    // Our own keys follow the nineteen. bigJobSheets and the highlight keys are missing here
    // because savedState leaves them at their defaults, which are not written.
    expected.insert(expected.end(), {"tabWidth", "formFeedPages", "textEncoding"});
    EXPECT_EQ(storedKeys(store), expected);
    EXPECT_EQ(store.readText(kApp, "tabWidth", 100), "4");
    EXPECT_EQ(store.readText(kApp, "formFeedPages", 100), "1");
    EXPECT_EQ(store.readText(kApp, "textEncoding", 100), "WINDOWS-1252");
    EXPECT_EQ(store.querySize(kApp, "currentQueue"), 44u);
    // The 40 header bytes plus the six bytes of general data from savedState.
    EXPECT_EQ(store.querySize(kApp, "pDriverData"), 46u);
    EXPECT_EQ(store.querySize(kApp, "fontinfo"), 168u);
    EXPECT_EQ(store.querySize(kApp, "options"), 1124u);
    EXPECT_EQ(store.readText(kApp, "pszName", 100), "LASER");
    EXPECT_EQ(store.readText(kApp, "pszSepFile", 100), "");
    EXPECT_EQ(store.readText(kApp, "pszTitle", 100), "Font");
    EXPECT_EQ(store.readText(kApp, "pszFamilyname", 100), "Courier");
}

TEST_F(ProfileTest, AProfileWithoutCurrentQueueCountsAsAbsent) {
    ASSERT_TRUE(saveProfile(savedState(), path).ok());
    IniProfileStore store = reopened();
    // One missing key is enough to make the whole load give up: the margins, font and options
    // still in the file are not taken over, and the state stays as it was.
    store.removeKey(kApp, "currentQueue");
    ASSERT_TRUE(store.close().ok());
    AppState state = previousState();
    EXPECT_EQ(loadProfile(state, path), 0);
    expectSameState(state, previousState());
}

TEST_F(ProfileTest, WithoutAQueueTheSaveRemovesEveryQueueKey) {
    // This first save puts the queue's keys into the file; without it the second would have
    // nothing to remove, and the test would pass even if removal did not work.
    ASSERT_TRUE(saveProfile(savedState(), path).ok());
    AppState noQueue = savedState();
    noQueue.currentQueue.reset();
    ASSERT_TRUE(saveProfile(noQueue, path).ok());
    IniProfileStore store = reopened();
    // Seven of the nineteen remain. The nine that describe the queue are gone, and the three font
    // texts were absent from the start.
    const std::vector<std::string> expected = {
        "topMargin",     "leftMargin", "rightMargin", "bottomMargin",  "fontinfo",
        "pszFamilyname", "options",    "tabWidth",    "formFeedPages", "textEncoding"};
    EXPECT_EQ(storedKeys(store), expected);
    AppState state = previousState();
    // The file still has margins and options, but without currentQueue it counts as absent and
    // they are not loaded.
    EXPECT_EQ(loadProfile(state, path), 0);
    expectSameState(state, previousState());
}

TEST_F(ProfileTest, MarginTextsAreCutTo19Characters) {
    AppState state = savedState();
    state.margins.top = std::string(25, '7');
    ASSERT_TRUE(saveProfile(state, path).ok());
    IniProfileStore store = reopened();
    // 19 characters and the terminating zero, which querySize counts.
    EXPECT_EQ(store.querySize(kApp, "topMargin"), 20u);
    // Written past saveProfile, so the long text really is in the file and the load has to do the
    // cutting. The top margin above tests the cut on the save side.
    store.writeText(kApp, "leftMargin", std::string(30, 'L'));
    ASSERT_TRUE(store.close().ok());
    AppState loaded;
    ASSERT_EQ(loadProfile(loaded, path), 1);
    EXPECT_EQ(loaded.margins.top, std::string(19, '7'));
    EXPECT_EQ(loaded.margins.left, std::string(19, 'L'));
    // Spaces at both ends are part of the text and must survive the file.
    EXPECT_EQ(loaded.margins.bottom, "  odd text  ");
}

TEST_F(ProfileTest, ListingKeysAbsentOrUnusableGiveTheDefaults) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> values;  // null: key removed
        ListingOptions expected;
        std::size_t notes;
    };
    const Case cases[] = {
        {"an older profile without the keys",
         {{"tabWidth", nullptr}, {"formFeedPages", nullptr}, {"textEncoding", nullptr}},
         {},
         0},
        {"tab stops off", {{"tabWidth", "0"}}, {0, true, "", "WINDOWS-1252"}, 0},
        {"widest tab", {{"tabWidth", "16"}}, {16, true, "", "WINDOWS-1252"}, 0},
        {"tab width too large", {{"tabWidth", "17"}}, {0, true, "", "WINDOWS-1252"}, 1},
        {"tab width not a number", {{"tabWidth", "8x"}}, {0, true, "", "WINDOWS-1252"}, 1},
        {"form feed switch off", {{"formFeedPages", "0"}}, {4, false, "", "WINDOWS-1252"}, 0},
        {"form feed switch garbled", {{"formFeedPages", "yes"}}, {4, false, "", "WINDOWS-1252"}, 1},
        {"per-line rule", {{"textEncoding", ""}}, {4, true, "", ""}, 0},
    };
    // Each case changes one or more keys of a freshly saved profile, so the values it does not
    // mention are those of savedState: tab width 4, form feeds on, WINDOWS-1252. An unusable value
    // affects its own field alone: width 17 gives 0 with one note, and the encoding stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(saveProfile(savedState(), path).ok());
        IniProfileStore store = reopened();
        for (const auto& [key, value] : c.values) {
            if (value)
                store.writeText(kApp, key, value);
            else
                store.removeKey(kApp, key);
        }
        ASSERT_TRUE(store.close().ok());
        AppState loaded = previousState();
        // Values that no case expects, so a field that the load forgets to set shows up. The page
        // range "7" has to disappear as well, since the profile never supplies one.
        loaded.listing = ListingOptions{9, true, "7", "CP850"};
        ProfileNotes notes;
        ASSERT_EQ(loadProfile(loaded, path, &notes), 1);
        EXPECT_EQ(loaded.listing, c.expected);
        EXPECT_EQ(notes.size(), c.notes);
    }
}

TEST_F(ProfileTest, UnusableValuesCountAsMissing) {
    using Mutation = std::function<void(ProfileStore&)>;
    using Check = std::function<void(const AppState&)>;
    // One byte over the limit, the smallest text that must be refused for its size.
    const std::string huge(kMaxProfileTextBytes + 1, 'h');
    struct Case {
        const char* what;
        Mutation mutate;
        int loaded;
        Check check;
        // Most cases damage one value and expect one note. The text with a zero inside overrides
        // this with 0, because it is cut at the zero and used without complaint.
        std::size_t notes = 1;
    };
    // Gives a braced list of bytes the type std::vector<uint8_t>, so that the cases can write
    // their data in place.
    const auto data = [](std::vector<uint8_t> bytes) { return bytes; };
    const Case cases[] = {
        {"queue record of the wrong size",
         [&](ProfileStore& s) {
             s.writeData(kApp, "currentQueue", data(std::vector<uint8_t>(43)));
         },
         0, [](const AppState& st) { EXPECT_FALSE(st.currentQueue); }},
        {"queue record stored as a text",
         [](ProfileStore& s) { s.writeText(kApp, "currentQueue", "LASER"); }, 0,
         [](const AppState& st) { EXPECT_FALSE(st.currentQueue); }},
        {"queue text stored as data",
         [&](ProfileStore& s) {
             // The bytes would make a readable name, but they are stored as data and not as text,
             // so the name comes back empty. The rest of the queue still loads, and the result
             // stays 1.
             s.writeData(kApp, "pszName", data({'L', 'A'}));
         },
         1,
         [](const AppState& st) {
             EXPECT_EQ(st.currentQueue->name, "");
             EXPECT_EQ(st.currentQueue->printProcessor, "PMPRINT");
         }},
        {"queue text with a zero inside",
         [](ProfileStore& s) { s.writeText(kApp, "pszComment", std::string("one\0two", 7)); }, 1,
         [](const AppState& st) { EXPECT_EQ(st.currentQueue->comment, "one"); }, 0},
        {"queue text of absurd size", [&](ProfileStore& s) { s.writeText(kApp, "pszParms", huge); },
         1, [](const AppState& st) { EXPECT_EQ(st.currentQueue->parameters, ""); }},
        {"driver data whose cb exceeds its bytes",
         [&](ProfileStore& s) {
             // The first four bytes, low byte first, claim a size of 200 while only 8 bytes are
             // there. Believing the claim would mean reading past the end.
             s.writeData(kApp, "pDriverData", data({200, 0, 0, 0, 1, 0, 0, 0}));
         },
         1, [](const AppState& st) { EXPECT_FALSE(st.currentQueue->driverData); }},
        {"driver data with a negative cb",
         [&](ProfileStore& s) {
             std::vector<uint8_t> bytes(60, 0);
             // Sets the top bit of the 32-bit size, which makes it -2147483648. The 60 bytes are
             // more than the header needs, so the refusal has to come from the sign and not from a
             // lack of data.
             bytes[3] = 0x80;
             s.writeData(kApp, "pDriverData", bytes);
         },
         1, [](const AppState& st) { EXPECT_FALSE(st.currentQueue->driverData); }},
        {"driver data of megabytes",
         [&](ProfileStore& s) {
             s.writeData(kApp, "pDriverData", std::vector<uint8_t>(kMaxDriverDataBytes + 1, 0));
         },
         1, [](const AppState& st) { EXPECT_FALSE(st.currentQueue->driverData); }},
        {"font record of the wrong size",
         [&](ProfileStore& s) { s.writeData(kApp, "fontinfo", std::vector<uint8_t>(167, 1)); }, 1,
         [](const AppState& st) {
             EXPECT_EQ(st.fontinfo.fxPointSize, 3) << "the record keeps its previous content";
             EXPECT_EQ(st.fontinfo.familyName, "Courier") << "its texts are still read";
             EXPECT_EQ(st.fontinfo.title, "");
         }},
        {"options of the wrong size",
         [&](ProfileStore& s) { s.writeData(kApp, "options", std::vector<uint8_t>(1125, 1)); }, 1,
         [](const AppState& st) { EXPECT_EQ(st.options.wrapLines, 7); }},
        {"margin stored as data",
         [&](ProfileStore& s) { s.writeData(kApp, "rightMargin", data({'1'})); }, 1,
         [](const AppState& st) {
             EXPECT_EQ(st.margins.right, "");
             EXPECT_EQ(st.margins.left, "1.50 cm");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryProfileStore store;
        ASSERT_TRUE(saveProfile(savedState(), store).ok());
        // Opened again by hand, as the save has finished with the store and the change is made
        // outside saveProfile. The close() after it ends that change before the load opens the
        // store for itself.
        store.open("QUILLET.INI");
        c.mutate(store);
        store.close();
        AppState state = previousState();
        ProfileNotes notes;
        EXPECT_EQ(loadProfile(state, store, "QUILLET.INI", &notes), c.loaded);
        c.check(state);
        EXPECT_EQ(notes.size(), c.notes) << "each unusable value is named";
    }
}

// The sheet count above which Print! asks first: our own key after the nineteen, written
// only when it differs from the default, read back as a whole number or noted and ignored.
TEST_F(ProfileTest, BigJobThresholdIsOurOwnKeyAfterTheNineteen) {
    struct Case {
        const char* stored;  // nullptr: the key is absent
        int32_t loaded;
        std::size_t notes;
    };
    const Case cases[] = {
        {nullptr, kDefaultBigJobSheets, 0},
        {"250", 250, 0},
        {"0", 0, 0},
        {"1000000", 1000000, 0},
        {"1000001", kDefaultBigJobSheets, 1},
        {"-5", kDefaultBigJobSheets, 1},
        {"12 sheets", kDefaultBigJobSheets, 1},
        {"99999999999", kDefaultBigJobSheets, 1},
    };
    // 0 and 1000000 are the ends of the accepted range. One more, a negative number, trailing
    // words or a number beyond 32 bits give the default and one note, whereas an absent key gives
    // the default silently.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        ASSERT_TRUE(saveProfile(savedState(), path).ok());
        IniProfileStore store = reopened();
        EXPECT_EQ(store.querySize(kApp, "bigJobSheets"), std::nullopt);  // default not written
        if (c.stored != nullptr)
            store.writeText(kApp, "bigJobSheets", c.stored);
        ASSERT_TRUE(store.close().ok());
        AppState loaded;
        ProfileNotes notes;
        ASSERT_EQ(loadProfile(loaded, path, &notes), 1);
        EXPECT_EQ(loaded.bigJobSheets, c.loaded);
        EXPECT_EQ(notes.size(), c.notes);
    }
    AppState changed = savedState();
    changed.bigJobSheets = 40;
    ASSERT_TRUE(saveProfile(changed, path).ok());
    IniProfileStore store = reopened();
    std::vector<std::string> keys = storedKeys(store);
    const auto options = std::find(keys.begin(), keys.end(), "options");
    ASSERT_NE(options, keys.end());
    // Checked before the next line reads through options + 1, which would be the end of the list
    // if "options" were the last key.
    ASSERT_NE(options + 1, keys.end());
    EXPECT_EQ(*(options + 1), "bigJobSheets");  // right after the nineteen
    EXPECT_EQ(store.readText(kApp, "bigJobSheets", 100), "40");
}

// Reads in binary mode, so that comparisons really are byte for byte. A file that cannot be opened
// gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ProfileTest, HighlightingIsKeptInKeysOfItsOwnWrittenOnlyWhenSet) {
    // Off: a profile without the keys loads and saves back byte for byte.
    AppState first;
    ASSERT_TRUE(saveProfile(savedState(), path).ok());
    ASSERT_EQ(loadProfile(first, path), 1);
    // Saved a second time before the bytes are taken as the reference. The first file has no keys
    // for the absent font texts; the load turns them into empty texts, and from then on they are
    // written.
    ASSERT_TRUE(saveProfile(first, path).ok());
    const std::string before = fileBytes(path);
    EXPECT_EQ(before.find("highlight"), std::string::npos);
    AppState loaded;
    ASSERT_EQ(loadProfile(loaded, path), 1);
    EXPECT_EQ(loaded.highlight, HighlightOptions{});
    ASSERT_TRUE(saveProfile(loaded, path).ok());
    EXPECT_EQ(fileBytes(path), before);

    // The third case sets only the style, which must be enough to have it written. The cases also
    // save over one another, so its empty language must not come back as the "python" of the case
    // before.
    for (const HighlightOptions& set : {HighlightOptions{"auto", HighlightStyle::color},
                                        HighlightOptions{"python", HighlightStyle::mono},
                                        HighlightOptions{"", HighlightStyle::mono}}) {
        SCOPED_TRACE(set.language);
        AppState state = savedState();
        state.highlight = set;
        ASSERT_TRUE(saveProfile(state, path).ok());
        AppState back;
        ProfileNotes notes;
        ASSERT_EQ(loadProfile(back, path, &notes), 1);
        EXPECT_TRUE(notes.empty());
        EXPECT_EQ(back.highlight, set);
    }

    IniProfileStore store = reopened();
    // A style that does not exist falls back to color, even though the last case of the loop had
    // saved mono, and the note names the key.
    store.writeText(kApp, "highlightStyle", "purple");
    ASSERT_TRUE(store.close().ok());
    AppState damaged;
    ProfileNotes notes;
    ASSERT_EQ(loadProfile(damaged, path, &notes), 1);
    EXPECT_EQ(damaged.highlight.style, HighlightStyle::color);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("highlightStyle"), std::string::npos) << notes[0];
}

// Older builds left our keys before the nineteen from the second session on (each save
// rewrote its own keys where they stood). Saved again, the file has the nineteen first, then
// ours in one fixed order, then keys we do not know as they stood, and loads the same.
TEST_F(ProfileTest, OurKeysStandAfterTheNineteenWhateverOrderTheFileHeld) {
    AppState state = savedState();
    // This and the highlighting must differ from their defaults, or their keys would not be
    // written and their place in the file would go untested.
    state.bigJobSheets = 40;
    state.highlight = HighlightOptions{"python", HighlightStyle::mono};
    FileHistory history;
    rememberFile(history, "/home/u/b.txt");
    // Named last, so a.txt becomes recentFile1 and b.txt recentFile2.
    rememberFile(history, "/home/u/a.txt");
    ASSERT_TRUE(saveProfile(state, path).ok());
    ASSERT_TRUE(saveFileHistory(history, path).ok());

    // The same values with our keys first and a key of a later build among them.
    ProfileContents older;
    {
        IniProfileStore store = reopened();
        const ProfileSection& section = store.contents().sections().at(0);
        const auto isNineteen = [](const ProfileEntry& entry) {
            return std::find(kProfileKeyOrder.begin(), kProfileKeyOrder.end(), entry.key) !=
                   kProfileKeyOrder.end();
        };
        // Two passes over the entries, both from back to front: first our keys, then laterKey,
        // then the nineteen. The file therefore starts with recentFile2 and ends with
        // currentQueue, the reverse of the order that a save must produce.
        for (const bool nineteen : {false, true}) {
            for (auto entry = section.entries.rbegin(); entry != section.entries.rend(); ++entry) {
                if (isNineteen(*entry) == nineteen)
                    older.set(kApp, entry->key, entry->value);
            }
            if (!nineteen)
                older.set(kApp, "laterKey", ProfileValue{ValueKind::text, "kept"});
        }
    }
    writeWholeFile(path, formatProfileText(older));
    std::vector<std::string> olderKeys = storedKeys(reopened());
    // These two checks make sure that the rearranged file really is out of order; otherwise the
    // rest of the test would prove nothing.
    ASSERT_EQ(olderKeys.front(), "recentFile2");
    ASSERT_EQ(olderKeys.back(), "currentQueue");

    AppState loaded;
    ASSERT_EQ(loadProfile(loaded, path), 1);
    const FileHistory loadedHistory = loadFileHistory(path);
    EXPECT_EQ(loadedHistory, history);
    ASSERT_TRUE(saveProfile(loaded, path).ok());
    ASSERT_TRUE(saveFileHistory(loadedHistory, path).ok());

    // All nineteen are expected, though savedState has no title, preview or size list: the load
    // made them empty texts, and the save writes those.
    std::vector<std::string> expected(kProfileKeyOrder.begin(), kProfileKeyOrder.end());
    expected.insert(expected.end(),
                    {"bigJobSheets", "tabWidth", "formFeedPages", "textEncoding", "highlight",
                     "highlightStyle", "lastFolder", "recentFile1", "recentFile2", "laterKey"});
    EXPECT_EQ(storedKeys(reopened()), expected);
    EXPECT_EQ(reopened().readText(kApp, "laterKey", 10), "kept");

    AppState again;
    ASSERT_EQ(loadProfile(again, path), 1);
    expectSameState(again, loaded);
    EXPECT_EQ(again.bigJobSheets, 40);
    EXPECT_EQ(loadFileHistory(path), history);

    // Once in order, the file must stay as it is: another load and save may not change a byte.
    const std::string first = fileBytes(path);
    ASSERT_TRUE(saveProfile(again, path).ok());
    ASSERT_TRUE(saveFileHistory(loadFileHistory(path), path).ok());
    EXPECT_EQ(fileBytes(path), first);
}

TEST_F(ProfileTest, DamageIsSummedUpInOneLineNamingEachValue) {
    using Mutation = std::function<void(ProfileStore&)>;
    struct Case {
        Mutation mutate;
        const char* summary;
    };
    const Case cases[] = {
        {[](ProfileStore& s) { s.writeData(kApp, "options", std::vector<uint8_t>(1123, 1)); },
         "QUILLET.INI was damaged (options: wrong size (1123 bytes, not 1124))"},
        {[](ProfileStore& s) { s.writeData(kApp, "currentQueue", std::vector<uint8_t>(43)); },
         "QUILLET.INI was damaged (currentQueue: wrong size (43 bytes, not 44))"},
        {[](ProfileStore& s) {
             s.writeData(kApp, "pDriverData", std::vector<uint8_t>{200, 0, 0, 0, 1, 0, 0, 0});
         },
         "QUILLET.INI was damaged (pDriverData: truncated)"},
        {[](ProfileStore& s) {
             s.writeText(kApp, "pszComment", std::string(3 * 1024 * 1024, 'c'));
         },
         "QUILLET.INI was damaged (pszComment: too large)"},
        {[](ProfileStore& s) {
             // Five values are damaged, but the summary names three and counts the other two. The
             // names follow the order in which the load meets the values, not the order of writing
             // here, so pszComment comes first and options is among the two.
             s.writeData(kApp, "options", std::vector<uint8_t>(1, 1));
             s.writeData(kApp, "fontinfo", std::vector<uint8_t>(2, 1));
             s.writeText(kApp, "pszComment", std::string(3 * 1024 * 1024, 'c'));
             s.writeData(kApp, "topMargin", std::vector<uint8_t>{'1'});
             s.writeData(kApp, "leftMargin", std::vector<uint8_t>{'1'});
         },
         "QUILLET.INI was damaged (pszComment: too large; topMargin: not text; leftMargin: not "
         "text; and 2 more)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        MemoryProfileStore store;
        ASSERT_TRUE(saveProfile(savedState(), store).ok());
        store.open("QUILLET.INI");
        c.mutate(store);
        store.close();
        AppState state = previousState();
        ProfileNotes notes;
        // The result is not checked, because it differs between the cases: with the damaged
        // currentQueue nothing is loaded, yet the notes still have to name it.
        loadProfile(state, store, "QUILLET.INI", &notes);
        EXPECT_EQ(profileDamageSummary("QUILLET.INI", notes), c.summary);
    }
}

TEST_F(ProfileTest, AGarbledFileIsReportedAndLoadsAsFarAsItCan) {
    ASSERT_TRUE(saveProfile(savedState(), path).ok());
    std::string text = testing::readWholeFile(path);
    const std::size_t options = text.find("options = data ");
    ASSERT_NE(options, std::string::npos);
    // "options = data " is 15 characters long, so this overwrites the first two hex digits of the
    // record.
    text.replace(options + 15, 2, "zz");
    // Bad hex, then the file cut short inside the options line.
    writeWholeFile(path, text.substr(0, text.find('\n', options) - 9));
    // The cut also takes away the keys after options. Absent keys are no damage, so the bad line
    // must be the one note, and the queue, which stands before it, must load in full.
    AppState state = previousState();
    ProfileNotes notes;
    EXPECT_EQ(loadProfile(state, path, &notes), 1);
    EXPECT_EQ(state.options.wrapLines, 7);
    EXPECT_EQ(state.currentQueue, savedState().currentQueue);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes.front().find("\"options\""), std::string::npos) << notes.front();
}

TEST_F(ProfileTest, AFailedSaveIsReported) {
    const Status missingFolder = saveProfile(savedState(), folder.file("gone/QUILLET.INI"));
    EXPECT_FALSE(missingFolder.ok());
    EXPECT_FALSE(missingFolder.error().empty());

    MemoryProfileStore store;
    ASSERT_TRUE(saveProfile(savedState(), store).ok());
    // A copy, taken before the failing save, so that it cannot change along with the store.
    const ProfileContents before = store.contents();
    // The failure comes only at the close, after the values have been written. The save must pass
    // that error on, and the store must still hold the old contents, so nothing may take effect
    // before the close succeeds.
    store.closeResult = Status::failure("disk full");
    AppState changed = savedState();
    changed.margins.top = "9 cm";
    const Status failed = saveProfile(changed, store);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "disk full");
    EXPECT_TRUE(store.contents() == before);

    store.openResult = Status::failure("cannot open");
    EXPECT_FALSE(saveProfile(changed, store).ok());
    AppState state = previousState();
    // A store that cannot be opened is treated like a missing profile: the result is 0 and the
    // state is left alone.
    EXPECT_EQ(loadProfile(state, store), 0);
    expectSameState(state, previousState());
}

}  // namespace
}  // namespace quillet
