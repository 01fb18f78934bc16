// Focus navigation over the tap areas on screen.
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/input/TapArea.h"
#include "platform/input/TouchRouter.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/ScrollView.h"

namespace eng {
namespace {

constexpr int kRingCanvasOrder = 100000;  // over every dialog and overlay
constexpr size_t kRememberedScopes = 8;
constexpr Vec2 kScreen{1280, 720};  // logical pixels

Vec2 centreOf(const TapArea& area) {
    return area.screenTopLeft() + area.screenSize() * 0.5f;
}

// The nearest scope above the area; a switched-off one (a dialog on its way out) offers no areas.
FocusScope* scopeOf(const TapArea& area, bool& offered) {
    offered = true;
    for (Node* n = &area.node(); n; n = n->parent()) {
        if (auto* scope = n->getComponent<FocusScope>()) {
            offered = scope->enabled();
            return scope;
        }
    }
    return nullptr;
}

TapArea* areaNamed(const FocusScope& scope, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    Node* node = scope.node().findDeep(name);
    auto* area = node ? node->getComponent<TapArea>() : nullptr;
    return area && area->isActiveAndEnabled() ? area : nullptr;
}

}  // namespace

FocusNavigator::~FocusNavigator() {
    if (ring_) {
        ring_->onGone.remove(ringGone_);
    }
}

void FocusNavigator::collect() {
    // On the screen only: the pages of a pager beside the one shown are not.
    const std::vector<TapArea*> uncovered = engine_.touchRouter().uncoveredAreas([](const TapArea& a) {
        const Vec2 c = centreOf(a);
        return a.isActiveAndEnabled() && c.x >= 0 && c.y >= 0 && c.x <= kScreen.x && c.y <= kScreen.y;
    });
    areas_.clear();
    scopes_.clear();
    present_.clear();
    for (TapArea* area : uncovered) {
        bool offered = true;
        FocusScope* scope = scopeOf(*area, offered);
        if (!offered) {
            continue;
        }
        // A dialog with nothing to focus (only its backdrop) is still the one in front for the back key.
        present_.push_back(scope);
        if (area->focusable) {
            areas_.push_back(area);
            scopes_.push_back(scope);
        }
    }
}

FocusScope* FocusNavigator::latestModal() const {
    FocusScope* top = nullptr;
    for (FocusScope* s : present_) {
        if (s && s->modal && (!top || s->openedAt() > top->openedAt())) {
            top = s;
        }
    }
    return top;
}

bool FocusNavigator::sceneKeepsKeys() const {
    for (FocusScope* s : scopes_) {
        if (s && s->keysToScene) {
            return true;
        }
    }
    return false;
}

bool FocusNavigator::candidate(const TapArea* area) const {
    return area && std::find(areas_.begin(), areas_.end(), area) != areas_.end();
}

// A scope in front that was not before keeps what was focused behind it; one that comes back to the
// front gets its own focus again.
void FocusNavigator::followScope(FocusScope* top) {
    if (top == scope_) {
        return;
    }
    auto back =
        std::find_if(stack_.begin(), stack_.end(), [top](const Remembered& r) { return r.scope == top; });
    if (back != stack_.end()) {
        comingBack_ = back->area;
        focused_ = nullptr;
        stack_.erase(back, stack_.end());
    } else {
        stack_.push_back({scope_, focused_});
        if (stack_.size() > kRememberedScopes) {
            stack_.erase(stack_.begin());
        }
        focused_ = nullptr;
        comingBack_ = nullptr;
    }
    scope_ = top;
}

// The scope's own first choice, else the page's, else the area nearest the middle of the screen.
TapArea* FocusNavigator::fallback(const FocusScope* top) const {
    if (top) {
        if (TapArea* area = areaNamed(*top, top->defaultFocus); candidate(area)) {
            return area;
        }
    } else {
        for (FocusScope* s : scopes_) {
            if (TapArea* area = s ? areaNamed(*s, s->defaultFocus) : nullptr; candidate(area)) {
                return area;
            }
        }
    }
    const Vec2 middle = kScreen * 0.5f;
    TapArea* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (TapArea* area : areas_) {
        if (const float d = (centreOf(*area) - middle).length(); d < bestDistance) {
            best = area;
            bestDistance = d;
        }
    }
    return best;
}

TapArea* FocusNavigator::nearest(const std::vector<TapArea*>& areas, const TapArea& from, Vec2 direction) {
    const Vec2 origin = centreOf(from);
    TapArea* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (TapArea* area : areas) {
        if (area == &from) {
            continue;
        }
        const Vec2 d = centreOf(*area) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        // Beside the line of the move by the area's edge, not its centre: a wide field straight above a
        // small button is in line with it.
        const bool vertical = direction.x == 0;
        const float low = vertical ? area->screenTopLeft().x : area->screenTopLeft().y;
        const float high = low + (vertical ? area->screenSize().x : area->screenSize().y);
        const float at = vertical ? origin.x : origin.y;
        const float across = std::max({0.0f, low - at, at - high});
        if (along <= 1) {
            continue;  // beside or behind
        }
        if (const float score = along + 2 * across; score < bestScore) {
            best = area;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::press(TapArea& area) {
    const Vec2 centre = centreOf(area);
    const Touch touch{-1, centre, centre, {}, &area.node(), &area};
    area.onPress.raise(touch);
    area.onRelease.raise(touch);
    area.onClick.raise(touch);
}

// An area in a scroll view is brought to its middle, so that the ones beyond it come into sight.
void FocusNavigator::scrollTo(TapArea& area) {
    for (Node* child = &area.node(); child->parent() && child->parent()->parent(); child = child->parent()) {
        Node* content = child->parent();
        if (auto* view = content->parent()->getComponent<ScrollView>(); view && view->content() == content) {
            view->centerOn(*child);
            return;
        }
    }
}

void FocusNavigator::pressBack(FocusScope* top) {
    if (TapArea* back = top ? areaNamed(*top, top->backButton) : nullptr) {
        engine_.input().consumeBackKey();
        press(*back);
    }
}

void FocusNavigator::update() {
    Input& input = engine_.input();
    moved_ = false;
    if (input.pointerUsedThisFrame()) {
        shown_ = false;
    }
    const bool keys = !input.navThisFrame().empty() || input.backKeyPressed();
    // A scene that keeps the keys, and no scope came or went: nothing to look at.
    const bool sceneStill = sceneKeys_ && FocusScope::changes() == scopeChanges_;
    if (!keys && (!shown_ || sceneStill)) {
        areas_.clear();  // nothing is looked at while the keys rest
        scopes_.clear();
        present_.clear();
        if (ring_) {
            ring_->hide();
        }
        return;
    }
    collect();
    scopeChanges_ = FocusScope::changes();
    sceneKeys_ = false;
    FocusScope* top = latestModal();
    if (top) {
        for (size_t i = 0; i < areas_.size(); ++i) {
            if (scopes_[i] != top) {
                areas_[i] = nullptr;
            }
        }
        std::erase(areas_, nullptr);
    } else if (sceneKeepsKeys()) {
        // The scene's own keys (a board cursor); the areas keep no focus meanwhile. The ring stays in
        // use, so that a dialog opening over the board shows it at once.
        shown_ = shown_ || !input.navThisFrame().empty();
        sceneKeys_ = true;
        scope_ = nullptr;
        focused_ = nullptr;
        if (ring_) {
            ring_->hide();
        }
        return;
    }
    followScope(top);
    // The area focused before a dialog opened may still be covered while the dialog closes.
    if (candidate(comingBack_)) {
        focused_ = comingBack_;
        comingBack_ = nullptr;
        provisional_ = false;
    } else if ((provisional_ || !candidate(focused_)) && !areas_.empty()) {
        // (With nothing on offer, a screen between two looks, the focus waits where it was.) A focus
        // that no key chose is chosen again, so that the default wins once it is uncovered.
        focused_ = fallback(top);
        provisional_ = true;
    }
    if (input.backKeyPressed()) {
        pressBack(top);
    }
    if (!input.navThisFrame().empty() && !areas_.empty()) {
        const std::vector<Nav> steps = input.navThisFrame();
        input.consumeNav();
        // The first key only shows where the focus is.
        for (size_t i = shown_ ? 0 : steps.size(); i < steps.size() && candidate(focused_); ++i) {
            const Nav step = steps[i];
            if (step == Nav::Confirm) {
                press(*focused_);
                break;  // the press may change the screen; later steps wait for the next frame's look
            }
            const Vec2 direction = step == Nav::Up     ? Vec2{0, -1}
                                   : step == Nav::Down ? Vec2{0, 1}
                                   : step == Nav::Left ? Vec2{-1, 0}
                                                       : Vec2{1, 0};
            if (TapArea* next = nearest(areas_, *focused_, direction)) {
                focused_ = next;
                moved_ = true;
                comingBack_ = nullptr;
                provisional_ = false;
                scrollTo(*next);
            }
        }
        shown_ = true;
    }
    showRing();
}

void FocusNavigator::showRing() {
    if (!shown_ || !candidate(focused_)) {
        if (ring_) {
            ring_->hide();
        }
        return;
    }
    if (!ring_) {
        Node& node = engine_.scenes().persistentRoot().createChild("FocusRing");
        node.addComponent<Canvas>().sortingOrder = kRingCanvasOrder;
        ring_ = &node.addComponent<FocusRing>();
        ringGone_ = ring_->onGone.add([this] { ring_ = nullptr; });
    }
    ring_->surround(focused_->screenTopLeft(), focused_->screenSize());
}

}  // namespace eng
