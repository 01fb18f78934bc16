// Particle emission and simulation.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace eng {
namespace {

// Emits particles in random directions within a cone and advances them by time steps. Starting
// playback resets the cycle and fires a burst; each update then moves and ages the living, removes
// the expired and, while playing, adds steady emission and loop bursts. Both kinds of emission go
// through emit, which enforces the particle cap. Colour and size are computed on demand from a
// particle's age.
Vec3 normalised(Vec3 v) {
    const float len = v.length();
    return len > 1e-6f ? v * (1 / len) : Vec3{0, 1, 0};
}

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void ParticleSystem::awake() {
    if (playOnAwake) {
        play();
    }
}

void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) {
        particles_.clear();
    }
}

Vec3 ParticleSystem::randomDirection() const {
    // Uniform over the spherical cap around the direction.
    const Vec3 axis = normalised(direction);
    const float spread = std::clamp(spreadDegrees, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180;
    // Drawing the cosine evenly, not the angle, avoids crowding at the axis; a 60 degree spread
    // draws from 0.5 to 1.
    const float cosTheta = Random::Range(std::cos(spread), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    // A helper nearly parallel to the axis would make the cross product vanish, so a steep axis
    // uses X instead.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 u = normalised(cross(axis, helper));
    const Vec3 v = cross(axis, u);
    return axis * cosTheta + u * (sinTheta * std::cos(phi)) + v * (sinTheta * std::sin(phi));
}

void ParticleSystem::emit(int count) {
    if (count <= 0 || !hasNode()) {
        return;
    }
    const Vec3 origin = node().worldPosition();
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = randomDirection() * Random::Range(speedMin, std::max(speedMin, speedMax));
        p.lifetime = std::max(0.01f, Random::Range(lifetimeMin, std::max(lifetimeMin, lifetimeMax)));
        p.startColor = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    simulate(static_cast<float>(engine().clock().deltaTime()));
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) {
        return;
    }
    const Vec3 accel = gravity + force;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so expired particles free room under the cap in the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) {
        return;
    }
    elapsed_ += dt;
    if (emissionRate > 0) {
        emitDebt_ += emissionRate * dt;
        const int n = static_cast<int>(emitDebt_);
        // The fraction carries over: at 50 per second and 0.016 s steps, 0.8 emits none, then 1.6
        // emits one and leaves 0.6. Particles refused by the cap are not owed later.
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
    if (elapsed_ >= duration) {
        if (loop) {
            // Subtracting keeps the overshoot, so loops don't drift; one step ends at most one
            // cycle.
            elapsed_ -= duration;
            emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const Color g = colorOverLifetime.evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1);
    return {p.startColor.r * g.r, p.startColor.g * g.g, p.startColor.b * g.b, p.startColor.a * g.a};
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
    return startSize + (endSize - startSize) * t;
}

}  // namespace eng
