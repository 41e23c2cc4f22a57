/*
 * Checks what a creature leaves behind when it dies, is hit or bleeds from its jaws: particles,
 * sound, bubbles and blood. The fixture builds a level whose water starts at y = 0, with y growing
 * downwards, and whose bubble and blood pools the test can count; puffs, smoke, flames and sparks
 * go to the game window's normal and additive engines instead. The pools keep what earlier calls
 * put in, so tests that count per row clear them first. The blood options are global and decide
 * how much blood is shed.
 */
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/Particle.h"
#include "game/effects/ParticleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/Bone.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "pzui/EggTimers.h"
#include "tests/game/app/sound/WavMaker.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Water areas that hand out one bubble pool and one blood pool wherever they are asked, so that a
// test can count what an entity put into them.
class PooledWater : public WaterAreas {
public:
    AirBubbleEngine* getAirBubbleEngineAt(double, double) const override { return &m_bubbles; }
    AirBloodEngine* getAirBloodEngineAt(double, double) const override { return &m_blood; }

    // Mutable because the const lookups above must hand out pools that their callers can write to.
    mutable AirBubbleEngine m_bubbles{500};
    // Its surface lies where the level's water starts.
    mutable AirBloodEngine m_blood{500, 0.0};
};

class DeathTest : public worldtest::WorldFixture {
protected:
    DeathTest()
    {
        // The folder, the sound file and the table are written before the sound system is first
        // asked for, as findSound is to return a sound that this table names.
        soundfiles::setFolderOverride(m_sounds.path());
        m_sounds.writeFile("crunch.wav", soundtest::makeWav(0.5));
        m_sounds.writeFile("soundeffects.xml", "<sounds><sound name=\"crunch\"><sample filename=\"crunch\"/></sound>"
                                               "</sounds>");
        m_crunch = SoundEffectSystem::getInstance()->findSound("crunch");
        // The level takes ownership of the water, so the plain pointer is taken before the move;
        // it serves as long as the level keeps this water.
        auto water = std::make_unique<PooledWater>();
        m_water = water.get();
        m_level.level().setWaterAreas(std::move(water));
        // The water starts at y = 0; everything placed below it swims.
        m_level.addWater(0.0);
        Options::getInstance()->setBlood(true);
        Options::getInstance()->setBloodAmount(0.5);
    }

    ~DeathTest() override
    {
        // The singletons would outlive this test and carry its sound table into the next one.
        // m_crunch came from the system and is not to be used after this line.
        SoundEffectSystem::deleteInstance();
        EggTimers::deleteInstance();
        soundfiles::setFolderOverride("");
    }

    // In the water, in view of the camera, after one update has found it there.
    std::shared_ptr<ElementEntity> creature(double width, const Vector2& at = Vector2(0, 100))
    {
        auto entity = makeCreature("fish", width);
        entity->setPosition(at);
        m_level.add(entity);
        entity->updateInWater();
        return entity;
    }

    ParticleEngine& normal() { return *m_game.window().getParticleEngine(); }
    ParticleEngine& additive() { return *m_game.window().getAdditiveParticleEngine(); }

    // An engine mixes effects in one pool, so the image number tells them apart: 5 for puffs, 3
    // for smoke and 1 for flames in the tests below.
    int countImage(ParticleEngine& engine, int image)
    {
        int count = 0;
        for (int i = 0; i < engine.getActiveCount(); ++i)
            count += engine.getActiveParticle(i)->image == image ? 1 : 0;
        return count;
    }

    playtest::RunningGame m_game;
    worldtest::TestLevel m_level;
    testsupport::HeadlessWindow m_window;
    testsupport::TempDir m_sounds;
    PooledWater* m_water = nullptr;
    SoundEffect* m_crunch = nullptr;
};

TEST_F(DeathTest, EachDeathEffectShowsItsParticlesAndTheDeathSoundPlaysOnce)
{
    ASSERT_NE(m_crunch, nullptr);
    struct Case {
        const char* name;
        int effect;
        bool blood;
        int puffs;
        int smoke;
        int flames;
        int bubbles;
        int drops;
    };
    // A creature 160 wide: the burst's bubbles are 5 + trunc(55 x 140 / 280) = 32.
    const Case cases[] = {
        {"none", ElementEntity::kNoDeathEffect, true, 0, 0, 0, 0, 0},
        {"plain", ElementEntity::kDeathEffectPlain, true, 5, 0, 0, 0, 0},
        {"burst", ElementEntity::kDeathEffectBurst, true, 0, 5, 40, 32, 0},
        {"splash", ElementEntity::kDeathEffectSplash, true, 0, 0, 0, 0, 4},
        {"splash without blood", ElementEntity::kDeathEffectSplash, false, 5, 0, 0, 0, 0},
    };
    m_crunch->setNeeded(true);
    SoundEffectSystem::getInstance()->loadNeededSounds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dead creatures of earlier rows have left particles, so each pool is emptied to count
        // this row alone.
        normal().clear();
        additive().clear();
        m_water->m_bubbles.clear();
        m_water->m_blood.clear();
        m_crunch->stop();
        // This matters to the two splash rows: without blood the four drops give way to five
        // puffs, as many as the plain effect shows.
        Options::getInstance()->setBlood(c.blood);
        // Each row needs a fresh creature, because one that is dead ignores a second die, as the
        // end of the loop checks.
        auto fish = creature(160.0);
        fish->setColour(Colour(1.0f, 0.5f, 0.25f, 1.0f));
        fish->setDeathSound("crunch");
        if (c.effect == ElementEntity::kNoDeathEffect)
            fish->clearDeathEffect();
        else if (c.effect == ElementEntity::kDeathEffectPlain)
            fish->setDeathEffectPlain();
        else if (c.effect == ElementEntity::kDeathEffectBurst)
            fish->setDeathEffectBurst();
        else
            fish->setDeathEffectSplash();

        fish->die();
        EXPECT_TRUE(m_crunch->isPlaying());
        EXPECT_TRUE(fish->isDead());
        EXPECT_TRUE(fish->isRemoved());
        // The physics body is gone as soon as die returns, so nothing may reach for it afterwards.
        EXPECT_EQ(fish->getBody(), nullptr);
        EXPECT_EQ(countImage(normal(), 5), c.puffs);
        EXPECT_EQ(countImage(normal(), 3), c.smoke);
        EXPECT_EQ(countImage(additive(), 1), c.flames);
        EXPECT_EQ(m_water->m_bubbles.getActiveCount(), c.bubbles);
        EXPECT_EQ(m_water->m_blood.getActiveCount(), c.drops);
        if (c.puffs > 0) {
            // The puff wears the entity's colour, a fifth of its diameter.
            const Particle* puff = normal().getActiveParticle(0);
            EXPECT_FLOAT_EQ(puff->colour[1], 0.5f);
            EXPECT_DOUBLE_EQ(puff->size, 0.2 * fish->getDiameter());
            EXPECT_DOUBLE_EQ(puff->lifetime, 0.5);
        }
        if (c.flames > 0) {
            const Particle* flame = additive().getActiveParticle(0);
            EXPECT_TRUE(flame->additive);
            EXPECT_GE(flame->colour[0], 0.75f);
            EXPECT_LE(flame->colour[2], 0.25f);
        }

        // Dying again shows and plays nothing more.
        const int shown = normal().getActiveCount() + additive().getActiveCount() + m_water->m_blood.getActiveCount();
        // Stopped first, since the first play is still running and would hide a second one.
        m_crunch->stop();
        fish->die();
        EXPECT_FALSE(m_crunch->isPlaying());
        EXPECT_EQ(normal().getActiveCount() + additive().getActiveCount() + m_water->m_blood.getActiveCount(), shown);
    }
}

TEST_F(DeathTest, NothingDiesWhileBeingSwallowedAndAnUnknownSoundIsSilent)
{
    // The real sound is loaded so that its silence below means it was not chosen, not that it
    // could not play.
    m_crunch->setNeeded(true);
    SoundEffectSystem::getInstance()->loadNeededSounds();
    auto fish = creature(50.0);
    fish->setDeathSound("no_such_sound");
    fish->setDeathEffectPlain();
    fish->die();
    EXPECT_TRUE(fish->isDead());
    EXPECT_FALSE(m_crunch->isPlaying());

    auto swallowed = creature(50.0, Vector2(300, 100));
    swallowed->setDeathSound("crunch");
    swallowed->startBeingSwallowed(fish);
    // The first fish's puffs are still in the pool, so the check is for no change rather than for
    // zero.
    const int before = normal().getActiveCount();
    m_crunch->stop();
    swallowed->die();
    EXPECT_FALSE(m_crunch->isPlaying());
    EXPECT_EQ(normal().getActiveCount(), before);
}

TEST_F(DeathTest, TheBurstsBubblesGrowWithTheWidthAndNeedWater)
{
    struct Case {
        double width;
        bool inWater;
        int bubbles;
    };
    // In water the count is 5 + trunc(55 x (width - 20) / 280): 20 gives 5, 300 gives 5 + 55 = 60,
    // and 600 is held at 60. Smoke and flames do not need water and stay at 5 and 40 in each row.
    const Case cases[] = {{20.0, false, 0}, {20.0, true, 5}, {300.0, true, 60}, {600.0, true, 60}, {300.0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.inWater ? " in water" : " in air"));
        m_water->m_bubbles.clear();
        additive().clear();
        normal().clear();
        auto fish = creature(c.width, Vector2(0, c.inWater ? 100 : -100));
        fish->setDeathEffectBurst();
        fish->die();
        EXPECT_EQ(countImage(normal(), 3), 5);
        EXPECT_EQ(additive().getActiveCount(), 40);
        EXPECT_EQ(m_water->m_bubbles.getActiveCount(), c.bubbles);
        for (int i = 0; i < m_water->m_bubbles.getActiveCount(); ++i) {
            const AirBubbleParticle* bubble = m_water->m_bubbles.getActive(i);
            EXPECT_GE(bubble->diameter, 3.0);
            EXPECT_LE(bubble->diameter, 7.0);
        }
    }
}

TEST_F(DeathTest, AHitSparksOnTheRoundEdgeTowardTheAttackerAndBleedsByTheOptions)
{
    auto shark = creature(100.0, Vector2(1000, 100));
    auto fish = creature(100.0, Vector2(0, 100));
    fish->setBloodAmount(1.0f);
    // Blood amount 0.5 sheds the entity's own blood: b = area. Above 1000 a drop, the blood goes
    // out in drops of b / trunc(b / 1000), at most 50 of them.
    struct Case {
        double area;
        int drops;
        double dropSize;
    };
    // 8000 goes out as 8 drops of 1000, each of size sqrt(1000). 100000 would make 100 drops, so
    // 50 carry 2000 each. 400 is too little for even one full drop, and four drops share it: 400 /
    // 4 = 100, size 10.
    const Case cases[] = {{8000.0, 8, std::sqrt(1000.0)}, {4000.0, 4, std::sqrt(1000.0)}, {100000.0, 50, std::sqrt(2000.0)}, {400.0, 4, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        normal().clear();
        additive().clear();
        m_water->m_blood.clear();
        fish->setArea(c.area);
        fish->emitHitEffect(*shark, 10.0);
        // Sparks may go to either engine, so both are counted and the first is taken from
        // whichever has one.
        const int sparks = normal().getActiveCount() + additive().getActiveCount();
        EXPECT_GE(sparks, 15);
        EXPECT_LE(sparks, 150);
        // The circle of radius 0.5 natural widths at scale 1 puts the hit 50 units toward the shark.
        const Particle* spark = normal().getActiveCount() > 0 ? normal().getActiveParticle(0)
                                                                : additive().getActiveParticle(0);
        EXPECT_NEAR(spark->position.x, 50.0 * fish->getScale(), 1e-9);
        EXPECT_NEAR(spark->position.y, 100.0, 1e-9);
        EXPECT_DOUBLE_EQ(spark->size, 5.0);
        ASSERT_EQ(m_water->m_blood.getActiveCount(), c.drops);
        EXPECT_NEAR(m_water->m_blood.getActive(0)->endSize, c.dropSize, 1e-3);
    }

    // With blood off the four drops have no size.
    Options::getInstance()->setBlood(false);
    m_water->m_blood.clear();
    fish->emitHitEffect(*shark, 10.0);
    ASSERT_EQ(m_water->m_blood.getActiveCount(), 4);
    EXPECT_FLOAT_EQ(m_water->m_blood.getActive(3)->endSize, 0.0f);
}

TEST_F(DeathTest, TheBloodFactorFollowsTheOptionsAndBloodNeedsASideScrollingLevel)
{
    auto fish = creature(50.0);
    fish->setBloodAmount(2.0f);
    struct Case {
        bool on;
        double amount;
        double factor;
    };
    // The creature's own 2.0 is multiplied by the step the option falls in: 0.25 gives 0.5 x 2 =
    // 1, 0.33 gives 1 x 2, 0.6 gives 2 x 2, 0.7 gives 4 x 2, and 0.85 and 1.0 both give 8 x 2 =
    // 16. An amount of 0.2 gives nothing, as if blood were off.
    const Case cases[] = {{false, 1.0, 0.0}, {true, 0.2, 0.0}, {true, 0.25, 1.0}, {true, 0.33, 2.0}, {true, 0.6, 4.0},
                          {true, 0.7, 8.0},  {true, 0.85, 16.0}, {true, 1.0, 16.0}};
    for (const Case& c : cases) {
        Options::getInstance()->setBlood(c.on);
        Options::getInstance()->setBloodAmount(c.amount);
        EXPECT_DOUBLE_EQ(fish->getBloodFactor(), c.factor) << c.on << " " << c.amount;
    }

    // A drop shed in the air flies; one in the water keeps the water's picture.
    Options::getInstance()->setBlood(true);
    Options::getInstance()->setBloodAmount(0.5);
    fish->emitBlood(Vector2(0, 100), 10.0);
    fish->emitBlood(Vector2(0, -100), 10.0);
    ASSERT_EQ(m_water->m_blood.getActiveCount(), 2);
    EXPECT_EQ(m_water->m_blood.getActive(0)->state, AirBloodParticle::kNearSurface);
    EXPECT_EQ(m_water->m_blood.getActive(1)->state, AirBloodParticle::kInAir);
    EXPECT_FLOAT_EQ(m_water->m_blood.getActive(0)->startSize, 3.3f);

    // Once the level no longer scrolls sideways, the same call adds nothing and the count stays at
    // 2.
    m_level.level().setSideScroll(false);
    fish->emitBlood(Vector2(0, 100), 10.0);
    EXPECT_EQ(m_water->m_blood.getActiveCount(), 2);
}

// Four jaw-blood bones at the corners of a 20 x 10 box about the joint, unless one is left out.
std::unique_ptr<Skeleton> makeJaws(bool complete)
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("jaws");
    const char* names[] = {"jaw_blood_top_1", "jaw_blood_top_2", "jaw_blood_bottom_1", "jaw_blood_bottom_2"};
    // Row i belongs to names[i]. Negative y is up, so the first two are the top corners.
    const float corners[4][2] = {{-10, -5}, {10, -5}, {-10, 5}, {10, 5}};
    // Left incomplete, the jaws lack jaw_blood_bottom_2, and three corners are not enough to bleed
    // from.
    for (int i = 0; i < (complete ? 4 : 3); ++i) {
        auto bone = std::make_unique<Bone>();
        bone->setName(names[i]);
        bone->setPositioned(true);
        bone->setOffsetX(corners[i][0]);
        bone->setOffsetY(corners[i][1]);
        skeleton->getRoot()->addChild(std::move(bone));
    }
    return skeleton;
}

TEST_F(DeathTest, JawBloodGathersOverCallsAndLeavesAsOneDropInsideTheJaws)
{
    const auto jaws = makeJaws(true);
    auto shark = creature(100.0);
    shark->setSkeleton(jaws.get(), false);
    shark->createSkeletonInstance();
    shark->applyAnimState();

    shark->emitBloodParticles(10, 5.0);
    EXPECT_DOUBLE_EQ(shark->getBloodAccumulator(), 50.0);
    EXPECT_EQ(m_water->m_blood.getActiveCount(), 0);
    // Exactly 100 has not passed 100 yet; the next call's first share does.
    shark->emitBloodParticles(10, 5.0);
    EXPECT_DOUBLE_EQ(shark->getBloodAccumulator(), 100.0);
    EXPECT_EQ(m_water->m_blood.getActiveCount(), 0);
    // 100 + 5 = 105 passes the limit; the whole sum leaves as one drop and the accumulator goes
    // back to zero, keeping no rest.
    shark->emitBloodParticles(1, 5.0);
    EXPECT_DOUBLE_EQ(shark->getBloodAccumulator(), 0.0);
    ASSERT_EQ(m_water->m_blood.getActiveCount(), 1);
    const AirBloodParticle* drop = m_water->m_blood.getActive(0);
    // The creature is at (0, 100). The corners are 10 and 5 away from the joint before scaling,
    // and the bounds allow twice that, 20 and 10.
    const double box = 10.0 * shark->getScale() + 1e-9;
    EXPECT_LE(std::fabs(drop->position.x - 0.0), 2.0 * box);
    EXPECT_LE(std::fabs(drop->position.y - 100.0), box);
    // sqrt(105) drawn between 0.7 and 1.35 of itself.
    EXPECT_GE(drop->endSize, 0.7 * std::sqrt(105.0) - 1e-4);
    EXPECT_LE(drop->endSize, 1.35 * std::sqrt(105.0) + 1e-4);

    const auto toothless = makeJaws(false);
    auto eel = creature(100.0, Vector2(300, 100));
    eel->setSkeleton(toothless.get(), false);
    eel->createSkeletonInstance();
    // 50 x 5 = 250 would be well past 100, but with a corner missing nothing stays gathered; the
    // one drop counted is the shark's.
    eel->emitBloodParticles(50, 5.0);
    EXPECT_DOUBLE_EQ(eel->getBloodAccumulator(), 0.0);
    EXPECT_EQ(m_water->m_blood.getActiveCount(), 1);
}

TEST(RandomPointInQuadTest, PointsFallInsideWhateverOrderTheCornersComeIn)
{
    // A fixed seed makes the 200 draws repeatable.
    seedRandomDraw(7);
    const Vector2 a(0, 0), b(10, 0), c(10, 4), d(0, 4);
    for (int i = 0; i < 200; ++i) {
        // Taken in this order, the corners (10, 4), (0, 0), (0, 4), (10, 0) cross over like a bow
        // tie, so the function cannot rely on neighbours in the argument list sharing an edge.
        const Vector2 p = randomPointInQuad(c, a, d, b);
        EXPECT_GE(p.x, -1e-9);
        EXPECT_LE(p.x, 10.0 + 1e-9);
        EXPECT_GE(p.y, -1e-9);
        EXPECT_LE(p.y, 4.0 + 1e-9);
    }
    // Four points on a line enclose nothing: the centre.
    const Vector2 centre = randomPointInQuad(Vector2(0, 0), Vector2(1, 0), Vector2(2, 0), Vector2(3, 0));
    EXPECT_DOUBLE_EQ(centre.x, 1.5);
    EXPECT_DOUBLE_EQ(centre.y, 0.0);
}

TEST_F(DeathTest, TheSplashGrowsWithTheAreaAndTheFallUpToFifty)
{
    auto fish = creature(50.0);
    struct Case {
        double area;
        double fall;
        double strength;
    };
    // The strength is area x fall / 1000 over 30000, times 50. 5000 x 2000 / 1000 = 10000 gives
    // 16.7, and 30000 with 500 gives 25. 90000 with 3000 would give 450 and stops at 50; its minus
    // sign shows that rising counts like falling.
    const Case cases[] = {{5000.0, 2000.0, 10000.0 / 30000.0 * 50.0}, {30000.0, 500.0, 25.0},
                          {90000.0, -3000.0, 50.0}, {20000.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        fish->setArea(c.area);
        fish->setVelocity(0.0, c.fall);
        EXPECT_NEAR(fish->getSplashStrength(), c.strength, 1e-3) << c.area << " " << c.fall;
    }
}

} // namespace
