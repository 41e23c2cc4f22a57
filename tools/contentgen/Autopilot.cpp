#include "tools/contentgen/Autopilot.h"

#include "tools/contentgen/LevelPacing.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Timer.h"

#include "KInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace contentgen {

namespace {

constexpr double kGiveUpSeconds = 8.0;
constexpr double kForgetSeconds = 30.0;
// What a count goal collects is tried again sooner, as a player who reads the counter does.
constexpr double kForgetCountedSeconds = 8.0;
constexpr double kBesideReach = 300.0;
// Held up this long within this reach while it goes for a meal, it has met a rock or a wall it cannot
// pass: it turns aside along it for a while, to one side and then the other.
constexpr double kStuckSeconds = 1.0;
constexpr double kStuckReach = 80.0;
constexpr double kAsideSeconds = 1.5;
// A threat lies between the player and its meal when the way to the meal and the way away from the
// threat point this far apart (the cosine of the angle between them, negated).
constexpr double kBlockedCosine = 0.7;
// A meal this close to the body of something larger than the player is left to it.
constexpr double kGuardedReach = 100.0;
// What flies is gone after only where a leap reaches it: the lowest point of its figure no higher
// over the water than this. A leap starts under it (`kLeapDepth`), straight up at a boost, as the tip
// of the level that teaches it says: swim fast toward the surface.
constexpr double kLeapReach = 220.0;
// How long it keeps from leaping once shot at the surface.
constexpr double kShotSeconds = 20.0;

bool tracing()
{
    return std::getenv("ZOLVANE_AUTOPILOT_TRACE") != nullptr;
}

void releaseKeys()
{
    for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
        KInput::setKeyDown(code, false);
}

} // namespace

bool Autopilot::Memory::avoids(const ElementEntity& entity, double now) const
{
    const auto found = givenUpUntil.find(&entity);
    return (found != givenUpUntil.end() && now < found->second) || hurtingKinds.count(entity.getName()) != 0;
}

bool Autopilot::start(const std::string& name, int playerCount)
{
    m_name = name;
    m_outcome = AutopilotOutcome();
    m_frame = 0;
    m_entities.clear();
    m_direction = Vector2();
    m_memory = Memory();
    m_chased = nullptr;
    m_chasedSeconds = 0.0;
    m_hungrySeconds = 0.0;
    m_lastArea = 0.0;
    m_chasedIn = nullptr;
    m_ways.reset();
    m_food = nullptr;
    m_leap = false;
    m_sideScroll = false;
    m_heldAt = Vector2();
    m_heldSince = 0.0;
    m_aside = Vector2();
    m_asideUntil = 0.0;
    m_asides = 0;
    if (!m_window.startLevel(name, playerCount, false))
        return false;
    const MultiLevelDef* multiLevel = m_window.getMultiLevel();
    m_outcome.specialsWanted = multiLevel->getVictoryType() == 1 ? multiLevel->getNumSpecialEntities() : 0;
    return true;
}

const AutopilotOutcome& Autopilot::play(double gameSeconds)
{
    const int updates = static_cast<int>(gameSeconds / Timer::getFrameStep());
    while (m_frame < updates) {
        steer();
        m_window.update();
        if (!afterUpdate())
            break;
    }
    return finish();
}

// Toward the nearest creature smaller than the player that can be eaten, and away from the
// nearest larger one close by. Food is aimed at with the mouth, ahead of the body in the direction
// of travel, so that a meal that slipped past makes the player turn.
Vector2 Autopilot::choose(const ElementEntity& player, double now, const ElementEntity*& food, bool& threatened) const
{
    food = nullptr;
    const Vector2 velocity = player.getVelocity();
    const double speed = velocity.length();
    const Vector2 at = speed > 1.0 ? player.getPosition() + velocity * (0.45 * player.getWidth() / speed)
                                   : player.getPosition();
    const double area = player.getArea();
    Vector2 toFood;
    double nearestFood = 1e18;
    // What a count goal collects comes before any other meal, as it does to a player who reads the
    // counter.
    bool foodCounts = false;
    Vector2 away;
    Vector2 threatAt;
    double nearestThreat = 1e18;
    // What is larger than the player and alive, and how far round it a wary player keeps its mouth off.
    std::vector<std::pair<Vector2, double>> guards;
    for (const auto& entity : m_entities) {
        if (entity.get() != &player && !entity->isDead() && !entity->isRemoved() && !entity->isPlayer() &&
            !entity->isInanimate() && entity->getArea() > area)
            guards.emplace_back(entity->getPosition(), entity->getRadius() + player.getRadius() + kGuardedReach);
    }
    auto guarded = [&](const ElementEntity& meal) {
        return std::any_of(guards.begin(), guards.end(), [&](const auto& guard) {
            return (meal.getPosition() - guard.first).length() < guard.second;
        });
    };
    for (const auto& entity : m_entities) {
        if (entity.get() == &player || entity->isDead() || entity->isRemoved() || entity->isPlayer() ||
            m_memory.avoids(*entity, now))
            continue;
        const double height = heightOverTheWater(*entity);
        const bool inTheAir = height > 0.0;
        if (inTheAir && (height > kLeapReach || now < m_memory.shotUntil))
            continue;
        const Vector2 offset = entity->getPosition() - at;
        const double distance = offset.length();
        if (distance < 1.0)
            continue;
        if (entity->getEatenDefIndex() != -1 && entity->getArea() < 0.85 * area) {
            if (guarded(*entity))
                continue;
            const bool counts = m_outcome.specialsWanted > 0 && entity->getSpecial() > 0;
            // What flies lies a dive under it and a leap further off.
            const double way = distance + (inTheAir ? kLeapWay : 0.0);
            if ((counts && !foodCounts) || (counts == foodCounts && way < nearestFood)) {
                nearestFood = way;
                food = entity.get();
                toFood = offset * (1.0 / distance);
                foodCounts = counts;
            }
        } else if (entity->getArea() > area && !entity->isInanimate() &&
                   distance < 350.0 + entity->getRadius() && distance < nearestThreat) {
            nearestThreat = distance;
            away = offset * (-1.0 / distance);
            threatAt = entity->getPosition();
        }
    }
    threatened = nearestThreat < 1e18;
    // A meal behind a wall is swum to by the way round it.
    if (food && m_ways) {
        const Vector2 aim = m_ways->towards(player.getPosition(), food->getPosition());
        const Vector2 offset = aim - player.getPosition();
        if ((aim - food->getPosition()).length() > 1.0 && offset.length() > 1.0)
            toFood = offset * (1.0 / offset.length());
    }
    // Backing away from a threat that lies between the player and its meal would hold it there for
    // good: it swims round the threat instead, on the side of the meal, else toward the surface.
    if (food && nearestThreat < 1e18 && dot(toFood, away) < -kBlockedCosine) {
        Vector2 aside(-away.y, away.x);
        const double foodSide = dot(aside, food->getPosition() - threatAt);
        if (foodSide < 0.0 || (foodSide == 0.0 && aside.y > 0.0))
            aside = aside * -1.0;
        return toFood + away * 1.5 + aside * 2.0;
    }
    return toFood + away * 1.5;
}

double Autopilot::heightOverTheWater(const ElementEntity& entity) const
{
    if (!m_sideScroll)
        return -1.0;
    return -(entity.getWaterDepth() + entity.getLowestBelowMiddle());
}

bool Autopilot::flies(const ElementEntity* entity) const
{
    return entity && heightOverTheWater(*entity) > 0.0;
}

// A meal in the air is caught by a leap from right under it: the player swims down under where it will
// be, then straight up at a boost. Out of the water it flies on as it left it. With a threat close by
// it keeps away from it instead, as choose steers.
void Autopilot::leapAfterWhatFlies(const ElementEntity& player)
{
    if (!flies(m_food) || player.getWaterDepth() <= 0.0)
        return;
    const Vector2 at = player.getPosition();
    // Where the meal will be about when the player comes up under it.
    const double ahead = m_food->getPosition().x + m_food->getVelocity().x * 0.3;
    const double dx = ahead - at.x;
    const double under = std::max(player.getRadius(), 40.0);
    const bool rising = player.getVelocity().y < -200.0;
    if (std::fabs(dx) < (rising ? 2.0 : 1.0) * under && (rising || player.getWaterDepth() > 0.5 * kLeapDepth)) {
        m_direction = Vector2(0.5 * dx / under, -1.0);
        m_leap = true;
        return;
    }
    const Vector2 way = Vector2(ahead, at.y - player.getWaterDepth() + kLeapDepth) - at;
    if (way.length() > 1.0)
        m_direction = way * (1.0 / way.length());
}

void Autopilot::steer()
{
    // A tip waits for the player to read it and close it.
    if (m_window.isTipActive())
        m_window.setTipActive(false);
    const std::shared_ptr<ElementEntity> player = m_window.getPlayer(0);
    Level* level = m_window.getLevel();
    if (player && level && level->getElementEngine() && m_frame % 8 == 0) {
        m_entities.clear();
        level->getElementEngine()->collectEntities(m_entities);
        const double now = m_frame * Timer::getFrameStep();
        if (level != m_chasedIn) {
            m_memory = Memory();
            m_chasedIn = level;
            m_ways = std::make_unique<WayFinder>(*level);
            m_sideScroll = level->isSideScroll();
            m_lastArea = player->getArea();
            m_hungrySeconds = 0.0;
        }
        // Shrinking right after reaching a meal: that kind hurts, unless something larger beside the
        // player bit it.
        auto besidePlayer = [&](const ElementEntity& entity) {
            return (entity.getPosition() - player->getPosition()).length() <
                   2.0 * player->getRadius() + entity.getRadius();
        };
        const bool bitten = std::any_of(m_entities.begin(), m_entities.end(), [&](const auto& entity) {
            return entity.get() != player.get() && !entity->isInanimate() && entity->getArea() > player->getArea() &&
                   besidePlayer(*entity);
        });
        // Hit near the surface by nothing beside it nor by its meal: what flies there fires at it, and it
        // stays under the water for a while rather than leap.
        const bool shrank = player->getArea() < 0.97 * m_lastArea;
        if (m_chased && shrank && besidePlayer(*m_chased) && !bitten)
            m_memory.hurtingKinds.insert(m_chased->getName());
        else if (shrank && !bitten && player->getWaterDepth() < kLeapDepth)
            m_memory.shotUntil = now + kShotSeconds;
        m_hungrySeconds = player->getArea() > m_lastArea ? 0.0 : m_hungrySeconds + 8 * Timer::getFrameStep();
        m_lastArea = player->getArea();
        bool threatened = false;
        m_direction = choose(*player, now, m_food, threatened);
        // With nothing else left to go for, the meals given up on are tried again at once.
        if (!m_food && !m_memory.givenUpUntil.empty()) {
            m_memory.givenUpUntil.clear();
            m_direction = choose(*player, now, m_food, threatened);
        }
        // Keeping away from a threat close by comes before swimming aside along a wall, and a leap is
        // no wall.
        if (threatened)
            m_asideUntil = 0.0;
        else if (!flies(m_food))
            turnAsideWhenHeldUp(*player, now);
        m_leap = false;
        if (!threatened)
            leapAfterWhatFlies(*player);
        m_chasedSeconds = m_food == m_chased ? m_chasedSeconds + 8 * Timer::getFrameStep() : 0.0;
        m_chased = m_food;
        // A meal chased long is given up for a while; so are those beside the one chased when the chase
        // turns from one to another without a bite (meals on the far side of a rock).
        auto forgetAfter = [&](const ElementEntity& entity) {
            return now + (m_outcome.specialsWanted > 0 && entity.getSpecial() > 0 ? kForgetCountedSeconds : kForgetSeconds);
        };
        if (m_food && m_chasedSeconds > kGiveUpSeconds) {
            m_memory.givenUpUntil[m_food] = forgetAfter(*m_food);
            m_chasedSeconds = 0.0;
        }
        if (m_food && m_hungrySeconds > kGiveUpSeconds) {
            for (const auto& entity : m_entities) {
                if ((entity->getPosition() - m_food->getPosition()).length() < kBesideReach)
                    m_memory.givenUpUntil[entity.get()] = forgetAfter(*entity);
            }
            m_chasedSeconds = 0.0;
            m_hungrySeconds = 0.0;
        }
    }
    KInput::setKeyDown(kKeyRight, m_direction.x > 0.25);
    KInput::setKeyDown(kKeyLeft, m_direction.x < -0.25);
    KInput::setKeyDown(kKeyDown, m_direction.y > 0.25);
    KInput::setKeyDown(kKeyUp, m_direction.y < -0.25);
    KInput::setKeyDown(kKeySpace, m_leap);
    if (tracing())
        trace(player.get(), level, m_food);
}

void Autopilot::turnAsideWhenHeldUp(const ElementEntity& player, double now)
{
    const Vector2 at = player.getPosition();
    if (now < m_asideUntil) {
        m_direction = m_aside;
        return;
    }
    if (!m_food || (at - m_heldAt).length() > kStuckReach) {
        m_heldAt = at;
        m_heldSince = now;
        return;
    }
    if (now - m_heldSince < kStuckSeconds || m_direction.length() < 1e-6)
        return;
    m_aside = Vector2(-m_direction.y, m_direction.x) * ((m_asides++ % 2 == 0 ? 1.0 : -1.0) / m_direction.length());
    m_asideUntil = now + kAsideSeconds;
    m_heldAt = at;
    m_heldSince = now;
    m_direction = m_aside;
}

void Autopilot::trace(const ElementEntity* player, const Level* level, const ElementEntity* food) const
{
    if (player && m_frame % 500 == 0)
        std::printf("  %.0f s in %s: at (%.0f, %.0f) heading (%.2f, %.2f), area %.0f of %.0f, %d special\n",
                    m_frame * Timer::getFrameStep(), level ? level->getName().c_str() : "-", player->getPosition().x,
                    player->getPosition().y, m_direction.x, m_direction.y, player->getArea(),
                    level ? level->getTriggerArea() : 0.0, m_window.getSpecialEatenCount());
    if (m_frame % 6000 == 0) {
        for (const auto& entity : m_entities) {
            if (entity->getSpecial() > 0 && !entity->isRemoved())
                std::printf("    special %s at (%.0f, %.0f), area %.0f%s\n", entity->getName().c_str(),
                            entity->getPosition().x, entity->getPosition().y, entity->getArea(),
                            entity->getEatenDefIndex() == -1 ? ", not edible" : "");
        }
    }
    if (player && food && m_frame % 500 == 0)
        std::printf("    after %s at (%.0f, %.0f), area %.0f%s\n", food->getName().c_str(), food->getPosition().x,
                    food->getPosition().y, food->getArea(), m_leap ? ", leaping" : "");
}

bool Autopilot::afterUpdate()
{
    ++m_frame;
    m_outcome.seconds = m_window.getElapsedLevelTime();
    if (m_window.isVictoryReached())
        m_outcome.won = true;
    else if (m_window.isFailureReached())
        m_outcome.lost = true;
    return !m_outcome.won && !m_outcome.lost;
}

const AutopilotOutcome& Autopilot::finish()
{
    releaseKeys();
    if (const Level* level = m_window.getLevel()) {
        m_outcome.subLevel = level->getName();
        m_outcome.goal = level->getTriggerArea();
    }
    if (const std::shared_ptr<ElementEntity> player = m_window.getPlayer(0))
        m_outcome.area = player->getArea();
    m_outcome.specialsEaten = m_window.getSpecialEatenCount();
    return m_outcome;
}

std::string Autopilot::report() const
{
    std::string medals;
    if (const LevelDefinition* entry = findListedLevel(m_name)) {
        const int difficulty = m_window.getDifficulty();
        char times[96];
        std::snprintf(times, sizeof(times), " (gold %d, silver %d, bronze %d)", entry->getGoldTime(difficulty),
                      entry->getSilverTime(difficulty), entry->getBronzeTime(difficulty));
        medals = times;
    }
    char line[512];
    std::snprintf(line, sizeof(line), "autopilot %s: %s after %.0f s%s in %s, area %.0f of %.0f, %d of %d special eaten",
                  m_name.c_str(), m_outcome.won ? "won" : (m_outcome.lost ? "lost" : "out of time"), m_outcome.seconds,
                  medals.c_str(), m_outcome.subLevel.c_str(), m_outcome.area, m_outcome.goal, m_outcome.specialsEaten,
                  m_outcome.specialsWanted);
    return line;
}

const LevelDefinition* findListedLevel(const std::string& name)
{
    const LevelDefinitions* definitions = LevelDefinitions::getInstance();
    if (const LevelDefinition* entry = definitions->findLevel(name, 1, false))
        return entry;
    return definitions->findLevel(name, 1, true);
}

} // namespace contentgen
