/*
 * Decides when a running level is lost and when the player is reminded to boost. checkFailure
 * looks first for a player who has been lost too long, then for a lack of food, and sets the
 * wording of the failure notice as it goes. The two update methods turn the sub-level's name into
 * flags that checkBoostTip reads, so they have to run again after the level changes. The food
 * check adds the frame step at every call and therefore counts on being called once per frame.
 */
#include "game/play/GameWindow.h"

#include "game/app/player/Options.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/play/FailureNotice.h"
#include "game/play/ScriptManager.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"

#include <algorithm>
#include <limits>

namespace {

// Sub-levels whose boost tip comes at most once per level.
const char* const kBoostTipOnceLevels[] = {
    "sink1g",     "sink1h",      "salmon2a",          "dolphin2a", "coconut1a",  "dolphin2e",  "crocodile1a",
    "aircraftcarrier1a", "manatee1a", "plankton1j", "plankton1k", "plankton1l", "skullhoop1a",
};

// Sub-levels whose boost tip may come again a minute after it was shown.
const char* const kBoostTipRepeatLevels[] = {
    "hoopcourse1a", "coconut2a", "barrel1a", "manatee2a", "icecrate1a",
};

constexpr double kBoostTipPlaySeconds = 30.0;
constexpr double kBoostTipNoBoostSeconds = 30.0;
constexpr double kBoostTipRepeatSeconds = 60.0;
constexpr double kRecentDeviceSeconds = 10.0;

// N is deduced from the array, so a list can grow without a separate count to keep in step. The
// comparison is by content, exact and case-sensitive.
template <std::size_t N>
bool listHolds(const char* const (&names)[N], const std::string& name)
{
    return std::any_of(std::begin(names), std::end(names), [&name](const char* entry) { return name == entry; });
}

// Gives null when there is no manager, no such window, or a window of another type. checkFailure
// still reports the failure then, just without setting a reason.
FailureNotice* failureWindow()
{
    if (!Manager::hasInstance())
        return nullptr;
    return dynamic_cast<FailureNotice*>(Manager::getInstance()->findWindow("failurewindow"));
}

} // namespace

bool GameWindow::isBoostTipOnceLevel(const std::string& subLevelName)
{
    return listHolds(kBoostTipOnceLevels, subLevelName);
}

bool GameWindow::isBoostTipRepeatLevel(const std::string& subLevelName)
{
    return listHolds(kBoostTipRepeatLevels, subLevelName);
}

void GameWindow::updateBoostTipOnce()
{
    // Without a level the flag keeps the value it had.
    if (m_level)
        m_boostTipOnce = isBoostTipOnceLevel(m_level->getName());
}

void GameWindow::updateBoostTipRepeats()
{
    if (m_level)
        m_boostTipRepeats = isBoostTipRepeatLevel(m_level->getName());
}

bool GameWindow::checkFailure()
{
    // This test comes first, so while it holds the food timer in checkNothingToEat does not
    // advance.
    if (m_playerLostTime > kPlayerLostSeconds) {
        FailureNotice* window = failureWindow();
        if (window) {
            // The level name is tested before the player count, so this level shows its own text
            // with two players as well.
            if (getMultiLevelName() == "torpedo1")
                window->setReasonText("torpedofail");
            else if (m_playerCount == 1)
                window->setReason(0);
            else
                window->setReasonText("failureeaten2");
        }
        return true;
    }
    if (checkNothingToEat()) {
        if (FailureNotice* window = failureWindow()) {
            const std::string key = m_multiLevel ? m_multiLevel->getSmallFailString() : std::string();
            if (key.empty())
                window->setReason(2);
            else
                window->setReasonText(key);
        }
        return true;
    }
    return false;
}

// True when the largest player can eat nothing that exists or is still to come. Between checks it
// answers false, so a caller must act on the one call that returns true.
bool GameWindow::checkNothingToEat()
{
    m_noFoodTimer += Timer::getFrameStep();
    if (m_noFoodTimer < m_noFoodCheckPeriod)
        return false;
    m_noFoodTimer = 0.0;

    double largest = 0.0;
    bool anyPlayer = false;
    for (const std::shared_ptr<ElementEntity>& player : m_playerEntities) {
        if (!player)
            continue;
        anyPlayer = true;
        // The largest player decides: as long as one of them can still eat, the level is not lost.
        largest = std::max(largest, player->getArea());
    }
    if (!anyPlayer)
        return false;
    if (!m_level || !m_level->getElementEngine())
        return true;

    std::vector<std::shared_ptr<ElementEntity>> entities;
    m_level->getElementEngine()->collectEntities(entities);
    for (const std::shared_ptr<ElementEntity>& entity : entities) {
        if (!entity)
            continue;
        double area = 0.0;
        // An emitter is judged by the smallest creature it can send out. With a width of 100 and a
        // minimum multiplier of 0.5, the area is that of a width of 50.
        if (const std::shared_ptr<EntityEmitter> emitter = entity->getEmitter()) {
            // What it can still emit counts even after it died.
            area = entity->areaFromWidth(entity->getWidth() * emitter->getMinSizeMult());
        } else {
            if (entity->isDead())
                continue;
            area = entity->getArea();
        }
        const bool edible = entity->getEatenDefIndex() != -1;
        // An equal area is still edible. Players are left out, so they never count as food for
        // each other.
        if (!entity->isPlayer() && largest >= area && edible)
            return false;
    }

    // Starting from the greatest double makes an empty map mean failure. With scripted areas 50
    // and 80, a player of 60 goes on because 60 is not below 50, while a player of 40 has lost.
    double smallestScripted = std::numeric_limits<double>::max();
    for (const auto& entry : m_scriptedEmitting)
        smallestScripted = std::min(smallestScripted, entry.second);
    return largest < smallestScripted;
}

void GameWindow::checkBoostTip()
{
    // A repeat level passes each time, a once level until its tip has been shown.
    if (!m_boostTipRepeats && !(m_boostTipOnce && !m_boostTipShown))
        return;
    bool keysOrPad = false;
    switch (Options::getInstance()->getEffectiveControlMethodType()) {
    case 0:
        keysOrPad = m_timeSinceKeyboard <= kRecentDeviceSeconds || m_timeSinceGamepad <= kRecentDeviceSeconds;
        break;
    case 3:
    case 4:
        keysOrPad = true;
        break;
    default:
        break;
    }
    int count = 0;
    if (m_elapsedSubLevelTime > kBoostTipPlaySeconds && keysOrPad) {
        for (const std::shared_ptr<ElementEntity>& player : m_playerEntities) {
            // The controller count is checked first because getController(0) needs a first
            // controller.
            if (!player || player->getControllerCount() == 0)
                continue;
            const auto* steering = dynamic_cast<const ControllerGreyGoo*>(player->getController(0).get());
            if (steering && steering->getTimeSinceBoost() > kBoostTipNoBoostSeconds)
                ++count;
        }
    }
    const bool tipVisible = m_tipWindow && m_tipWindow->isVisible();
    // One recent booster holds the tip back: with two players, of whom one boosted 10 seconds ago,
    // count is 1 and stays below 2.
    if (count >= getNumPlayerEntities() && m_timeSinceBoostTip > kBoostTipRepeatSeconds && !tipVisible) {
        m_boostTipShown = true;
        m_timeSinceBoostTip = 0.0;
        if (ScriptManager::hasInstance())
            ScriptManager::getInstance()->callFunction("boostTip");
    }
}
