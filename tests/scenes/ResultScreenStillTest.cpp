// The result dialog costs nothing once it has opened: after its entrance and the winners' celebration,
// frame after frame draws the same picture, so the renderer presents nothing new.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "MainGameFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameSignature.h"
#include "ui/Dialog.h"

namespace dc::test {

namespace {

// Climbs to the root and puts each parent's name in front, so the path reads from the root down.
// Siblings of the same name share a path: it is for the failure message, not for telling items
// apart.
std::string PathOf(const eng::Node& node) {
    std::string path = node.name();
    for (const eng::Node* p = node.parent(); p != nullptr; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

// Every drawn item's fingerprint, with the path of the node that draws it.
using Items = std::map<const void*, std::pair<std::string, std::uint64_t>>;

// Collects a fresh draw list from the persistent root and the active scene, then notes the world's
// items and those of each canvas layer, so dialogs count as well as the board.
Items ItemsOf(MainGameFixture& f) {
    eng::DrawList list;
    list.collect(f.engine().scenes().persistentRoot(), &f.engine().scenes().activeScene()->root());
    Items items;
    auto note = [&](const eng::DrawItem& item) {
        // The component that draws is the identity of an item, since its address stays the same
        // between frames while the draw items are built anew. If one component gave several items,
        // the last would replace the others.
        const void* key = item.sprite  ? static_cast<const void*>(item.sprite)
                          : item.label ? static_cast<const void*>(item.label)
                                       : static_cast<const void*>(item.particles);
        items[key] = {PathOf(*item.node), eng::FrameSignature::ofItem(item)};
    };
    for (const eng::DrawItem& item : list.worldItems()) {
        note(item);
    }
    for (const eng::CanvasLayer& layer : list.canvases()) {
        for (const eng::DrawItem& item : layer.items) {
            note(item);
        }
    }
    return items;
}

}  // namespace

TEST(ResultScreen, OnceTheDialogHasOpenedAndTheWinnersHaveCelebratedNoFrameIsDrawnAgain) {
    // Two seeds give two different matches, each run to its own result.
    for (uint64_t seed : {5, 8}) {
        SCOPED_TRACE(seed);
        MainGameFixture f(seed, true);
        ASSERT_TRUE(f.FillTheBoard());
        ASSERT_TRUE(f.harness().advanceUntil([&] { return f.director().finished(); }, 150));
        f.harness().advance(3.0);  // the dialog opens, the winners celebrate
        ASSERT_FALSE(f.dialogs().getActiveDialogs().empty());
        // One frame is drawn before the counter and the items are read, so the last picture of the
        // entrance is not counted against the still screen.
        f.DrawFrame();
        const unsigned long presented = f.sdl()->presentedFrames();
        Items before = ItemsOf(f);
        std::set<std::string> changed;
        for (int frame = 0; frame < 240; ++frame) {
            f.DrawFrame();
            Items now = ItemsOf(f);
            for (const auto& [key, item] : now) {
                auto old = before.find(key);
                // An item counts as changed if it is new or its fingerprint differs from the frame
                // before.
                if (old == before.end() || old->second.second != item.second) {
                    changed.insert(item.first);
                }
            }
            for (const auto& [key, item] : before) {
                if (!now.count(key)) {
                    changed.insert(item.first + " (gone)");
                }
            }
            // Each frame is compared with the one just before it, so an item that vanishes for one
            // frame is listed twice: as gone, then as changed when it returns.
            before = std::move(now);
        }
        std::string list;
        for (const std::string& path : changed) {
            list += path + "\n";
        }
        EXPECT_TRUE(changed.empty()) << changed.size() << " drawn items change:\n" << list;
        // The items name what moved; the counter shows that the renderer really presented nothing
        // in those 240 frames.
        EXPECT_EQ(f.sdl()->presentedFrames(), presented) << "frames drawn on a still screen";
    }
}

}  // namespace dc::test
