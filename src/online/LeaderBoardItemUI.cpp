// Filling a leaderboard row, and its avatar download.
#include "online/LeaderBoardItemUI.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Label.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"
#include "ui/PersianShaper.h"

namespace {

// Null both when the node is missing and when it lacks the component, so a template may leave
// parts out; each user of a part tests it first.
template <class T>
T* Part(eng::Node& row, const char* path) {
    eng::Node* n = row.find(path);
    return n ? n->getComponent<T>() : nullptr;
}

// The server's flag names a picture of the flag set: a bare sprite name, nothing that reads as a path.
bool IsFlagName(const std::string& name) {
    // "stripe_2" passes, while "../a" fails on its dots and slash, as does an empty name or one of
    // 33 characters.
    return !name.empty() && name.size() <= 32 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

// The part pointers are left out on purpose and start as null. Copied, they would make a new row
// write into the labels of the row it was cloned from.
LeaderBoardItemUI::LeaderBoardItemUI(const LeaderBoardItemUI& other)
    : avatarTimeOut(other.avatarTimeOut),
      avatarLimits(other.avatarLimits),
      nicknameLetters(other.nicknameLetters) {}

// With 12 letters allowed, a nickname of 12 is shown whole and one of 13 is cut to 11 plus the
// ellipsis. Lengths are counted in code points on the unshaped text; shaping comes last.
std::string LeaderBoardItemUI::ShortNickname(const std::string& nickname, size_t letters) {
    if (eng::TextInput::codePointCount(nickname) <= letters)
        return PersianShaper::Shape(nickname);
    std::string cut = nickname;
    // `letters` must be at least 1: it is unsigned, so 0 minus 1 would wrap to a huge limit and
    // nothing would be cut.
    while (eng::TextInput::codePointCount(cut) > letters - 1)
        eng::TextInput::popCodePoint(cut);
    // Spaces left at the cut are dropped so that the ellipsis follows a letter; the result can
    // then be shorter than `letters`.
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return PersianShaper::Shape(cut + "\u2026");
}

void LeaderBoardItemUI::FindParts() {
    eng::Node& row = node();
    nicknameLabel = Part<eng::Label>(row, "Nickname");
    scoreLabel = Part<eng::Label>(row, "Score");
    rankLabel = Part<eng::Label>(row, "Rank");
    avatarImage = Part<eng::Sprite>(row, "Avatar");
    flagImage = Part<eng::Sprite>(row, "Flag");
    firstGo = row.find("First");
    secondGo = row.find("Second");
    thirdGo = row.find("Third");
}

void LeaderBoardItemUI::Set(const std::string& nickname, const std::string& score, int rank,
                            const std::string& textureUrl, const std::string& flagPattern,
                            const std::string& flagColor, bool showGifts) {
    FindParts();
    if (nicknameLabel)
        nicknameLabel->text = ShortNickname(nickname, nicknameLetters);
    if (scoreLabel)
        scoreLabel->text = score;
    // `rank` counts from zero, so the first place arrives as 0 and is shown as 1.
    if (rankLabel)
        rankLabel->text = std::to_string(rank + 1);
    ShowFlag(flagPattern, flagColor);
    // The texts and the flag are already in place; the picture follows when its routine gets that
    // far.
    if (!textureUrl.empty())
        startRoutine(LoadAvatarImage(textureUrl));
    eng::Node* markers[] = {firstGo, secondGo, thirdGo};
    for (int i = 0; i < 3; ++i) {
        // Each marker is set on every call, not just the matching one, so at most one is lit: rank
        // 1 lights Second and turns the other two off.
        if (markers[i])
            markers[i]->setActive(showGifts && rank == i);
    }
}

void LeaderBoardItemUI::ShowFlag(const std::string& flagPattern, const std::string& flagColor) {
    if (!flagImage)
        return;
    eng::Color colour = eng::Color::white();
    // Both the name and the colour must be usable. Otherwise the flag's node is hidden, so the
    // template's own picture is not taken for the player's flag.
    const bool known = IsFlagName(flagPattern) && eng::Color::tryParse(flagColor, colour);
    flagImage->node().setActive(known);
    if (known) {
        flagImage->picture = flagPattern;
        flagImage->color = colour;
    }
}

// The address is taken by value because the routine goes on over later frames, when a reference to
// the caller's string could be dangling.
eng::Routine LeaderBoardItemUI::LoadAvatarImage(std::string url) {
    const std::string key = AvatarKey(url);
    eng::ResourceStore& store = engine().renderer().resources();
    // A key the store already has skips the download and goes straight to the check at the end.
    if (!store.hasPicture(key)) {
        eng::HttpRequest request;
        request.url = url;
        request.maxResponseBytes = avatarLimits.maxBytes;
        // Owned by this routine: a row destroyed by a newer draw aborts its download.
        eng::HttpTransfer transfer(eng::HttpClient::shared(), request);
        auto& clock = engine().clock();
        double waited = 0;
        while (!transfer.finished()) {
            // Measured in unscaled time, so slowing or pausing the game clock does not stretch the
            // limit. Nothing is stored on this exit, so a later Set() may download again.
            if (waited > avatarTimeOut) {
                eng::Log::info("LeaderBoardItemUI: an avatar took too long and was dropped");
                co_return;
            }
            waited += clock.unscaledDeltaTime();
            co_await eng::NextFrame{};
            transfer.update(clock.frameCount());
        }
        const eng::HttpResponse* response = transfer.response();
        if (!response || !response->transportOk() || response->status != 200) {
            co_return;  // not cached: a later draw may try again
        }
        // Kept at the size it is drawn at on this screen, not at the size it was sent.
        const float pixels = engine().renderer().outputScale();
        const eng::Vec2 drawn = avatarImage != nullptr ? avatarImage->size : eng::Vec2{64, 64};
        // Rounded up to whole pixels: a side of 48.5 at a scale of 1.5 is 72.75 and becomes 73.
        // Without an avatar sprite, 64 by 64 units are assumed.
        store.addPicture(key, response->body, avatarLimits, static_cast<int>(std::ceil(drawn.x * pixels)),
                         static_cast<int>(std::ceil(drawn.y * pixels)));
    }
    // Having the key is not enough, the picture must also have been accepted; otherwise the sprite
    // keeps the picture it has.
    if (avatarImage && store.acceptedPicture(key))
        avatarImage->picture = key;
}
