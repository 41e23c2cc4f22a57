/*
 * Plays one small level through the whole chain, from creature definitions to the files on disk
 * and back into a running engine. The fixture builds the catalogue, writes a level that uses it
 * and leaves the files in a temporary folder. The test then loads them, creates the player from
 * the level's start element and steps the engine frame by frame with the right arrow held. Its two
 * phases run on the same player, engine and window, so the area gained in the first is what the
 * second can take away.
 */
#include "game/controllers/ContVarMoveDirection.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ElementGooStart.h"
#include "tests/game/play/PlayerDolphin.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include "KInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using worldtest::setOf;

// A first level as a tutorial would make it: the player's dolphin starts on the left, three small
// fish swim toward it and a larger predator waits beyond them. The player holds the right arrow.
class TutorialSceneTest : public worldtest::WorldFixture {
protected:
    // The player's start size is also the floor that injuries cannot push it below, and a
    // swallowed fish adds a tenth of its own area: 1000 + 0.1 * 100 = 1010.
    static constexpr double kStartArea = 1000.0;
    static constexpr double kFishArea = 100.0;

    TutorialSceneTest()
    {
        // The key table is static, so a key left down by another test would steer the dolphin. The
        // destructor clears it again because the test ends with the right arrow still held.
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
            KInput::setKeyDown(code, false);
        // The catalogue has to come first, since the level is filled with clones of its
        // definitions.
        buildCatalogue();
        writeLevel();
    }

    ~TutorialSceneTest() override
    {
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
            KInput::setKeyDown(code, false);
    }

    void buildCatalogue()
    {
        ElementEntityDefs* defs = ElementEntityDefs::getInstance();
        auto dolphin = makeCreature("dolphin", 40.0);
        playtest::makePlayerDolphin(*dolphin);
        defs->registerDefinition(dolphin);

        auto fish = makeCreature("fish", 12.0);
        fish->setNameAndType("fish", "fish");
        fish->setHelperArrowShapes(setOf(worldtest::unitSquare()));
        fish->finishDefinition();
        defs->registerDefinition(fish);

        auto predator = makeCreature("predator", 90.0);
        predator->setNameAndType("predator", "predator");
        predator->setDamageScale(0.1);
        predator->addInteractionRule("dolphin", SizeCondition::kAll, InteractionRule::kDamage, false, 0);
        defs->registerDefinition(predator);
        defs->finalizeDefinitions();
    }

    void writeLevel()
    {
        worldtest::TestLevel builder;
        builder.engine().setFlag(true);
        // Each call clones the definition, so the three fish have positions and movement of their
        // own. The entity is returned so that the caller can add to it before the level is
        // written.
        auto place = [&](const char* name, const Vector2& at, double area) {
            auto entity = ElementEntityDefs::getInstance()->getDefinition(name)->cloneShared();
            entity->setPosition(at);
            entity->setArea(area);
            entity->setPriority(Element::kLoadedPriorityOffset);
            builder.layer().addElement(entity);
            return entity;
        };
        // Only the middle fish lies on the player's line of travel. The test later picks it out by
        // its y of exactly 0, and the other two sit 110 to either side.
        for (const Vector2& at : {Vector2(160, 0), Vector2(160, 110), Vector2(160, -110)}) {
            auto fish = place("fish", at, kFishArea);
            auto swim = std::make_shared<ContVarMoveDirection>();
            // 180 degrees points to the left, back toward the start at x = 0.
            swim->setDirection(180.0);
            swim->setMaxSpeed(0.5);
            fish->setMoveDirectionVars(swim);
        }
        place("predator", Vector2(700, 0), 6000.0);
        auto start = std::make_shared<ElementGooStart>();
        start->setPosition(Vector2(0, 0));
        start->setArea(kStartArea);
        start->setPriority(Element::kLoadedPriorityOffset);
        // The start is entered twice: as an element, so the engine can tell which layer it is in,
        // and in the level's list of starts, where the player's start is looked up.
        builder.layer().addElement(start);
        builder.level().addGooStart(start);
        ASSERT_TRUE(builder.level().writeFiles(m_files.file("tutorial.xml"), m_files.file("tutorial.bin")));
    }

    testsupport::TempDir m_files;
    playtest::RunningGame m_game;
};

TEST_F(TutorialSceneTest, ThePlayerSwimsToAFishSwallowsItGrowsAndIsHurtByThePredatorOnceInEveryHalfAndOneSeconds)
{
    auto level = std::make_unique<Level>();
    auto* engine = new ElementEngine(&m_game.window());
    // Engine and level are made known to each other before the files are loaded.
    engine->setLevel(level.get());
    level->setElementEngine(engine);
    ASSERT_TRUE(level->loadFiles(m_files.file("tutorial.xml"), m_files.file("tutorial.bin"), "tutorial", false));
    GameWindow& window = m_game.window();
    window.setLevel(level.get());

    bool nextType = true;
    std::shared_ptr<ElementGooStart> start = ElementGooStart::findStartFor(level->getGooStarts(), 1, 0, nextType);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(nextType);
    std::shared_ptr<ElementEntity> player = start->createPlayerCreature(false);
    ASSERT_NE(player, nullptr);
    player->setLevel(level.get());
    // The player joins the layer its start lies in, the one the fish and the predator were also
    // written to.
    ASSERT_TRUE(engine->addElement(player, engine->findLayerOf(start.get())));
    window.addPlayerEntity(player);
    // The eaten value starts at the player's own area, which is why the later check adds the fish
    // to kStartArea and not to zero.
    window.setEatenValue(player->getArea());

    std::vector<std::shared_ptr<ElementEntity>> entities;
    engine->collectEntities(entities);
    std::shared_ptr<ElementEntity> firstFish;
    // The exact comparison with 0.0 works because no update has moved the fish yet.
    for (const auto& entity : entities) {
        if (entity->getName() == "fish" && entity->getPosition().y == 0.0)
            firstFish = entity;
    }
    ASSERT_NE(firstFish, nullptr);
    ASSERT_EQ(firstFish->getControllerCount(), 1) << "its movement block became a controller";

    Camera camera;
    const Camera* cameras[] = {&camera};
    KInput::setKeyDown(kKeyRight, true);

    // Phase one: the fish ahead is reached and swallowed over 0.3 s.
    int eatenAt = 0;
    int swallowedAt = 0;
    // The limit of 120 frames, 1.92 s at 0.016 s each, only ends a run in which the fish is
    // missed. Otherwise the loop stops at the end of the swallow.
    for (int frame = 1; frame <= 120 && !swallowedAt; ++frame) {
        camera.setPosition(player->getPosition());
        engine->update(cameras, 1);
        if (!eatenAt && firstFish->isBeingSwallowed())
            eatenAt = frame;
        // The swallowed count is also zero before anything is eaten, so it means a finished
        // swallow only once eatenAt is set.
        if (eatenAt && player->getSwallowedCount() == 0)
            swallowedAt = frame;
    }
    ASSERT_GT(eatenAt, 0) << "the player never reached the fish";
    EXPECT_EQ(firstFish->getEater(), player);
    EXPECT_TRUE(firstFish->isRemoved());
    // Eaten while the contacts resolve, it takes its first swallow step in the same update; the
    // 19th step (0.304 s) ends the swallow.
    EXPECT_EQ(swallowedAt - eatenAt + 1, 19);
    EXPECT_DOUBLE_EQ(player->getArea(), kStartArea + 0.1 * kFishArea) << "grown by the level's rate";
    EXPECT_GE(window.getEatenCount(0), 1);
    // Further fish may be counted by now, so the expected value follows the count: one fish gives
    // 1010, two give 1020.
    EXPECT_NEAR(window.getEatenValue(), kStartArea + window.getEatenCount(0) * 0.1 * kFishArea, 1e-9);
    EXPECT_GT(player->getVelocity().x, 0.0);
    EXPECT_TRUE(window.wasKeyboardUsed());

    // Phase two: on into the predator, which hurts at most once in 1.5 s while they touch.
    std::vector<int> hurts;
    // Clears whatever phase one left behind, so that the list holds only injuries from this loop.
    window.resetInjuryFlashes();
    for (int frame = 1; frame <= 400; ++frame) {
        camera.setPosition(player->getPosition());
        engine->update(cameras, 1);
        // Resetting the flash as soon as it is seen makes one injury one entry. Left alone, a
        // flash that lasts several frames would be recorded in each of them.
        if (window.getInjuryFlash(0) > 0.0) {
            hurts.push_back(frame);
            window.resetInjuryFlashes();
        }
    }
    ASSERT_GE(hurts.size(), 2u) << "the predator never hurt the player twice";
    // 93 updates make 1.488 s, just short of the pause, and 94 make 1.504 s. Later gaps may be
    // longer, but the first must be exactly 94.
    for (std::size_t i = 1; i < hurts.size(); ++i)
        EXPECT_GE(hurts[i] - hurts[i - 1], 94) << "1.5 s is 94 updates of 0.016 s";
    EXPECT_EQ(hurts[1] - hurts[0], 94) << "pressed against it, it bites again as soon as it may";
    EXPECT_DOUBLE_EQ(player->getArea(), kStartArea) << "hurt down to its start size, never below";
    EXPECT_FALSE(player->isDead());
}

} // namespace
