// LanguageManager and the label components on the real engine: look-ups, shaping, the army question, the
// kept language choice and the change event.
#include "ui/LanguageManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/PreferredLocales.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "ui/LanguageSetting.h"
#include "ui/PersianShaper.h"
#include "ui/SetLanguageText.h"
#include "ui/convertToPersian.h"

namespace {

using testing::HasSubstr;

// The army rows of the game database carry their title as the name of a text key.
struct ArmyRow {
    // The value must be the key's exact name: "FromDB_ArmyTitle_Type1" leads to the English text
    // "Vikings", while "Vikings" itself is no key and makes the look-up throw.
    std::string title;
};

// GoogleTest builds a new fixture for each test, so each one gets its own engine and scene root in
// h. The manager comes from LanguageManager::Get(), which also supplies one when `instance` is
// null. The helpers set the language, put a listening label into the scene and read the unshaped
// table text that the results are compared with.
class LanguageManagerTest : public testing::Test {
protected:
    // Sets the field directly, as a scene's value would be, and so without SetCurrentLanguage,
    // which raises onLanguageChange and stores the choice. The value holds only until the
    // manager's first frame if another choice is stored: there the stored one wins.
    LanguageManager& manager(Languages language) {
        LanguageManager& m = LanguageManager::Get();
        m.currentLanguage = language;
        return m;
    }

    // A node with a label (holding `text`) and, when asked, a SetLanguageText for `key`, started by a frame.
    eng::Label& label(TextType key, bool automatic = true, const std::string& text = "kept") {
        eng::Node& n = h.root().createChild("Label");
        eng::Label& l = n.addComponent<eng::Label>();
        l.text = text;
        auto& s = n.addComponent<SetLanguageText>();
        s.textType = key;
        s.setTextAutomaticlly = automatic;
        // Key and flag have to be set before this frame, since SetLanguageText starts in it and
        // fills the label from them.
        h.advanceFrames(1);
        return l;
    }

    // Gives the table's text before shaping. GetLanguageText answers for the current language
    // only, so the field is switched for the one look-up and put back, without raising the change
    // event. That lets a test call it in the middle of an expression without disturbing the
    // language it works in.
    std::string stored(TextType key, Languages language) {
        LanguageManager& m = LanguageManager::Get();
        const Languages before = m.currentLanguage;
        m.currentLanguage = language;
        std::string text = m.GetLanguageText(key).text;
        m.currentLanguage = before;
        return text;
    }

    dc::test::HeadlessHarness h;
};

TEST_F(LanguageManagerTest, PersianTextComesShapedAndEnglishAsStored) {
    EXPECT_EQ(manager(Languages::Persian).GetLanguageTextText(TextType::Button_Okay),
              PersianShaper::Shape(stored(TextType::Button_Okay, Languages::Persian)));
    // Guards the check above: if Shape returned its input unchanged, the two sides there would be
    // equal without any shaping having happened.
    EXPECT_NE(manager(Languages::Persian).GetLanguageTextText(TextType::Button_Okay),
              stored(TextType::Button_Okay, Languages::Persian));
    EXPECT_EQ(manager(Languages::English).GetLanguageTextText(TextType::Button_Okay), "OK");
}

TEST_F(LanguageManagerTest, MultiLinePersianTextKeepsItsLineBreaks) {
    const std::string text =
        manager(Languages::Persian).GetLanguageTextText(TextType::Dialog_FailedTalkingToServer);
    const std::string written = stored(TextType::Dialog_FailedTalkingToServer, Languages::Persian);
    // With exactly one break, cutting at the first '\n' gives the complete two lines, and the
    // expected text below leaves nothing out.
    ASSERT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
    const auto cut = written.find('\n');
    // Each half is shaped by itself and the first stays first: shaping turns the letters around
    // within a line, not the order of the lines.
    EXPECT_EQ(text, PersianShaper::Shape(written.substr(0, cut)) + "\n" +
                        PersianShaper::Shape(written.substr(cut + 1)));
}

TEST_F(LanguageManagerTest, DatabaseTitleNamesItsKey) {
    EXPECT_EQ(manager(Languages::English).GetLanguageTextText("FromDB_Castle_Type1"), "Wooden Fort");
    // Differs from the key above only in the small t of "type1", so the match of names is
    // case-sensitive.
    EXPECT_THROW(manager(Languages::English).GetLanguageTextText("FromDB_Castle_type1"), std::out_of_range);
}

TEST_F(LanguageManagerTest, MissingTextIsAnOutOfRangeErrorNamingTheKey) {
    LanguageManager& m = manager(Languages::English);
    m.languageTextPackages.clear();
    try {
        m.GetLanguageText(TextType::Dialog_Shop);
        // Without this a look-up that returned quietly would let the test pass, as the check on
        // the message sits in the catch block.
        FAIL() << "found a text that is not there";
    } catch (const std::out_of_range& e) {
        EXPECT_THAT(e.what(), HasSubstr("English text for the key Dialog_Shop"));
    }
}

// The parts are joined by line breaks in the order question, "to buy", army, and the mark follows
// the army directly. Persian puts the army in the middle instead, as the next test shows.
TEST_F(LanguageManagerTest, EnglishArmyQuestionEndsWithTheArmyAndAQuestionMark) {
    EXPECT_EQ(manager(Languages::English).GetLanguageTextArmy(ArmyRow{"FromDB_ArmyTitle_Type1"}),
              "Do you want\nto buy\nVikings?");
}

TEST_F(LanguageManagerTest, PersianArmyQuestionEndsWithToBuyAndIsShapedOnceByTheDialog) {
    LanguageManager& m = manager(Languages::Persian);
    const std::string question = m.GetLanguageTextArmy(ArmyRow{"FromDB_ArmyTitle_Type5"});
    const std::string toBuy = stored(TextType::FromCode_ArmyPageConfirmArmyType_ToBuy, Languages::Persian);
    // The ending is compared with the unshaped text. Were the lines shaped already here, the
    // dialog's title setter would shape them a second time.
    EXPECT_TRUE(question.ends_with("\n" + toBuy));
    // The dialog title setter shapes the title; each line then reads as the shaped text of its key.
    EXPECT_EQ(PersianShaper::Shape(question),
              PersianShaper::Shape(
                  stored(TextType::FromCode_ArmyPageConfirmArmyType_DoYouWant, Languages::Persian)) +
                  "\n" + m.GetLanguageTextText(TextType::FromDB_ArmyTitle_Type5) + "\n" +
                  PersianShaper::Shape(toBuy));
}

TEST_F(LanguageManagerTest, ArmyWithAnUnknownTitleIsAnError) {
    EXPECT_THROW(manager(Languages::English).GetLanguageTextArmy(ArmyRow{"Vikings"}), std::out_of_range);
}

TEST_F(LanguageManagerTest, LabelTakesTextFontAndSizeOfItsKeyInEachLanguage) {
    LanguageManager& m = manager(Languages::Persian);
    const eng::Label& l = label(TextType::Dialog_GameResult_YouWon);
    // A copy, so that the Persian values are still at hand for the comparison after the switch.
    const LanguageText persian = m.GetLanguageText(TextType::Dialog_GameResult_YouWon);
    EXPECT_EQ(l.text, PersianShaper::Shape(persian.text));
    EXPECT_EQ(l.font, persian.font);
    EXPECT_EQ(l.fontSize, persian.fontSize);

    // No frame is advanced between the switch and the checks: the labels refresh inside this call,
    // through the change event.
    m.SetCurrentLanguage(Languages::English);
    const LanguageText& english = m.GetLanguageText(TextType::Dialog_GameResult_YouWon);
    ASSERT_NE(english.fontSize, persian.fontSize);  // so that the switch shows
    EXPECT_EQ(l.text, "Victory!");
    EXPECT_EQ(l.font, english.font);
    EXPECT_EQ(l.fontSize, english.fontSize);
}

TEST_F(LanguageManagerTest, LabelWithoutAutomaticTextTakesOnlyFontAndSize) {
    LanguageManager& m = manager(Languages::Persian);
    // With the flag off the text belongs to whoever writes the label, here a running time, and a
    // refresh must leave "12:34" alone while font and size still follow the key.
    const eng::Label& l = label(TextType::Dialog_LifeStore_LeftTime, false, "12:34");
    EXPECT_EQ(l.text, "12:34");
    EXPECT_EQ(l.font, m.GetLanguageText(TextType::Dialog_LifeStore_LeftTime).font);
    EXPECT_EQ(l.fontSize, m.GetLanguageText(TextType::Dialog_LifeStore_LeftTime).fontSize);
}

TEST_F(LanguageManagerTest, SwitchingLanguageRefreshesLabelsOnce) {
    LanguageManager& m = manager(Languages::Persian);
    const eng::Label& l = label(TextType::Dialog_GameResult_YouWon);
    int raised = 0;
    m.onLanguageChange.add([&] { ++raised; });
    m.SetCurrentLanguage(Languages::English);
    EXPECT_EQ(l.text, "Victory!");
    // English is already current, so nothing is raised and the count stays at 1. The switch back
    // to Persian is a real change and brings it to 2.
    m.SetCurrentLanguage(Languages::English);
    EXPECT_EQ(raised, 1);
    m.SetCurrentLanguage(Languages::Persian);
    EXPECT_EQ(l.text, m.GetLanguageTextText(TextType::Dialog_GameResult_YouWon));
    EXPECT_EQ(raised, 2);
}

TEST_F(LanguageManagerTest, DestroyedLabelStopsListening) {
    LanguageManager& m = manager(Languages::Persian);
    label(TextType::Button_Okay);
    // Taken after label() has run its frame, so the label's own listener is in the count and its
    // removal shows as exactly one less.
    const size_t listening = m.onLanguageChange.listenerCount();
    h.root().find("Label")->destroy();
    h.advanceFrames(1);
    EXPECT_EQ(m.onLanguageChange.listenerCount(), listening - 1);
    m.SetCurrentLanguage(Languages::English);  // must not reach the destroyed label
}

TEST_F(LanguageManagerTest, ChosenLanguageIsKeptForTheNextRun) {
    LanguageManager& first = manager(Languages::Persian);
    first.SetCurrentLanguage(Languages::English);
    EXPECT_EQ(LanguageSetting::Load(LanguageSetting::DefaultPath()), Languages::English);
    EXPECT_FALSE(std::filesystem::exists(LanguageSetting::DefaultPath() + ".tmp"));

    // Stands in for a restart. The instance has to be gone before the manager is fetched again, or
    // the old one, which is English already, would answer and prove nothing about the stored file.
    first.node().destroy();
    h.advanceFrames(1);
    ASSERT_EQ(LanguageManager::instance, nullptr);
    LanguageManager& next = manager(Languages::Persian);  // the scene says Persian
    // The stored choice is taken up in the new manager's first frame and replaces the Persian set
    // just before.
    h.advanceFrames(1);
    EXPECT_EQ(next.GetCurrentLanguage(), Languages::English);
}

TEST_F(LanguageManagerTest, StoredChoiceReachesLabelsThatStartedWithTheSceneLanguage) {
    LanguageSetting::Save(LanguageSetting::DefaultPath(), Languages::English);
    eng::Node& n = h.root().createChild("Label");
    eng::Label& l = n.addComponent<eng::Label>();
    n.addComponent<SetLanguageText>().textType = TextType::Button_Okay;
    // The label is set up before the manager and both start in the same frame. Even if the label
    // begins with Persian, the stored English has to reach it by the end of that frame.
    manager(Languages::Persian);
    h.advanceFrames(1);
    EXPECT_EQ(l.text, "OK");
}

TEST(LanguageManagerDevice, UntilThePlayerHasChosenTheLanguageIsTheDevicesOwn) {
    // Damaged means that a file is there but cannot be read as a choice: it lacks its closing
    // brace and names a language the game does not have.
    enum class Stored { None, Persian, English, Damaged };
    struct Case {
        const char* what;
        std::vector<std::string> device;
        Stored stored;
        Languages expected;
    };
    const Case cases[] = {
        {"a Persian device", {"fa"}, Stored::None, Languages::Persian},
        {"an English device", {"en"}, Stored::None, Languages::English},
        {"only the most preferred language counts", {"de", "fa"}, Stored::None, Languages::English},
        {"a device that names no language", {}, Stored::None, Languages::English},
        {"the player's choice beats the device", {"en"}, Stored::Persian, Languages::Persian},
        {"the player's choice beats the device", {"fa"}, Stored::English, Languages::English},
        {"a damaged choice counts as none", {"en"}, Stored::Damaged, Languages::English},
        {"a damaged choice counts as none", {"fa"}, Stored::Damaged, Languages::Persian},
    };
    for (const Case& c : cases) {
        dc::test::HeadlessHarness h;
        // Set before the first frame, in which the manager settles its language.
        eng::PreferredLocales::setOverride(c.device);
        if (c.stored == Stored::Damaged)
            std::ofstream(LanguageSetting::DefaultPath()) << "{\"language\": \"Klingon\"";
        else if (c.stored != Stored::None)
            LanguageSetting::Save(LanguageSetting::DefaultPath(),
                                  c.stored == Stored::Persian ? Languages::Persian : Languages::English);
        LanguageManager& m = LanguageManager::Get();
        // Starts from the opposite of the expected language, so a manager that did nothing fails
        // each case. For the device {"fa"} with nothing stored, it starts in English and must turn
        // to Persian.
        m.currentLanguage = c.expected == Languages::Persian ? Languages::English : Languages::Persian;
        h.advanceFrames(1);
        EXPECT_EQ(m.GetCurrentLanguage(), c.expected) << c.what;
        // Load gives a value only where the case saved a real choice. A language taken from the
        // device must not be written, or it would count as the player's choice from then on.
        EXPECT_EQ(LanguageSetting::Load(LanguageSetting::DefaultPath()).has_value(),
                  c.stored == Stored::Persian || c.stored == Stored::English)
            << c.what << ": following the device stores no choice";
    }
}

TEST_F(LanguageManagerTest, SecondManagerDestroysItselfAndTheFirstStays) {
    LanguageManager& first = LanguageManager::Get();
    // Added directly rather than through Get(), which would hand back the first manager. The frame
    // then removes the whole node, not just the component.
    h.root().createChild("Another").addComponent<LanguageManager>();
    h.advanceFrames(1);
    EXPECT_EQ(LanguageManager::instance, &first);
    EXPECT_EQ(h.root().find("Another"), nullptr);
}

TEST_F(LanguageManagerTest, ManagerSurvivesSceneChanges) {
    LanguageManager& m = LanguageManager::Get();
    // The new scene's builder adds nothing, so the same address afterwards means the manager was
    // carried over.
    h.loadScene("next", [](eng::Scene&) {});
    EXPECT_EQ(LanguageManager::instance, &m);
}

TEST_F(LanguageManagerTest, ConvertToPersianShapesTheLabelsOwnTextAtStart) {
    eng::Node& n = h.root().createChild("Title");
    eng::Label& l = n.addComponent<eng::Label>();
    l.text = "سلام\nHello";
    n.addComponent<convertToPersian>();
    h.advanceFrames(1);
    // Four letters become three glyphs in reversed order: the isolated meem, lam and alef joined
    // into one final form, then the initial seen. The line without Persian letters is left as it
    // was, and the lines keep their order.
    EXPECT_EQ(l.text, "\uFEE1\uFEFC\uFEB3\nHello");
    EXPECT_TRUE(l.wrapFromRightEnd) << "a wrapped Persian line starts with its right words";
}

}  // namespace
