// Templates and records of the match scene's dialogs.
#include "scenes/MatchDialogs.h"

#include "match/GameplayManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TapArea.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "scenes/SoundSetup.h"
#include "scenes/UiKit.h"
#include "shell/VolumeSwitcher.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/LevelUpNotice.h"
#include "ui/MatchDecisionText.h"
#include "ui/SetLanguageText.h"

using namespace ui_kit;

namespace {

// Builds the match dialogs as node trees kept outside the scene, and enters a record for each on
// the scene's DialogManager. Build runs through them one after the other: a frame is made, its
// panel filled, the tree handed to Keep, and the record given the names of its buttons and its
// tweens. Values that change with the match are not written here; bindings and small components on
// the nodes supply them. Records, tweens and listeners find their nodes by name, so a renamed node
// needs its strings changed too. PrepareTemplates has to come last, since it works on what Keep
// has gathered.
constexpr eng::Vec2 kResultPanel{680, 600};
// The layout and the end of the banner's tween share this value, so the banner comes to rest where
// it was placed. Negative y is up: on a panel 600 high the top edge is at -300, and the banner's
// centre lies 15 below it.
constexpr float kResultBannerY = -285;
constexpr eng::Vec2 kHealthBarSize{200, 26};
constexpr eng::Vec2 kXPBarSize{400, 34};
const eng::Color kLevelUpText = eng::Color::fromBytes(0x2E, 0x7D, 0x32);

// Draws a backing picture in layer 2 and the coloured fill above it in layer 3. The caller gets
// the fill's component back, so that it can put a value binding on the same node.
eng::FillSprite& FillBar(eng::Node& parent, const std::string& name, eng::Vec2 size, eng::Vec2 at,
                         eng::Color colour) {
    PictureChild(parent, name + "Back", "HUD/progressBar_back", size, at, 2);
    eng::Node& fill = parent.createChild(name);
    fill.setLocalPosition({at.x, at.y, 0});
    auto& bar = fill.addComponent<eng::FillSprite>();
    bar.picture = "HUD/progressBar_fill";
    // Leaves a rim of the backing visible, 6 pixels left and right and 5 above and below: a 200 x
    // 26 health bar gets a fill of 188 x 16.
    bar.size = {size.x - 12, size.y - 10};
    bar.color = colour;
    // Empty until the binding the caller adds writes the real share.
    bar.fillAmount = 0;
    bar.sortingOrder = 3;
    return bar;
}

// Each side's castle health left, as a bar coloured by the result and a percentage; under it, when the
// shares decided the match, the line that says so.
void ResultCastleHealth(eng::Node& panel) {
    eng::Node& row = panel.createChild("CastleHealth");
    row.setLocalPosition({0, -165, 0});
    PictureChild(row, "Icon", "UI/ic_health", {40, 40}, {0, 14}, 2);
    // The two halves are built alike and differ in their name, their x and the side given to the
    // bindings, so a change here reaches both castles.
    for (PlayersSide side : {PlayersSide::PlayerOne, PlayersSide::PlayerTwo}) {
        const bool mine = side == PlayersSide::PlayerOne;
        const float x = mine ? -165 : 165;
        eng::Node& half = row.createChild(mine ? "PlayerOne" : "PlayerTwo");
        half.setLocalPosition({x, 0, 0});
        eng::Label& name = Text(half, "Name", "", 22, {0, -6}, kPanelText, 2);
        name.font = "Bold";
        // The halves' centres are 330 apart, so two names at their full 260 still leave 70 pixels
        // between them.
        name.fitWidth = 260;
        ShowPlayerValue(name.node(), PlayerUIItems::nickname, side);
        // The bar is moved 30 to the left to make room for the percentage: 200 wide around -30, it
        // runs from -130 to 70, and the number is placed at 110.
        ShowPlayerValue(FillBar(half, "Bar", kHealthBarSize, {-30, 26}, kPanelText).node(),
                        PlayerUIItems::CastleHealthProgressWithColor, side);
        eng::Label& percent = Text(half, "Percent", "", 24, {110, 24}, kPanelText, 3);
        percent.font = "Bold";
        OutlineForField(percent, 2);
        ShowPlayerValue(percent.node(), PlayerUIItems::CastleHealthPercent, side);
    }
    eng::Label& decided =
        KeyText(panel, "Decision", TextType::Result_DecidedByHealth, {0, -108}, kPanelText, 2);
    // Switched off and emptied because this line belongs only to matches decided by the health
    // shares; MatchDecisionText, added below, looks after it.
    decided.node().getComponent<SetLanguageText>()->setTextAutomaticlly = false;
    decided.text = "";
    decided.fitWidth = 620;
    decided.node().addComponent<MatchDecisionText>();
}

// The XP bar after the match: the level in its star, "XP / required" over the bar. The labels come
// before the bar, so that they listen when the bar starts them.
void ResultXPBar(eng::Node& panel) {
    eng::Node& xp = panel.createChild("XPProgress");
    xp.setLocalPosition({0, 18, 0});
    eng::Node& badge = PictureChild(xp, "LevelBadge", "UI/ic_xp", {70, 70}, {-235, 0}, 4);
    eng::Label& level = Text(badge, "Level", "0", 26, {0, 3}, eng::Color::white(), 5);
    level.font = "Bold";
    OutlineForField(level, 2);
    ShowPlayerValue(level.node(), PlayerUIItems::LevelWithXPProgress);
    // Makes one piece of the "XP / required" line. The slash is centred on 20, the bar's own
    // centre, while the XP is right-aligned at 14 and the requirement left-aligned at 26, so
    // longer numbers grow away from the slash instead of over it.
    const auto count = [&xp](const std::string& name, float x, eng::TextAlign align) -> eng::Label& {
        eng::Label& label = Text(xp, name, "0", 20, {x, 0}, eng::Color::white(), 5);
        label.font = "Bold";
        label.align = align;
        OutlineForField(label, 2);
        return label;
    };
    ShowPlayerValue(count("XP", 14, eng::TextAlign::Right).node(), PlayerUIItems::XPWithProgress);
    count("Slash", 20, eng::TextAlign::Center).text = "/";
    ShowPlayerValue(count("RequiredXP", 26, eng::TextAlign::Left).node(),
                    PlayerUIItems::RequiredXPWithXPProgress);
    // Drawn in layers 2 and 3, under the numbers in layer 5 and the badge in layer 4. The bar is
    // 400 wide around 20, so its left end at -180 lies under the 70 wide badge centred on -235
    // only by the badge's edge.
    ShowPlayerValue(FillBar(xp, "Bar", kXPBarSize, {20, 0}, eng::Color::fromBytes(0x4A, 0x6C, 0xF0)).node(),
                    PlayerUIItems::XPProgress);
}

// The news of the match: a level reached with its new arena, and an army waiting to be bought.
void ResultNews(eng::Node& panel) {
    eng::Node& levelUp = panel.createChild("LevelUp");
    levelUp.setLocalPosition({0, 82, 0});
    eng::Node& content = levelUp.createChild("Content");
    eng::Label& level = KeyText(content, "Level", TextType::Result_LevelUp, {0, 0}, kLevelUpText, 3);
    // Both labels start blank, since most of this block makes sense only after a level-up;
    // LevelUpNotice on the outer node handles them as one notice.
    level.node().getComponent<SetLanguageText>()->setTextAutomaticlly = false;
    level.text = "";
    eng::Label& arena = KeyText(content, "Arena", TextType::Result_NewArena, {0, 34}, kPanelText, 3);
    arena.node().getComponent<SetLanguageText>()->setTextAutomaticlly = false;
    arena.text = "";
    levelUp.addComponent<LevelUpNotice>();

    eng::Node& army = panel.createChild("NewArmy");
    army.setLocalPosition({0, 150, 0});
    eng::Label& hint = KeyText(army, "Label", TextType::Result_NewArmyAvailable, {0, 0}, kPanelText, 3);
    hint.fitWidth = 560;
    // Bound to the outer node rather than to the label, and that same "NewArmy" node is the one
    // Build's scale tween names.
    ShowPlayerValue(army, PlayerUIItems::NewArmyAvailable);
}

}  // namespace

// Turns the match code's own dialog names into the UI's, so that callers of the scene parts need
// not know DialogTypes. The starter dialog has no entry here because the HUD opens it through its
// own hooks. The switch has no default, which lets a compiler warn when a new MatchDialog is left
// out; the return after it serves values outside the enum.
DialogTypes MatchDialogs::TypeOf(MatchDialog dialog) {
    switch (dialog) {
        case MatchDialog::ConnectionLoss:
            return DialogTypes::ConnectionLoss;
        case MatchDialog::InGamePauseMenu:
            return DialogTypes::InGamePauseMenu;
        case MatchDialog::ConfirmDialog:
            return DialogTypes::ConfirmDialog;
        case MatchDialog::WinDialog:
            return DialogTypes::WinDialog;
        case MatchDialog::LooseDialog:
            return DialogTypes::LooseDialog;
        case MatchDialog::SaveFailed:
            return DialogTypes::saveFailed;
    }
    return DialogTypes::ConnectionLoss;
}

// Goes through templates_ as it stands at the time of the call, the dimmed background included. A
// template kept later would not be made ready.
void MatchDialogs::PrepareTemplates() {
    eng::Renderer& renderer = eng::Engine::current().renderer();
    for (const auto& templ : templates_) {
        // The templates carry their texts in the current language from now on (a copy still sets them
        // itself when it starts), so that the renderer can make them ready too.
        auto fill = [](auto& self, eng::Node& node) -> void {
            for (SetLanguageText* text : node.getComponents<SetLanguageText>()) {
                // The label is lent to the text component for this one update. It is taken back
                // right after, so that the template's component does not go on pointing at the
                // template's own label when copies are made from it.
                text->plainText = node.getComponent<eng::Label>();
                text->UpdateText();
                text->plainText = nullptr;
            }
            // A lambda cannot call itself by name, so it receives itself as its first argument and
            // passes itself on to each child.
            for (size_t i = 0; i < node.childCount(); ++i)
                self(self, node.child(i));
        };
        fill(fill, *templ);
        renderer.prepare(*templ);
    }
}

// Takes ownership and returns a reference that stays good while templates_ grows: the vector may
// move its pointers, but the nodes themselves stay where they are. They live as long as this
// component, which therefore has to outlast their use by the manager.
eng::Node& MatchDialogs::Keep(std::unique_ptr<eng::Node> templ) {
    templates_.push_back(std::move(templ));
    return *templates_.back();
}

// In each block the panel reference stays usable after the tree is moved into Keep, because only
// the owning pointer changes hands; the local `t` is empty from then on.
MatchDialogs& MatchDialogs::Build(eng::Node& owner, DialogManager& manager) {
    auto& self = owner.addComponent<MatchDialogs>();

    manager.backgroundTemplate = &self.Keep(DialogBackground());

    // Who starts: one of two texts, chosen when it opens.
    {
        auto t = Frame("StarterPlayer", "Dialogs/panel_wide", {720, 200});
        eng::Node& p = Panel(*t);
        eng::Node& ribbon = PictureChild(p, "Ribbon", "Dialogs/titleRibbon", {460, 86}, {0, -110}, 1);
        eng::Label& ask =
            KeyText(ribbon, "Title", TextType::Dialog_StarterPlayer_Title, {0, -8}, eng::Color::white(), 2);
        ask.outlineColor = kOutline;
        ask.outlineWidth = 2;
        // Comes to 328 of the ribbon's 460 pixels, which keeps a long title off the ribbon's ends.
        ask.fitWidth = 460 * 0.8f - 40;  // as the kit's ribbons
        // Each side's text sits under a binding that shows it when that side moves first.
        for (PlayersSide side : {PlayersSide::PlayerOne, PlayersSide::PlayerTwo}) {
            const bool mine = side == PlayersSide::PlayerOne;
            eng::Node& starter = p.createChild(mine ? "PlayerOneStarts" : "PlayerTwoStarts");
            // Hidden at first, so that neither text shows before the binding on its parent has
            // chosen. Both lie on the same spot and would be drawn over each other.
            KeyText(starter, mine ? "YouStart" : "OpponentWillStart",
                    mine ? TextType::Dialog_StarterPlayer_YouStart
                         : TextType::Dialog_StarterPlayer_OpponentWillStart,
                    {0, 10}, kPanelText, 2)
                .node()
                .setActive(false);
            ShowPlayerValue(starter, PlayerUIItems::StarterPlayer, side);
        }
        Dialog& d = manager.AddDialog(Record(DialogTypes::StarterPlayer, self.Keep(std::move(t)), 30));
        d.OpenSFX = "";
        d.CloseSFX = "";
        // The ribbon grows from nothing to full size, starting 0.15 seconds in and ending at 0.65.
        // Its elementName has to match the child made above.
        d.dialogElementTweens.push_back({.elementName = "Ribbon",
                                         .start = {0, 0, 0},
                                         .end = {1, 1, 1},
                                         .tweenType = TweenType::Scale,
                                         .duration = 0.5f,
                                         .delay = 0.15f,
                                         .easeType = eng::Ease::OutBack});
    }

    // Results: a banner with the title, both castles' health left, the rewards, the XP bar with the
    // level, the news of a level-up or a new army, and the way on.
    for (bool won : {true, false}) {
        auto t = Frame(won ? "WinDialog" : "LooseDialog", "Dialogs/panel_medium", kResultPanel);
        eng::Node& p = Panel(*t);
        eng::Node& banner = PictureChild(p, "Banner", won ? "Dialogs/banner_win" : "Dialogs/banner_lose",
                                         {500, 196}, {0, kResultBannerY}, 1);
        // The result is written on the banner's ribbon (its band lies 23 pixels below the banner's
        // centre) and moves in with it.
        eng::Label& title =
            KeyText(banner, "TitleLabel",
                    won ? TextType::Dialog_GameResult_YouWon : TextType::Dialog_GameResult_YouLoose, {0, 21},
                    eng::Color::white(), 2);
        title.outlineColor = kOutline;
        title.outlineWidth = 3;
        title.fitWidth = 340;
        // The rows run down the panel at fixed heights: castle health at -165, the decision line
        // at -108, rewards at -50, the XP bar at 18, the level-up at 82, the new army at 150 and
        // the button at 228. The helpers hold their own y, so moving or enlarging one row means
        // checking its neighbours.
        ResultCastleHealth(p);
        // What the match brought: coins and XP.
        eng::Node& rewards = p.createChild("Rewards");
        rewards.setLocalPosition({0, -50, 0});
        PictureChild(rewards, "CoinIcon", "UI/ic_coin", {48, 48}, {-150, 0}, 2);
        eng::Label& coins = Text(rewards, "CoinText", "", 34, {-85, 0}, kPanelText, 2);
        coins.font = "Bold";
        ShowPlayerValue(coins.node(), PlayerUIItems::GainedCoin);
        PictureChild(rewards, "XPIcon", "UI/ic_xp", {48, 48}, {40, 0}, 2);
        eng::Label& xp = Text(rewards, "XPText", "", 34, {105, 0}, kPanelText, 2);
        xp.font = "Bold";
        ShowPlayerValue(xp.node(), PlayerUIItems::GainedXP);
        ResultXPBar(p);
        ResultNews(p);
        KeyButton(p, "ConfirmButton", won ? "green" : "gold", TextType::Button_ToHome, {0, 228});
        // Win and lose share the whole layout and differ in the banner, the title, the button's
        // colour and the type of the record.
        Dialog& d = manager.AddDialog(
            Record(won ? DialogTypes::WinDialog : DialogTypes::LooseDialog, self.Keep(std::move(t)), 40));
        d.WithBackground = true;
        d.BackgroundTransparency = 55;
        d.ConfirmButtonGOName = "ConfirmButton";
        // The delays set the order on screen, not the order of these entries: the banner moves
        // from 0.2 to 0.8 seconds, the rewards grow from 0.5 to 1.0 and the army news from 0.6 to
        // 1.0.
        d.dialogElementTweens.push_back({.elementName = "Rewards",
                                         .start = {0, 0, 0},
                                         .end = {1, 1, 1},
                                         .tweenType = TweenType::Scale,
                                         .duration = 0.5f,
                                         .delay = 0.5f,
                                         .easeType = eng::Ease::OutBack});
        // The army news comes in after its binding has decided whether it shows.
        d.dialogElementTweens.push_back({.elementName = "NewArmy",
                                         .start = {0, 0, 0},
                                         .end = {1, 1, 1},
                                         .tweenType = TweenType::Scale,
                                         .duration = 0.4f,
                                         .delay = 0.6f,
                                         .easeType = eng::Ease::OutBack});
        // Drops the banner by 70 pixels, from -355 to its resting place at -285, with a bounce at
        // the end.
        d.dialogElementTweens.push_back({.elementName = "Banner",
                                         .start = {0, kResultBannerY - 70, 0},
                                         .end = {0, kResultBannerY, 0},
                                         .tweenType = TweenType::Position,
                                         .duration = 0.6f,
                                         .delay = 0.2f,
                                         .easeType = eng::Ease::OutBounce});
    }

    // A question with yes and no under "Are you sure?"; the caller sets the question (the resign one until
    // then).
    {
        auto t = Frame("ConfirmDialog", "Dialogs/panel_medium", {620, 380});
        eng::Node& p = Panel(*t);
        Ribbon(p, TextType::Dialog_Confirm_Title, {0, -175});
        // Its lines are the table's own; a longer one is drawn smaller rather than broken.
        eng::Label& title =
            KeyText(p, "TitleLabel", TextType::FromCode_SureToResign, {0, -30}, kPanelText, 2);
        title.fitWidth = 540;
        // Takes the same size as the frame above; if the dialog is resized, both have to change,
        // or the buttons leave their place at the bottom edge.
        const float row = BottomRowY({620, 380});
        // Two buttons 220 wide at -135 and 135 cover -245 to -25 and 25 to 245, which leaves a gap
        // of 50 between them and 65 to each side of the 620 wide panel.
        KeyButton(p, "ConfirmButton", "red", TextType::Dialog_Confirm_Confirm, {-135, row}, {220, 80});
        KeyButton(p, "CancelButton", "green", TextType::Dialog_Confirm_Cancel, {135, row}, {220, 80});
        Dialog& d = manager.AddDialog(Record(DialogTypes::ConfirmDialog, self.Keep(std::move(t)), 50));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.CancelButtonGOName = "CancelButton";
        // The keys begin on the answer that changes nothing, so a hasty press does not give up the
        // match.
        d.keysStartOn = "CancelButton";
    }

    // The pause menu: sound and music switches, resign (confirm) and close.
    {
        auto t = Frame("InGamePauseMenu", "Dialogs/panel_medium", {560, 470});
        eng::Node& p = Panel(*t);
        PictureChild(p, "PauseIcon", "HUD/pauseButton", {84, 84}, {0, -225}, 2);
        SwitchRow(p, "Sound", TextType::Dialog_InGamePauseMenu_Sound, "UI/ic_sound_on", -125);
        SwitchRow(p, "Music", TextType::Dialog_InGamePauseMenu_Music, "UI/ic_music", -55);
        // This menu does not pause the match: the player is told so on the menu itself.
        eng::Node& note = p.createChild("MatchGoesOn");
        note.setLocalPosition({0, 32, 0});
        PictureChild(note, "Icon", "UI/ic_timer", {40, 40}, {-215, 0}, 2);
        eng::Label& noteText =
            KeyText(note, "Label", TextType::Dialog_InGamePauseMenu_MatchGoesOn, {22, 0}, kPanelText, 2);
        noteText.fitWidth = 410;
        // The button is 84 high, and BottomRowY is told so, to place this taller button by its
        // real height.
        KeyButton(p, "ResignButton", "red", TextType::Dialog_InGamePauseMenu_Resign,
                  {0, BottomRowY({560, 470}, 84)}, {280, 84});
        // Hung on the button itself, so that it moves with it; the lookup needs the button to have
        // been made first. At -100 the 40 wide icon covers -120 to -80, inside the button's left
        // edge at -140.
        PictureChild(*p.find("ResignButton"), "Icon", "UI/ic_resign", {40, 40}, {-100, -4}, 3);
        // Centred 30 pixels in from the panel's top right corner, which lies at 280, -235.
        ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {250, -205}, 3);
        Dialog& d = manager.AddDialog(Record(DialogTypes::InGamePauseMenu, self.Keep(std::move(t)), 20));
        d.WithBackground = true;
        // Resigning uses the record's confirm slot, so it reaches listeners as a confirmation;
        // leaving the menu goes through the close button.
        d.ConfirmButtonGOName = "ResignButton";
        d.CloseButtonGOName = "CloseButton";
        d.keysStartOn = "CloseButton";
        // The paths start at the dialog's root and name the rows SwitchRow made above. This has to
        // follow AddDialog, as the switches are connected through the record.
        ConnectSwitch(d, "Panel/Sound", VolumeSwitcherTypes::SFXVolume);
        ConnectSwitch(d, "Panel/Music", VolumeSwitcherTypes::MusicVolume);
    }

    // The connection is gone: retry.
    {
        auto t = Frame("ConnectionLoss", "Dialogs/panel_medium", {600, 360});
        eng::Node& p = Panel(*t);
        eng::Label& text =
            KeyText(p, "TitleLabel", TextType::Dialog_InternetConnectionFailed, {0, -40}, kPanelText, 2);
        // A whole sentence stands here, so it gets a width to be broken at, where the one-line
        // titles use fitWidth to shrink.
        text.maxWidth = 520;
        KeyButton(p, "ConfirmButton", "gold", TextType::Button_Retry, {0, BottomRowY({600, 360})});
        // What a retry does is not set here: MatchSceneDirector::WireMatch puts the listener on
        // this record.
        Dialog& d = manager.AddDialog(Record(DialogTypes::ConnectionLoss, self.Keep(std::move(t)), 60));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.hideOnConfirm = false;  // only a working retry hides it
    }

    // The match end could not be saved: why, what to do, and retry. The result waits in memory.
    {
        auto t = Frame("SaveFailed", "Dialogs/panel_medium", {680, 420});
        eng::Node& p = Panel(*t);
        PictureChild(p, "Ribbon", "Dialogs/titleRibbon", {620, 96}, {0, -200}, 1);
        eng::Label& title =
            KeyText(p, "TitleLabel", TextType::Dialog_SaveFailed_Title, {0, -206}, eng::Color::white(), 2);
        title.outlineColor = kOutline;
        title.outlineWidth = 2;
        // The three reasons lie on the same spot, and the listener below leaves one of them
        // visible. Their names are written again there, twice, and must agree, because the result
        // of find is used without a check.
        const std::pair<const char*, TextType> reasons[] = {
            {"DiskFull", TextType::Dialog_SaveFailed_DiskFull},
            {"ReadOnly", TextType::Dialog_SaveFailed_ReadOnly},
            {"Other", TextType::Dialog_SaveFailed_Other}};
        for (const auto& [name, key] : reasons) {
            KeyText(p, name, key, {0, -30}, kPanelText, 2).maxWidth = 600;
        }
        KeyButton(p, "ConfirmButton", "gold", TextType::Button_Retry, {0, BottomRowY({680, 420})});
        Dialog& d = manager.AddDialog(Record(DialogTypes::saveFailed, self.Keep(std::move(t)), 70));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.hideOnConfirm = false;  // only a save that worked hides it
        Dialog* record = &d;
        // Asks for the problem at each opening, so a second failure with another cause shows its
        // own text. The listener keeps the record's address, so the record must stay in place for
        // as long as the dialog can open.
        d.OnDialogOpened.add([record] {
            const StorageProblem problem = GameplayManager::instance != nullptr
                                               ? GameplayManager::instance->results.saveProblem()
                                               : StorageProblem::Other;
            // Whatever is neither a full disk nor a read-only one falls to "Other", as does a
            // missing GameplayManager.
            const char* shown = problem == StorageProblem::DiskFull   ? "DiskFull"
                                : problem == StorageProblem::ReadOnly ? "ReadOnly"
                                                                      : "Other";
            // Works on the opened copy and leaves the template with its three texts, so the next
            // opening starts from the same state.
            eng::Node& panel = *record->_instantiatedGO->find("Panel");
            for (const char* name : {"DiskFull", "ReadOnly", "Other"}) {
                // Made a std::string so that the characters are compared; two const char* would
                // compare their addresses.
                panel.find(name)->setActive(std::string(name) == shown);
            }
        });
    }
    // Last, when the templates have their final content.
    self.PrepareTemplates();
    return self;
}
