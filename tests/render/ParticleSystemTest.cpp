// Particle effects simulated headless: bursts, emission, lifetimes, gravity and colour over life.
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "support/HeadlessHarness.h"

namespace {

// Steps particle effects without drawing them and checks counts, motion and colours. The tests
// start from one effect, a burst of 30 living between 0.5 and 1 second, and override what they
// study. Lifetimes are random within that range, so tests that count particles over time either
// pick moments outside it or set long fixed lifetimes.
eng::ParticleSystem& makeEffect(dc::test::HeadlessHarness& h) {
    eng::Node& n = h.root().createChild("Effect");
    n.setLocalPosition({2, 1, 3});
    auto& p = n.addComponent<eng::ParticleSystem>();
    p.burstCount = 30;
    p.lifetimeMin = 0.5f;
    p.lifetimeMax = 1.0f;
    return p;
}

TEST(ParticleSystem, BurstsItsCountAtTheNodeWhenPlayed) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    EXPECT_FALSE(p.isAlive());
    p.play();
    ASSERT_EQ(p.particles().size(), 30u);
    for (const eng::Particle& particle : p.particles()) {
        EXPECT_EQ(particle.position, (eng::Vec3{2, 1, 3}));
        EXPECT_GE(particle.lifetime, 0.5f);
        EXPECT_LE(particle.lifetime, 1.0f);
    }
}

TEST(ParticleSystem, LetsEveryParticleDieAfterItsLifetime) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    p.play();
    // At 0.45 s even the shortest lifetime has not run out; the next step brings the total to 1.05
    // s, past the longest.
    h.advance(0.45);
    EXPECT_EQ(p.particles().size(), 30u);
    h.advance(0.6);
    EXPECT_TRUE(p.particles().empty());
    EXPECT_FALSE(p.isAlive());
}

TEST(ParticleSystem, PullsParticlesDownWithGravityAndPushesThemWithTheForce) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    // With no starting speed, the velocity afterwards comes from gravity and force alone.
    p.speedMin = p.speedMax = 0;
    p.gravity = {0, -10, 0};
    p.force = {10, 0, 0};
    p.lifetimeMin = p.lifetimeMax = 5;
    p.emit(1);
    h.advanceFrames(30);
    const eng::Particle& particle = p.particles().front();
    EXPECT_NEAR(particle.velocity.y, -5, 0.01);
    EXPECT_NEAR(particle.velocity.x, 5, 0.01);
    // Half a second at 10 units per second squared moves the particle about 1.25 units, so y falls
    // from 1 to near -0.25 and x grows from 2 to near 3.25.
    EXPECT_LT(particle.position.y, 1 - 1.0f);
    EXPECT_GT(particle.position.x, 2 + 1.0f);
}

TEST(ParticleSystem, ColoursAParticleByItsStartColourTimesTheGradientAtItsAge) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    p.startColor = eng::Color(1, 0.5f, 0, 1);
    p.colorOverLifetime = eng::Gradient::between(eng::Color::white(), eng::Color(1, 1, 1, 0));
    eng::Particle particle;
    particle.startColor = p.startColor;
    particle.lifetime = 2;
    particle.age = 1;
    // Age 1 of 2 is the middle of the gradient, where alpha is 0.5; multiplied by the start colour
    // this gives (1, 0.5, 0, 0.5).
    const eng::Color c = p.colorOf(particle);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(p.sizeOf(particle), (p.startSize + p.endSize) / 2);
}

TEST(ParticleSystem, EmitsSteadilyWhilePlayingAndLoopsItsBurst) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    // Without the burst, the count reflects the emission rate alone: 60 a second for 0.25 s makes
    // 15.
    p.burstCount = 0;
    p.emissionRate = 60;
    p.duration = 0.5f;
    p.lifetimeMin = p.lifetimeMax = 10;
    p.play();
    h.advance(0.25);
    EXPECT_NEAR(static_cast<int>(p.particles().size()), 15, 1);
    h.advance(0.5);
    EXPECT_FALSE(p.isPlaying());
    // The effect ended at 0.5 s, and lifetimes of 10 s keep deaths out of the count, so any change
    // would be late emission.
    const size_t afterStop = p.particles().size();
    h.advance(0.5);
    EXPECT_EQ(p.particles().size(), afterStop);

    eng::ParticleSystem& looping = makeEffect(h);
    looping.loop = true;
    looping.duration = 0.5f;
    looping.burstCount = 10;
    looping.lifetimeMin = looping.lifetimeMax = 10;
    looping.play();
    h.advance(1.05);
    // Bursts of 10 fall at 0, 0.5 and 1.0 s, which makes 30 by 1.05 s.
    EXPECT_EQ(looping.particles().size(), 30u);
    EXPECT_TRUE(looping.isPlaying());
}

TEST(ParticleSystem, NeverHoldsMoreThanItsMaximum) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    p.maxParticles = 50;
    p.lifetimeMin = p.lifetimeMax = 10;
    p.play();
    p.play();
    p.emit(100);
    // The calls ask for 30 + 30 + 100 particles, so the limit has to cut a request short, not just
    // refuse new ones once full.
    EXPECT_EQ(p.particles().size(), 50u);
}

TEST(ParticleSystem, KeepsEmissionWithinTheCone) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    p.direction = {1, 0, 0};
    p.spreadDegrees = 30;
    p.speedMin = p.speedMax = 1;
    p.emit(30);
    for (const eng::Particle& particle : p.particles()) {
        // At speed 1 the x component is the cosine of the angle to the axis, so 30 degrees allows
        // no less than about 0.866; the small margin absorbs rounding.
        EXPECT_GE(particle.velocity.x, std::cos(30 * 3.14159265f / 180) - 1e-4f);
    }
}

TEST(ParticleSystem, StopsAndClearsOnRequest) {
    dc::test::HeadlessHarness h;
    eng::ParticleSystem& p = makeEffect(h);
    p.loop = true;
    p.play();
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    // A plain stop ends emission but lets existing particles live on; passing true removes them as
    // well.
    EXPECT_TRUE(p.isAlive());
    p.stop(true);
    EXPECT_FALSE(p.isAlive());
}

TEST(Gradient, InterpolatesBetweenKeysAndHoldsTheEnds) {
    // The keys are given out of order, so the gradient has to sort them: 0.25 then lies halfway
    // between red at 0 and blue at 0.5.
    const eng::Gradient g({{0.5f, eng::Color(0, 0, 1)}, {0, eng::Color(1, 0, 0)}, {1, eng::Color(0, 1, 0)}});
    EXPECT_EQ(g.evaluate(-1), eng::Color(1, 0, 0));
    EXPECT_EQ(g.evaluate(0.25f), eng::Color(0.5f, 0, 0.5f));
    EXPECT_EQ(g.evaluate(0.75f), eng::Color(0, 0.5f, 0.5f));
    EXPECT_EQ(g.evaluate(2), eng::Color(0, 1, 0));
    // A gradient without keys gives white, which leaves a start colour unchanged when multiplied.
    EXPECT_EQ(eng::Gradient().evaluate(0.3f), eng::Color::white());
}

}  // namespace
