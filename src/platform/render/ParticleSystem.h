// A particle effect on a node: bursts and steady emission, each particle with a lifetime, a speed in a
// cone, gravity and a constant force, coloured by its start colour times the colour over its lifetime.
// It simulates in update(), so headless runs keep the same particles a window would show.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/render/Gradient.h"
#include "platform/scene/Component.h"

namespace eng {

struct Particle {
    Vec3 position;                // world space (or the canvas's logical pixels under a Canvas)
    Vec3 velocity;                // units per second
    float age = 0, lifetime = 1;  // seconds
    Color startColor;
};

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    // --- settings ---------------------------------------------------------------------------------------
    std::string picture;  // empty: a soft round dot
    bool playOnAwake = false;
    bool loop = false;
    float duration = 1;      // seconds of emission per cycle
    int burstCount = 20;     // particles emitted when play starts (and at every loop)
    float emissionRate = 0;  // particles per second while emitting
    int maxParticles = 400;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;  // seconds
    float speedMin = 2, speedMax = 4;              // units per second
    Vec3 direction{0, 1, 0};                       // centre of the emission cone
    float spreadDegrees = 60;                      // half-angle of the cone; 180 for every direction
    Vec3 gravity{0, -9.81f, 0};                    // units per second squared
    Vec3 force;                                    // constant extra acceleration (a push along X)
    float startSize = 0.3f, endSize = 0.05f;       // units (logical pixels under a Canvas)
    Color startColor = Color::white();
    Gradient colorOverLifetime;  // multiplied with the start colour; white when empty
    int sortingOrder = 0;

    // --- control ----------------------------------------------------------------------------------------
    void play();
    // Stops emitting; live particles finish their lives unless clear is true.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits count particles now, playing or not (never past maxParticles).
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or with particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void awake() override;
    void update() override;
    // One simulation step of dt seconds (update() calls it with the frame's delta).
    void simulate(float dt);

private:
    Vec3 randomDirection() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
};

}  // namespace eng
