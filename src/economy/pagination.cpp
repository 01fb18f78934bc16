// The page bullets.
#include "economy/pagination.h"

#include "platform/core/Easing.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Grid.h"

// Keeps a row of bullet nodes cloned from a template and marks one of them as current.
// setPageCount rebuilds the row and has to come before setCurrentPageIndex, which ignores an index
// outside the bullets held at that moment. New bullets keep the template's look until an index is
// set.
void pagination::setPageCount(int pageCount) {
    for (eng::Node* bullet : pageBulletGOs) {
        bullet->setActive(false);  // out of the row at once; removed at the end of the frame
        bullet->destroy();
    }
    pageBulletGOs.clear();
    if (pageBulletInstance == nullptr) {
        return;
    }
    for (int i = 0; i < pageCount; ++i) {
        pageBulletGOs.push_back(&eng::Node::instantiate(*pageBulletInstance, node(), {0, 0, 0}));
    }
    rearrangeGrid();
}

void pagination::setCurrentPageIndex(int idx) {
    if (idx >= 0 && idx < static_cast<int>(pageBulletGOs.size())) {
        turnOnBullet(idx);
    }
}

// Restyles the whole row, so the previous index need not be remembered: the old bullet fades to
// 0.4 alpha and shrinks to 1.0 in the same pass.
void pagination::turnOnBullet(int idx) {
    for (int i = 0; i < static_cast<int>(pageBulletGOs.size()); ++i) {
        eng::Node& bullet = *pageBulletGOs[i];
        const bool current = i == idx;
        if (auto* sprite = bullet.getComponent<eng::Sprite>()) {
            sprite->color = eng::Color(1, 1, 1, current ? 1.0f : 0.4f);
        }
        const float scale = current ? 1.3f : 1.0f;
        scaleTo(bullet, {scale, scale, scale}, changePageAnimationTime,
                {.ease = current ? eng::Ease::OutElastic : eng::Ease::OutExpo});
    }
}

void pagination::rearrangeGrid() {
    if (auto* grid = node().getComponent<eng::Grid>()) {
        grid->reposition();
    }
}
