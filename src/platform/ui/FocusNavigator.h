// Play without a pointer: the arrows or the D-pad move a focus between the focusable tap areas that a tap
// could reach now (those of the latest opened modal scope when one is up, else the page's), to the nearest
// one in the pressed direction; Confirm presses the focused area as a tap does, and the back key presses the
// modal scope's back button. The focus is drawn by a ring once the keys are used and hidden again when a
// pointer is. When a dialog closes the focus goes back to where it was before it opened. An area in a scroll
// view is scrolled to the middle when focused, so that its neighbours come into sight. Run by the engine
// after the touch router, before the components' updates.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Vec.h"

namespace eng {

class Engine;
class FocusRing;
class FocusScope;
class TapArea;

class FocusNavigator {
public:
    explicit FocusNavigator(Engine& engine) : engine_(engine) {}
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    void update();

    // The focused area on screen this frame, or none (also while the keys rest and no ring shows).
    TapArea* focused() const { return candidate(focused_) ? focused_ : nullptr; }
    bool ringShown() const { return shown_; }
    // The focus went to another area this frame (a focused text field stops editing).
    bool movedThisFrame() const { return moved_; }
    // The nearest area from `from` in the direction, by distance along it (centre to centre) plus twice the
    // distance across (from `from`'s centre to the area's nearer edge; none when the area spans it).
    static TapArea* nearest(const std::vector<TapArea*>& areas, const TapArea& from, Vec2 direction);
    // Presses, releases and clicks the area as a tap on its centre would.
    static void press(TapArea& area);

private:
    struct Remembered {
        const FocusScope* scope;
        TapArea* area;
    };
    void collect();
    FocusScope* latestModal() const;
    bool sceneKeepsKeys() const;
    void followScope(FocusScope* top);
    TapArea* fallback(const FocusScope* top) const;
    bool candidate(const TapArea* area) const;
    void pressBack(FocusScope* top);
    static void scrollTo(TapArea& area);
    void showRing();

    Engine& engine_;
    std::vector<TapArea*> areas_;       // this frame's candidates
    std::vector<FocusScope*> scopes_;   // this frame's candidates' scopes (none for an area outside one)
    std::vector<FocusScope*> present_;  // the scopes of every area a tap could reach now
    TapArea* focused_ = nullptr;
    const FocusScope* scope_ = nullptr;
    std::vector<Remembered> stack_;  // the focus of the scopes below the one in front
    TapArea* comingBack_ = nullptr;  // the focus the scope in front had before, once it is uncovered
    FocusRing* ring_ = nullptr;
    ListenerId ringGone_ = 0;
    bool shown_ = false;
    bool moved_ = false;
    bool provisional_ = false;   // the focus is the fallback's, not chosen by a key
    bool sceneKeys_ = false;     // the last look found the keys left to the scene
    uint64_t scopeChanges_ = 0;  // FocusScope::changes() at the last look
};

}  // namespace eng
