#pragma once

#include "tools/contentgen/WayFinder.h"

#include "pzui/Vector2.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ElementEntity;
class GameWindow;
class Level;
class LevelDefinition;

namespace contentgen {

// The level's entry in the one-player lists, where its medal times are; a level listed only as
// deadly has them there. Null for a name no list holds.
const LevelDefinition* findListedLevel(const std::string& name);

// What became of one level the autopilot played.
struct AutopilotOutcome {
    bool won = false;
    bool lost = false;
    double seconds = 0.0;
    std::string subLevel;
    double area = 0.0;
    double goal = 0.0;
    int specialsEaten = 0;
    int specialsWanted = 0;
};

// A player steered by a simple rule (toward the nearest creature it can eat, by the way round the
// walls between, away from the nearest larger one) through the game window's own updates. It knows nothing of any level in
// particular. The window must outlive the autopilot; ZOLVANE_AUTOPILOT_TRACE=1 prints the course.
class Autopilot {
public:
    // Ten minutes of game time: the longest a level is played before it counts as out of time.
    static constexpr double kGameSeconds = 600.0;

    explicit Autopilot(GameWindow& window) : m_window(window) {}

    // Starts the level with one player or two (the autopilot steers the first); false when it
    // does not start.
    bool start(const std::string& name, int playerCount = 1);
    // Plays update after update until the level is won, lost, or the game time has passed.
    const AutopilotOutcome& play(double gameSeconds = kGameSeconds);

    // Closes a tip and presses the keys for this update; the caller then updates the game once
    // (the window itself, or the GUI manager that updates it) and calls afterUpdate.
    void steer();
    // Notes the result of the update; false once the level is won or lost.
    bool afterUpdate();
    // Releases the keys and notes where play ended; call once after the last update.
    const AutopilotOutcome& finish();

    // One line: the outcome beside the level's medal times.
    std::string report() const;
    const AutopilotOutcome& outcome() const { return m_outcome; }
    int frame() const { return m_frame; }

private:
    // Meals given up on for a while (chased for long without being caught: behind a wall, or out
    // of reach) and kinds that hurt when bitten, as a player learns them in a sub-level.
    struct Memory {
        std::map<const ElementEntity*, double> givenUpUntil;
        std::set<std::string> hurtingKinds;
        double shotUntil = -1.0;

        bool avoids(const ElementEntity& entity, double now) const;
    };

    // The way to swim, the meal it goes for, and whether a larger creature is close by.
    Vector2 choose(const ElementEntity& player, double now, const ElementEntity*& food, bool& threatened) const;
    // Held up against a rock or a wall on its way to a meal, it swims aside along it for a while.
    void turnAsideWhenHeldUp(const ElementEntity& player, double now);
    // How high the lowest point of a creature's figure is over the water; below naught in it, and in
    // open water always.
    double heightOverTheWater(const ElementEntity& entity) const;
    bool flies(const ElementEntity* entity) const;
    void leapAfterWhatFlies(const ElementEntity& player);
    void trace(const ElementEntity* player, const Level* level, const ElementEntity* food) const;

    GameWindow& m_window;
    std::string m_name;
    AutopilotOutcome m_outcome;
    int m_frame = 0;
    std::vector<std::shared_ptr<ElementEntity>> m_entities;
    Vector2 m_direction;
    Memory m_memory;
    const ElementEntity* m_chased = nullptr;
    double m_chasedSeconds = 0.0;
    // How long the player has chased without growing.
    double m_hungrySeconds = 0.0;
    double m_lastArea = 0.0;
    const Level* m_chasedIn = nullptr;
    // The way round the walls of the sub-level it plays.
    std::unique_ptr<WayFinder> m_ways;
    const ElementEntity* m_food = nullptr;
    bool m_leap = false;
    bool m_sideScroll = false;
    // Where and since when it has been held up, and which way it swims aside until when.
    Vector2 m_heldAt;
    double m_heldSince = 0.0;
    Vector2 m_aside;
    double m_asideUntil = 0.0;
    int m_asides = 0;
};

} // namespace contentgen
