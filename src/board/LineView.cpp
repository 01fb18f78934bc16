// The look and sound of one line.
#include "board/LineView.h"

#include "board/Line.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

namespace {
constexpr const char* kHighlightDelayed = "HighlightDelayed";
constexpr float kHighlightDelay = 0.5f;  // seconds before a hint starts blinking
constexpr float kBlinkPeriod = 0.7f;     // seconds from white to the hint colour
}  // namespace

void LineView::HoverAction() {
    if (audioSource != nullptr && !lineHoverSFX.empty()) {
        audioSource->playOneShot(lineHoverSFX, 0.7f);
    }
}

void LineView::HighLight() {
    highlighted_ = true;
    invoke(kHighlightDelayed, kHighlightDelay, [this] {
        blinkShown_ = true;
        cancelTween(blinkTween_);
        blinkTween_ = tweenColor(eng::Color::white(), hintColor, kBlinkPeriod,
                                 [this](eng::Color c) { blinkColor_ = c; }, {.pingPongCycles = -1});
        blinkColor_ = eng::Color::white();
    });
}

void LineView::StopHighLight() {
    cancelInvoke(kHighlightDelayed);
    cancelTween(blinkTween_);
    blinkTween_ = 0;
    highlighted_ = false;
    // The mesh stays shown as the hint left it; on a line never drawn its colour is the clear lastColor.
}

void LineView::update() {
    Sync();
}

void LineView::Sync() {
    if (line == nullptr || meshRenderer == nullptr) {
        return;
    }
    if (line->activated && !wasActivated_) {
        wasActivated_ = true;
        StopHighLight();
        blinkShown_ = false;
        if (lineDrawParticleEffect != nullptr) {
            lineDrawParticleEffect->startColor = line->meshColor.withAlpha(1);
            lineDrawParticleEffect->play();
        }
        if (audioSource != nullptr && !lineDrawSFX.empty()) {
            audioSource->playOneShot(lineDrawSFX);
        }
    } else if (!line->activated) {
        wasActivated_ = false;
    }
    const bool blinking = highlighted_ && blinkShown_ && blinkTween_ != 0;
    // A line faded out at the end of the board is not drawn at all.
    const bool meshShown = (line->meshShown && line->meshColor.a > 0.004f) || blinkShown_;
    meshRenderer->setEnabled(meshShown);
    const size_t look = static_cast<size_t>(ToIndex(line->drawnBy.value_or(PlayersSide::PlayerOne)));
    if (!meshPictures[look].empty()) {
        meshRenderer->picture = meshPictures[look];
    }
    meshRenderer->color = blinking ? blinkColor_ : (line->meshShown ? line->meshColor : line->lastColor);
    if (shadowMeshRenderer != nullptr) {
        shadowMeshRenderer->setEnabled(meshShown);
        if (!shadowPictures[look].empty()) {
            shadowMeshRenderer->picture = shadowPictures[look];
        }
        shadowMeshRenderer->color =
            eng::Color(0, 0, 0, 0.35f * line->shadowTintColor.a * meshRenderer->color.a);
    }
    if (slotRenderer != nullptr) {
        slotRenderer->setEnabled(!line->activated);
    }
}
