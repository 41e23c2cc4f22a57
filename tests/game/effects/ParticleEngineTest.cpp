/*
 * Checks how particles age and how the engine passes a fixed number of them between its free and
 * active lists. A particle goes from spawn, which resets it, through add, which puts it at the end
 * of the active list, to update, which advances it one fixed step and frees it once dead. When
 * none is free, spawn takes back the oldest active one, so a pointer held by a caller may come to
 * stand for a new particle. The burst tests cover the hard case, where update itself spawns
 * children while it works through the list.
 */
#include "game/effects/Particle.h"
#include "game/effects/ParticleEngine.h"
#include "pzui/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The lifetime is set before add because spawn hands out a particle whose lifetime is 0.
Particle* spawnLiving(ParticleEngine& engine, double lifetime)
{
    Particle* particle = engine.spawn();
    particle->lifetime = lifetime;
    engine.add(particle);
    return particle;
}

TEST(ParticleTest, OneUpdateFadesSpinsAndGrows)
{
    struct Case {
        const char* what;
        double age, lifetime, fadeInTime, angle, spin;
        double opacity, angleAfter;
    };
    // One step is 0.01 s. Fading in, the age goes from 0.19 to 0.20 and the opacity is 0.20 / 0.5
    // = 0.4. At age 0.5 the fade-in has ended and 1 - age / lifetime applies. An angle of 179 plus
    // 300 x 0.01 makes 182, which wraps to -178.
    const Case cases[] = {
        {"fading in", 0.19, 2.0, 0.5, 0.0, 0.0, 0.2 / 0.5, 0.0},
        {"fade-in over: jumps to the age fade", 0.49, 1.0, 0.5, 0.0, 0.0, 1.0 - 0.5, 0.0},
        {"no fade-in", 0.49, 1.0, 0.0, 0.0, 0.0, 1.0 - 0.5, 0.0},
        {"spun past 180", 0.0, 1.0, 0.0, 179.0, 300.0, 0.99, -178.0},
        {"spun past -180", 0.0, 1.0, 0.0, -179.0, -300.0, 0.99, 178.0},
    };
    for (const Case& c : cases) {
        Particle particle;
        particle.age = c.age;
        particle.lifetime = c.lifetime;
        particle.fadeIn = c.fadeInTime > 0.0;
        particle.fadeInTime = c.fadeInTime;
        particle.angle = c.angle;
        particle.spin = c.spin;
        particle.size = 2.0;
        particle.growth = 10.0;
        particle.velocity.set(100.0, -50.0);
        EXPECT_FALSE(particle.update(ParticleEngine::kStepSeconds)) << c.what;
        EXPECT_FALSE(particle.dead) << c.what;
        EXPECT_NEAR(particle.opacity, c.opacity, 1e-9) << c.what;
        EXPECT_NEAR(particle.angle, c.angleAfter, 1e-9) << c.what;
        EXPECT_NEAR(particle.size, 2.1, 1e-9) << c.what;
        EXPECT_NEAR(particle.position.x, 1.0, 1e-9) << c.what;
        EXPECT_NEAR(particle.position.y, -0.5, 1e-9) << c.what;
    }
}

TEST(ParticleEngineTest, AFullEngineGivesItsOldestAndTheDeadReturnToTheFreeList)
{
    ParticleEngine engine(nullptr, 3);
    Particle* oldest = spawnLiving(engine, 1.0);
    // Outlives the first step (age 0.01) and dies in the second (0.02).
    Particle* shortLived = spawnLiving(engine, 0.015);
    Particle* newest = spawnLiving(engine, 1.0);
    EXPECT_EQ(engine.getFreeCount(), 0);

    Particle* taken = engine.spawn();
    EXPECT_EQ(taken, oldest) << "the oldest active particle is taken back";
    // The taken particle is in neither list until it is added again, so the count falls from 3 to
    // 2.
    EXPECT_EQ(engine.getActiveCount(), 2);
    EXPECT_EQ(taken->lifetime, 0.0) << "and reset";
    taken->lifetime = 1.0;
    engine.add(taken);

    engine.update();
    engine.update();
    EXPECT_TRUE(shortLived->dead);
    ASSERT_EQ(engine.getActiveCount(), 2);
    // Adding it again put the former oldest at the end, behind the one that had been newest.
    EXPECT_EQ(engine.getActiveParticle(0), newest);
    EXPECT_EQ(engine.getActiveParticle(1), taken);
    EXPECT_EQ(engine.spawn(), shortLived) << "a free particle comes before any active one";

    // The one spawned and never added comes back too.
    engine.recycleAll();
    EXPECT_EQ(engine.getActiveCount(), 0);
    EXPECT_EQ(engine.getFreeCount(), 3);
    EXPECT_EQ(ParticleEngine(nullptr, 0).spawn(), nullptr);
}

// The children of a burst take back the oldest active particles when none is free: here the
// bursting particle itself first, then everything else, then the first children.
TEST(ParticleEngineTest, ABurstWhoseChildrenRecycleTheParentStillYieldsFiveUpdatedChildren)
{
    // The children's colours, speeds and directions are random within limits; a fixed seed makes
    // each run repeat.
    seedRandomDraw(7);
    ParticleEngine engine(nullptr, 3);
    Particle* parent = engine.spawn();
    parent->image = 5;
    parent->lifetime = 5.0;
    parent->burst = true;
    parent->size = 10.0;
    parent->colour[0] = 0.2f;
    parent->colour[1] = 0.6f;
    parent->colour[2] = 0.3f;
    parent->colour[3] = 0.5f;
    parent->spin = 30.0;
    parent->additive = true;
    parent->position.set(40.0, 20.0);
    engine.add(parent);
    // These two fill the engine. Their image differs from the parent's 5, so a survivor could not
    // pass for a child.
    spawnLiving(engine, 5.0)->image = 1;
    spawnLiving(engine, 5.0)->image = 1;

    // The five spawns take the parent, the two fillers and then the first two children, leaving
    // the last three. The first spawn already resets the parent, so its values have to be read
    // before that.
    engine.update();

    ASSERT_EQ(engine.getActiveCount(), 3);
    EXPECT_EQ(engine.getFreeCount(), 0);
    // A particle taken back without leaving its old place in the list would turn up here twice.
    std::set<const Particle*> seen;
    for (int i = 0; i < engine.getActiveCount(); ++i) {
        const Particle* child = engine.getActiveParticle(i);
        EXPECT_TRUE(seen.insert(child).second) << "listed twice: " << i;
        EXPECT_FALSE(child->dead) << i;
        EXPECT_EQ(child->image, 5) << i;
        EXPECT_TRUE(child->additive) << i;
        EXPECT_DOUBLE_EQ(child->lifetime, 0.1) << i;
        // An age of exactly one step shows that a child was neither skipped nor updated twice.
        EXPECT_NEAR(child->age, ParticleEngine::kStepSeconds, 1e-12) << "updated in the same pass: " << i;
        EXPECT_NEAR(child->size, 6.0, 1e-9) << i;
        EXPECT_FLOAT_EQ(child->colour[3], 0.35f) << i;
        EXPECT_GE(child->colour[0], 0.2f) << i;
        EXPECT_LE(child->colour[0], 0.4f) << i;
        EXPECT_LE(child->colour[1], 1.0f) << i;
        const double speed = child->velocity.length();
        EXPECT_GE(speed, 150.0) << i;
        EXPECT_LE(speed, 300.0) << i;
        // A child starts at the parent's position and has moved for one step, 1.5 to 3 units at
        // these speeds.
        EXPECT_NEAR((child->position - Vector2(40.0, 20.0)).length(), speed * ParticleEngine::kStepSeconds, 1e-6)
            << i;
    }
}

TEST(ParticleEngineTest, ABurstWithRoomSpreadsFiveChildrenAroundTheCircle)
{
    seedRandomDraw(11);
    ParticleEngine engine(nullptr, 10);
    Particle* parent = engine.spawn();
    parent->lifetime = 5.0;
    parent->burst = true;
    // The first step leaves 0.005 s of the delay, and the second uses it up.
    parent->burstDelay = 0.015;
    engine.add(parent);

    engine.update();
    EXPECT_EQ(engine.getActiveCount(), 1) << "the delay has not run out";
    engine.update();
    ASSERT_EQ(engine.getActiveCount(), 5);
    EXPECT_TRUE(parent->dead);
    // Ten particles less five children: the parent is back among the free ones.
    EXPECT_EQ(engine.getFreeCount(), 5);
    // Neighbouring directions lie 72 degrees apart, give or take twice the jitter.
    for (int i = 0; i < 5; ++i) {
        Vector2 a = engine.getActiveParticle(i)->velocity;
        // The remainder pairs the last child with the first, closing the circle.
        Vector2 b = engine.getActiveParticle((i + 1) % 5)->velocity;
        const double cosine = (a.x * b.x + a.y * b.y) / (a.length() * b.length());
        // Rounding can carry the cosine slightly past 1 or -1, where acos gives NaN, so it is
        // clamped. The widest gap allowed, 129.6 degrees, stays below the 180 that acos can tell
        // apart.
        const double degrees = std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / 3.14159265358979;
        EXPECT_GE(degrees, 72.0 - 57.6 - 1e-6) << i;
        EXPECT_LE(degrees, 72.0 + 57.6 + 1e-6) << i;
    }
}

} // namespace
