#include "game/app/levels/MultiLevelDef.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "tests/tools/ContentGame.h"

#include "KInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A player steered by a simple autopilot (toward the nearest creature it can eat, away from the
// nearest larger one) plays committed levels headless through the game window, sub-level after
// sub-level, until the level is won, lost, or ten minutes of game time have passed. It knows
// nothing of any level in particular. The sample takes a few seconds, so CI plays all of it;
// ZOLVANE_AUTOPILOT_LEVEL=name plays one level instead, ZOLVANE_AUTOPILOT_ALL=1 every level of the
// list (a report, not a promise), and ZOLVANE_AUTOPILOT_TRACE=1 prints the player's course.
namespace {

constexpr double kGameSeconds = 600.0;
constexpr double kGiveUpSeconds = 8.0;
constexpr double kForgetSeconds = 30.0;

struct Outcome {
    bool won = false;
    bool lost = false;
    double seconds = 0.0;
    std::string subLevel;
    double area = 0.0;
    double goal = 0.0;
    int specialsEaten = 0;
    int specialsWanted = 0;
};

// What the autopilot has learnt in the sub-level, as a player would: meals it gave up on for a
// while (chased for long without being caught: behind a wall, or out of reach) and kinds that hurt
// when bitten.
struct Memory {
    std::map<const ElementEntity*, double> givenUpUntil;
    std::set<std::string> hurtingKinds;

    bool avoids(const ElementEntity& entity, double now) const
    {
        const auto found = givenUpUntil.find(&entity);
        return (found != givenUpUntil.end() && now < found->second) || hurtingKinds.count(entity.getName()) != 0;
    }
};

// The direction the autopilot wants: toward the nearest creature smaller than the player that can
// be eaten, and away from the nearest larger one close
// by. Food is aimed at with the mouth, ahead of the body in the direction of travel, so that a meal
// that slipped past makes the player turn.
Vector2 choose(const ElementEntity& player, const std::vector<std::shared_ptr<ElementEntity>>& entities,
               const Memory& memory, double now, const ElementEntity*& food)
{
    food = nullptr;
    const Vector2 velocity = player.getVelocity();
    const double speed = velocity.length();
    const Vector2 at = speed > 1.0 ? player.getPosition() + velocity * (0.45 * player.getWidth() / speed)
                                   : player.getPosition();
    const double area = player.getArea();
    Vector2 toFood;
    double nearestFood = 1e18;
    Vector2 away;
    double nearestThreat = 1e18;
    for (const auto& entity : entities) {
        if (entity.get() == &player || entity->isDead() || entity->isRemoved() || entity->isPlayer() ||
            memory.avoids(*entity, now))
            continue;
        const Vector2 offset = entity->getPosition() - at;
        const double distance = offset.length();
        if (distance < 1.0)
            continue;
        if (entity->getEatenDefIndex() != -1 && entity->getArea() < 0.85 * area) {
            if (distance < nearestFood) {
                nearestFood = distance;
                food = entity.get();
                toFood = offset * (1.0 / distance);
            }
        } else if (entity->getArea() > area && !entity->isInanimate() &&
                   distance < 350.0 + entity->getRadius() && distance < nearestThreat) {
            nearestThreat = distance;
            away = offset * (-1.0 / distance);
        }
    }
    return toFood + away * 1.5;
}

Outcome play(contenttest::ContentGame& game, const std::string& name)
{
    Outcome outcome;
    GameWindow& window = game.window();
    if (!window.startLevel(name, 1, false)) {
        ADD_FAILURE() << name << " does not start";
        return outcome;
    }
    const MultiLevelDef* multiLevel = window.getMultiLevel();
    outcome.specialsWanted = multiLevel->getVictoryType() == 1 ? multiLevel->getNumSpecialEntities() : 0;
    std::vector<std::shared_ptr<ElementEntity>> entities;
    Vector2 direction;
    const ElementEntity* food = nullptr;
    Memory memory;
    const ElementEntity* chased = nullptr;
    double chasedSeconds = 0.0;
    double lastArea = 0.0;
    const Level* chasedIn = nullptr;
    const int updates = static_cast<int>(kGameSeconds / Timer::getFrameStep());
    for (int frame = 0; frame < updates; ++frame) {
        // A tip waits for the player to read it and close it.
        if (window.isTipActive())
            window.setTipActive(false);
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        Level* level = window.getLevel();
        if (player && level && level->getElementEngine() && frame % 8 == 0) {
            entities.clear();
            level->getElementEngine()->collectEntities(entities);
            const double now = frame * Timer::getFrameStep();
            if (level != chasedIn) {
                memory = Memory();
                chasedIn = level;
                lastArea = player->getArea();
            }
            // Shrinking right after reaching a meal: that kind hurts.
            if (chased && player->getArea() < 0.97 * lastArea &&
                (chased->getPosition() - player->getPosition()).length() < 2.0 * player->getRadius() + chased->getRadius())
                memory.hurtingKinds.insert(chased->getName());
            lastArea = player->getArea();
            direction = choose(*player, entities, memory, now, food);
            chasedSeconds = food == chased ? chasedSeconds + 8 * Timer::getFrameStep() : 0.0;
            chased = food;
            if (food && chasedSeconds > kGiveUpSeconds) {
                memory.givenUpUntil[food] = now + kForgetSeconds;
                chasedSeconds = 0.0;
            }
        }
        KInput::setKeyDown(kKeyRight, direction.x > 0.25);
        KInput::setKeyDown(kKeyLeft, direction.x < -0.25);
        KInput::setKeyDown(kKeyDown, direction.y > 0.25);
        KInput::setKeyDown(kKeyUp, direction.y < -0.25);
        if (std::getenv("ZOLVANE_AUTOPILOT_TRACE") && player && frame % 500 == 0)
            std::printf("  %.0f s in %s: at (%.0f, %.0f) heading (%.2f, %.2f), area %.0f of %.0f, %d special\n",
                        frame * Timer::getFrameStep(), level ? level->getName().c_str() : "-", player->getPosition().x,
                        player->getPosition().y, direction.x, direction.y, player->getArea(),
                        level ? level->getTriggerArea() : 0.0, window.getSpecialEatenCount());
        if (std::getenv("ZOLVANE_AUTOPILOT_TRACE") && frame % 6000 == 0) {
            for (const auto& entity : entities) {
                if (entity->getSpecial() > 0 && !entity->isRemoved())
                    std::printf("    special %s at (%.0f, %.0f), area %.0f%s\n", entity->getName().c_str(),
                                entity->getPosition().x, entity->getPosition().y, entity->getArea(),
                                entity->getEatenDefIndex() == -1 ? ", not edible" : "");
            }
        }
        if (std::getenv("ZOLVANE_AUTOPILOT_TRACE") && player && food && frame % 500 == 0)
            std::printf("    after %s at (%.0f, %.0f), area %.0f\n", food->getName().c_str(), food->getPosition().x,
                        food->getPosition().y, food->getArea());
        window.update();
        outcome.seconds = window.getElapsedLevelTime();
        if (window.isVictoryReached()) {
            outcome.won = true;
            break;
        }
        if (window.isFailureReached()) {
            outcome.lost = true;
            break;
        }
    }
    contenttest::ContentGame::releaseKeys();
    if (const Level* level = window.getLevel()) {
        outcome.subLevel = level->getName();
        outcome.goal = level->getTriggerArea();
    }
    if (const std::shared_ptr<ElementEntity> player = window.getPlayer(0))
        outcome.area = player->getArea();
    outcome.specialsEaten = window.getSpecialEatenCount();
    std::printf("autopilot %s: %s after %.0f s in %s, area %.0f of %.0f, %d of %d special eaten\n", name.c_str(),
                outcome.won ? "won" : (outcome.lost ? "lost" : "out of time"), outcome.seconds,
                outcome.subLevel.c_str(), outcome.area, outcome.goal, outcome.specialsEaten, outcome.specialsWanted);
    return outcome;
}

TEST(LevelAutopilotTest, TheAutopilotWinsASampleOfLevels)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    // The first five of the level list and the count goals beside the growth goals.
    std::vector<std::string> sample = {"sink1part1", "ducky1", "lobster1", "jump1", "sink1part2", "treasure2", "garbage1"};
    if (const char* all = std::getenv("ZOLVANE_AUTOPILOT_ALL"); all && std::string(all) == "1") {
        sample.clear();
        std::set<std::string> seen;
        for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
            for (const auto& entry : LevelDefinitions::getInstance()->getList(list)) {
                if (seen.insert(entry->name).second)
                    sample.push_back(entry->name);
            }
        }
    }
    if (const char* named = std::getenv("ZOLVANE_AUTOPILOT_LEVEL"))
        sample = {named};
    for (const std::string& name : sample) {
        SCOPED_TRACE(name);
        const Outcome outcome = play(game, name);
        EXPECT_TRUE(outcome.won) << (outcome.lost ? "lost" : "out of time") << " after " << outcome.seconds << " s in "
                                 << outcome.subLevel << " at area " << outcome.area << " of " << outcome.goal << ", "
                                 << outcome.specialsEaten << " of " << outcome.specialsWanted << " special eaten";
    }
}

} // namespace
