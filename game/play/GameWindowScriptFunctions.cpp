/*
 * Carries out the calls that level scripts make into the game window through Lua. Methods that
 * take arguments read them through ScriptArguments, which also reports a bad one by the script
 * function's name. Each returns the number of values it pushed, because Lua takes that as its
 * number of results. Burst effects fill particles for two engines, one for glowing flames and one
 * for smoke and dust. The scripted emitting list kept here is what the food check in
 * checkNothingToEat reads, and its size is held down by a byte budget.
 */
#include "game/play/GameWindow.h"

#include <lua.hpp>

#include "game/app/player/Options.h"
#include "game/app/sound/MusicSystem.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/Particle.h"
#include "game/effects/ParticleEngine.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/entities/ElementEntity.h"
#include "game/play/ScriptArguments.h"
#include "game/play/ScriptManager.h"
#include "game/play/TipPanel.h"
#include "game/play/TutArrowManager.h"
#include "game/world/Camera.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Input.h"
#include "pzui/StringTable.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <limits>

namespace {

// Lua sees the values as results in list order, so the caller must return the same count as it
// listed.
void pushNumbers(lua_State* state, std::initializer_list<double> values)
{
    for (double value : values)
        lua_pushnumber(state, value);
}

// Passing the length keeps text with zero bytes whole. Lua makes its own copy, so a temporary
// string may be passed.
void pushText(lua_State* state, const std::string& text) { lua_pushlstring(state, text.data(), text.size()); }

// The level rectangle a camera shows over the whole view, y growing downwards.
LayerView viewOf(const Camera& camera)
{
    const Options* options = Options::getInstance();
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false, initDrawRecord());
    return view;
}

// The vector gets its length along x first and is then turned, so the length has to be in place
// before the angle.
Vector2 alongAngle(double length, double degrees)
{
    Vector2 vector(length, 0.0);
    vector.setAngle(degrees);
    return vector;
}

void setColour(Particle& particle, double r, double g, double b, double a)
{
    particle.colour[0] = static_cast<float>(r);
    particle.colour[1] = static_cast<float>(g);
    particle.colour[2] = static_cast<float>(b);
    particle.colour[3] = static_cast<float>(a);
}

// Zero or fewer seconds turn the fade off, so the particle shows at full strength from the start.
void setFadeIn(Particle& particle, double seconds)
{
    particle.fadeIn = seconds > 0.0;
    particle.fadeInTime = seconds;
}

// The pairs are bounds from which a random lifetime in seconds is drawn; the smoke's fade-in is a
// fixed time.
struct FlameLives {
    double flameMin;
    double flameMax;
    double smokeMin;
    double smokeMax;
    double smokeFadeIn;
};

constexpr FlameLives kFlameBurstLives = {0.5, 0.9, 5.0, 7.0, 0.5};
constexpr FlameLives kShortFlameBurstLives = {0.25, 0.45, 2.5, 3.0, 0.4};
// About one flame in twenty brings smoke with it, which matters when a script calls the burst over
// and over.
constexpr double kSmokeChance = 0.05;
constexpr int kExplosionSparks = 100;
constexpr int kExplosionDust = 200;

// Does nothing without an engine or when the engine has no particle to give. The scale acts on
// size and speed but not on lifetime: a scale of 2 gives sizes from 40 to 50 and speeds from 150
// to 200.
void makeFlame(ParticleEngine* engine, const Vector2& at, double scale, double lifeMin, double lifeMax)
{
    Particle* flame = engine ? engine->spawn() : nullptr;
    if (!flame)
        return;
    flame->setImage(0);
    flame->additive = true;
    flame->size = randomRange(20.0, 25.0) * scale;
    setColour(*flame, randomRange(0.9, 1.0), randomRange(0.4, 0.8), randomRange(0.1, 0.3), randomRange(0.7, 1.0));
    flame->lifetime = randomRange(lifeMin, lifeMax);
    setFadeIn(*flame, 0.08);
    const double speed = randomRange(75.0, 100.0) * scale;
    // The narrow spread of 10 degrees keeps repeated bursts together as one column of fire.
    flame->velocity = alongAngle(speed, randomRange(85.0, 95.0));
    flame->angle = randomRange(0.0, 360.0);
    flame->spin = randomRange(-100.0, 100.0);
    flame->position = at;
    engine->add(flame);
}

// Built like makeFlame but slower: at scale 1 the fastest smoke moves at 40 and the slowest flame
// at 75, so the smoke trails behind. It is not additive, since adding light would make grey smoke
// glow.
void makeSmoke(ParticleEngine* engine, const Vector2& at, double scale, double lifeMin, double lifeMax,
               double fadeInSeconds)
{
    Particle* smoke = engine ? engine->spawn() : nullptr;
    if (!smoke)
        return;
    smoke->setImage(3);
    smoke->additive = false;
    smoke->size = randomRange(30.0, 40.0) * scale;
    setColour(*smoke, 0.3, 0.3, 0.3, randomRange(0.3, 0.7));
    smoke->lifetime = randomRange(lifeMin, lifeMax);
    setFadeIn(*smoke, fadeInSeconds);
    const double speed = randomRange(30.0, 40.0) * scale;
    smoke->velocity = alongAngle(speed, randomRange(86.0, 94.0));
    smoke->angle = randomRange(0.0, 360.0);
    smoke->spin = randomRange(-10.0, 10.0);
    smoke->position = at;
    engine->add(smoke);
}

// The optional first argument of the player functions: 0 when it is no number, else rounded and
// held within the level's players.
int playerIndexArgument(const ScriptArguments& arguments, int playerCount)
{
    int index = roundToInt(arguments.optionalNumber(1, 0.0));
    // The inner max keeps the upper bound at 0 when there are no players. With two players an
    // argument of 5 becomes 1, and -3 becomes 0.
    clampInt(index, 0, std::max(playerCount - 1, 0));
    return index;
}

// Null stands for a missing player as well as for one without sounds, so callers need a single
// test.
CreatureSoundSet* playerVoices(const std::shared_ptr<ElementEntity>& player)
{
    return player ? player->getSoundSet() : nullptr;
}

struct BurstArguments {
    Vector2 at;
    double scale;
};

// Reads x, y and scale from arguments 1 to 3. Their range is not judged here; flameBurst does that
// before it spawns anything.
BurstArguments readBurst(ScriptArguments& arguments)
{
    BurstArguments burst;
    burst.at.x = arguments.number(1);
    burst.at.y = arguments.number(2);
    burst.scale = arguments.number(3);
    return burst;
}

// Particles fly and are drawn in single precision, and arrows point at what the level holds: a
// place neither a creature nor the physics world could stand at is no effect's.
bool isUsablePoint(const Vector2& point, ScriptArguments& arguments)
{
    if (isSteppableCoordinate(point.x) && isSteppableCoordinate(point.y))
        return true;
    arguments.reject("the point is out of any level's range");
    return false;
}

// Point and scale are checked before any particle is taken, so a refused burst leaves both engines
// untouched. A bad point returns at once, and the scale is then not looked at.
void flameBurst(ParticleEngine* flames, ParticleEngine* smoke, const BurstArguments& burst, const FlameLives& lives,
                ScriptArguments& arguments)
{
    if (!isUsablePoint(burst.at, arguments))
        return;
    if (!LevelRecordState::isUsableNumber(burst.scale)) {
        arguments.reject("the scale is out of any level's range");
        return;
    }
    makeFlame(flames, burst.at, burst.scale, lives.flameMin, lives.flameMax);
    // The smoke goes to its own engine and uses the same point and scale as the flame.
    if (randomUnit() < kSmokeChance)
        makeSmoke(smoke, burst.at, burst.scale, lives.smokeMin, lives.smokeMax, lives.smokeFadeIn);
}

} // namespace

int GameWindow::nextInMultiLevel(lua_State* state)
{
    ScriptArguments arguments(state, "nextInMultiLevel");
    if (!m_multiLevel || !m_level)
        return 0;
    // A rebuild moves on to the next sub-level, so there has to be one; on the last the script
    // gets a message instead.
    if (!m_multiLevel->hasNextSubLevel()) {
        arguments.reject("'" + m_level->getName() + "' is the last sub-level");
        return 0;
    }
    rebuildSubLevel(0.0, false, false, Vector2(), false);
    return 0;
}

int GameWindow::startOnSubLevel(lua_State* state)
{
    ScriptArguments arguments(state, "startOnSubLevel");
    const std::string name = arguments.text(1);
    if (!m_multiLevel || !m_level || arguments.hasProblem())
        return 0;
    const int target = m_multiLevel->findSubLevelIndex(name);
    // An unknown name gives a negative index and has to be tested first. Otherwise -1 would also
    // be below the current index and be reported as lying behind it.
    if (target < 0)
        arguments.reject("no sub-level '" + ScriptArguments::shown(name) + "'");
    else if (target < m_multiLevel->getCurrentSubLevelIndex())
        arguments.reject("sub-level '" + ScriptArguments::shown(name) + "' lies behind the current one");
    startSubLevel(name);
    return 0;
}

// Clears the panel so that nothing of an earlier tip remains. A script then fills it with the
// setters below and shows it with activateTipWindow; without a panel these calls do nothing.
int GameWindow::clearTipVars(lua_State* /*state*/)
{
    if (m_tipPanel)
        m_tipPanel->clear();
    return 0;
}

int GameWindow::setTipTitle(lua_State* state)
{
    ScriptArguments arguments(state, "setTipTitle");
    const std::string title = arguments.text(1);
    if (m_tipPanel)
        m_tipPanel->setTitle(title);
    return 0;
}

int GameWindow::setTipText(lua_State* state)
{
    ScriptArguments arguments(state, "setTipText");
    const std::string text = arguments.text(1);
    if (m_tipPanel)
        m_tipPanel->setText(text);
    return 0;
}

int GameWindow::setTipImage(lua_State* state)
{
    ScriptArguments arguments(state, "setTipImage");
    const std::string image = arguments.text(1);
    if (m_tipPanel)
        m_tipPanel->setImage(image);
    return 0;
}

int GameWindow::activateTipWindow(lua_State* /*state*/)
{
    if (!m_tipWindow)
        return 0;
    // The window gets the transition as a raw pointer, and this method does not touch it again.
    auto* arrive = new PZUI::Transition();
    arrive->setType(PZUI::Transition::kSlideIn);
    arrive->setSecondaryType(PZUI::Transition::kFadeIn);
    arrive->setAngle(90.0);
    arrive->setDuration(0.3);
    m_tipWindow->setTransition(arrive);
    // The lock keeps the focus on the tip while it is open.
    m_tipWindow->setFocusLock(true);
    // A tip window that still has the focus gains none, and would show the words it had before.
    if (m_tipPanel)
        m_tipPanel->relayout();
    m_tipActive = true;
    // Relative mode reports movement without a usable cursor position, so it is switched off to
    // let the player point at the tip.
    if (PZUI::Input::hasInstance())
        PZUI::Input::getInstance()->setRelativeMouseMode(false);
    return 0;
}

int GameWindow::isTipWindowVisible(lua_State* state)
{
    // Without a tip window the script gets false, not nil.
    lua_pushboolean(state, m_tipWindow && m_tipWindow->isVisible());
    return 1;
}

int GameWindow::getNumPlayers(lua_State* state)
{
    // This is also the count that limits the player index in the functions below.
    lua_pushnumber(state, m_playerCount);
    return 1;
}

// Pushes the name of the input mode that player 0 or 1 uses in a two-player game. An index of 2 or
// more gives an empty text, and a negative one gives the name of mode 0.
int GameWindow::get2PlayerControl(lua_State* state)
{
    ScriptArguments arguments(state, "get2PlayerControl");
    const int index = arguments.integer(1);
    if (index >= 2) {
        pushText(state, "");
        return 1;
    }
    int mode = 0;
    if (index == 0)
        mode = Options::getInstance()->getPlayerOneTwoPlayerControl();
    else if (index == 1)
        mode = Options::getInstance()->getPlayerTwoTwoPlayerControl();
    pushText(state, inputModeName(mode));
    return 1;
}

int GameWindow::getPlayerArea(lua_State* state)
{
    ScriptArguments arguments(state, "getPlayerArea");
    const std::shared_ptr<ElementEntity> player = getPlayer(playerIndexArgument(arguments, m_playerCount));
    // A missing player has area 0, so a script can compare the result without testing for nil.
    lua_pushnumber(state, player ? player->getArea() : 0.0);
    return 1;
}

int GameWindow::getPlayerAnimalName(lua_State* state)
{
    ScriptArguments arguments(state, "getPlayerAnimalName");
    const std::shared_ptr<ElementEntity> player = getPlayer(playerIndexArgument(arguments, m_playerCount));
    // The string table is searched under the entity's name with a suffix: a player named "dolphin"
    // is looked up as "dolphin_lower". Without a player the script gets the word "error".
    pushText(state, player ? StringTable::getInstance()->getText(player->getName() + "_lower") : "error");
    return 1;
}

// Like the three sound functions after it, this pushes no result and stays silent when the player
// or the sound set is missing.
int GameWindow::playerEatenSound(lua_State* state)
{
    ScriptArguments arguments(state, "playerEatenSound");
    if (CreatureSoundSet* voices = playerVoices(getPlayer(playerIndexArgument(arguments, m_playerCount))))
        voices->playDie();
    return 0;
}

int GameWindow::playerDamageSound(lua_State* state)
{
    ScriptArguments arguments(state, "playerDamageSound");
    if (CreatureSoundSet* voices = playerVoices(getPlayer(playerIndexArgument(arguments, m_playerCount))))
        voices->playHurt();
    return 0;
}

int GameWindow::playerVictorySound(lua_State* state)
{
    ScriptArguments arguments(state, "playerVictorySound");
    if (CreatureSoundSet* voices = playerVoices(getPlayer(playerIndexArgument(arguments, m_playerCount))))
        voices->playVictory();
    return 0;
}

int GameWindow::playerYumYumSound(lua_State* state)
{
    ScriptArguments arguments(state, "playerYumYumSound");
    if (CreatureSoundSet* voices = playerVoices(getPlayer(playerIndexArgument(arguments, m_playerCount))))
        voices->playYumYum(false);
    return 0;
}

int GameWindow::addAllowedSong(lua_State* state)
{
    ScriptArguments arguments(state, "addAllowedSong");
    const std::string name = arguments.text(1);
    if (!m_multiLevel)
        return 0;
    // The limit is tested before the name is looked up. The list may reach kMostAllowedSongs but
    // not pass it, which keeps a script that adds songs in a loop from growing it without end.
    if (static_cast<int>(m_multiLevel->getAllowedSongs().size()) >= kMostAllowedSongs) {
        ScriptManager::refuseCall("addAllowedSong: a level allows at most " + std::to_string(kMostAllowedSongs) +
                                  " songs");
        return 0;
    }
    const int track = MusicSystem::findTrackByName(name);
    // When the argument itself was already bad, a second message about an unknown song is left
    // out.
    if (track < 0 && !arguments.hasProblem())
        arguments.reject("no song '" + ScriptArguments::shown(name) + "'");
    m_multiLevel->addAllowedSong(track);
    return 0;
}

int GameWindow::setRepeatSameSong(lua_State* state)
{
    ScriptArguments arguments(state, "setRepeatSameSong");
    MusicSystem::getInstance()->setRepeatSameSong(arguments.boolean(1));
    return 0;
}

// Pushes the stored flag, whereas isLevelEffectDeadly asks isEffectDeadly(), so a script has to
// choose the one it means.
int GameWindow::isLevelDeadly(lua_State* state)
{
    lua_pushboolean(state, m_deadly);
    return 1;
}

int GameWindow::isLevelEffectDeadly(lua_State* state)
{
    lua_pushboolean(state, isEffectDeadly());
    return 1;
}

int GameWindow::setNextLevelTriggerArea(lua_State* state)
{
    ScriptArguments arguments(state, "setNextLevelTriggerArea");
    const double area = arguments.number(1);
    // The goal bounds a meal's growth and is the share the heads-up display shows.
    if (!LevelRecordState::isUsableNumber(area) || area < 0.0) {
        // An area of 0 is accepted; a negative or unusable one leaves the old goal in place.
        arguments.reject("the area is out of any level's range");
        return 0;
    }
    // The range test judges the value alone, so hasProblem is asked as well to catch an argument
    // that was no number.
    if (m_level && !arguments.hasProblem())
        m_level->setTriggerArea(area);
    return 0;
}

// Takes x, y and scale. Flames go to the additive engine and the occasional smoke to the ordinary
// one.
int GameWindow::createFlameBurst(lua_State* state)
{
    ScriptArguments arguments(state, "createFlameBurst");
    flameBurst(m_additiveParticleEngine.get(), m_particleEngine.get(), readBurst(arguments), kFlameBurstLives,
               arguments);
    return 0;
}

// The same burst with flames that last half as long, 0.25 to 0.45 seconds against 0.5 to 0.9, and
// smoke that is gone after 3 seconds at the latest.
int GameWindow::createFlameBurstShort(lua_State* state)
{
    ScriptArguments arguments(state, "createFlameBurstShort");
    flameBurst(m_additiveParticleEngine.get(), m_particleEngine.get(), readBurst(arguments), kShortFlameBurstLives,
               arguments);
    return 0;
}

// Takes a point but no scale, so each explosion has the same spread of sizes and speeds. It asks
// for up to 100 sparks and 200 dust particles.
int GameWindow::createEarthExplosion(lua_State* state)
{
    ScriptArguments arguments(state, "createEarthExplosion");
    const Vector2 at(arguments.number(1), arguments.number(2));
    if (!isUsablePoint(at, arguments))
        return 0;
    ParticleEngine* sparks = m_additiveParticleEngine.get();
    // The engine is tested in the loop condition, so without one the sparks are skipped and the
    // dust still gets its turn.
    for (int i = 0; sparks && i < kExplosionSparks; ++i) {
        Particle* spark = sparks->spawnParticle();
        // An engine that gives no particle now is taken to be used up, so the rest of the sparks
        // are dropped and not asked for one by one.
        if (!spark)
            break;
        spark->setImage(0);
        spark->additive = true;
        spark->size = randomRange(20.0, 30.0);
        setColour(*spark, randomRange(0.9, 1.0), randomRange(0.4, 0.8), randomRange(0.1, 0.3),
                  randomRange(0.7, 1.0));
        spark->lifetime = randomRange(0.9, 1.6);
        const double speed = randomRange(100.0, 200.0);
        // Sparks fly all the way round, unlike the flames of makeFlame with their 10 degrees.
        spark->velocity = alongAngle(speed, randomRange(0.0, 360.0));
        spark->angle = randomRange(0.0, 360.0);
        spark->spin = randomRange(-100.0, 100.0);
        spark->position = at;
        sparks->add(spark);
    }
    ParticleEngine* dustEngine = m_particleEngine.get();
    for (int i = 0; dustEngine && i < kExplosionDust; ++i) {
        Particle* dust = dustEngine->spawnParticle();
        if (!dust)
            break;
        dust->setImage(0);
        dust->additive = false;
        dust->size = randomRange(30.0, 60.0);
        setColour(*dust, 0.3, 0.3, 0.3, randomRange(0.3, 0.7));
        dust->lifetime = randomRange(2.0, 6.0);
        const double speed = randomRange(30.0, 50.0);
        // Drawn once because velocity and starting place share it. A grain that starts 40 units
        // out at 30 degrees also flies at 30 degrees, straight away from the centre; two separate
        // draws would send some dust back across it.
        const double direction = randomRange(0.0, 360.0);
        dust->velocity = alongAngle(speed, direction);
        dust->angle = randomRange(0.0, 360.0);
        dust->spin = randomRange(-100.0, 100.0);
        dust->position = at + alongAngle(randomRange(0.0, 60.0), direction);
        dustEngine->add(dust);
    }
    return 0;
}

namespace {

// What an emitter holds beyond its name: its node in the map.
constexpr std::size_t kEmitterBytes = 64;

} // namespace

// Sets the area for a name and returns false when the byte budget has no room for a new entry. A
// name already in the map only changes its area, which costs nothing because its node has been
// paid for.
bool GameWindow::setScriptedEmitting(const std::string& name, double area)
{
    auto found = m_scriptedEmitting.find(name);
    if (found != m_scriptedEmitting.end()) {
        found->second = area;
        return true;
    }
    // The charge comes before the insertion so that the map cannot outgrow the budget. A name of 3
    // letters costs 64 + 3 = 67 bytes.
    if (!m_scriptedEmittingBytes.charge(kEmitterBytes + name.size()))
        return false;
    m_scriptedEmitting.emplace(name, area);
    return true;
}

void GameWindow::removeScriptedEmitting(const std::string& name)
{
    // Gives back exactly what setScriptedEmitting charged, and only if an entry was erased.
    // Releasing for an unknown name would return bytes that were never taken.
    if (m_scriptedEmitting.erase(name) > 0)
        m_scriptedEmittingBytes.release(kEmitterBytes + name.size());
}

// Map and budget have to be emptied together, or later additions would be refused for entries that
// are gone.
void GameWindow::clearScriptedEmitting()
{
    m_scriptedEmitting.clear();
    m_scriptedEmittingBytes.releaseAll();
}

// Lets a script announce food that it will bring in itself. While the entry stands,
// checkNothingToEat does not fail a player whose area is at least the smallest one announced.
int GameWindow::addScriptedEntityEmitting(lua_State* state)
{
    ScriptArguments arguments(state, "addScriptedEntityEmitting");
    const std::string name = arguments.text(1);
    const double area = arguments.number(2);
    // A bad argument skips the insertion, so the message about full memory appears only when the
    // budget refused the entry.
    if (!arguments.hasProblem() && !setScriptedEmitting(name, area))
        ScriptManager::refuseCall(ScriptManager::memoryFullMessage("addScriptedEntityEmitting"));
    return 0;
}

// Once the script's food has ended its entry should go, since it holds off the failure for as long
// as it stays. An unknown name changes nothing.
int GameWindow::removeScriptedEntityEmitting(lua_State* state)
{
    ScriptArguments arguments(state, "removeScriptedEntityEmitting");
    removeScriptedEmitting(arguments.text(1));
    return 0;
}

int GameWindow::getDefinedAreaPoint(lua_State* state)
{
    ScriptArguments arguments(state, "getDefinedAreaPoint");
    const std::string name = arguments.text(1);
    Vector2 point;
    if (m_level && !arguments.hasProblem()) {
        if (const std::shared_ptr<ElementDefinedArea> area = findDefinedArea(m_level->getDefinedAreas(), name))
            point = area->getRandomPoint();
        else
            arguments.reject("no defined area '" + ScriptArguments::shown(name) + "'");
    }
    // Two numbers are pushed on every path, so a script that takes x and y gets both even when the
    // area was not found.
    pushNumbers(state, {point.x, point.y});
    return 2;
}

int GameWindow::setAllowAirControl(lua_State* state)
{
    ScriptArguments arguments(state, "setAllowAirControl");
    m_allowAirControl = arguments.boolean(1);
    return 0;
}

int GameWindow::getViewExtents(lua_State* state)
{
    ScriptArguments arguments(state, "getViewExtents");
    // The index is rounded but not clamped as a player index is; one without a camera gives four
    // zeros.
    const int index = roundToInt(arguments.optionalNumber(1, 0.0));
    const Camera* camera = getCamera(index);
    if (!camera) {
        pushNumbers(state, {0.0, 0.0, 0.0, 0.0});
        return 4;
    }
    const LayerView view = viewOf(*camera);
    // The order is left, top, right, bottom, the same as in getViewExtentsAllCameras.
    pushNumbers(state, {view.getWorldLeft(), view.getWorldTop(), view.getWorldRight(), view.getWorldBottom()});
    return 4;
}

// Gives the smallest rectangle that holds what all cameras show. Views from 0 to 800 and from 600
// to 1400 across give a left of 0 and a right of 1400. Space between views that lie apart is
// included.
int GameWindow::getViewExtentsAllCameras(lua_State* state)
{
    // Each edge starts at the far end of the number range, so the first camera replaces all four.
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    // The lowest double is -max(); min() is the smallest positive normal value and would win over
    // every negative coordinate.
    double right = -std::numeric_limits<double>::max();
    double bottom = -std::numeric_limits<double>::max();
    for (int i = 0; i < m_numViews; ++i) {
        const Camera* camera = m_cameras[static_cast<std::size_t>(i)].get();
        if (!camera)
            continue;
        const LayerView view = viewOf(*camera);
        left = std::min(left, view.getWorldLeft());
        top = std::min(top, view.getWorldTop());
        right = std::max(right, view.getWorldRight());
        bottom = std::max(bottom, view.getWorldBottom());
    }
    pushNumbers(state, {left, top, right, bottom});
    return 4;
}

// Since y grows downwards, the bottom of the lowest view is the greatest value.
int GameWindow::getViewBottomExtentAllCameras(lua_State* state)
{
    double bottom = -std::numeric_limits<double>::max();
    for (int i = 0; i < m_numViews; ++i) {
        if (const Camera* camera = m_cameras[static_cast<std::size_t>(i)].get())
            bottom = std::max(bottom, viewOf(*camera).getWorldBottom());
    }
    lua_pushnumber(state, bottom);
    return 1;
}

// Takes the arrow's name and then the name of a path in the level. removeTutArrow and
// addTutArrowPoint refer to the arrow by that same name.
int GameWindow::createTutArrow(lua_State* state)
{
    ScriptArguments arguments(state, "createTutArrow");
    const std::string arrowName = arguments.text(1);
    const std::string pathName = arguments.text(2);
    if (!m_tutArrowManager || arguments.hasProblem())
        return 0;
    // Without a level there is no path either; the manager turns the arrow down with its own line.
    const std::shared_ptr<ElementPath> path = m_level ? findNamedElement(m_level->getPaths(), pathName) : nullptr;
    m_tutArrowManager->create(arrowName, path);
    return 0;
}

int GameWindow::removeTutArrow(lua_State* state)
{
    ScriptArguments arguments(state, "removeTutArrow");
    const std::string name = arguments.text(1);
    if (m_tutArrowManager)
        m_tutArrowManager->remove(name);
    return 0;
}

int GameWindow::addTutArrowPoint(lua_State* state)
{
    ScriptArguments arguments(state, "addTutArrowPoint");
    const std::string name = arguments.text(1);
    const Vector2 point(arguments.number(2), arguments.number(3));
    // The point's range is judged first; hasProblem below covers the remaining faults, such as a
    // bad name.
    if (!isUsablePoint(point, arguments))
        return 0;
    if (m_tutArrowManager && !arguments.hasProblem())
        m_tutArrowManager->addPoint(name, point);
    return 0;
}

int GameWindow::getLevelTime(lua_State* state)
{
    lua_pushnumber(state, m_elapsedLevelTime);
    return 1;
}

int GameWindow::getSubLevelTime(lua_State* state)
{
    // This is the clock that checkBoostTip compares with its 30 seconds of play, while
    // getLevelTime reads a separate one.
    lua_pushnumber(state, m_elapsedSubLevelTime);
    return 1;
}

int GameWindow::setOverridePlayerEating(lua_State* state)
{
    ScriptArguments arguments(state, "setOverridePlayerEating");
    m_overridePlayerEating = arguments.boolean(1);
    return 0;
}

int GameWindow::setDrawAirParticles(lua_State* state)
{
    ScriptArguments arguments(state, "setDrawAirParticles");
    m_drawAirParticles = arguments.boolean(1);
    return 0;
}

int GameWindow::getLastLevelUsingMouseTime(lua_State* state)
{
    // With the keyboard and gamepad times below, a script can compare the three devices.
    lua_pushnumber(state, m_lastLevelMouseTime);
    return 1;
}

int GameWindow::getLastLevelUsingKeyboardTime(lua_State* state)
{
    lua_pushnumber(state, m_lastLevelKeyboardTime);
    return 1;
}

int GameWindow::getLastLevelUsingGamepadTime(lua_State* state)
{
    lua_pushnumber(state, m_lastLevelGamepadTime);
    return 1;
}

int GameWindow::getTimeSinceUsingKeyboard(lua_State* state)
{
    // The boost tip reads this same clock and the gamepad's, so a script that tests for 10 seconds
    // or less agrees with it on which device is in recent use.
    lua_pushnumber(state, m_timeSinceKeyboard);
    return 1;
}

int GameWindow::getTimeSinceUsingGamepad(lua_State* state)
{
    lua_pushnumber(state, m_timeSinceGamepad);
    return 1;
}

// Counts the entities with exactly this name in the character layer; those in other layers are not
// seen. Without a level, engine or layer the answer is 0.
int GameWindow::countNumEntity(lua_State* state)
{
    ScriptArguments arguments(state, "countNumEntity");
    const std::string name = arguments.text(1);
    const ElementEngine* engine = m_level ? m_level->getElementEngine() : nullptr;
    // The level is used again here without its own test, because an engine can only have come from
    // a level that exists.
    const Layer* layer = engine ? engine->getLayer(m_level->getCharacterLayer()) : nullptr;
    int count = 0;
    if (layer && !arguments.hasProblem()) {
        std::vector<std::shared_ptr<ElementEntity>> entities;
        layer->collectEntities(entities);
        // The whole chain of conditions decides between 1 and 0, with the null test first to guard
        // the calls after it. A creature already being swallowed no longer counts, so the number
        // drops before the entity itself is gone.
        for (const std::shared_ptr<ElementEntity>& entity : entities)
            count += entity && !entity->isBeingSwallowed() && entity->getName() == name ? 1 : 0;
    }
    lua_pushnumber(state, count);
    return 1;
}
