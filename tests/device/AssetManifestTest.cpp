// The start-up check of the asset folder against the build's list: whole folders and single files
// missing, files damaged or cut short, broken lines, a missing list, lines that point outside, and the
// build's own assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/AssetManifest.h"
#include "support/HeadlessHarness.h"

namespace fs = std::filesystem;
using eng::AssetManifest;

// Runs AssetManifest::check on a small asset folder built inside the harness's data folder, and
// the line reader and writer on single strings. The base fixture writes six one-byte files and a
// list of bare paths; the derived fixture keeps the files but swaps the list for one with sizes
// and digests. Tests change files or list lines on disk first and call check afterwards, then read
// the result, which groups missing and damaged files by top folder. The last two tests use no
// fixture and read the real asset folder at DC_ASSET_DIR.
class AssetManifestTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    // Built from harness, so harness must stay declared above it: members are initialized in
    // declaration order.
    std::string folder = harness.dataFolder() + "/assets";

    void SetUp() override {
        for (const char* file : {"art/Board/dot.svg", "art/Board/tile.svg", "art/UI/coin.svg",
                                 "fonts/NotoSans-Regular.ttf", "sounds/click.ogg", "readme.txt"}) {
            // For readme.txt the parent path is empty, so this names the asset folder itself,
            // which already exists by then and is accepted.
            fs::create_directories(fs::path(folder) / fs::path(file).parent_path());
            std::ofstream(fs::path(folder) / file) << "x";
        }
        // The readme.txt line ends in \r\n on purpose: if the reader kept the \r, it would look
        // for "readme.txt\r" and the untouched folder would not come out as complete.
        std::ofstream(fs::path(folder) / AssetManifest::kFileName)
            << "art/Board/dot.svg\nart/Board/tile.svg\nart/UI/coin.svg\nfonts/NotoSans-Regular.ttf\n"
               "readme.txt\r\nsounds/click.ogg\n";
    }
};

TEST_F(AssetManifestTest, AFolderWithEveryListedFileIsComplete) {
    const AssetManifest::Result result = AssetManifest::check(folder);
    EXPECT_TRUE(result.manifestFound);
    EXPECT_TRUE(result.complete());
    EXPECT_FALSE(result.lacks("fonts"));
}

// The art folder loses one of its three listed files and fonts loses its only one, so one result
// holds both a partial and a whole loss.
TEST_F(AssetManifestTest, MissingFilesAreReportedByTheirTopFolderWholeOrInPart) {
    fs::remove_all(fs::path(folder) / "fonts");
    fs::remove(fs::path(folder) / "art/Board/tile.svg");
    const AssetManifest::Result result = AssetManifest::check(folder);
    // Stops the test if the count differs, because the lines below index both entries. They also
    // rely on art coming before fonts.
    ASSERT_EQ(result.missingFolders.size(), 2u);
    const AssetManifest::MissingFolder& art = result.missingFolders[0];
    EXPECT_EQ(art.folder, "art");
    EXPECT_EQ(art.missing, 1);
    EXPECT_EQ(art.listed, 3);
    EXPECT_EQ(art.firstMissing, "art/Board/tile.svg");
    EXPECT_FALSE(art.whole());
    const AssetManifest::MissingFolder& fonts = result.missingFolders[1];
    EXPECT_EQ(fonts.folder, "fonts");
    EXPECT_TRUE(fonts.whole());
    EXPECT_TRUE(result.lacks("fonts"));
    EXPECT_FALSE(result.lacks("sounds"));
}

// Something still exists at the listed path here, so a plain existence test would pass; only a
// check for a regular file reports the loss.
TEST_F(AssetManifestTest, AFolderLeftInPlaceOfAFileCountsAsMissing) {
    fs::remove(fs::path(folder) / "sounds/click.ogg");
    fs::create_directory(fs::path(folder) / "sounds/click.ogg");
    EXPECT_TRUE(AssetManifest::check(folder).lacks("sounds"));
}

// The asset files are all still on disk, yet lacks("art") is true: without a list nothing can be
// confirmed. A folder that does not exist gives the same manifestFound of false.
TEST_F(AssetManifestTest, WithoutTheListTheWholeAssetFolderCountsAsMissing) {
    fs::remove(fs::path(folder) / AssetManifest::kFileName);
    const AssetManifest::Result result = AssetManifest::check(folder);
    EXPECT_FALSE(result.manifestFound);
    EXPECT_FALSE(result.complete());
    EXPECT_TRUE(result.lacks("art"));
    EXPECT_FALSE(AssetManifest::check(folder + "/nowhere").manifestFound);
}

// The file outside really exists, so a line that was followed there would count as found. Both
// spellings, the relative one and the one through the data folder's path, must therefore come out
// as missing.
TEST_F(AssetManifestTest, ALineThatPointsOutsideTheAssetFolderIsNeverLookedUpThere) {
    std::ofstream(harness.dataFolder() + "/secret.txt") << "x";
    std::ofstream(fs::path(folder) / AssetManifest::kFileName, std::ios::app)
        << "../secret.txt\n"
        << harness.dataFolder() << "/secret.txt\n";
    const AssetManifest::Result result = AssetManifest::check(folder);
    // Summed over all groups, because the two lines need not fall under the same top folder.
    int missing = 0;
    for (const AssetManifest::MissingFolder& f : result.missingFolders) {
        missing += f.missing;
    }
    EXPECT_EQ(missing, 2);
    EXPECT_TRUE(result.lacks(".."));
    EXPECT_FALSE(result.lacks("art"));
}

namespace {

// Kept as a literal, so the expected digest does not depend on the code under test. It has 64
// lower-case hex digits.
const std::string kDigestOfX = "2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881";

}  // namespace

// Lines with the size and digest of "x", the content every file of the fixture starts with.
class AssetManifestDigestTest : public AssetManifestTest {
protected:
    // The base call must come first: it creates the files, and it also writes the plain list that
    // is replaced here.
    void SetUp() override {
        AssetManifestTest::SetUp();
        // Opening without the append flag empties the old list. coin.svg and readme.txt stay on
        // disk unlisted, so a complete result also shows that extra files are not held against the
        // folder.
        std::ofstream(fs::path(folder) / AssetManifest::kFileName)
            << "art/Board/dot.svg\t1\t" << kDigestOfX << "\n"
            << "art/Board/tile.svg\t1\t" << kDigestOfX << "\n"
            << "fonts/NotoSans-Regular.ttf\n"
            << "sounds/click.ogg\t1\t" << kDigestOfX << "\r\n";
    }
    // Binary mode keeps the byte count exact, which matters because sizes are compared; an empty
    // string leaves a file of zero bytes.
    void overwrite(const char* file, const std::string& bytes) {
        std::ofstream(fs::path(folder) / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Gives 0 both for a folder without an entry and for one whose entry has no damage, so a 0
    // alone does not show that the folder is complete.
    int damagedIn(const AssetManifest::Result& result, const std::string& name) {
        for (const AssetManifest::MissingFolder& f : result.missingFolders) {
            if (f.folder == name) {
                return f.damaged;
            }
        }
        return 0;
    }
};

TEST_F(AssetManifestDigestTest, FilesAsListedAreComplete) {
    EXPECT_TRUE(AssetManifest::check(folder).complete());
}

// "y" is one byte long like "x", so the size agrees and only the digest can tell the two apart.
TEST_F(AssetManifestDigestTest, AFileWithOtherBytesOfTheSameSizeIsDamaged) {
    overwrite("art/Board/tile.svg", "y");
    const AssetManifest::Result result = AssetManifest::check(folder);
    ASSERT_EQ(result.missingFolders.size(), 1u);
    EXPECT_EQ(result.missingFolders[0].firstMissing, "art/Board/tile.svg");
    // A damaged file is counted in missing as well as in damaged, so both are 1 for this single
    // file.
    EXPECT_EQ(result.missingFolders[0].missing, 1);
    EXPECT_EQ(damagedIn(result, "art"), 1);
}

// The list says 1 byte for both files; they now have 0 and 2.
TEST_F(AssetManifestDigestTest, AFileCutShortOrGrownIsDamaged) {
    overwrite("sounds/click.ogg", "");
    overwrite("art/Board/dot.svg", "xx");
    const AssetManifest::Result result = AssetManifest::check(folder);
    EXPECT_EQ(damagedIn(result, "sounds"), 1);
    EXPECT_EQ(damagedIn(result, "art"), 1);
}

// A bare path asks only that the file exists, so new content passes. Once removed, the font is
// missing but not damaged.
TEST_F(AssetManifestDigestTest, AFontListedWithoutDigestMayChangeButNotGo) {
    overwrite("fonts/NotoSans-Regular.ttf", "an updated font");
    EXPECT_TRUE(AssetManifest::check(folder).complete());
    fs::remove(fs::path(folder) / "fonts/NotoSans-Regular.ttf");
    const AssetManifest::Result result = AssetManifest::check(folder);
    EXPECT_TRUE(result.lacks("fonts"));
    EXPECT_EQ(damagedIn(result, "fonts"), 0);
}

// coin.svg itself is intact; the malformed digest text alone makes it count, under the folder
// taken from the path of the broken line.
TEST_F(AssetManifestDigestTest, ABrokenLineCountsItsFileAsDamaged) {
    std::ofstream(fs::path(folder) / AssetManifest::kFileName, std::ios::app)
        << "art/UI/coin.svg\t1\tnot-a-digest\n";
    EXPECT_EQ(damagedIn(AssetManifest::check(folder), "art"), 1);
}

// One input line with what ParseLine should give. For a broken line the expected entry still holds
// the path, but no size and no digest.
struct ManifestLine {
    const char* name;
    std::string line;
    bool broken;
    AssetManifest::Entry entry;
};

TEST(AssetManifestLine, IsReadAsPathSizeAndDigestOrRefusedAsBroken) {
    const std::string digest = kDigestOfX;
    // The two large sizes sit on either side of the 64-bit limit: 18446744073709551615 is the last
    // value that fits, and one more makes the line broken.
    const ManifestLine cases[] = {
        {"PathOnly", "fonts/a.ttf", false, {"fonts/a.ttf", std::nullopt, ""}},
        {"PathSizeDigest", "art/a.svg\t12\t" + digest, false, {"art/a.svg", 12, digest}},
        {"LargeSize", "a\t18446744073709551615\t" + digest, false, {"a", 18446744073709551615ull, digest}},
        {"SizeTooLarge", "a\t18446744073709551616\t" + digest, true, {"a", std::nullopt, ""}},
        {"NoDigest", "a\t12", true, {"a", std::nullopt, ""}},
        {"EmptySize", "a\t\t" + digest, true, {"a", std::nullopt, ""}},
        {"NegativeSize", "a\t-1\t" + digest, true, {"a", std::nullopt, ""}},
        {"UpperCaseDigest",
         "a\t1\t2D711642B726B04401627CA9FBAC32F5C8530FB1903CC4DB02258717921A4881",
         true,
         {"a", std::nullopt, ""}},
        {"ShortDigest", "a\t1\t" + digest.substr(1), true, {"a", std::nullopt, ""}},
        {"TrailingField", "a\t1\t" + digest + "\tmore", true, {"a", std::nullopt, ""}},
    };
    for (const ManifestLine& c : cases) {
        bool broken = false;
        const std::optional<AssetManifest::Entry> entry = AssetManifest::ParseLine(c.line, broken);
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(*entry, c.entry) << c.name;
        EXPECT_EQ(broken, c.broken) << c.name;
        // A broken line's entry has lost everything but the path, so only good lines can be
        // written back and compared with their source.
        if (!c.broken) {
            EXPECT_EQ(AssetManifest::FormatLine(*entry), c.line) << c.name;
        }
    }
    // Starts as true, so the check below shows that ParseLine clears the flag itself for an empty
    // line, which yields no entry but is not broken.
    bool broken = true;
    EXPECT_EQ(AssetManifest::ParseLine("", broken), std::nullopt);
    EXPECT_FALSE(broken);
}

TEST(AssetManifestOfTheBuild, TheBuildsAssetFolderHasEveryFileItsListNames) {
    const AssetManifest::Result result = AssetManifest::check(DC_ASSET_DIR);
    ASSERT_TRUE(result.manifestFound);
    // Adds one failure per incomplete top folder, naming its first missing file, instead of
    // stopping at the first folder.
    for (const AssetManifest::MissingFolder& missing : result.missingFolders) {
        ADD_FAILURE() << missing.folder << ": " << missing.firstMissing;
    }
}

TEST(AssetManifestOfTheBuild, EveryFileButTheFontsIsListedWithItsDigest) {
    std::ifstream in(std::string(DC_ASSET_DIR) + "/" + AssetManifest::kFileName);
    int withDigest = 0;
    for (std::string line; std::getline(in, line);) {
        bool broken = false;
        const std::optional<AssetManifest::Entry> entry = AssetManifest::ParseLine(line, broken);
        ASSERT_TRUE(entry && !broken) << line;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        const bool font = entry->path.rfind("fonts/", 0) == 0 && entry->path.ends_with(".ttf");
        // Compares both ways: a font with a digest fails just as another file without one does.
        EXPECT_EQ(entry->digest.empty(), font) << line;
        withDigest += entry->digest.empty() ? 0 : 1;
    }
    // If the list could not be opened or were empty, the loop would run zero times and check
    // nothing; this count makes that case fail.
    EXPECT_GT(withDigest, 400);
}
