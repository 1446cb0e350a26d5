#include "fonts/font_match_cache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fonts/font_families.h"
#include "fonts/logical_font.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::readWholeFile;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::writeWholeFile;

// What the engine reads from a primary face's pattern and face, compared whole.
struct FaceFacts {
    std::string file;
    // -1 stays where the pattern has no such value, because fontconfig's getters leave the
    // variable alone unless they find a match.
    int index = -1;
    std::vector<std::string> families;
    std::string style;
    int spacing = -1;
    bool embolden = false;
    std::optional<std::array<double, 4>> matrix;
    bool operator==(const FaceFacts&) const = default;
};

FaceFacts factsOf(const FaceSlot& slot) {
    const FcPattern* p = slot.pattern.get();
    FaceFacts facts;
    FcChar8* text = nullptr;
    // The string belongs to the pattern, so it is copied; the facts can then outlive the font they
    // were read from, as they do where a test builds a temporary LogicalFont.
    if (FcPatternGetString(p, FC_FILE, 0, &text) == FcResultMatch)
        facts.file = reinterpret_cast<const char*>(text);
    FcPatternGetInteger(p, FC_INDEX, 0, &facts.index);
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &text) == FcResultMatch; ++i)
        facts.families.emplace_back(reinterpret_cast<const char*>(text));
    if (FcPatternGetString(p, FC_STYLE, 0, &text) == FcResultMatch)
        facts.style = reinterpret_cast<const char*>(text);
    FcPatternGetInteger(p, FC_SPACING, 0, &facts.spacing);
    FcBool embolden = FcFalse;
    FcPatternGetBool(p, FC_EMBOLDEN, 0, &embolden);
    facts.embolden = embolden != FcFalse;
    FcMatrix* m = nullptr;
    if (FcPatternGetMatrix(p, FC_MATRIX, 0, &m) == FcResultMatch && m != nullptr)
        facts.matrix = std::array<double, 4>{m->xx, m->xy, m->yx, m->yy};
    return facts;
}

// Everything else fontconfig said about the face (hinting, antialiasing... which the cairo
// writer reads), without the character and language sets the cache leaves out.
std::string restOf(const FaceSlot& slot) {
    const FcPatternPtr copy(FcPatternDuplicate(slot.pattern.get()));
    FcPatternDel(copy.get(), FC_CHARSET);
    FcPatternDel(copy.get(), FC_LANG);
    FcChar8* text = FcNameUnparse(copy.get());
    std::string result(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return result;
}

// A configuration of its own per test (the tests' fonts plus fontconfig's synthetic styles),
// loaded in place of the tests' one and put back afterwards, and a cache folder of its own.
class FontMatchCacheTest : public ::testing::Test {
protected:
    // The file written here takes in the tests' configuration first and then the rules that slant
    // or embolden a face lacking the style; the requests marked synthetic depend on them. Members
    // are ready by now, so configFile already has its path.
    FontMatchCacheTest() {
        writeWholeFile(configFile,
                       "<?xml version=\"1.0\"?>\n<fontconfig>\n  <include>" + testsConfig +
                           "</include>\n  <include ignore_missing=\"yes\">"
                           "/etc/fonts/conf.d/90-synthetic.conf</include>\n</fontconfig>\n");
        useConfig(configFile);
    }
    ~FontMatchCacheTest() override {
        ::setenv("FONTCONFIG_FILE", testsConfig.c_str(), 1);
        // Fontconfig reads the variable when it loads, so it is set back first and the
        // configuration loaded again after it.
        FcInitReinitialize();
    }

    // A separate function because ASSERT_TRUE returns on failure in a way that does not compile in
    // a constructor. The return ends only this function, not the test.
    static void useConfig(const std::string& file) {
        ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
        ASSERT_TRUE(FcInitReinitialize());
    }

    // The primary face of request through a fresh cache object on the folder (as a new run
    // would see it), and whether the cache answered.
    std::optional<FaceFacts> throughCache(FaceStore& store, const FontRequest& request,
                                          bool& answered) {
        FontMatchCache cache(folder.path().string());
        // Asked before the font is made: building the LogicalFont stores a missing answer, and a
        // later question would be answered in either case.
        answered = cache.find(request) != nullptr;
        LogicalFont font(store, request, &cache);
        if (font.primaryFace() == nullptr)
            return std::nullopt;
        return factsOf(*font.primaryFace());
    }

    bool cacheAnswers(const FontRequest& request) {
        FontMatchCache cache(folder.path().string());
        return cache.find(request) != nullptr;
    }

    // Read while the members are set up, before the constructor's body points the variable
    // elsewhere. The order of declaration matters: configFile needs configFolder, and
    // fontconfigFile needs this text.
    const std::string testsConfig = std::getenv("FONTCONFIG_FILE");
    TempFolder folder;
    TempFolder configFolder;
    const std::string configFile = configFolder.file("fonts.conf");
    const ScopedEnv fontconfigFile{"FONTCONFIG_FILE", testsConfig};
};

struct RequestCase {
    FontRequest request;
    bool synthetic;  // fontconfig slants or emboldens the face
};

const std::vector<RequestCase> kRequests = {
    {{"Nimbus Mono PS", false, false, false}, false},  // what Courier asks for
    {{"Nimbus Sans", true, false, false}, false},      // Helvetica Bold
    {{"Courier", false, true, false}, false},          // a classic name fontconfig maps itself
    {{"No Such Family Anywhere", false, false, false}, false},
    {{"Noto Sans Mono CJK SC", true, true, false}, true},  // no italic face: slanted
    {{"Noto Color Emoji", true, false, false}, true},      // no bold face: emboldened
};

TEST_F(FontMatchCacheTest, CachedAnswerIsTheFaceFontconfigChooses) {
    for (const RequestCase& c : kRequests) {
        SCOPED_TRACE(c.request.family);
        FaceStore freshStore;
        LogicalFont fresh(freshStore, c.request);
        ASSERT_NE(fresh.primaryFace(), nullptr);
        const FaceFacts expected = factsOf(*fresh.primaryFace());
        EXPECT_EQ(expected.embolden || expected.matrix.has_value(), c.synthetic);

        // Starts as true so that the check for false passes only if throughCache has set it. This
        // first pass finds no entry and writes one; the second, below, must live on it.
        bool answered = true;
        FaceStore firstStore;
        EXPECT_EQ(throughCache(firstStore, c.request, answered), expected);
        EXPECT_FALSE(answered);

        FaceStore cachedStore;
        FontMatchCache cache(folder.path().string());
        ASSERT_NE(cache.find(c.request), nullptr);
        LogicalFont cached(cachedStore, c.request, &cache);
        ASSERT_NE(cached.primaryFace(), nullptr);
        EXPECT_EQ(factsOf(*cached.primaryFace()), expected);
        EXPECT_EQ(restOf(*cached.primaryFace()), restOf(*fresh.primaryFace()));
        EXPECT_EQ(cached.glyph(U'A').glyphIndex, fresh.glyph(U'A').glyphIndex);
        EXPECT_DOUBLE_EQ(cached.glyph(U'A').advanceEm, fresh.glyph(U'A').advanceEm);
    }
}

TEST_F(FontMatchCacheTest, AChangedWorldIsNotServedFromTheCache) {
    const FontRequest courier{"Nimbus Mono PS", false, false, false};
    const auto stored = [&] {
        FaceStore store;
        FontMatchCache cache(folder.path().string());
        LogicalFont font(store, courier, &cache);
        // Runs while the first cache object is still alive, so the entry has to be in the file as
        // soon as the font is built, not when the cache is destroyed.
        return cacheAnswers(courier);
    };
    ASSERT_TRUE(stored());

    // The same configuration under another name: fontconfig could read another file. (In a
    // folder of its own: a new file beside the configuration changes the stamp too.)
    const TempFolder otherFolder;
    const std::string sameConfig = otherFolder.file("same.conf");
    std::filesystem::copy_file(configFile, sameConfig);
    useConfig(sameConfig);
    EXPECT_FALSE(cacheAnswers(courier));
    useConfig(configFile);
    EXPECT_TRUE(cacheAnswers(courier));

    // The configuration file touched.
    const auto written = std::filesystem::last_write_time(configFile);
    // Only the time moves, the contents stay, and fontconfig is not reloaded: the cache has to
    // look at the file itself.
    std::filesystem::last_write_time(configFile, written + std::chrono::seconds(5));
    EXPECT_FALSE(cacheAnswers(courier));
    // Stored again under the new time; without this the language check below would find no answer
    // for the wrong reason.
    ASSERT_TRUE(stored());

    // Another language: rules may test it.
    {
        const ScopedEnv language("LC_ALL", "ja_JP.UTF-8");
        EXPECT_FALSE(cacheAnswers(courier));
    }
    EXPECT_TRUE(cacheAnswers(courier));

    // A request that was never asked.
    EXPECT_FALSE(cacheAnswers(FontRequest{"Nimbus Mono PS", true, false, false}));
}

TEST_F(FontMatchCacheTest, DamagedCacheIsIgnoredAndRewritten) {
    const FontRequest courier{"Nimbus Mono PS", false, false, false};
    {
        FaceStore store;
        FontMatchCache cache(folder.path().string());
        LogicalFont font(store, courier, &cache);
    }
    const std::string path = FontMatchCache(folder.path().string()).filePath();
    const std::string good = readWholeFile(path);
    const std::size_t match = good.find("match\t");
    ASSERT_NE(match, std::string::npos);
    std::string otherFile = good;
    const std::size_t file = otherFile.find("file=");
    otherFile.replace(file, 5, "file=/nonexistent");
    std::string brokenPattern =
        good.substr(0, match) + "match\tNimbus Mono PS\t---\t1 2 3 4\t:::\n";
    // Another user's answers, as if the file had been written by them.
    std::string otherUser = good;
    const std::string uidLine = "env uid=" + std::to_string(::geteuid()) + "\n";
    ASSERT_NE(otherUser.find(uidLine), std::string::npos);
    otherUser.replace(otherUser.find(uidLine), uidLine.size(),
                      "env uid=" + std::to_string(::geteuid() + 1) + "\n");
    const std::string brokenFamily = good + "family\tCourier\tperhaps\n";

    FaceStore freshStore;
    const FaceFacts expected = factsOf(*LogicalFont(freshStore, courier).primaryFace());
    for (const std::string& damaged :
         {good.substr(0, good.size() / 2), good.substr(0, match) + "garbage\n" + good.substr(match),
          std::string("\x00\xff\x13 binary", 10), std::string(), otherFile, brokenPattern,
          otherUser, brokenFamily}) {
        writeWholeFile(path, damaged);
        EXPECT_FALSE(cacheAnswers(courier));
        bool answered = true;
        FaceStore store;
        EXPECT_EQ(throughCache(store, courier, answered), expected);
        EXPECT_TRUE(cacheAnswers(courier)) << "rewritten";
    }
}

TEST_F(FontMatchCacheTest, OnlyARegularFileOfSaneSizeIsRead) {
    // A FIFO would block the open, /dev/zero never ends a line; a link is not followed even
    // to a good cache; a file beyond the size bound is not read. Each is no cache, found at
    // once, and the fresh answer replaces it with a regular file.
    const FontRequest courier{"Nimbus Mono PS", false, false, false};
    {
        FaceStore store;
        FontMatchCache cache(folder.path().string());
        LogicalFont font(store, courier, &cache);
    }
    const std::string path = FontMatchCache(folder.path().string()).filePath();
    const std::string good = readWholeFile(path);
    ASSERT_TRUE(cacheAnswers(courier));
    const std::string goodCopy = folder.file("good-copy");
    writeWholeFile(goodCopy, good);

    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
        {"link to a good cache", [&] { ASSERT_EQ(::symlink(goodCopy.c_str(), path.c_str()), 0); }},
        {"oversized", [&] { writeWholeFile(path, good + std::string(2 * 1024 * 1024, '#')); }},
        {"another user's file",
         [&] {
             writeWholeFile(path, good);
             // Only root can give a file away; anyone else meets this case as the stamp's
             // other user (DamagedCacheIsIgnoredAndRewritten).
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
             else
                 std::filesystem::remove(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        c.make();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(cacheAnswers(courier));
        bool answered = true;
        FaceStore store;
        EXPECT_TRUE(throughCache(store, courier, answered).has_value());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_TRUE(cacheAnswers(courier)) << "rewritten";
    }
}

TEST_F(FontMatchCacheTest, AMissingHomeIsNotMade) {
    // The folder defaultFolder() gives for a HOME that does not exist.
    const std::string home = folder.file("no-such-home");
    const std::string cacheFolder = home + "/.cache/quillet";
    FaceStore store;
    FontMatchCache cache(cacheFolder);
    LogicalFont font(store, FontRequest{"Nimbus Mono PS", false, false, false}, &cache);
    ASSERT_NE(font.primaryFace(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(home));

    // A home that exists gets its cache folder.
    std::filesystem::create_directory(home);
    FontMatchCache again(cacheFolder);
    FaceStore otherStore;
    LogicalFont other(otherStore, FontRequest{"Nimbus Mono PS", false, false, false}, &again);
    EXPECT_TRUE(std::filesystem::exists(again.filePath()));
}

TEST_F(FontMatchCacheTest, AFolderThatCannotBeMadeGetsNothingWrittenAndStillAnswers) {
    // A cache home below a regular file can never be made, whoever runs the test (root may
    // write anywhere a folder exists); the answer comes from fontconfig as without a cache.
    const std::string notAFolder = folder.file("plain-file");
    writeWholeFile(notAFolder, "not a folder");
    const FontRequest courier{"Nimbus Mono PS", false, false, false};
    FaceStore freshStore;
    const FaceFacts expected = factsOf(*LogicalFont(freshStore, courier).primaryFace());
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held writes" : "writes at once");
        {
            FontMatchCache cache(notAFolder + "/quillet");
            if (held)
                cache.holdWrites();
            FaceStore store;
            LogicalFont font(store, courier, &cache);
            ASSERT_NE(font.primaryFace(), nullptr);
            EXPECT_EQ(factsOf(*font.primaryFace()), expected);
            EXPECT_FALSE(isInstalledFamily("Courier", &cache));
        }
        EXPECT_EQ(readWholeFile(notAFolder), "not a folder");
        EXPECT_EQ(folder.entryCount(), 1u) << "nothing written beside it";
    }
}

TEST_F(FontMatchCacheTest, CharactersTheBodyFaceLacksStillGetTheirFallbackFaces) {
    const FontRequest courier{"Nimbus Mono PS", false, false, false};
    {
        FaceStore store;
        FontMatchCache cache(folder.path().string());
        LogicalFont font(store, courier, &cache);
    }
    ASSERT_TRUE(cacheAnswers(courier));
    FaceStore freshStore;
    // The cached pattern lacks the character set, so the font must find out in another way that
    // the body face has no such glyph.
    FaceStore cachedStore;
    FontMatchCache cache(folder.path().string());
    LogicalFont fresh(freshStore, courier);
    LogicalFont cached(cachedStore, courier, &cache);
    // A snowman and a CJK ideograph: the second needs the monospaced kind of the body face.
    for (const char32_t cp : {U'\u2603', U'\u4E2D'}) {
        const GlyphChoice& want = fresh.glyph(cp);
        const GlyphChoice& got = cached.glyph(cp);
        ASSERT_NE(want.slot, 0u);
        EXPECT_NE(got.slot, 0u) << "not the body face";
        EXPECT_NE(got.glyphIndex, 0u);
        // Compared by what the faces are, since slot numbers belong to their own store and need
        // not agree.
        EXPECT_EQ(factsOf(cachedStore.slot(got.slot)), factsOf(freshStore.slot(want.slot)));
        EXPECT_EQ(got.glyphIndex, want.glyphIndex);
    }
}

TEST_F(FontMatchCacheTest, HeldAnswersAreWrittenOnceWhenTheCacheEnds) {
    const FontRequest courier{"Nimbus Mono PS", false, false, false};
    const FontRequest helveticaBold{"Nimbus Sans", true, false, false};
    const std::string path = FontMatchCache(folder.path().string()).filePath();
    {
        FontMatchCache cache(folder.path().string());
        cache.holdWrites();
        FaceStore store;
        LogicalFont body(store, courier, &cache);
        LogicalFont title(store, helveticaBold, &cache);
        EXPECT_FALSE(isInstalledFamily("Courier", &cache));
        EXPECT_FALSE(std::filesystem::exists(path)) << "written before the end";
        // The held answers serve the run itself.
        EXPECT_NE(cache.find(courier), nullptr);
        EXPECT_EQ(cache.findFamily("Courier"), std::optional<bool>(false));
    }
    FontMatchCache later(folder.path().string());
    EXPECT_NE(later.find(courier), nullptr);
    EXPECT_NE(later.find(helveticaBold), nullptr);
    EXPECT_EQ(later.findFamily("Courier"), std::optional<bool>(false));
}

// The tests' configuration plus a font folder of the test's own, where fonts come and go.
// fontconfig keeps its scan of that folder in a cache folder of the test's own, named first
// so fontconfig writes there: a write into the system's cache folder (root may) would change
// what every other test's stamp holds.
class FontFolderChangeTest : public FontMatchCacheTest {
protected:
    FontFolderChangeTest() {
        writeWholeFile(configFile, "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" +
                                       fontconfigCache.path().string() +
                                       "</cachedir>\n  <include>" + testsConfig +
                                       "</include>\n  <dir>" + fonts.path().string() +
                                       "</dir>\n</fontconfig>\n");
        useConfig(configFile);
    }

    // What a new run gets: fontconfig's configuration loaded afresh, and the face through
    // a cache object that reads the folder anew.
    FaceFacts freshFace(const FontRequest& request) {
        useConfig(configFile);
        FaceStore store;
        LogicalFont font(store, request);
        return font.primaryFace() == nullptr ? FaceFacts{} : factsOf(*font.primaryFace());
    }
    FaceFacts cachedFace(const FontRequest& request) {
        FaceStore store;
        FontMatchCache cache(folder.path().string());
        LogicalFont font(store, request, &cache);
        return font.primaryFace() == nullptr ? FaceFacts{} : factsOf(*font.primaryFace());
    }
    static bool isArmenian(const FaceFacts& face) {
        return std::find(face.families.begin(), face.families.end(), "Noto Sans Armenian") !=
               face.families.end();
    }

    const TempFolder fontconfigCache;
    const TempFolder fonts;
    const std::string armenian = fonts.file("NotoSansArmenian-Regular.ttf");
};

const std::string kNoto = "/usr/share/fonts/truetype/noto/";

TEST_F(FontFolderChangeTest, AFontAddedRemovedOrReplacedIsNeverAnsweredFromTheCache) {
    const FontRequest request{"Noto Sans Armenian", false, false, false};
    struct Case {
        const char* name;
        bool installedBefore;
        std::function<void()> change;
    };
    const auto copy = [](const std::string& from, const std::string& to) {
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    };
    const Case cases[] = {
        {"added", false, [&] { copy(kNoto + "NotoSansArmenian-Regular.ttf", armenian); }},
        {"removed", true, [&] { std::filesystem::remove(armenian); }},
        // Written over in place: the folder keeps its time, the file does not.
        {"replaced in place", true, [&] { copy(kNoto + "NotoSansAdlam-Regular.ttf", armenian); }},
        // A new file renamed over the old one, as a package manager does.
        {"replaced by a rename", true,
         [&] {
             const std::string next = fonts.file("next.tmp");
             copy(kNoto + "NotoSansAdlam-Regular.ttf", next);
             std::filesystem::rename(next, armenian);
         }},
        {"added in a new subfolder", false,
         [&] {
             std::filesystem::create_directory(fonts.file("more"));
             copy(kNoto + "NotoSansArmenian-Regular.ttf", fonts.file("more/armenian.ttf"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(fonts.path()))
            std::filesystem::remove_all(entry.path());
        std::filesystem::remove(FontMatchCache(folder.path().string()).filePath());
        if (c.installedBefore)
            copy(kNoto + "NotoSansArmenian-Regular.ttf", armenian);
        const FaceFacts before = freshFace(request);
        ASSERT_FALSE(before.file.empty());
        ASSERT_EQ(isArmenian(before), c.installedBefore) << before.file;
        EXPECT_EQ(cachedFace(request), before);
        ASSERT_TRUE(cacheAnswers(request));
        {
            FontMatchCache cache(folder.path().string());
            ASSERT_EQ(isInstalledFamily("noto sans armenian", &cache), c.installedBefore);
        }

        // Timestamps of a second's resolution would hide a change made at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.change();

        EXPECT_FALSE(cacheAnswers(request));
        const FaceFacts after = freshFace(request);
        EXPECT_EQ(cachedFace(request), after);
        EXPECT_TRUE(cacheAnswers(request)) << "the new answer is kept";
        FontMatchCache cache(folder.path().string());
        if (std::string(c.name) != "replaced in place") {
            // (fontconfig itself keeps a folder's old list while the folder's time stands.)
            EXPECT_EQ(cache.findFamily("noto sans armenian"), std::nullopt);
            EXPECT_EQ(isInstalledFamily("noto sans armenian", &cache), isArmenian(after));
        }
    }
}

TEST_F(FontMatchCacheTest, FamilyAnswersAreFontconfigsAndKeptPerName) {
    struct Case {
        const char* asked;
        bool installed;
    };
    const Case cases[] = {
        {"Nimbus Mono PS", true},
        {"nimbus mono ps", true},  // fontconfig's names ignore case
        {"Courier", false},        // matched to Nimbus Mono PS, yet no face is called that
        {"No Such Family Anywhere", false},
        {"Noto Sans CJK SC", true},  // a name among several of one face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        FontMatchCache first(folder.path().string());
        EXPECT_EQ(first.findFamily(c.asked), std::nullopt);
        EXPECT_EQ(isInstalledFamily(c.asked, &first), c.installed);
        EXPECT_EQ(isInstalledFamily(c.asked, nullptr), c.installed);
        FontMatchCache later(folder.path().string());
        EXPECT_EQ(later.findFamily(c.asked), std::optional<bool>(c.installed));
    }
    // Every answer stays beside the others and beside a match.
    {
        FaceStore store;
        FontMatchCache matches(folder.path().string());
        LogicalFont font(store, FontRequest{"Nimbus Mono PS", false, false, false}, &matches);
    }
    FontMatchCache cache(folder.path().string());
    for (const Case& c : cases)
        EXPECT_EQ(cache.findFamily(c.asked), std::optional<bool>(c.installed)) << c.asked;
    EXPECT_TRUE(cacheAnswers(FontRequest{"Nimbus Mono PS", false, false, false}));

    // A changed configuration takes the family answers with it.
    const auto written = std::filesystem::last_write_time(configFile);
    std::filesystem::last_write_time(configFile, written + std::chrono::seconds(5));
    EXPECT_EQ(FontMatchCache(folder.path().string()).findFamily("Courier"), std::nullopt);
}

TEST(FontMatchCacheFolder, EnvironmentChoosesTheFolderAndCanTurnItOff) {
    // QUILLET_CACHE_HOME comes first and is used as it stands; XDG_CACHE_HOME gets "/quillet"
    // added, and HOME "/.cache/quillet". The HOME set here serves the last check, and the first
    // variable is removed midway since it would hide the others.
    const ScopedEnv home("HOME", "/home/someone");
    {
        const ScopedEnv chosen("QUILLET_CACHE_HOME", "/tmp/here");
        EXPECT_EQ(FontMatchCache::defaultFolder(), "/tmp/here");
    }
    {
        const ScopedEnv off("QUILLET_CACHE_HOME", "");
        EXPECT_EQ(FontMatchCache::defaultFolder(), "");
        EXPECT_EQ(FontMatchCache("").filePath(), "");
    }
    ::unsetenv("QUILLET_CACHE_HOME");
    {
        const ScopedEnv xdg("XDG_CACHE_HOME", "/var/cache/someone");
        EXPECT_EQ(FontMatchCache::defaultFolder(), "/var/cache/someone/quillet");
    }
    const ScopedEnv noXdg("XDG_CACHE_HOME", "");
    EXPECT_EQ(FontMatchCache::defaultFolder(), "/home/someone/.cache/quillet");
    ::setenv("QUILLET_CACHE_HOME", "", 1);
}

}  // namespace
}  // namespace quillet
