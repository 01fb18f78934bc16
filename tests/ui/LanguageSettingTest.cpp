// The language setting file: written whole or not at all, and read back safely.
#include "ui/LanguageSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/HeadlessHarness.h"

namespace {

// Checks the language setting through a real file in the harness's data folder: Save and Load must
// agree, a failed Save must leave the earlier value, and content that names no known language must
// load as nullopt.
class LanguageSettingTest : public testing::Test {
protected:
    std::string path() const { return h.dataFolder() + "/language.json"; }
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // Load opens the file.
    void write(const std::string& content) const { std::ofstream(path(), std::ios::binary) << content; }
    dc::test::HeadlessHarness h;
};

TEST_F(LanguageSettingTest, SavedLanguageIsReadBack) {
    for (Languages language : kAllLanguages) {
        ASSERT_TRUE(LanguageSetting::Save(path(), language));
        EXPECT_EQ(LanguageSetting::Load(path()), language);
    }
    // A successful save must not leave its temporary file beside the setting.
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

TEST_F(LanguageSettingTest, MissingFileMeansNoChoiceYet) {
    EXPECT_EQ(LanguageSetting::Load(path()), std::nullopt);
}

TEST_F(LanguageSettingTest, DamagedOrForeignContentMeansNoChoice) {
    // Names are matched with their case: "persian" is no language. The last entry is not even
    // valid UTF-8.
    const std::vector<std::string> contents = {
        "",        "{", "[]", "{\"language\": 1}", "{\"language\": \"persian\"}", "{\"lang\": \"Persian\"}",
        "\xFF\xFE"};
    for (const std::string& content : contents) {
        write(content);
        EXPECT_EQ(LanguageSetting::Load(path()), std::nullopt) << content;
    }
}

TEST_F(LanguageSettingTest, FailedWriteKeepsThePreviousSetting) {
    ASSERT_TRUE(LanguageSetting::Save(path(), Languages::English));
    // A folder where the temporary file should go makes the write fail before anything is replaced.
    std::filesystem::create_directory(path() + ".tmp");
    EXPECT_FALSE(LanguageSetting::Save(path(), Languages::Persian));
    EXPECT_EQ(LanguageSetting::Load(path()), Languages::English);
}

}  // namespace
