// A run of the game for the sound tests: the headless engine, a real working database in its temporary
// data folder, the scenes the music follows, and a restart that keeps the database file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "data/DBManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Paths.h"
#include "platform/scene/Node.h"
#include "scenes/SoundSetup.h"
#include "shell/FadingAudioSource.h"
#include "shell/musicManager.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace dc::test {

class SoundFixture : public ::testing::Test {
protected:
    std::unique_ptr<HeadlessHarness> h;
    std::unique_ptr<TestDatabase> db;

    SoundFixture() { boot(1); }

    // Quits the game and starts it again on the same working database (the engine, its mixer, the
    // database connections and the cached profile are all new).
    void restart(uint64_t seed = 1) {
        const auto kept =
            std::filesystem::temp_directory_path() /
            ("dc-sound-restart-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".db");
        const std::string working = db->workingPath();
        db.reset();  // closing the connections writes everything into the file
        std::filesystem::copy_file(working, kept, std::filesystem::copy_options::overwrite_existing);
        h.reset();
        boot(seed, kept.string());
        std::filesystem::remove(kept);
    }

    // The music element as the game creates it at start-up, started (its first frame has run).
    musicManager& startMusic() {
        musicManager& m = SoundSetup::createMusicElement(h->engine().scenes().persistentRoot());
        h->advanceFrames(1);
        return m;
    }

    // Loads a scene through the engine (as every scene change does) and runs the frame it arrives in.
    void loadScene(const std::string& name) {
        h->engine().scenes().loadScene(name);
        h->advanceFrames(1);
    }

    float mixerDb(const std::string& parameter) {
        float value = 12345;
        h->engine().mixer().getFloat(parameter, value);
        return value;
    }
    std::int64_t stored(const std::string& column) {
        return db->value("select " + column + " from UserProfile");
    }
    void store(const std::string& column, int value) {
        db->exec("update UserProfile set " + column + " = " + std::to_string(value));
    }

    eng::AudioSource& musicSource() { return *musicManager::instance->audioSource; }
    FadingAudioSource& fader() { return *musicManager::instance->musicFader; }

private:
    void boot(uint64_t seed, const std::string& databaseToKeep = "") {
        h = std::make_unique<HeadlessHarness>(seed);
        if (!databaseToKeep.empty()) {
            std::filesystem::copy_file(databaseToKeep, eng::Paths::data(DBManager::kWorkingFileName));
        }
        db = std::make_unique<TestDatabase>();
        for (const char* name : {"mainMenu", "mainGame", "loading"}) {
            h->engine().scenes().registerScene(name, [](eng::Scene&) {});
        }
    }
};

}  // namespace dc::test
