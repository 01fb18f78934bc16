// Every dialog that the menu and the match build, opened, closed and opened again in English and then in
// Persian: the labels that draw carry the exact texts of the shipped text tables, Persian shaped once.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MainGameFixture.h"
#include "MainMenuFixture.h"
#include "economy/ArmySymbol.h"
#include "economy/generateArmySymbols.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "support/FlowFixture.h"
#include "ui/Dialog.h"
#include "ui/LanguageManager.h"
#include "ui/LanguageTextTable.h"
#include "ui/PersianShaper.h"

namespace dc::test {

namespace {

// One label to check: the node's path below the dialog's built root and the key whose text it must
// show. The two defaulted fields describe a stand-by label, so most rows can be written with two
// values and leave them out.
struct DrawnText {
    std::string path;  // under the built dialog
    TextType key;
    // A label shown instead of the first one when that one is hidden (one of two texts, chosen on opening).
    std::string otherPath = {};
    // This field switches the stand-by on: while it is empty, otherPath is not looked at and a
    // hidden first label counts as a failure.
    std::optional<TextType> otherKey = {};
};

// One row of the tables below. The name becomes the last part of the test's name, so it has to be
// unique within its table and made of letters, digits or underscores, which is what GoogleTest
// accepts.
struct DialogCase {
    const char* name;
    DialogTypes type;
    std::vector<DrawnText> texts;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as DialogCase. Without it the parameter would be printed as raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

// The key's text as the table writes it.
std::string Written(TextType key, Languages language);

// The text a label must show: the table's text as written, shaped for Persian.
std::string Expected(TextType key, Languages language) {
    // Shaping is applied here to the raw table text exactly once, so a label that shows unshaped
    // Persian does not match it. Texts joined from several parts cannot use this function and
    // start from Written instead.
    const std::string text = Written(key, language);
    return language == Languages::Persian ? PersianShaper::Shape(text) : text;
}

std::string Written(TextType key, Languages language) {
    // Loaded on the first call and kept for the rest of the process, so the later tests do not
    // read the asset directory again.
    static const std::vector<LanguageTextPackage> tables =
        LanguageTextTable::Load(std::string(DC_ASSET_DIR) + "/lang");
    for (const LanguageTextPackage& package : tables) {
        if (package.textType != key)
            continue;
        // A package that has the key but not the language does not end the search: the outer loop
        // goes on, and a later package with the same key may still supply the text.
        for (const LanguageText& entry : package.languageTexts) {
            if (entry.language == language)
                return entry.text;
        }
    }
    // ADD_FAILURE records the failure without returning, which a function with a return value
    // needs, as the ASSERT macros only work in void functions. The test has then failed whatever
    // the caller does with the empty string.
    ADD_FAILURE() << "the tables have no text for " << TextTypeName(key);
    return "";
}

// Opens the dialog as its openers do, lets its animations end, and compares every named label that draws.
void OpenAndRead(HeadlessHarness& h, DialogManager& dialogs, const DialogCase& c, Languages language,
                 const char* opening) {
    dialogs.showDialog(c.type, true);
    h.advance(1.2);
    Dialog* open = dialogs.getActiveDialog(c.type);
    // A fatal assertion leaves only this function, not the test: the caller goes on with the next
    // opening, and the message says which one failed.
    ASSERT_NE(open, nullptr) << opening;
    // Taken by value because the stand-by label may overwrite it below. The row itself must stay
    // as written, since the same case is read four times: two languages with two openings each.
    for (DrawnText t : c.texts) {
        eng::Node* node = open->_instantiatedGO->find(t.path);
        ASSERT_NE(node, nullptr) << t.path;
        // For "WhoStarts", when the human does not start, the YouStart node is hidden and the
        // check moves to OpponentWillStart with its own key. A hidden label without a stand-by
        // keeps its node and fails at the drawing check below.
        if (!node->activeInHierarchy() && t.otherKey) {
            // The new value is built completely from t's own fields before it is assigned, so
            // reading otherPath here is sound. The result has an empty otherKey, so there is no
            // second stand-by.
            t = {t.otherPath, *t.otherKey};
            node = open->_instantiatedGO->find(t.path);
            ASSERT_NE(node, nullptr) << t.path;
        }
        const eng::Label* label = node->getComponent<eng::Label>();
        ASSERT_NE(label, nullptr) << t.path;
        // Checked after the possible switch, so a pair with both labels hidden fails here. These
        // are EXPECTs so that one wrong label does not keep the others in the row from being
        // compared.
        EXPECT_TRUE(node->activeInHierarchy()) << t.path << " does not draw (" << opening << ")";
        EXPECT_EQ(label->text, Expected(t.key, language))
            << t.path << " in " << LanguageName(language) << ", " << opening;
        // The flag has to agree with the text in both directions: set when the shown text is
        // shaped, clear when it is not. A label that kept its English setting after the change to
        // Persian would fail here.
        EXPECT_EQ(label->wrapFromRightEnd, PersianShaper::IsShaped(label->text))
            << t.path << ": Persian lines break after their right words";
    }
    // Hiding and then waiting lets the next opening start from a closed dialog instead of one
    // still on its way out.
    dialogs.hideDialog(c.type);
    h.advance(0.6);
}

// Runs four openings in a fixed order: English twice, then Persian twice. The second opening
// catches texts that are right only when the dialog is first shown, and the change of language
// catches texts that were kept from the earlier one.
void OpenTwiceInBothLanguages(HeadlessHarness& h, DialogManager& dialogs, const DialogCase& c) {
    // The counter is shared by the whole process, so it is cleared first; otherwise shaping done
    // by earlier tests or by the scene's own start would be counted against this dialog.
    PersianShaper::ResetShapedAgainCount();
    for (Languages language : {Languages::English, Languages::Persian}) {
        LanguageManager::Get().SetCurrentLanguage(language);
        // One frame passes between the change of language and the opening, so the scene has run
        // once in the new language before the dialog is read.
        h.advanceFrames(1);
        OpenAndRead(h, dialogs, c, language, "first opening");
        OpenAndRead(h, dialogs, c, language, "second opening");
    }
    EXPECT_EQ(PersianShaper::ShapedAgainCount(), 0u) << "no text is shaped twice";
}

// Turns the row's name into the test's name: the row "Settings" runs as
// Dialog/MenuDialogOpenedTwice.ShowsTheTableTextsOnEveryOpeningInBothLanguages/Settings.
std::string Name(const testing::TestParamInfo<DialogCase>& info) {
    return info.param.name;
}

// Dialogs opened in the main menu scene. A new row becomes a test of its own without further code;
// each path must exist below the dialog's root, or the case stops at the lookup.
const std::vector<DialogCase> kMenuDialogs = {
    {"Settings",
     DialogTypes::settingDialog,
     {{"Panel/Title", TextType::Dialog_Settings_Title},
      {"Panel/Music/Label", TextType::Dialog_Profile_Music},
      {"Panel/Sound/Label", TextType::Dialog_Profile_SoundFx},
      {"Panel/Language/Label", TextType::Dialog_Settings_Language}}},
    {"Profile",
     DialogTypes::Profile,
     {{"Panel/Title", TextType::Dialog_Profile_Title},
      {"Panel/ChangeFlagButton/Label", TextType::Dialog_Profile_ChangeFlag},
      {"Panel/ChangeNameButton/Label", TextType::Dialog_Profile_ChangeName},
      {"Panel/Statistics/Heading", TextType::Dialog_Profile_Statistics}}},
    {"ExitQuestion",
     DialogTypes::ExitFromApp,
     {{"Panel/Title", TextType::Dialog_AppExit_Title},
      {"Panel/TitleLabel", TextType::Dialog_AppExit},
      {"Panel/ConfirmButton/Label", TextType::Dialog_Confirm_Confirm},
      {"Panel/CancelButton/Label", TextType::Dialog_Confirm_Cancel}}},
    {"NoInternet",
     DialogTypes::NoInternet,
     {{"Panel/Title", TextType::Dialog_NoInternet_Title},
      {"Panel/TitleLabel", TextType::Dialog_InternetConnectionFailed},
      {"Panel/ConfirmButton/Label", TextType::Button_Retry}}},
    {"NameChange",
     DialogTypes::ChangeNeme,
     {{"Panel/Title", TextType::Dialog_Profile_ChangeName},
      {"Panel/ConfirmButton/Label", TextType::ApplyButton}}},
    {"NameRefused",
     DialogTypes::NotGoodName,
     {{"Panel/Title", TextType::Dialog_NotGoodName_Title},
      {"Panel/TitleLabel", TextType::Dialog_ChangeName_NotGoodName},
      {"Panel/ConfirmButton/Label", TextType::Button_Okay}}},
    {"ServerFailure",
     DialogTypes::FailedTalkingToServer,
     {{"Panel/Title", TextType::Dialog_FailedTalkingToServer_Title},
      {"Panel/TitleLabel", TextType::Dialog_FailedTalkingToServer},
      {"Panel/ConfirmButton/Label", TextType::Button_Retry}}},
    {"EnergyStore",
     DialogTypes::HealthStore,
     {{"Panel/TitleLabel", TextType::Store_EnergyTitle},
      {"Panel/FullText/Text", TextType::Store_EnergyFull}}},
    {"CoinStore",
     DialogTypes::CoinStore,
     {{"Panel/TitleLabel", TextType::Dialog_Shop},
      {"Panel/Caption", TextType::Store_CoinsTitle},
      {"Panel/AdvertItem/Label", TextType::Store_WatchAdvert}}},
    {"DailyReward",
     DialogTypes::dailyReward,
     {{"Panel/TitleLabel", TextType::Dialog_DailyReward_Text},
      {"Panel/ClaimButton/Label", TextType::Dialog_DailyReward_OpenIt}}},
    {"NotEnoughCoins",
     DialogTypes::notEnoughCoins,
     {{"Panel/TitleLabel", TextType::Dialog_NotEnoughCoin},
      {"Panel/ConfirmButton/Label", TextType::Button_Okay}}},
    {"PurchaseNotStored",
     DialogTypes::errorDialog,
     {{"Panel/Other", TextType::Dialog_NotStored},
      {"Panel/ConfirmButton/Label", TextType::Button_Okay}}},
    {"FlagPicker", DialogTypes::ChangeFlag, {{"Panel/TitleLabel", TextType::Dialog_Profile_ChangeFlag}}},
    {"Loading", DialogTypes::loading, {{"Panel/TitleLabel", TextType::Dialog_Loading}}},
};

// Dialogs opened over a running match. The "WhoStarts" row fills all four fields of its second
// entry, because which of the two labels draws depends on who begins.
const std::vector<DialogCase> kMatchDialogs = {
    {"WhoStarts",
     DialogTypes::StarterPlayer,
     {{"Panel/Ribbon/Title", TextType::Dialog_StarterPlayer_Title},
      {"Panel/PlayerOneStarts/YouStart", TextType::Dialog_StarterPlayer_YouStart,
       "Panel/PlayerTwoStarts/OpponentWillStart", TextType::Dialog_StarterPlayer_OpponentWillStart}}},
    {"Won",
     DialogTypes::WinDialog,
     {{"Panel/Banner/TitleLabel", TextType::Dialog_GameResult_YouWon},
      {"Panel/ConfirmButton/Label", TextType::Button_ToHome}}},
    {"Lost",
     DialogTypes::LooseDialog,
     {{"Panel/Banner/TitleLabel", TextType::Dialog_GameResult_YouLoose},
      {"Panel/ConfirmButton/Label", TextType::Button_ToHome}}},
    {"ResignQuestion",
     DialogTypes::ConfirmDialog,
     {{"Panel/Title", TextType::Dialog_Confirm_Title},
      {"Panel/TitleLabel", TextType::FromCode_SureToResign},
      {"Panel/ConfirmButton/Label", TextType::Dialog_Confirm_Confirm},
      {"Panel/CancelButton/Label", TextType::Dialog_Confirm_Cancel}}},
    {"PauseMenu",
     DialogTypes::InGamePauseMenu,
     {{"Panel/Sound/Label", TextType::Dialog_InGamePauseMenu_Sound},
      {"Panel/Music/Label", TextType::Dialog_InGamePauseMenu_Music},
      {"Panel/MatchGoesOn/Label", TextType::Dialog_InGamePauseMenu_MatchGoesOn},
      {"Panel/ResignButton/Label", TextType::Dialog_InGamePauseMenu_Resign}}},
    {"ConnectionLost",
     DialogTypes::ConnectionLoss,
     {{"Panel/TitleLabel", TextType::Dialog_InternetConnectionFailed},
      {"Panel/ConfirmButton/Label", TextType::Button_Retry}}},
    {"SaveFailed",
     DialogTypes::saveFailed,
     {{"Panel/TitleLabel", TextType::Dialog_SaveFailed_Title},
      {"Panel/ConfirmButton/Label", TextType::Button_Retry}}},
};

// A dialog together with the scene it has to be opened in, since these cases do not share one
// scene as the menu and match tables do.
struct FlowCase {
    const char* scene;
    DialogCase dialog;
};

void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.dialog.name;
}

// The start-up's and the search's dialogs, in scenes that wait without a network.
const std::vector<FlowCase> kFlowDialogs = {
    {"splashScreen",
     {"StartupNoInternet",
      DialogTypes::NoInternet,
      {{"Panel/TitleLabel", TextType::Dialog_InternetConnectionFailed},
       {"Panel/ConfirmButton/Label", TextType::Button_Retry}}}},
    {"splashScreen",
     {"StartupServerFailure",
      DialogTypes::FailedTalkingToServer,
      {{"Panel/TitleLabel", TextType::Dialog_FailedTalkingToServer},
       {"Panel/ConfirmButton/Label", TextType::Button_Retry}}}},
    {"onlineSearch",
     {"SearchConnectionLost",
      DialogTypes::ConnectionLossWithoutRetry,
      {{"Panel/TitleLabel", TextType::Dialog_InternetConnectionFailed},
       {"Panel/ConfirmButton/Label", TextType::Button_ToHome}}}},
};

// Three classes, because each suite prepares a different scene, and because a parameterised class
// has a single parameter type: FlowCase here, DialogCase for the other two.
class FlowDialogOpenedTwice : public testing::TestWithParam<FlowCase> {};
class MenuDialogOpenedTwice : public testing::TestWithParam<DialogCase> {};
class MatchDialogOpenedTwice : public testing::TestWithParam<DialogCase> {};

}  // namespace

TEST_P(MenuDialogOpenedTwice, ShowsTheTableTextsOnEveryOpeningInBothLanguages) {
    MainMenuFixture f;
    OpenTwiceInBothLanguages(f.harness(), f.dialogs(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialog, MenuDialogOpenedTwice, testing::ValuesIn(kMenuDialogs), Name);

TEST_P(MatchDialogOpenedTwice, ShowsTheTableTextsOnEveryOpeningInBothLanguages) {
    MainGameFixture f;
    ASSERT_TRUE(f.WaitForHumanTurn()) << "the opening sequence, with its own dialogs, is over";
    OpenTwiceInBothLanguages(f.harness(), f.dialogs(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialog, MatchDialogOpenedTwice, testing::ValuesIn(kMatchDialogs), Name);

TEST_P(FlowDialogOpenedTwice, ShowsTheTableTextsOnEveryOpeningInBothLanguages) {
    FlowFixture f("update UserProfile set nickname = 'Kaveh', totalPlayedCount = 1");
    // Set before the scene is opened, so that the scene finds no network from its first frame and
    // stays where it is. The scene's name is checked after a second for that reason: had it moved
    // on, the dialog would be tested in the wrong place.
    f.networkUp = false;
    f.open(GetParam().scene);
    f.harness().advance(1);
    ASSERT_EQ(f.sceneName(), GetParam().scene) << "the scene waits for the network";
    // The dialog manager is fetched only now, after the scene has been opened, as the flow fixture
    // is not asked for one.
    OpenTwiceInBothLanguages(f.harness(), *DialogManager::instance, GetParam().dialog);
}

INSTANTIATE_TEST_SUITE_P(Dialog, FlowDialogOpenedTwice, testing::ValuesIn(kFlowDialogs),
                         [](const testing::TestParamInfo<FlowCase>& info) {
                             // The name is a plain C string, while GoogleTest expects the
                             // generator to return a std::string. Name cannot be reused here
                             // because it takes the info of a DialogCase.
                             return std::string(info.param.dialog.name);
                         });

// The resign question as the player meets it: the pause menu's resign button, "No" back to the menu, and
// resign again; Persian is shaped once however often it opens.
TEST(Dialog, TheResignQuestionAsksToResignOnEveryOpeningInBothLanguages) {
    MainGameFixture f;
    ASSERT_TRUE(f.WaitForHumanTurn());
    PersianShaper::ResetShapedAgainCount();
    for (Languages language : {Languages::English, Languages::Persian}) {
        LanguageManager::Get().SetCurrentLanguage(language);
        for (const char* opening : {"first", "second"}) {
            // The call is a toggle, so it may only be made while the menu is closed. After a "No"
            // the menu is back on the screen, and toggling again would close it just before its
            // resign button is needed.
            if (!f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu))
                f.gameplay().ToggleInGamePauseMenu();
            f.harness().advance(0.6);
            Dialog* menu = f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu);
            ASSERT_NE(menu, nullptr);
            // The tap goes through the button's place on the screen, so this also covers the way
            // from the button to the question, which the table test skips by opening the dialog
            // directly.
            f.Tap(MainGameFixture::ScreenOf(*menu->_instantiatedGO->find("Panel/ResignButton")));
            f.harness().advance(0.8);
            Dialog* question = f.dialogs().getActiveDialog(DialogTypes::ConfirmDialog);
            ASSERT_NE(question, nullptr) << opening;
            EXPECT_EQ(question->_instantiatedGO->find("Panel/TitleLabel")->getComponent<eng::Label>()->text,
                      Expected(TextType::FromCode_SureToResign, language))
                << opening << " opening in " << LanguageName(language);
            EXPECT_EQ(question->_instantiatedGO->find("Panel/Title")->getComponent<eng::Label>()->text,
                      Expected(TextType::Dialog_Confirm_Title, language));
            // Cancelling keeps the match alive for the next round. The menu that returns is the
            // one the next pass finds open, also across the change from English to Persian.
            f.Tap(MainGameFixture::ScreenOf(*question->_instantiatedGO->find("Panel/CancelButton")));
            f.harness().advance(0.6);
        }
    }
    EXPECT_EQ(PersianShaper::ShapedAgainCount(), 0u);
}

// The army purchase question, as the army page asks it: the army's name between the question's two parts,
// on every opening and in both languages.
TEST(Dialog, TheArmyPurchaseQuestionNamesTheArmyOnEveryOpeningInBothLanguages) {
    MainMenuFixture f("update UserProfile set coin = 650; update Army set unlocked = 1 where idx = 1");
    f.harness().advance(1);
    f.Tap("Menu/TabBar/ArmyTabButton");
    f.harness().advance(1);
    auto& army = *f.find("Menu/Pager/Content/ArmyPage").getComponent<generateArmySymbols>();
    // Index 1 is the second army, counted from zero, while its title key counts from one and ends
    // in Type2.
    f.Tap(MainMenuFixture::ScreenOf(army.armySpriteGOList[1]->node()));  // the Ninjas
    f.harness().advance(1.5);
    // Cleared only after the page is open and the army chosen, so that the count covers just the
    // questions asked below.
    PersianShaper::ResetShapedAgainCount();
    for (Languages language : {Languages::English, Languages::Persian}) {
        LanguageManager::Get().SetCurrentLanguage(language);
        // The parts are fetched unshaped on purpose: they are joined first, and the whole text is
        // then shaped in one go.
        const auto part = [language](TextType key) { return Written(key, language); };
        const std::string doYouWant = part(TextType::FromCode_ArmyPageConfirmArmyType_DoYouWant);
        const std::string toBuy = part(TextType::FromCode_ArmyPageConfirmArmyType_ToBuy);
        const std::string ninjas = part(TextType::FromDB_ArmyTitle_Type2);
        // The order differs by language. English puts the name last and adds a question mark,
        // giving three lines: the opening words, the buying words, "name?". Persian puts the name
        // on the middle line, and no mark is added here. Changing the order or the line breaks on
        // the army page means changing them here too.
        const std::string question = language == Languages::English
                                         ? doYouWant + "\n" + toBuy + "\n" + ninjas + "?"
                                         : PersianShaper::Shape(doYouWant + "\n" + ninjas + "\n" + toBuy);
        for (const char* opening : {"first", "second"}) {
            f.Tap("Menu/Pager/Content/ArmyPage/PurchaseButton");
            f.harness().advance(1);
            Dialog* asked = f.dialogs().getActiveDialog(DialogTypes::ConfirmDialog);
            ASSERT_NE(asked, nullptr) << opening;
            EXPECT_EQ(asked->_instantiatedGO->find("Panel/TitleLabel")->getComponent<eng::Label>()->text,
                      question)
                << opening << " opening in " << LanguageName(language);
            // Each question is answered with cancel, so the army stays unbought and the purchase
            // button can ask again in the next pass, four times in all.
            f.Tap(MainMenuFixture::ScreenOf(*asked->_instantiatedGO->find("Panel/CancelButton")));
            f.harness().advance(0.6);
        }
    }
    // Zero after two Persian openings means that the joined question was not passed through the
    // shaper again after it had been shaped.
    EXPECT_EQ(PersianShaper::ShapedAgainCount(), 0u);
}

}  // namespace dc::test
