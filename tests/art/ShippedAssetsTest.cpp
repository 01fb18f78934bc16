// The shipped pictures, skeletons and sounds as the game reads them: every name the game builds from
// its rules resolves to a file, and every skeleton parses with the clips the battle and the HUD play.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/ClipFile.h"
#include "platform/core/Paths.h"
#include "platform/device/ResourceStore.h"
#include "platform/render/SkeletonData.h"

namespace {

// Checks the asset folder against the names the game builds. The lists below are combined into
// clip names and picture paths, which are then looked up through SkeletonData and ResourceStore.
// Other tests walk the folders or the manifest themselves, and they also check a count so that an
// empty folder or list cannot pass. The assets are read from disk through eng::Paths, so they must
// be in place when the tests run.
const char* kArmies[] = {"Vikings", "Ninjas", "Knights", "Wildlings", "ParsArmy"};
// Base names only: the tests append "_PlayerOne" or "_PlayerTwo" to get the full clip name.
const char* kSoldierClips[] = {"run",   "fastrun", "idle",    "Attack01", "Attack02", "damage",
                               "death", "sleep",   "victory", "lose",     "spownfall"};
const char* kCastleLayers[] = {"Layer01", "Layer02", "Layer03", "Layer04"};
const char* kCastleStates[] = {"Healthy", "Damaged1", "Damaged2", "Damaged3", "Destroyed"};

// A file that cannot be opened gives an empty string rather than an error, so a wrong path shows
// up only in what the caller does with the text.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

eng::SkeletonData loadSkeleton(const std::string& name) {
    return eng::SkeletonData::parse(readFile(eng::Paths::asset("anim/" + name + ".skel.json")));
}

// The castle picture path the castle theme setter builds for a castle row, layer and state.
std::string castlePath(int idx, const std::string& layer, const std::string& state) {
    // Repeats the rule of CastleThemeSetter::PicturePath instead of calling it, so a change to the
    // path format has to be made in both places.
    std::string t = "0" + std::to_string(idx / 4);
    return "DotsAndBoxes/Themes/Castles/castle" + t + "/Castle" + t + "_" + layer + "_" + state;
}

}  // namespace

TEST(SkeletonData, ParsesEveryShippedSkeletonAndFindsEveryPartPicture) {
    eng::ResourceStore store;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(eng::Paths::asset("anim"))) {
        SCOPED_TRACE(entry.path().string());
        eng::SkeletonData data;
        // Parsing is an assertion, because the checks after it would be meaningless on a skeleton
        // that was not read.
        ASSERT_NO_THROW(data = eng::SkeletonData::parse(readFile(entry.path().string())));
        EXPECT_FALSE(data.parts.empty());
        EXPECT_FALSE(data.clips.empty());
        for (const auto& part : data.parts)
            EXPECT_TRUE(store.exists(part.picture)) << part.picture;
        ++files;
    }
    // The exact number catches a lost file as well as an empty folder. Adding a skeleton means
    // raising it.
    EXPECT_EQ(files, 8);
}

TEST(SkeletonData, EverySoldierHasEveryBattleClipForBothSides) {
    for (const char* army : kArmies) {
        eng::SkeletonData data = loadSkeleton(army);
        for (const char* base : kSoldierClips)
            for (const char* side : {"_PlayerOne", "_PlayerTwo"}) {
                const eng::SkeletonClip* clip = data.clip(std::string(base) + side);
                // Has to be an assertion: the next line dereferences the clip, and so do the
                // checks after the loops.
                ASSERT_NE(clip, nullptr) << army << " " << base << side;
                EXPECT_GT(clip->duration, 0.0f);
            }
        // the landing clip lasts the soldier's spawn time; the lose clip plays once
        EXPECT_FLOAT_EQ(data.clip("spownfall_PlayerOne")->duration, 2.5f) << army;
        EXPECT_FALSE(data.clip("lose_PlayerTwo")->loop) << army;
        EXPECT_TRUE(data.clip("run_PlayerTwo")->loop) << army;
    }
}

// The soldier's node is flipped to face left for PlayerTwo; the clips themselves must not mirror again.
TEST(SkeletonData, BothSidesClipsFaceRightAndDifferByTheirBanner) {
    for (const char* army : kArmies) {
        eng::SkeletonData data = loadSkeleton(army);
        int root = data.partIndex("root"), blue = data.partIndex("teamOne"), red = data.partIndex("teamTwo");
        ASSERT_GE(root, 0);
        // Reads one channel of one part at a time within a clip. A part with no track in the clip
        // gets the channel's neutral value, so a clip need not animate a part to be checked. The
        // clip itself must exist, since the lookup is dereferenced directly.
        auto value = [&](const std::string& clipName, int part, eng::SkeletonChannel ch, float t) {
            for (const auto& track : data.clip(clipName)->tracks)
                if (track.part == part)
                    return eng::sampleChannel(track, ch, t);
            return eng::neutralValue(ch);
        };
        for (const char* base : kSoldierClips) {
            std::string one = std::string(base) + "_PlayerOne", two = std::string(base) + "_PlayerTwo";
            // A root scale of 1 on both sides means neither clip mirrors the figure. Were it -1
            // for PlayerTwo, the node's own flip would turn the soldier back to the right.
            EXPECT_FLOAT_EQ(value(one, root, eng::kScaleX, 0.1f), 1.0f) << army << " " << one;
            EXPECT_FLOAT_EQ(value(two, root, eng::kScaleX, 0.1f), 1.0f) << army << " " << two;
            // Exactly one banner shows in each clip: teamOne has alpha 1 and teamTwo alpha 0 for
            // PlayerOne, and the reverse for PlayerTwo.
            EXPECT_FLOAT_EQ(value(one, blue, eng::kAlpha, 0.1f), 1.0f) << army << " " << one;
            EXPECT_FLOAT_EQ(value(one, red, eng::kAlpha, 0.1f), 0.0f) << army << " " << one;
            EXPECT_FLOAT_EQ(value(two, blue, eng::kAlpha, 0.1f), 0.0f) << army << " " << two;
            EXPECT_FLOAT_EQ(value(two, red, eng::kAlpha, 0.1f), 1.0f) << army << " " << two;
        }
    }
}

TEST(SkeletonData, MascotShieldAndRewardBoxCarryTheClipsTheirScreensPlay) {
    struct Case {
        const char* skeleton;
        std::vector<std::string> clips;
    };
    // Clip names must match the files letter for letter, including "animtion0".
    for (const Case& c : {Case{"tolmek", {"talking", "idle_PlayerOne"}}, Case{"battleShield", {"animtion0"}},
                          Case{"rewardBox", {"open", "idle"}}}) {
        eng::SkeletonData data = loadSkeleton(c.skeleton);
        for (const auto& clip : c.clips)
            EXPECT_NE(data.clip(clip), nullptr) << c.skeleton << " " << clip;
    }
}

TEST(ResourceStore, FindsEveryArenaAndCastlePictureByTheGamesPaths) {
    eng::ResourceStore store;
    for (int arena = 0; arena < 10; ++arena)
        for (const char* pic : {"ArenaSymbol", "arenaBackground"}) {
            std::string path = "DotsAndBoxes/Themes/Arenas/Arena" + std::to_string(arena) + "/" + pic;
            EXPECT_TRUE(store.exists(path)) << path;
        }
    // The 20 castles share five picture sets, so 100 different pictures are looked up, each four
    // times. Every layer is required for every set, even though LayerExists hides some of them at
    // low levels.
    for (int idx = 0; idx < 20; ++idx)
        for (const char* layer : kCastleLayers)
            for (const char* state : kCastleStates)
                EXPECT_TRUE(store.exists(castlePath(idx, layer, state)));
    // Pins the path rule with a worked case: 5 / 4 is 1, which gives castle01. The lookups above
    // would not show which set a castle gets.
    EXPECT_EQ(castlePath(5, "Layer02", "Damaged1"),
              "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer02_Damaged1");
}

TEST(ResourceStore, ResolvesEveryAtlasSpriteNameTheGameUses) {
    eng::ResourceStore store;
    // The table must be loaded before any name is resolved, so a failure here ends the test.
    ASSERT_TRUE(store.loadAtlasTable(eng::Paths::asset("art/atlas.json")));
    std::vector<std::string> names = {"ic_energy_full", "ic_energy_empty", "knights", "ninjas",
                                      "persian",        "vikings",         "vildings"};
    for (int i = 1; i <= 26; ++i) {
        char flag[16];
        // Two digits with a leading zero, so the names run from Flag_01 to Flag_26; flags count
        // from 1, castles below from 0.
        std::snprintf(flag, sizeof flag, "Flag_%02d", i);
        names.push_back(flag);
    }
    for (int idx = 0; idx < 20; ++idx) {
        char image[32], symbol[32];
        std::snprintf(image, sizeof image, "castle_%02d", idx);
        std::snprintf(symbol, sizeof symbol, "castleSymbol_%02d", idx);
        names.push_back(image);
        names.push_back(symbol);
    }
    for (const auto& name : names) {
        // A name that comes back unchanged was not found in the table. The existence check after
        // it covers the picture the name leads to.
        EXPECT_NE(store.resolve(name), name) << name << " is not in the atlas";
        EXPECT_TRUE(store.exists(name)) << name;
    }
}

TEST(ResourceStore, EveryShippedPictureRasterisesToVisiblePixels) {
    std::ifstream manifest(eng::Paths::asset("art/manifest.txt"));
    ASSERT_TRUE(manifest.good());
    int count = 0;
    for (std::string name; std::getline(manifest, name);) {
        // Blank lines, such as one at the end of the manifest, name no picture.
        if (name.empty())
            continue;
        // SDL_image draws the SVG into a surface here, so a file that exists but cannot be
        // rendered fails too. The surface belongs to the test and is freed in each pass.
        SDL_Surface* s = IMG_Load(eng::Paths::asset("art/" + name + ".svg").c_str());
        ASSERT_NE(s, nullptr) << name << ": " << IMG_GetError();
        EXPECT_GT(s->w, 0);
        EXPECT_GT(s->h, 0);
        SDL_FreeSurface(s);
        ++count;
    }
    // A lower bound, so pictures can be added freely while a truncated manifest still fails.
    EXPECT_GT(count, 400);
}

namespace {

TEST(ShippedAssets, TakeUnderFiveMegabytesWithTheSoundsAsOggVorbis) {
    std::uintmax_t bytes = 0, sounds = 0;
    int oggs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(eng::Paths::asset(""))) {
        // Folders are walked through but not counted; only regular files add to the total.
        if (!entry.is_regular_file())
            continue;
        bytes += entry.file_size();
        // Only files directly inside a folder named "sounds" count as sounds. Their size goes into
        // both totals, so the sound limit lies within the overall one.
        if (entry.path().parent_path().filename() == "sounds") {
            sounds += entry.file_size();
            EXPECT_EQ(entry.path().extension(), ".ogg") << entry.path();
            // The comparison adds 1 for a match and 0 otherwise, so a file of another type fails
            // the check above without raising the count.
            oggs += entry.path().extension() == ".ogg";
        }
    }
    EXPECT_GT(oggs, 40);
    EXPECT_LT(bytes, 5u * 1024 * 1024);
    EXPECT_LT(sounds, 2u * 1024 * 1024);
}

TEST(ClipFile, AClipNamedAsWavPlaysItsOggFileAndKnowsItsLength) {
    struct Case {
        const char* clip;
        double minSeconds, maxSeconds;
    };
    // The ranges are wide on purpose: they tell a short effect from a music track without fixing
    // the exact length. Both countdown names must meet the same limits.
    const Case cases[] = {
        {"sounds/countdown.ogg", 0.05, 3},
        {"sounds/countdown.wav", 0.05, 3},  // the name code used before the sounds became Ogg Vorbis
        {"sounds/music_match_1.ogg", 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // The path must end in .ogg even when the clip was asked for as .wav.
        EXPECT_EQ(std::filesystem::path(eng::ClipFile::path(c.clip)).extension(), ".ogg");
        const double seconds = eng::ClipFile::length(c.clip);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
    }
    // A clip without a file has length 0, so callers get a number and not an exception.
    EXPECT_EQ(eng::ClipFile::length("sounds/no_such_clip.wav"), 0);
}

}  // namespace
