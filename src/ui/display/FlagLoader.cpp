// The flag picker's cells, selection and saving.
#include "ui/display/FlagLoader.h"

#include <exception>
#include <string>

#include "data/ORMLayer.h"
#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "ui/display/FlagElementScrollView.h"

// Fills the flag picker and keeps its selection in step with the stored flag. The first onEnable
// copies the template once per catalogue flag and finds the player's flag among them; later ones
// only mark the last selected cell again. A tap comes back through FlagClicked, which writes to
// the database, then moves the marks, then updates the player's profile and raises its event. The
// cell's index links it to its entry in flags.
Player* FlagLoader::PlayerOne() {
    return GameplayManager::instance != nullptr ? GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)
                                                : nullptr;
}

void FlagLoader::onEnable() {
    if (!initialized) {
        // Set before building, so a failed build is not tried again at the next enable.
        initialized = true;
        BuildCells();
    }
    // With an empty picker this does nothing, because the index is then outside the cell list.
    SetToSelected(lastSelectedIndex);
}

void FlagLoader::BuildCells() {
    if (flagTemplate == nullptr || parentGrid == nullptr || ORMLayer::instance == nullptr) {
        eng::Log::error("FlagLoader: no cell template, grid or database; the picker stays empty");
        return;
    }
    flags = ORMLayer::instance->GetFlags();
    if (flags.empty()) {
        eng::Log::error("FlagLoader: the flag catalogue is empty");
        return;
    }
    Player* player = PlayerOne();
    // Without a player the id is -1, and unless a flag carries that id the search ends in the
    // fallback to index 0.
    const int currentId = player != nullptr ? player->userProfile.flag.id : -1;
    bool found = false;
    for (size_t i = 0; i < flags.size(); ++i) {
        const Flag& flag = flags[i];
        eng::Node& copy = eng::Node::instantiate(*flagTemplate, *parentGrid, {0, 0, 0});
        copy.setActive(true);
        copy.setName("Flag _ " + std::to_string(i));
        auto* cell = copy.getComponent<FlagElementScrollView>();
        if (cell == nullptr) {
            eng::Log::error("FlagLoader: the cell template has no FlagElementScrollView");
            copy.destroy();
            continue;
        }
        cell->Bind(*this, static_cast<int>(i));
        // Hides the marks whatever state the template had them in; onEnable marks the one selected
        // cell after the build.
        cell->Reset();
        flagElementScrollViews.push_back(cell);
        if (copy.childCount() > 0) {
            if (auto* pattern = copy.child(0).getComponent<eng::Sprite>()) {
                pattern->picture = flag.flagPattern;
                eng::Color colour = eng::Color::white();
                if (!eng::Color::tryParse(flag.flagColor, colour)) {
                    eng::Log::warning("FlagLoader: flag ", flag.id, " has no readable colour \"",
                                      flag.flagColor, "\"");
                }
                pattern->color = colour;
            }
        }
        if (flag.id == currentId) {
            lastSelectedIndex = static_cast<int>(i);  // with several matches the last one wins
            found = true;
        }
    }
    if (!found) {
        eng::Log::warning("FlagLoader: the player's flag ", currentId,
                          " is not in the catalogue; the first flag is shown selected");
        lastSelectedIndex = 0;
    }
}

void FlagLoader::SetToSelected(int index) {
    if (index < 0 || index >= static_cast<int>(flagElementScrollViews.size())) {
        return;
    }
    // The old cell is reset before the new one is selected. When both are the same cell, as on
    // enabling, the reverse order would leave it unmarked.
    if (lastSelectedIndex >= 0 && lastSelectedIndex < static_cast<int>(flagElementScrollViews.size())) {
        flagElementScrollViews[static_cast<size_t>(lastSelectedIndex)]->Reset();
    }
    flagElementScrollViews[static_cast<size_t>(index)]->SetToSelected();
    lastSelectedIndex = index;
}

void FlagLoader::FlagClicked(FlagElementScrollView& flagElementScrollView) {
    const int index = flagElementScrollView.GetIndex();
    if (index < 0 || index >= static_cast<int>(flags.size()) || ORMLayer::instance == nullptr) {
        return;
    }
    const Flag& flag = flags[static_cast<size_t>(index)];
    // Stored first: a refused write leaves the player's flag and the selection as they were.
    try {
        // SetUserFlag reports failure by throwing, and the handler returns before anything in
        // memory changes.
        ORMLayer::instance->SetUserFlag(flag.id);
    } catch (const std::exception& e) {
        eng::Log::error("FlagLoader: the flag could not be saved: ", e.what());
        return;
    }
    SetToSelected(index);
    if (Player* player = PlayerOne()) {
        // Both the flag and its id are set before the event is raised, so listeners that read the
        // profile see the new flag.
        player->userProfile.flag = flag;
        player->userProfile.flagId = flag.id;
        player->onFlagChanged.raise();
    }
}
