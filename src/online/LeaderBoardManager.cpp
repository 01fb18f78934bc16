// The leaderboard fetch and the parsing of the server's rows.
#include "online/LeaderBoardManager.h"

#include <nlohmann/json.hpp>

#include "online/LeaderBoardView.h"
#include "online/NetworkCoreManager.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace {

// A field of a row as text: strings as they are, numbers in their JSON form, anything else empty.
std::string TextOf(const nlohmann::json& row, const char* field) {
    auto it = row.find(field);
    if (it == row.end() || it->is_null())
        return "";
    if (it->is_string())
        return it->get<std::string>();
    // dump() writes a number as plain digits, so 1200 becomes "1200". Strings are handled before
    // this because dump() would put quotes around them.
    if (it->is_number())
        return it->dump();
    return "";
}

bool HasNetwork() {
    // Without a live instance a temporary one answers the question and is gone when the expression
    // ends.
    return NetworkCoreManager::instance ? NetworkCoreManager::instance->checkForConnection()
                                        : NetworkCoreManager().checkForConnection();
}

}  // namespace

// The final dereference relies on awake() having run by the time addComponent returns, since
// awake() is what claims the instance. The persistent root keeps the manager across scene changes.
LeaderBoardManager& LeaderBoardManager::Get() {
    if (!instance) {
        eng::Engine::current()
            .scenes()
            .persistentRoot()
            .createChild("LeaderBoardManager")
            .addComponent<LeaderBoardManager>();
    }
    return *instance;
}

void LeaderBoardManager::Reload(LeaderBoardScoreTypes type) {
    // A call during a running fetch is dropped whole, including its type. The flag must therefore
    // be cleared on each way out: no network, success and failure. A path that forgot it would
    // block later reloads.
    if (reloading)
        return;
    leaderBoardScoreType = type;
    reloading = true;
    if (!HasNetwork()) {
        ShowCondition(LeaderBoardCondition::NoInternetConnection);
        reloading = false;
        return;
    }
    startRoutine(RegistrationManager::Get().CallGetUserProfilesForXPLeaderBoard(
        {}, [this](const std::string& text) { SuccessGettingLeaderBoard(text); },
        [this](const std::string& code) { FailedGettingLeaderBoard(code); }));
}

void LeaderBoardManager::SuccessGettingLeaderBoard(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value. That is not an array
    // either, so it takes the same failure path as valid JSON of the wrong kind.
    const nlohmann::json rows = nlohmann::json::parse(text, nullptr, false);
    // A server that answers with something else than the rows is as good as a failed one.
    if (!rows.is_array()) {
        eng::Log::warning("LeaderBoardManager: the leaderboard answer is not a list of rows");
        FailedGettingLeaderBoard("");
        return;
    }
    ShowCondition(LeaderBoardCondition::Ready);
    reloading = false;
    // Old rows are dropped only now that a good answer is in hand, so a failed fetch leaves them
    // in place. AddItem appends, so without this the rows of two answers would pile up.
    ClearItem();
    const size_t n = std::min(rows.size(), kMaxRows);
    for (size_t i = 0; i < n; ++i) {
        const nlohmann::json& row = rows[i];
        if (!row.is_object()) {
            // An unusable entry still takes its place as a blank row. If rows[1] is a bare number,
            // it becomes an empty row of rank "1" and the next entry keeps rank "2".
            AddItem("", "", std::to_string(i), "", "", "");
            continue;
        }
        AddItem(TextOf(row, "userName"), TextOf(row, "total_score"), std::to_string(i),
                TextOf(row, "avatarURL"), TextOf(row, "flagPattern"), TextOf(row, "flagColor"));
    }
    DrawLeaderBoard();
}

// The code is ignored, as each failure shows the same panel. Clearing the flag is what lets a
// retry start a new fetch.
void LeaderBoardManager::FailedGettingLeaderBoard(const std::string&) {
    ShowCondition(LeaderBoardCondition::ServerError);
    reloading = false;
}

void LeaderBoardManager::AddItem(std::string nickname, std::string score, std::string rank,
                                 std::string imageUrl, std::string flagPattern, std::string flagColor) {
    // The order must match the fields of LeaderBoardItemClass. All six are strings, so the
    // compiler would not notice two that were swapped.
    leaderBoardItemsClasses.push_back({std::move(nickname), std::move(score), std::move(rank),
                                       std::move(imageUrl), std::move(flagPattern), std::move(flagColor)});
}

void LeaderBoardManager::DrawLeaderBoard() {
    // With no menu open the view is null: the rows are kept but not drawn.
    if (leaderBoardView)
        leaderBoardView->DrawLeaderBoardItems(leaderBoardItemsClasses);
}

void LeaderBoardManager::ShowCondition(LeaderBoardCondition condition) {
    if (leaderBoardView)
        leaderBoardView->HandleViewCondition(condition);
}
