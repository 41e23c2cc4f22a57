#include "game/play/GameWindow.h"

#include "game/app/player/Options.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/ParticleEngine.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/entities/ElementEntity.h"
#include "game/play/Camera.h"
#include "game/play/ComicManager.h"
#include "game/play/DeadlyWarning.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptScheduler.h"
#include "game/play/TargetReticle.h"
#include "game/play/TutArrowManager.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kHurtRumbleSeconds = 0.33;

} // namespace

GameWindow::GameWindow()
    : m_deadlyWarning(std::make_unique<DeadlyWarning>())
    , m_particleEngine(std::make_unique<ParticleEngine>(this, kLevelParticleCount))
    , m_additiveParticleEngine(std::make_unique<ParticleEngine>(this, kLevelParticleCount))
    , m_scriptScheduler(std::make_unique<ScriptScheduler>())
    , m_tutArrowManager(std::make_unique<TutArrowManager>())
    , m_comicManager(std::make_unique<ComicManager>(this))
{
    setName("gamewindow");
    m_additiveParticleEngine->setAdditive(true);

    ScriptManager* scripts = ScriptManager::getInstance();
    scripts->registerScheduler(m_scriptScheduler.get());
    scripts->registerGameWindow(this);
    scripts->registerComics(m_comicManager.get());
}

GameWindow::~GameWindow()
{
    m_scriptScheduler.reset();
    if (ScriptManager::hasInstance())
        ScriptManager::getInstance()->releaseObject(this);
}

GameWindow* GameWindow::getRunning()
{
    if (!Manager::hasInstance())
        return nullptr;
    return dynamic_cast<GameWindow*>(Manager::getInstance()->getGameWindow());
}

void GameWindow::refreshTip() {}

void GameWindow::addPlayerEntity(const std::shared_ptr<ElementEntity>& player)
{
    if (!player)
        return;
    m_players.push_back(player);
    m_eatenCounts.push_back(0);
    m_injuryFlashes.push_back(0.0);
    m_reticles.push_back(std::make_unique<TargetReticle>());
}

void GameWindow::clearPlayerEntities()
{
    m_players.clear();
    m_eatenCounts.clear();
    m_injuryFlashes.clear();
    m_reticles.clear();
    m_specialEaten = 0;
}

std::shared_ptr<ElementEntity> GameWindow::getPlayer(int index) const
{
    if (index < 0 || index >= getNumPlayerEntities())
        return nullptr;
    return m_players[static_cast<std::size_t>(index)];
}

int GameWindow::getPlayerIndex(const ElementEntity* entity) const
{
    for (std::size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i].get() == entity && entity)
            return static_cast<int>(i);
    }
    return -1;
}

TargetReticle* GameWindow::getPlayerReticle(const ElementEntity* entity) const
{
    const int index = getPlayerIndex(entity);
    return index < 0 ? nullptr : m_reticles[static_cast<std::size_t>(index)].get();
}

void GameWindow::initPlayerSoundSets()
{
    for (const std::shared_ptr<ElementEntity>& player : m_players) {
        if (CreatureSoundSet* voices = player->getSoundSet())
            voices->initForDefinition(player.get(), player->getName());
    }
}

Vector2 GameWindow::getNearestPlayerPos(const Vector2& point) const
{
    double nearest = std::numeric_limits<double>::max();
    Vector2 found = point;
    for (const std::shared_ptr<ElementEntity>& player : m_players) {
        if (player->isDead())
            continue;
        const double distance = (player->getPosition() - point).lengthSquared();
        if (distance < nearest) {
            nearest = distance;
            found = player->getPosition();
        }
    }
    return found;
}

void GameWindow::setNumViews(int views)
{
    views = std::max(views, 0);
    while (getNumViews() > views)
        m_cameras.pop_back();
    while (getNumViews() < views)
        m_cameras.push_back(std::make_unique<Camera>());
}

Camera* GameWindow::getCamera(int view) const
{
    if (m_cameras.empty())
        return nullptr;
    if (view < 0 || view >= getNumViews())
        view = 0;
    return m_cameras[static_cast<std::size_t>(view)].get();
}

Camera* GameWindow::getCameraOfPlayer(const ElementEntity* entity) const
{
    const int index = getPlayerIndex(entity);
    return getCamera(index < getNumViews() ? index : 0);
}

std::shared_ptr<ElementEntity> GameWindow::spawnEntity(ElementEntity* owner, const std::string& definitionName,
                                                       Level* level, int layer, int priority, const Vector2& position,
                                                       double angle, double width, double speed)
{
    if (!level || !level->getElementEngine())
        return nullptr;
    const std::shared_ptr<ElementEntity> prototype = ElementEntityDefs::getInstance()->getDefinition(definitionName);
    if (!prototype)
        return nullptr;
    std::shared_ptr<ElementEntity> entity = prototype->cloneShared();
    entity->setEmitter(nullptr);
    entity->setTemporary(true);
    entity->setOwner(owner);
    entity->setLevel(level);
    entity->setWidth(width);
    entity->setPosition(position);
    entity->setAngle(angle);
    if (std::fabs(angleDifference(angle, 180.0)) < 90.0)
        entity->setFlipY(true);
    // The level record's initial velocity counts in widths per second; the caller's speed is in
    // level units.
    Vector2 velocity;
    if (width > 0.0)
        velocity.setPolar(speed / width, angle);
    entity->setInitialVelocityX(velocity.x);
    entity->setInitialVelocityY(velocity.y);
    entity->setPriority(priority);
    entity->updateAreaFromWidth();
    if (!level->getElementEngine()->addElement(entity, layer))
        return nullptr;
    return entity;
}

double GameWindow::getLevelGrowthRate() const
{
    return m_level ? m_level->getGrowthRate() : Level::kDefaultGrowthRate;
}

double GameWindow::getPlayerGrowthRate(double) const
{
    return getLevelGrowthRate();
}

void GameWindow::removeEatenValue(const ElementEntity& attacker)
{
    m_eatenValue -= damageAgainst(attacker, m_eatenValue);
}

void GameWindow::recordEaten(int playerIndex, const ElementEntity& eaten)
{
    if (playerIndex < 0 || playerIndex >= getNumPlayerEntities())
        return;
    ++m_eatenCounts[static_cast<std::size_t>(playerIndex)];
    if (eaten.getSpecial() > 0)
        ++m_specialEaten;
}

void GameWindow::addSpecialEaten() { ++m_specialEaten; }

int GameWindow::getEatenCount(int playerIndex) const
{
    if (playerIndex < 0 || playerIndex >= getNumPlayerEntities())
        return 0;
    return m_eatenCounts[static_cast<std::size_t>(playerIndex)];
}

void GameWindow::hurtPlayer(double amount, const ElementEntity& player)
{
    const int index = getPlayerIndex(&player);
    if (index < 0)
        return;
    m_injuryFlashes[static_cast<std::size_t>(index)] = amount;
    // A hurt that counts for little at this difficulty still shakes at half strength.
    double strength = amount / (getDifficultyDamageFactor() * 0.075);
    clampDouble(strength, 0.5, 1.0);
    int pad = 0;
    const auto* steering = dynamic_cast<const ControllerGreyGoo*>(player.getActiveController().get());
    if (steering && steering->isMouseOnly())
        pad = 1;
    if (PZUI::Input::hasInstance())
        PZUI::Input::getInstance()->rumbleJoystick(pad, strength, kHurtRumbleSeconds);
}

double GameWindow::getInjuryFlash(int playerIndex) const
{
    if (playerIndex < 0 || playerIndex >= getNumPlayerEntities())
        return 0.0;
    return m_injuryFlashes[static_cast<std::size_t>(playerIndex)];
}

void GameWindow::resetInjuryFlashes()
{
    std::fill(m_injuryFlashes.begin(), m_injuryFlashes.end(), 0.0);
}

void GameWindow::clearDevicesUsed()
{
    m_mouseUsed = false;
    m_keyboardUsed = false;
    m_gamepadUsed = false;
}

double GameWindow::getDifficultyDamageFactor() const
{
    static const double kFactors[] = {0.0625, 0.25, 1.0, 4.0, 6.0};
    const int difficulty = Options::getInstance()->getDifficulty();
    if (difficulty < 0 || difficulty > 4)
        return 1.0;
    return kFactors[difficulty];
}

bool GameWindow::isEffectDeadly() const
{
    return m_deadlyMode || Options::getInstance()->getDifficulty() == 4;
}
