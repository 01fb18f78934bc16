// Text keys keep their stored values and are found by their exact names.
#include "ui/TextType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Holds the numbers and names of the text keys fixed. Chosen keys are compared with the integers
// they must keep, since stored data depends on them, and all keys are then taken from key to name
// and back through TextTypeName and ParseTextType.
TEST(TextType, KeysKeepTheirStoredValues) {
    EXPECT_EQ(static_cast<int>(TextType::IntroWelcome), 0);
    EXPECT_EQ(static_cast<int>(TextType::Leaderboard_NoServer), 31);
    EXPECT_EQ(static_cast<int>(TextType::Leaderboard_NoUserName), 33);
    EXPECT_EQ(static_cast<int>(TextType::Leaderboard_ChooseUserNameButton), 35);
    EXPECT_EQ(static_cast<int>(TextType::FromDB_ArmyTitle_Type5), 57);
    EXPECT_EQ(static_cast<int>(TextType::Dialog_Shop), 77);
    EXPECT_EQ(static_cast<int>(TextType::Into_LetsGoFight), 82);
    EXPECT_EQ(static_cast<int>(TextType::Dialog_InGamePauseMenu_MatchGoesOn), 83);
    EXPECT_EQ(static_cast<int>(TextType::Store_VideoNotReady), 212);
    EXPECT_EQ(static_cast<int>(TextType::Dialog_SaveFailed_Other), 303);
    EXPECT_EQ(static_cast<int>(TextType::Dialog_NotGoodName_Title), 323);
    EXPECT_EQ(static_cast<int>(TextType::Leaderboard_Empty), 340);
    EXPECT_EQ(static_cast<int>(TextType::Leaderboard_NotRankedYet), 342);
    EXPECT_EQ(static_cast<int>(TextType::Result_LevelUp), 400);
    EXPECT_EQ(static_cast<int>(TextType::Economy_StrongestCastle), 405);
    EXPECT_EQ(static_cast<int>(TextType::Dialog_StarterPlayer_Title), 344);
    EXPECT_EQ(static_cast<int>(TextType::Dialog_NotStored_ReadOnly), 346);
    EXPECT_EQ(static_cast<int>(TextType::Friend_Button), 535);
    EXPECT_EQ(static_cast<int>(TextType::Stats_Friends), 556);
    // The numbers have gaps, so the highest one doesn't tell how many keys there are; adding or
    // removing a key means changing this count.
    EXPECT_EQ(AllTextTypes().size(), 190u);
}

TEST(TextType, EveryKeyHasItsOwnNameAndIsFoundByIt) {
    std::set<std::string> names;
    for (TextType key : AllTextTypes()) {
        const std::string name(TextTypeName(key));
        // insert() reports false for a name already in the set, which catches two keys that share
        // one.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(ParseTextType(name), key) << name;
    }
}

TEST(TextType, NamesMatchExactlyAndCaseSensitively) {
    EXPECT_EQ(ParseTextType("FromDB_Castle_Type1"), TextType::FromDB_Castle_Type1);
    EXPECT_EQ(ParseTextType("fromDB_Castle_Type1"), std::nullopt);
    // A trailing space isn't trimmed. Like the unknown and the empty name below, it gives no key
    // at all instead of a default one.
    EXPECT_EQ(ParseTextType("FromDB_Castle_Type1 "), std::nullopt);
    EXPECT_EQ(ParseTextType("FromDB_Castle_Type6"), std::nullopt);
    EXPECT_EQ(ParseTextType(""), std::nullopt);
}

}  // namespace
