// What keeps a screen from being still: the drawn items whose fingerprint changes from one drawn frame
// to the next, by the path of the node that draws them.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/render/DrawList.h"
#include "platform/render/FrameSignature.h"
#include "platform/scene/Engine.h"

namespace dc::test {

inline std::string PathOf(const eng::Node& node) {
    std::string path = node.name();
    for (const eng::Node* p = node.parent(); p != nullptr; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

// Every drawn item's fingerprint, with the path of the node that draws it.
using DrawnItems = std::map<const void*, std::pair<std::string, std::uint64_t>>;

inline DrawnItems DrawnItemsOf(eng::Engine& engine) {
    eng::DrawList list;
    list.collect(engine.scenes().persistentRoot(), &engine.scenes().activeScene()->root());
    DrawnItems items;
    auto note = [&](const eng::DrawItem& item) {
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

// Draws `frames` frames with `drawFrame` and returns the paths of the items that changed, appeared or
// went ("(gone)") between any two of them.
inline std::set<std::string> ChangingItems(eng::Engine& engine, int frames,
                                           const std::function<void()>& drawFrame) {
    DrawnItems before = DrawnItemsOf(engine);
    std::set<std::string> changed;
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame();
        DrawnItems now = DrawnItemsOf(engine);
        for (const auto& [key, item] : now) {
            auto old = before.find(key);
            if (old == before.end() || old->second.second != item.second) {
                changed.insert(item.first);
            }
        }
        for (const auto& [key, item] : before) {
            if (!now.count(key)) {
                changed.insert(item.first + " (gone)");
            }
        }
        before = std::move(now);
    }
    return changed;
}

inline std::string Lines(const std::set<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) {
        list += path + "\n";
    }
    return list;
}

}  // namespace dc::test
