// Names of the text keys, for the text tables and the database rows that name a key.
#include "ui/TextType.h"

#include <array>
#include <utility>

namespace {

// Ties each text key to its spelled name and looks it up both ways. One constexpr table, kNames,
// holds the pairs; a second array, kAll, is computed from it by the compiler and holds just the
// keys. TextTypeName scans the table by key and ParseTextType by name, while AllTextTypes hands
// out kAll, so the three agree on which keys exist. Nothing is built or changed at run time, so no
// call has to come before another, and other static initialisers may use these functions too.
struct NamedTextType {
    TextType textType;
    // Views a string literal, which lives as long as the program, so the view handed out by
    // TextTypeName never dangles. A row built from a temporary string would break that.
    std::string_view name;
};

// The one place where a key gets its name. std::to_array takes the length from the rows, so a new
// row needs no count changed, and kAll grows with it. The compiler does not notice an enumerator
// without a row: such a key is absent from AllTextTypes, has an empty name and cannot be parsed.
// Keys and names must each stay unique, because both lookups stop at the first match and a key
// listed twice would also appear twice in AllTextTypes. The string is what outside data must
// spell, so changing it makes ParseTextType refuse the old spelling.
constexpr std::array kNames = std::to_array<NamedTextType>({
    {TextType::IntroWelcome, "IntroWelcome"},
    {TextType::ArmyUpgradePageDialog, "ArmyUpgradePageDialog"},
    {TextType::CastleUpgradePageDialog, "CastleUpgradePageDialog"},
    {TextType::Dialog_Profile_Music, "Dialog_Profile_Music"},
    {TextType::Dialog_Profile_SoundFx, "Dialog_Profile_SoundFx"},
    {TextType::Dialog_Profile_ChangeName, "Dialog_Profile_ChangeName"},
    {TextType::Dialog_Profile_ChangeFlag, "Dialog_Profile_ChangeFlag"},
    {TextType::ApplyButton, "ApplyButton"},
    {TextType::Dialog_LifeStore_ArmyIsTired, "Dialog_LifeStore_ArmyIsTired"},
    {TextType::Dialog_LifeStore_LeftTimeText, "Dialog_LifeStore_LeftTimeText"},
    {TextType::Dialog_LifeStore_LeftTime, "Dialog_LifeStore_LeftTime"},
    {TextType::Dialog_DailyReward_Text, "Dialog_DailyReward_Text"},
    {TextType::Dialog_DailyReward_OpenIt, "Dialog_DailyReward_OpenIt"},
    {TextType::Dialog_Confirm_Title, "Dialog_Confirm_Title"},
    {TextType::Dialog_Confirm_Confirm, "Dialog_Confirm_Confirm"},
    {TextType::Dialog_Confirm_Cancel, "Dialog_Confirm_Cancel"},
    {TextType::Dialog_FailedTalkingToServer, "Dialog_FailedTalkingToServer"},
    {TextType::Dialog_InternetConnectionFailed, "Dialog_InternetConnectionFailed"},
    {TextType::Dialog_ChangeName_NotGoodName, "Dialog_ChangeName_NotGoodName"},
    {TextType::Dialog_NotEnoughCoin, "Dialog_NotEnoughCoin"},
    {TextType::Dialog_AppExit, "Dialog_AppExit"},
    {TextType::OnlineSearch_Versus, "OnlineSearch_Versus"},
    {TextType::OnlineSearch_FightLocation, "OnlineSearch_FightLocation"},
    {TextType::Button_Okay, "Button_Okay"},
    {TextType::Button_Retry, "Button_Retry"},
    {TextType::Leaderboard_LeagueLevel, "Leaderboard_LeagueLevel"},
    {TextType::Leaderboard_YourScore, "Leaderboard_YourScore"},
    {TextType::Leaderboard_RemainedToEndOfLeague, "Leaderboard_RemainedToEndOfLeague"},
    {TextType::Leaderboard_HourText, "Leaderboard_HourText"},
    {TextType::Leaderboard_State, "Leaderboard_State"},
    {TextType::Leaderboard_NoInternet, "Leaderboard_NoInternet"},
    {TextType::Leaderboard_NoServer, "Leaderboard_NoServer"},
    {TextType::Leaderboard_NoUserName, "Leaderboard_NoUserName"},
    {TextType::Leaderboard_ChooseUserNameButton, "Leaderboard_ChooseUserNameButton"},
    {TextType::Dialog_InGamePauseMenu_Sound, "Dialog_InGamePauseMenu_Sound"},
    {TextType::Dialog_InGamePauseMenu_Music, "Dialog_InGamePauseMenu_Music"},
    {TextType::Dialog_InGamePauseMenu_Resign, "Dialog_InGamePauseMenu_Resign"},
    {TextType::Dialog_GameResult_YouWon, "Dialog_GameResult_YouWon"},
    {TextType::Dialog_GameResult_YouLoose, "Dialog_GameResult_YouLoose"},
    {TextType::Button_ToHome, "Button_ToHome"},
    {TextType::Dialog_StarterPlayer_YouStart, "Dialog_StarterPlayer_YouStart"},
    {TextType::Dialog_StarterPlayer_OpponentWillStart, "Dialog_StarterPlayer_OpponentWillStart"},
    {TextType::FromCode_SureToResign, "FromCode_SureToResign"},
    {TextType::FromCode_NotificationEnergyFilled, "FromCode_NotificationEnergyFilled"},
    {TextType::FromCode_ArmyPageConfirmArmyType_DoYouWant, "FromCode_ArmyPageConfirmArmyType_DoYouWant"},
    {TextType::FromCode_ArmyPageConfirmArmyType_ToBuy, "FromCode_ArmyPageConfirmArmyType_ToBuy"},
    {TextType::FromDB_Castle_Type1, "FromDB_Castle_Type1"},
    {TextType::FromDB_Castle_Type2, "FromDB_Castle_Type2"},
    {TextType::FromDB_Castle_Type3, "FromDB_Castle_Type3"},
    {TextType::FromDB_Castle_Type4, "FromDB_Castle_Type4"},
    {TextType::FromDB_Castle_Type5, "FromDB_Castle_Type5"},
    {TextType::FromDB_ArmyTitle_Type1, "FromDB_ArmyTitle_Type1"},
    {TextType::FromDB_ArmyTitle_Type2, "FromDB_ArmyTitle_Type2"},
    {TextType::FromDB_ArmyTitle_Type3, "FromDB_ArmyTitle_Type3"},
    {TextType::FromDB_ArmyTitle_Type4, "FromDB_ArmyTitle_Type4"},
    {TextType::FromDB_ArmyTitle_Type5, "FromDB_ArmyTitle_Type5"},
    {TextType::Dialog_CastleUpgradeScreen_Degree, "Dialog_CastleUpgradeScreen_Degree"},
    {TextType::Tutorial_Welcome, "Tutorial_Welcome"},
    {TextType::Tutorial_ThisIsYourArmy, "Tutorial_ThisIsYourArmy"},
    {TextType::Tutorial_Duty, "Tutorial_Duty"},
    {TextType::Tutorial_Enemy, "Tutorial_Enemy"},
    {TextType::Tutorial_GetReady, "Tutorial_GetReady"},
    {TextType::Tutorial_Learning, "Tutorial_Learning"},
    {TextType::Tutorial_NeedGround, "Tutorial_NeedGround"},
    {TextType::Tutorial_FirstLine, "Tutorial_FirstLine"},
    {TextType::Tutorial_NowAIPlays, "Tutorial_NowAIPlays"},
    {TextType::Tutorial_Drag, "Tutorial_Drag"},
    {TextType::Tutorial_GetIt, "Tutorial_GetIt"},
    {TextType::Tutorial_FirstSoldier, "Tutorial_FirstSoldier"},
    {TextType::Tutorial_Prize, "Tutorial_Prize"},
    {TextType::Tutorial_SecondSoldier, "Tutorial_SecondSoldier"},
    {TextType::Tutorial_ThirdSoldier, "Tutorial_ThirdSoldier"},
    {TextType::Tutorial_BattleStart, "Tutorial_BattleStart"},
    {TextType::Button_Select, "Button_Select"},
    {TextType::Button_Purchase, "Button_Purchase"},
    {TextType::Dialog_Shop, "Dialog_Shop"},
    {TextType::Into_LetsGoFight, "Into_LetsGoFight"},
    {TextType::Dialog_InGamePauseMenu_MatchGoesOn, "Dialog_InGamePauseMenu_MatchGoesOn"},
    {TextType::MainMenu_Play, "MainMenu_Play"},
    {TextType::MainMenu_Home, "MainMenu_Home"},
    {TextType::MainMenu_Level, "MainMenu_Level"},
    {TextType::MainMenu_Arena, "MainMenu_Arena"},
    {TextType::MainMenu_EnergyFull, "MainMenu_EnergyFull"},
    {TextType::MainMenu_Leaderboard, "MainMenu_Leaderboard"},
    {TextType::Player_You, "Player_You"},
    {TextType::Player_Opponent, "Player_Opponent"},
    {TextType::Dialog_Settings_Title, "Dialog_Settings_Title"},
    {TextType::Dialog_Settings_Language, "Dialog_Settings_Language"},
    {TextType::Language_Persian, "Language_Persian"},
    {TextType::Language_English, "Language_English"},
    {TextType::Dialog_Profile_Title, "Dialog_Profile_Title"},
    {TextType::Dialog_Profile_Statistics, "Dialog_Profile_Statistics"},
    {TextType::Stats_Played, "Stats_Played"},
    {TextType::Stats_Won, "Stats_Won"},
    {TextType::Stats_Lost, "Stats_Lost"},
    {TextType::Stats_BoxesClosed, "Stats_BoxesClosed"},
    {TextType::Stats_BestScore, "Stats_BestScore"},
    {TextType::Stats_TimePlayed, "Stats_TimePlayed"},
    {TextType::Dialog_NoInternet_Title, "Dialog_NoInternet_Title"},
    {TextType::Dialog_AppExit_Title, "Dialog_AppExit_Title"},
    {TextType::Economy_Upgrade, "Economy_Upgrade"},
    {TextType::Economy_CurrentCastle, "Economy_CurrentCastle"},
    {TextType::Economy_NextCastle, "Economy_NextCastle"},
    {TextType::Economy_LastCastle, "Economy_LastCastle"},
    {TextType::Economy_RequiredLevel, "Economy_RequiredLevel"},
    {TextType::Store_EnergyTitle, "Store_EnergyTitle"},
    {TextType::Store_WatchAdvert, "Store_WatchAdvert"},
    {TextType::Store_EnergyFull, "Store_EnergyFull"},
    {TextType::Dialog_NotStored, "Dialog_NotStored"},
    {TextType::Store_CoinsTitle, "Store_CoinsTitle"},
    {TextType::Store_VideoNotReady, "Store_VideoNotReady"},
    {TextType::Dialog_SaveFailed_Title, "Dialog_SaveFailed_Title"},
    {TextType::Dialog_SaveFailed_DiskFull, "Dialog_SaveFailed_DiskFull"},
    {TextType::Dialog_SaveFailed_ReadOnly, "Dialog_SaveFailed_ReadOnly"},
    {TextType::Dialog_SaveFailed_Other, "Dialog_SaveFailed_Other"},
    {TextType::Leaderboard_Title, "Leaderboard_Title"},
    {TextType::Intro_NicknamePlaceholder, "Intro_NicknamePlaceholder"},
    {TextType::Dialog_FailedTalkingToServer_Title, "Dialog_FailedTalkingToServer_Title"},
    {TextType::Dialog_NotGoodName_Title, "Dialog_NotGoodName_Title"},
    {TextType::Dialog_Settings_FullScreen, "Dialog_Settings_FullScreen"},
    {TextType::Leaderboard_Empty, "Leaderboard_Empty"},
    {TextType::Leaderboard_ScoresNotSent, "Leaderboard_ScoresNotSent"},
    {TextType::Leaderboard_NotRankedYet, "Leaderboard_NotRankedYet"},
    {TextType::Dialog_Loading, "Dialog_Loading"},
    {TextType::Dialog_StarterPlayer_Title, "Dialog_StarterPlayer_Title"},
    {TextType::Dialog_NotStored_DiskFull, "Dialog_NotStored_DiskFull"},
    {TextType::Dialog_NotStored_ReadOnly, "Dialog_NotStored_ReadOnly"},
    {TextType::Result_LevelUp, "Result_LevelUp"},
    {TextType::Result_NewArena, "Result_NewArena"},
    {TextType::Result_NewArmyAvailable, "Result_NewArmyAvailable"},
    {TextType::Result_DecidedByHealth, "Result_DecidedByHealth"},
    {TextType::MainMenu_LevelReached, "MainMenu_LevelReached"},
    {TextType::Economy_StrongestCastle, "Economy_StrongestCastle"},
    {TextType::FreePlay_Button, "FreePlay_Button"},
    {TextType::FreePlay_Title, "FreePlay_Title"},
    {TextType::FreePlay_Board, "FreePlay_Board"},
    {TextType::FreePlay_Opponent, "FreePlay_Opponent"},
    {TextType::FreePlay_DemoLeft, "FreePlay_DemoLeft"},
    {TextType::FreePlay_DemoRight, "FreePlay_DemoRight"},
    {TextType::FreePlay_LeftArmy, "FreePlay_LeftArmy"},
    {TextType::FreePlay_RightArmy, "FreePlay_RightArmy"},
    {TextType::FreePlay_LeftArena, "FreePlay_LeftArena"},
    {TextType::FreePlay_RightArena, "FreePlay_RightArena"},
    {TextType::FreePlay_Battle, "FreePlay_Battle"},
    {TextType::FreePlay_Easy, "FreePlay_Easy"},
    {TextType::FreePlay_Medium, "FreePlay_Medium"},
    {TextType::FreePlay_Hard, "FreePlay_Hard"},
    {TextType::FreePlay_Expert, "FreePlay_Expert"},
    {TextType::FreePlay_TwoPlayers, "FreePlay_TwoPlayers"},
    {TextType::FreePlay_Demo, "FreePlay_Demo"},
    {TextType::FreePlay_On, "FreePlay_On"},
    {TextType::FreePlay_Off, "FreePlay_Off"},
    {TextType::FreePlay_Start, "FreePlay_Start"},
    {TextType::FreePlay_Back, "FreePlay_Back"},
    {TextType::FreePlay_SecondPlayer, "FreePlay_SecondPlayer"},
    {TextType::FreePlay_TurnOf, "FreePlay_TurnOf"},
    {TextType::FreePlay_Wins, "FreePlay_Wins"},
    {TextType::FreePlay_Draw, "FreePlay_Draw"},
    {TextType::FreePlay_DemoHint, "FreePlay_DemoHint"},
    {TextType::FreePlay_Menu, "FreePlay_Menu"},
    {TextType::Stats_FreePlay, "Stats_FreePlay"},
    {TextType::Friend_Button, "Friend_Button"},
    {TextType::Friend_Title, "Friend_Title"},
    {TextType::Friend_Create, "Friend_Create"},
    {TextType::Friend_Join, "Friend_Join"},
    {TextType::Friend_YourCode, "Friend_YourCode"},
    {TextType::Friend_Link, "Friend_Link"},
    {TextType::Friend_Waiting, "Friend_Waiting"},
    {TextType::Friend_Cancel, "Friend_Cancel"},
    {TextType::Friend_TypeCode, "Friend_TypeCode"},
    {TextType::Friend_Connecting, "Friend_Connecting"},
    {TextType::Friend_Versus, "Friend_Versus"},
    {TextType::Friend_NoRoom, "Friend_NoRoom"},
    {TextType::Friend_NoServer, "Friend_NoServer"},
    {TextType::Friend_RoomFull, "Friend_RoomFull"},
    {TextType::Friend_TooMany, "Friend_TooMany"},
    {TextType::Friend_Reconnecting, "Friend_Reconnecting"},
    {TextType::Friend_Boxes, "Friend_Boxes"},
    {TextType::Friend_Resigned, "Friend_Resigned"},
    {TextType::Friend_WentAway, "Friend_WentAway"},
    {TextType::Friend_Abandoned, "Friend_Abandoned"},
    {TextType::Friend_RoomClosed, "Friend_RoomClosed"},
    {TextType::Stats_Friends, "Stats_Friends"},
});

// Copies the key column out of kNames, row by row, so that the keys can be handed out as one
// contiguous array without their names. The size in the return type comes from kNames as well, so
// the copy can be neither too short nor too long.
constexpr std::array<TextType, kNames.size()> allKeys() {
    // The braces give every element a defined value before the loop. The loop then overwrites each
    // one, since both arrays have the same length, so no placeholder value is left in the result.
    std::array<TextType, kNames.size()> keys{};
    for (size_t i = 0; i < kNames.size(); ++i)
        keys[i] = kNames[i].textType;
    return keys;
}

// Being constexpr, this runs allKeys during compilation and keeps the result for the life of the
// program, which AllTextTypes relies on. The element type and length are deduced from the returned
// array. It has to stand below kNames and allKeys, since both must be defined before the compiler
// can evaluate it.
constexpr std::array kAll = allKeys();

}  // namespace

// The span owns nothing; it points into kAll, so callers may keep it and need not copy the keys.
// They come in the order of the table rows, from IntroWelcome to Stats_Friends, which need not be
// the numeric order of the enumerators.
std::span<const TextType> AllTextTypes() {
    return kAll;
}

// Walks the table from the top and returns the name in the first row with this key, so the cost
// grows with the row's position. For TextType::ApplyButton it passes seven rows and returns
// "ApplyButton" from the eighth. The view can be kept, because it refers to the literal and not to
// a copy.
std::string_view TextTypeName(TextType textType) {
    for (const NamedTextType& named : kNames) {
        if (named.textType == textType)
            return named.name;
    }
    // A key without a row gives an empty view instead of an exception. Its data() is null, so test
    // empty() before passing the pointer to anything that expects a C string.
    return {};
}

// The reverse of TextTypeName: for every key in the table, parsing its name gives the key back, as
// long as no two rows share a name. The argument is only read during the call and the result holds
// no reference to it, so a view of a temporary string will do.
std::optional<TextType> ParseTextType(std::string_view name) {
    for (const NamedTextType& named : kNames) {
        // Compares the whole name, byte by byte, with no trimming and no case folding.
        // "Dialog_NotStored" therefore does not match the row "Dialog_NotStored_DiskFull", and
        // "applybutton" or "ApplyButton " with a trailing space matches no row.
        if (named.name == name)
            return named.textType;
    }
    // An unknown name, the empty one included, is reported as no value, so a caller can tell it
    // from every real key and decide what to do with the row that held it.
    return std::nullopt;
}
