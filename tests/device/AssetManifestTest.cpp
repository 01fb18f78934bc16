// The start-up check of the asset folder against the build's list: whole folders and single files
// missing, a missing list, lines that point outside, and the build's own assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/AssetManifest.h"
#include "support/HeadlessHarness.h"

namespace fs = std::filesystem;
using eng::AssetManifest;

// Every test starts from a folder that is complete by its own list, then changes the files or the
// list and calls AssetManifest::check again. The result groups missing files by the first part of
// their path.
class AssetManifestTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    std::string folder = harness.dataFolder() + "/assets";

    void SetUp() override {
        for (const char* file : {"art/Board/dot.svg", "art/Board/tile.svg", "art/UI/coin.svg",
                                 "fonts/NotoSans-Regular.ttf", "sounds/click.ogg", "readme.txt"}) {
            // For readme.txt the parent path is empty, so this creates the asset folder itself;
            // folders that already exist are not an error.
            fs::create_directories(fs::path(folder) / fs::path(file).parent_path());
            std::ofstream(fs::path(folder) / file) << "x";
        }
        // The readme.txt line ends in a carriage return and a line feed. The check has to drop the
        // carriage return, or it would look for a name that is not on disk and the complete folder
        // would fail.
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

TEST_F(AssetManifestTest, MissingFilesAreReportedByTheirTopFolderWholeOrInPart) {
    fs::remove_all(fs::path(folder) / "fonts");
    fs::remove(fs::path(folder) / "art/Board/tile.svg");
    const AssetManifest::Result result = AssetManifest::check(folder);
    // Just the folders that lack something get an entry. Art lost 1 of its 3 files and is partly
    // there; fonts lost its single file and is wholly missing; sounds is intact and absent from
    // the result.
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

TEST_F(AssetManifestTest, AFolderLeftInPlaceOfAFileCountsAsMissing) {
    fs::remove(fs::path(folder) / "sounds/click.ogg");
    // The path still exists after this, so a bare existence test would pass. The entry has to be a
    // file.
    fs::create_directory(fs::path(folder) / "sounds/click.ogg");
    EXPECT_TRUE(AssetManifest::check(folder).lacks("sounds"));
}

TEST_F(AssetManifestTest, WithoutTheListTheWholeAssetFolderCountsAsMissing) {
    fs::remove(fs::path(folder) / AssetManifest::kFileName);
    const AssetManifest::Result result = AssetManifest::check(folder);
    EXPECT_FALSE(result.manifestFound);
    EXPECT_FALSE(result.complete());
    // The art folder is still on disk, but without a list nothing can be confirmed, so lacks
    // answers true.
    EXPECT_TRUE(result.lacks("art"));
    // A folder that does not exist gives the same answer as a missing list, with no exception.
    EXPECT_FALSE(AssetManifest::check(folder + "/nowhere").manifestFound);
}

TEST_F(AssetManifestTest, ALineThatPointsOutsideTheAssetFolderIsNeverLookedUpThere) {
    // The file really exists outside the folder, so a lookup that left the folder would find it
    // and lower the count of 2 below.
    std::ofstream(harness.dataFolder() + "/secret.txt") << "x";
    // Appending keeps the good lines. The second added line is an absolute path, and joining one
    // with std::filesystem discards the folder in front of it, so joining alone would not keep the
    // lookup inside.
    std::ofstream(fs::path(folder) / AssetManifest::kFileName, std::ios::app)
        << "../secret.txt\n"
        << harness.dataFolder() << "/secret.txt\n";
    const AssetManifest::Result result = AssetManifest::check(folder);
    int missing = 0;
    // Summing over all entries keeps the test independent of the group the absolute line falls
    // into.
    for (const AssetManifest::MissingFolder& f : result.missingFolders) {
        missing += f.missing;
    }
    EXPECT_EQ(missing, 2);
    EXPECT_TRUE(result.lacks(".."));
    EXPECT_FALSE(result.lacks("art"));
}

TEST(AssetManifestOfTheBuild, TheBuildsAssetFolderHasEveryFileItsListNames) {
    const AssetManifest::Result result = AssetManifest::check(DC_ASSET_DIR);
    ASSERT_TRUE(result.manifestFound);
    for (const AssetManifest::MissingFolder& missing : result.missingFolders) {
        // ADD_FAILURE does not stop the loop, so one run names every incomplete folder with its
        // first missing file.
        ADD_FAILURE() << missing.folder << ": " << missing.firstMissing;
    }
}
