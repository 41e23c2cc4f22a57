/*
 * Ties a running level together: it owns the on-screen displays, the cameras, the particle engines
 * and the script helpers, and keeps the per-player records. Player creatures, eaten counts, injury
 * flashes and reticles are parallel lists addressed by player index, so lookups check their bounds
 * and adding or clearing players has to keep them in step. A meal enters through recordEaten,
 * which updates the strip, the level's list, the counters and the hunger timer together. The
 * constructor registers helpers with the script manager, and the destructor withdraws the window
 * and the comics before they are freed.
 */
#include "game/play/GameWindow.h"

#include "game/app/player/Options.h"
#include "game/effects/ParticleEngine.h"
#include "game/entities/ElementEntity.h"
#include "game/play/ComicManager.h"
#include "game/play/DeadlyWarning.h"
#include "game/play/EatenDisplay.h"
#include "game/play/EatenIconList.h"
#include "game/play/LevelStatus.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptScheduler.h"
#include "game/play/TabletOffer.h"
#include "game/play/TargetReticle.h"
#include "game/play/TimerDisplay.h"
#include "game/play/TipPanel.h"
#include "game/play/TutArrowManager.h"
#include "game/world/Camera.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/GraphicButton.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <limits>

namespace {

// The window tree must not keep a pointer to a child that is about to be freed.
template <class WindowType>
void detachAndDelete(PZUI::Window& parent, WindowType*& child)
{
    // The pointer is taken by reference and nulled at the end, so a second call, or a child that
    // was not made, does nothing.
    if (!child)
        return;
    parent.removeChild(child);
    delete child;
    child = nullptr;
}

// A window the front end makes for the game window: hidden until play shows it, above the rest.
PZUI::Window* addHiddenOnTop(PZUI::Window& parent, PZUI::Window* (*make)())
{
    // Both the maker and its result may be null; the caller then gets null and the game window
    // runs without that screen.
    PZUI::Window* child = make ? make() : nullptr;
    if (!child)
        return nullptr;
    child->setVisible(false);
    child->setAlwaysOnTop(true);
    parent.addChild(child);
    return child;
}

} // namespace

// Read once, in the constructor, so the makers have to be filled in before a game window is
// created.
GameWindow::ScreenMakers GameWindow::s_screenMakers;

GameWindow::GameWindow()
{
    setName("gamewindow");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(true, true);
    setRelativeSizeFlags(true, true);
    setRelativeSize(1.0, 1.0);

    m_eatenDisplay = new EatenDisplay(this);
    addChild(m_eatenDisplay);
    m_levelStatus = new LevelStatus();
    addChild(m_levelStatus);
    m_timerDisplay = new TimerDisplay();
    addChild(m_timerDisplay);
    m_tipWindow = addHiddenOnTop(*this, s_screenMakers.makeTipWindow);
    // The same window seen through its play interface. The cast gives null when there is no window
    // or it does not implement that interface, so the two pointers have to be checked separately.
    m_tipPanel = dynamic_cast<TipPanel*>(m_tipWindow);
    m_switchToTabletWindow = addHiddenOnTop(*this, s_screenMakers.makeSwitchToTabletWindow);
    m_tabletOffer = dynamic_cast<TabletOffer*>(m_switchToTabletWindow);

    m_pauseButton = new PZUI::GraphicButton();
    m_pauseButton->setImages("guipause", "guipause", "guipause", "guipause");
    m_pauseButton->setDownColour(0.8, 0.8, 0.8, 1.0);
    m_pauseButton->setMargins(getSafeRightMargin(), getSafeTopMargin());
    m_pauseButton->setAnchors(PZUI::Window::kAnchorRight, PZUI::Window::kAnchorTop);
    m_pauseButton->setHitCircle(18, 18, 19);
    m_pauseButton->setVisible(false);
    m_pauseButton->setListener(this);
    addChild(m_pauseButton);

    m_particleEngine = std::make_unique<ParticleEngine>(this, kLevelParticleCount);
    // Two engines of equal size, because additive blending is a setting of a whole engine and not
    // of single particles.
    m_additiveParticleEngine = std::make_unique<ParticleEngine>(this, kLevelParticleCount);
    m_additiveParticleEngine->setAdditive(true);
    m_tutArrowManager = std::make_unique<TutArrowManager>();
    m_comicManager = std::make_unique<ComicManager>(this);
    m_scriptScheduler = std::make_unique<ScriptScheduler>();
    ScriptManager* scripts = ScriptManager::getInstance();
    scripts->registerScheduler(m_scriptScheduler.get());
    m_deadlyWarning = std::make_unique<DeadlyWarning>();
    m_eatenIcons = std::make_unique<EatenIconList>();
    scripts->registerGameWindow(this);
    scripts->registerComics(m_comicManager.get());
}

GameWindow::~GameWindow()
{
    // Cameras and player records go first, while the child windows and helpers still exist.
    releasePlayers();
    detachAndDelete(*this, m_eatenDisplay);
    detachAndDelete(*this, m_levelStatus);
    detachAndDelete(*this, m_timerDisplay);
    detachAndDelete(*this, m_tipWindow);
    detachAndDelete(*this, m_switchToTabletWindow);
    detachAndDelete(*this, m_pauseButton);
    m_particleEngine.reset();
    m_additiveParticleEngine.reset();
    m_tutArrowManager.reset();
    // During shutdown the script manager may already be gone, hence the check before asking for
    // it.
    if (ScriptManager::hasInstance()) {
        // Must come before the comic manager is reset below, or the script manager would hold a
        // pointer to a freed object.
        ScriptManager::getInstance()->releaseObject(m_comicManager.get());
        ScriptManager::getInstance()->releaseObject(this);
    }
    m_comicManager.reset();
    m_scriptScheduler.reset();
    m_deadlyWarning.reset();
    m_level = nullptr;
    m_multiLevel.reset();
    m_eatenIcons.reset();
    clearScriptedEmitting();
    m_carriedEntities.clear();
}

void GameWindow::setMultiLevel(std::unique_ptr<MultiLevelDef> multiLevel) { m_multiLevel = std::move(multiLevel); }

std::vector<int> GameWindow::getAllowedSongs() const
{
    return m_multiLevel ? m_multiLevel->getAllowedSongs() : std::vector<int>();
}

GameWindow* GameWindow::getRunning()
{
    // Callers get null both when there is no GUI manager yet and when its game window is not of
    // this class, so the result has to be checked.
    if (!Manager::hasInstance())
        return nullptr;
    return dynamic_cast<GameWindow*>(Manager::getInstance()->getGameWindow());
}

// Drops the cameras and the per-player lists, including last frame's creatures. Unlike
// clearPlayerEntities it leaves the special-eaten counters as they are.
void GameWindow::releasePlayers()
{
    for (std::unique_ptr<Camera>& camera : m_cameras)
        camera.reset();
    m_previousPlayerEntities.clear();
    m_playerEntities.clear();
    m_reticles.clear();
    m_eatenCounts.clear();
    m_injuryFlashes.clear();
}

std::string GameWindow::getMultiLevelName() const
{
    return m_multiLevel ? m_multiLevel->getName() : std::string();
}

std::shared_ptr<ElementEntity> GameWindow::getPlayer(int index) const
{
    if (index < 0 || index >= getNumPlayerEntities())
        return nullptr;
    return m_playerEntities[static_cast<std::size_t>(index)];
}

int GameWindow::getPlayerIndex(const ElementEntity* entity) const
{
    if (!entity)
        return -1;
    for (std::size_t i = 0; i < m_playerEntities.size(); ++i) {
        // Compares identity, not kind: two creatures of the same sort are different players. Empty
        // slots cannot match, since a null entity was turned away above.
        if (m_playerEntities[i].get() == entity)
            return static_cast<int>(i);
    }
    return -1;
}

TargetReticle* GameWindow::getPlayerReticle(const ElementEntity* entity) const
{
    const int index = getPlayerIndex(entity);
    // Reticles are added by addPlayerEntity and not by setPlayerEntity, so there can be fewer of
    // them than players.
    if (index < 0 || index >= static_cast<int>(m_reticles.size()))
        return nullptr;
    return m_reticles[static_cast<std::size_t>(index)].get();
}

// On false the position is left untouched, so the caller's own value stays in place.
bool GameWindow::getPlayerReticlePosition(const ElementEntity* entity, Vector2& position) const
{
    const TargetReticle* reticle = getPlayerReticle(entity);
    if (!reticle)
        return false;
    position = reticle->getPosition();
    return true;
}

void GameWindow::addThreat(const ElementEntity& threat) { m_deadlyWarning->addThreat(threat); }

void GameWindow::drawTutArrows(LayerView& view)
{
    if (m_tutArrowManager)
        m_tutArrowManager->draw(view);
}

Camera* GameWindow::getCamera(int view) const
{
    // A negative index from a caller means the first view, like any index past the last.
    if (view < 0 || view >= m_numViews)
        view = 0;
    // Can still be null, for instance with no views set or after releasePlayers.
    return m_cameras[static_cast<std::size_t>(view)].get();
}

Camera* GameWindow::getCameraOfPlayer(const ElementEntity* entity) const
{
    const int index = getPlayerIndex(entity);
    if (index >= 0 && index < kMaxCameras && m_cameras[static_cast<std::size_t>(index)])
        return m_cameras[static_cast<std::size_t>(index)].get();
    // Players without a camera of their own, such as the second player in a single shared view,
    // and creatures that are not players get the first camera.
    return m_cameras[0].get();
}

// Living players come first, even if a camera is closer to the point. Cameras are used when no
// player lives, and with no camera either the result is a default Vector2.
Vector2 GameWindow::getNearestPlayerPos(const Vector2& point) const
{
    double nearest = std::numeric_limits<double>::max();
    bool found = false;
    Vector2 result;
    for (const std::shared_ptr<ElementEntity>& player : m_playerEntities) {
        if (!player || player->isDead())
            continue;
        const double distance = (player->getPosition() - point).length();
        if (distance < nearest) {
            nearest = distance;
            result = player->getPosition();
            found = true;
        }
    }
    if (found)
        return result;
    // No player was found, so the nearest distance still holds its starting maximum and the first
    // camera will beat it.
    for (int i = 0; i < m_numViews && i < kMaxCameras; ++i) {
        const Camera* camera = m_cameras[static_cast<std::size_t>(i)].get();
        if (!camera)
            continue;
        const double distance = (camera->getPosition() - point).length();
        if (distance < nearest) {
            nearest = distance;
            result = camera->getPosition();
        }
    }
    return result;
}

double GameWindow::damageFactorOf(int difficulty)
{
    static const double kFactors[] = {0.0625, 0.25, 1.0, 4.0, 6.0};
    // Anything outside 0 to 4 gets the neutral factor, the same as difficulty 2; difficulty 1
    // gives a quarter and difficulty 3 four times as much.
    if (difficulty < 0 || difficulty > 4)
        return 1.0;
    return kFactors[difficulty];
}

double GameWindow::getDifficultyDamageFactor() const
{
    return damageFactorOf(Options::getInstance()->getDifficulty());
}

double GameWindow::getLevelGrowthRate() const
{
    return m_level ? m_level->getGrowthRate() : Level::kDefaultGrowthRate;
}

// Scales growth so that players of unequal size draw closer: the smaller eater gains more per
// meal, the larger less. A single player gets the level's plain rate.
double GameWindow::getPlayerGrowthRate(double eaterArea) const
{
    const double rate = getLevelGrowthRate();
    const double n = m_playerCount;
    if (m_playerCount == 1)
        return rate;
    double smallest = std::numeric_limits<double>::max();
    double largest = 0.0;
    bool any = false;
    for (const std::shared_ptr<ElementEntity>& player : m_playerEntities) {
        if (!player || player->isDead())
            continue;
        // Dead players and empty slots are left out, so a small creature that has died does not
        // distort the comparison.
        any = true;
        smallest = std::min(smallest, player->getArea());
        largest = std::max(largest, player->getArea());
    }
    // A zero area would divide by zero; the shared rate is the neutral answer.
    if (!any || smallest <= 0.0 || largest <= 0.0 || eaterArea <= 0.0)
        return n * rate;
    // This is the eater's area squared over smallest times largest, so it is 1 when all are equal.
    // With areas 100 and 400 it is 4 for the large player and 0.25 for the small one.
    const double q = (eaterArea / smallest) / (largest / eaterArea);
    if (q > 1.0) {
        double t = (q - 1.0) / 3.0;
        clampDouble(t, 0.0, 1.0);
        // Slides from n times the rate down to the plain rate, reached at q = 4. With two players
        // of 100 and 200, the larger has q = 2, t = 1/3 and a factor of about 1.67.
        return (n - (n - 1.0) * t) * rate;
    }
    double t = (1.0 / q - 1.0) / 3.0;
    clampDouble(t, 0.0, 1.0);
    // The mirror case rises from n to 2n, reached at q = 0.25: the smaller of 100 and 200 gets
    // about 2.67, and the smaller of 100 and 400 gets 4.
    return (n + n * t) * rate;
}

bool GameWindow::isFinalMultiLevel() const
{
    // The level's name alone decides, so renaming it in the data would change the answer. Without
    // a multi-level the result is false.
    return m_multiLevel && m_multiLevel->getName() == "plankton1";
}

void GameWindow::removeEatenValue(const ElementEntity& attacker)
{
    m_eatenTotal -= damageAgainst(attacker, m_eatenTotal);
}

void GameWindow::addSpecialEaten()
{
    // Scripts add to the counts on every frame if they like; they stop at the largest int.
    if (m_specialEatenLevel < std::numeric_limits<int>::max())
        ++m_specialEatenLevel;
    // Capped on its own, since the two counters are separate and need not hold the same value.
    if (m_specialEatenSubLevel < std::numeric_limits<int>::max())
        ++m_specialEatenSubLevel;
}

// Enters one meal in the shared records and in the eater's own count. An eater index outside the
// list skips just the personal count; the strip, the level's list, the special counters and the
// timer still change.
void GameWindow::recordEaten(int eaterIndex, const std::shared_ptr<ElementEntity>& eaten)
{
    if (!eaten)
        return;
    if (m_eatenDisplay)
        m_eatenDisplay->showEaten(eaten);
    if (m_eatenIcons)
        m_eatenIcons->add(eaten);
    if (eaten->getSpecial() > 0)
        addSpecialEaten();
    m_noFoodTimer = 0.0;
    if (eaterIndex >= 0 && eaterIndex < static_cast<int>(m_eatenCounts.size()))
        ++m_eatenCounts[static_cast<std::size_t>(eaterIndex)];
}

int GameWindow::getEatenCount(int playerIndex) const
{
    if (playerIndex < 0 || playerIndex >= static_cast<int>(m_eatenCounts.size()))
        return 0;
    return m_eatenCounts[static_cast<std::size_t>(playerIndex)];
}

void GameWindow::noteMouseUsed()
{
    // Adds a frame's time per call, so it has to be called at most once a frame for the total to
    // be real time. The same goes for the keyboard and gamepad totals below.
    m_mouseUseTime += Timer::getFrameStep();
}

void GameWindow::noteKeyboardUsed()
{
    m_timeSinceKeyboard = 0.0;
    m_keyboardUseTime += Timer::getFrameStep();
    m_keyboardUsed = true;
}

void GameWindow::noteGamepadUsed()
{
    m_timeSinceGamepad = 0.0;
    m_gamepadUseTime += Timer::getFrameStep();
    m_gamepadUsed = true;
}

double GameWindow::getInjuryFlash(int playerIndex) const
{
    if (playerIndex < 0 || playerIndex >= static_cast<int>(m_injuryFlashes.size()))
        return 0.0;
    return m_injuryFlashes[static_cast<std::size_t>(playerIndex)];
}

void GameWindow::resetInjuryFlashes()
{
    std::fill(m_injuryFlashes.begin(), m_injuryFlashes.end(), 0.0);
}

// Puts a creature in a player's slot and grows the lists to reach it; the eaten count and injury
// flash already there are kept. Setting index 2 in an empty list leaves slots 0 and 1 null, which
// is why loops over the players test for null.
void GameWindow::setPlayerEntity(int index, const std::shared_ptr<ElementEntity>& creature)
{
    if (index < 0)
        return;
    const std::size_t size = static_cast<std::size_t>(index) + 1;
    if (m_playerEntities.size() < size)
        m_playerEntities.resize(size);
    if (m_eatenCounts.size() < size)
        m_eatenCounts.resize(size, 0);
    if (m_injuryFlashes.size() < size)
        m_injuryFlashes.resize(size, 0.0);
    m_playerEntities[static_cast<std::size_t>(index)] = creature;
}

void GameWindow::addPlayerEntity(const std::shared_ptr<ElementEntity>& player)
{
    if (!player)
        return;
    // The count before adding is the next free index, so the new player goes to the end.
    const int index = getNumPlayerEntities();
    setPlayerEntity(index, player);
    auto reticle = std::make_unique<TargetReticle>();
    reticle->setPlayer(player);
    m_reticles.push_back(std::move(reticle));
}

// Empties the parallel lists together, so that no index is left pointing at an old player's
// reticle or count. Cameras stay.
void GameWindow::clearPlayerEntities()
{
    m_playerEntities.clear();
    m_reticles.clear();
    m_eatenCounts.clear();
    m_injuryFlashes.clear();
    m_specialEatenLevel = 0;
    m_specialEatenSubLevel = 0;
}

void GameWindow::setNumViews(int views)
{
    // Out-of-range requests are limited rather than refused, and zero is allowed and frees every
    // camera.
    clampInt(views, 0, kMaxCameras);
    for (int i = 0; i < kMaxCameras; ++i) {
        std::unique_ptr<Camera>& camera = m_cameras[static_cast<std::size_t>(i)];
        // Existing cameras in range keep their state: going from one view to two adds a second
        // camera beside the first, and going back frees it, so camera pointers must not be kept
        // across this call.
        if (i >= views)
            camera.reset();
        else if (!camera)
            camera = std::make_unique<Camera>();
    }
    m_numViews = views;
}

void GameWindow::mouseMove(int x, int y, int button, bool moved)
{
    PZUI::Window::mouseMove(x, y, button, moved);
}

void GameWindow::mouseDrag(int x, int y, int button, bool moved)
{
    PZUI::Window::mouseDrag(x, y, button, moved);
}

void GameWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender && sender == m_pauseButton)
        pause();
}
