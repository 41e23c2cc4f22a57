/*
 * Lets level scripts create, find, move, query and kill entities by script name. A table of weak
 * references maps names to entities; loaded entities reach it through a listener set on Level, and
 * createEntity adds its own. Each script function that takes an entity looks it up anew, and when
 * the name finds nothing it changes nothing or pushes a default. Entities made by scripts are also
 * listed apart, so that a limit can be put on those alive; counting them also sweeps the list. The
 * running level is asked for at each call and not stored. The listener is set and cleared along
 * with the single instance.
 */
#include "game/play/ScriptableEntities.h"

#include <box2d/box2d.h>
#include <lua.hpp>

#include <algorithm>
#include <initializer_list>

#include "game/app/sound/SoundEffectSystem.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/AnimKinds.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptArguments.h"
#include "game/play/ScriptManager.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsScale.h"

namespace {

// Scripts reach these functions from the first start-up script on, long before a level runs.
Level* runningLevel()
{
    // Null while no game window runs, so spawnEntity and getCurrentLevelName test the result
    // before using it. countLiveMadeCreatures compares with it instead, which makes every creature
    // that has a level count as gone when none runs.
    const GameWindow* gameWindow = GameWindow::getRunning();
    return gameWindow ? gameWindow->getLevel() : nullptr;
}

const MultiLevelDef* runningMultiLevel()
{
    const GameWindow* gameWindow = GameWindow::getRunning();
    return gameWindow ? gameWindow->getMultiLevel() : nullptr;
}

// Numbers beyond any level's range would carry into the physics world, which cannot hold them.
bool allUsable(std::initializer_list<double> values)
{
    // One bad value refuses the whole set.
    for (double value : values) {
        if (!LevelRecordState::isUsableNumber(value))
            return false;
    }
    return true;
}

// The sub-level of that name in the multi-level; -1, noted, for a name it does not have.
int subLevelIndex(const MultiLevelDef& multiLevel, const std::string& name, ScriptArguments& arguments)
{
    // The -1 is noted here but still returned, and convertBetweenSubLevels hands it on to the
    // conversion as it is.
    const int index = multiLevel.findSubLevelIndex(name);
    if (index < 0)
        arguments.reject("no sub-level '" + ScriptArguments::shown(name) + "' in '" + multiLevel.getName() + "'");
    return index;
}

// A value of one sub-level in another, the two sub-levels named by arguments fromArgument and the
// one after it; the value itself, noted, while no multi-level runs.
template <class Value, class Convert>
Value convertBetweenSubLevels(const Value& value, ScriptArguments& arguments, int fromArgument, Convert convert)
{
    // The position of the names depends on how many arguments the value takes: convertLevelPos
    // passes 3, so the names are arguments 3 and 4, while distances and areas pass 2 and have
    // theirs at 2 and 3.
    const std::string from = arguments.text(fromArgument);
    const std::string to = arguments.text(fromArgument + 1);
    const MultiLevelDef* multiLevel = runningMultiLevel();
    if (!multiLevel) {
        arguments.reject("no multi-level is running");
        return value;
    }
    // Both look-ups run whatever the first one gives, so a call with two wrong names has both
    // rejected. A conversion added for a new script function has to cope with an index of -1.
    const int fromIndex = subLevelIndex(*multiLevel, from, arguments);
    const int toIndex = subLevelIndex(*multiLevel, to, arguments);
    return convert(*multiLevel, value, fromIndex, toIndex);
}

// Pushes x first, so the script receives x and then y. The calling script function must return 2,
// the number of values it leaves for Lua.
void pushPoint(lua_State* state, double x, double y)
{
    lua_pushnumber(state, x);
    lua_pushnumber(state, y);
}

// One createEntity call's arguments, gathered before anything is made, so that spawnEntity can
// check them ahead of its first side effect.
struct CreateRequest {
    std::string definitionName;
    Vector2 position;
    double angle = 0.0;
    Vector2 velocity;
    double area = 0.0;
    double angularVelocity = 0.0;
    int priority = 0;
    int tranLevs = 1;
};

// The new entity, in the running level and not yet filed under its name; empty, with the reason
// noted, when none can be made.
std::shared_ptr<ElementEntity> spawnEntity(const CreateRequest& request, const std::string& name,
                                           ScriptArguments& arguments)
{
    // The refusals from here down to the missing definition all come before the clone, so a
    // refused request loads no sounds and leaves nothing half made.
    Level* level = runningLevel();
    ElementEngine* engine = level ? level->getElementEngine() : nullptr;
    if (!engine) {
        arguments.reject("no level is running");
        return nullptr;
    }
    // The position has a test of its own, apart from the other numbers. An area of 0 passes; a
    // negative one does not.
    if (!isSteppableCoordinate(request.position.x) || !isSteppableCoordinate(request.position.y) ||
        !allUsable({request.angle, request.velocity.x, request.velocity.y, request.area, request.angularVelocity}) ||
        request.area < 0.0) {
        arguments.reject("a number is out of any level's range");
        return nullptr;
    }
    // The definition serves only as the source of the clone. The setters below work on the copy,
    // so what one script asks for does not show in the next creation from the same definition.
    const std::shared_ptr<ElementEntity> prototype =
        ElementEntityDefs::getInstance()->getDefinition(request.definitionName);
    if (!prototype) {
        arguments.reject("no definition '" + ScriptArguments::shown(request.definitionName) + "'");
        return nullptr;
    }
    std::shared_ptr<ElementEntity> entity = prototype->cloneShared();
    entity->initSkeleton();
    // The order of the two tests matters: setNeededSounds runs even without a sound system, and
    // getInstance is called only when there is one and the entity has something to load.
    if (entity->setNeededSounds() && SoundEffectSystem::exists())
        SoundEffectSystem::getInstance()->loadNeededSounds();
    // Everything is set before addElement, so the engine receives the entity with its level, size,
    // place and motion complete.
    entity->setLevel(level);
    entity->setArea(request.area);
    entity->setDisplayedArea(request.area);
    entity->setTranLevs(request.tranLevs);
    entity->setPosition(request.position);
    entity->setAngle(request.angle);
    entity->setInitialVelocityX(request.velocity.x);
    entity->setInitialVelocityY(request.velocity.y);
    entity->setInitialAngularVelocity(request.angularVelocity);
    entity->setPriority(request.priority);
    // The name has to be on the entity before createEntity calls add, which files it under this
    // name and passes over an entity whose name is empty.
    entity->setScriptName(name);
    // A level without that layer is reported by the element world itself.
    if (!engine->addElement(entity, level->getCharacterLayer()))
        return nullptr;
    return entity;
}

void fileLoadedEntity(const std::shared_ptr<ElementEntity>& entity)
{
    ScriptableEntities::getInstance()->add(entity);
}

} // namespace

// Made by the first getInstance and freed by deleteInstance; a getInstance after that makes a new
// one.
ScriptableEntities* ScriptableEntities::s_instance = nullptr;

ScriptableEntities* ScriptableEntities::getInstance()
{
    if (!s_instance) {
        // The pointer is set before the listener, so fileLoadedEntity finds the instance already
        // there.
        s_instance = new ScriptableEntities();
        Level::setLoadedEntityListener(&fileLoadedEntity);
    }
    return s_instance;
}

void ScriptableEntities::deleteInstance()
{
    // The script manager is told while the object still exists, since script functions are bound
    // to it. hasInstance is asked first so that shutting down does not call on a manager that is
    // already gone.
    if (s_instance && ScriptManager::hasInstance())
        ScriptManager::getInstance()->releaseObject(s_instance);
    // Without this, a level loaded later would call fileLoadedEntity, which would bring a new
    // instance into being through getInstance.
    if (s_instance)
        Level::setLoadedEntityListener(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

void ScriptableEntities::add(const std::shared_ptr<ElementEntity>& entity)
{
    if (!entity || entity->getScriptName().empty())
        return;
    // The latest entity of a name wins. When two are added under one name, the first lives on in
    // its level, but scripts reach only the second.
    m_entries[entity->getScriptName()] = entity;
}

// Null both for a name never filed and for an entity that has since been destroyed. A dead or
// removed entity is still found for as long as something holds it.
std::shared_ptr<ElementEntity> ScriptableEntities::find(const std::string& scriptName) const
{
    auto found = m_entries.find(scriptName);
    return found == m_entries.end() ? nullptr : found->second.lock();
}

void ScriptableEntities::removeLevelEntities(const Level* level)
{
    if (!level)
        return;
    // Only entries whose entity still exists can be matched to the level; expired ones stay, and
    // find answers null for them. erase returns the next entry, so the loop steps on only when it
    // erased nothing.
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        const std::shared_ptr<ElementEntity> entity = entry->second.lock();
        if (entity && entity->getLevel() == level)
            entry = m_entries.erase(entry);
        else
            ++entry;
    }
}

void ScriptableEntities::clear()
{
    // The counter may start again at 0 because both lists that hold the earlier names are emptied
    // with it.
    m_entries.clear();
    m_madeCreatures.clear();
    m_nameCounter = 0;
}

// Keeps a script-made creature under the limit when another entity takes its place: the new one is
// listed only if the original was. It is not filed under its name here; that is left to add.
void ScriptableEntities::addCarried(const ElementEntity& original, const std::shared_ptr<ElementEntity>& carried)
{
    if (!carried)
        return;
    const bool made = std::any_of(m_madeCreatures.begin(), m_madeCreatures.end(), [&](const MadeCreature& entry) {
        // An expired entry locks to null, which never equals the address of the original.
        return entry.creature.lock().get() == &original;
    });
    if (made)
        m_madeCreatures.push_back(MadeCreature{carried, carried->getScriptName()});
}

// Called for the sweep that the counting does on the way; the number itself is dropped.
void ScriptableEntities::releaseGoneCreatures() { countLiveMadeCreatures(); }

// Sweeps the list and counts in one pass. Take five entries: one alive, one dead but not removed,
// one meal being swallowed, one destroyed and one from another level. The first three stay listed,
// the last two are dropped, and the result is 2, for the living one and the meal.
int ScriptableEntities::countLiveMadeCreatures()
{
    const Level* level = runningLevel();
    int alive = 0;
    auto forgetEntry = [this](const std::string& name) {
        auto entry = m_entries.find(name);
        // The name may have been given to another entity since.
        if (entry != m_entries.end() && entry->second.expired())
            m_entries.erase(entry);
    };
    auto gone = [&](MadeCreature& made) {
        std::shared_ptr<ElementEntity> entity = made.creature.lock();
        // The limit is for the running level, so a creature of another level is dropped from the
        // list. Its name stays filed, as the entity still exists; removeLevelEntities takes such
        // names out.
        if (entity && entity->getLevel() != level)
            return true;
        if (entity && !entity->isRemoved()) {
            // A dead creature takes no place under the limit, but stays listed until it is removed
            // and let go.
            alive += entity->isDead() ? 0 : 1;
            return false;
        }
        // A meal stays with its eater, which updates it, until it is swallowed: it keeps its place
        // until then, or a script could feed the eater without end.
        const bool swallowing = entity && entity->isBeingSwallowed();
        if (entity)
            ElementEngine::releaseRemoved(*entity);
        // This reference has to go before the test below: while it is held the entity cannot
        // expire, and no removed creature would ever leave the list in the sweep that finds it.
        entity.reset();
        // Something else still holds the entity. It stays listed until the last holder lets go,
        // and takes a place meanwhile only as a meal.
        if (!made.creature.expired()) {
            alive += swallowing ? 1 : 0;
            return false;
        }
        forgetEntry(made.name);
        return true;
    };
    // remove_if calls the test exactly once for each entry, which keeps the count right. The test
    // may change m_entries, but must not add to m_madeCreatures, whose iterators are in use here.
    m_madeCreatures.erase(std::remove_if(m_madeCreatures.begin(), m_madeCreatures.end(), gone),
                          m_madeCreatures.end());
    return alive;
}

// A name that finds nothing is not rejected, because scripts may well go on naming an entity after
// it has gone. The callers test for null.
std::shared_ptr<ElementEntity> ScriptableEntities::entityArgument(ScriptArguments& arguments, int index) const
{
    return find(arguments.text(index));
}

std::string ScriptableEntities::makeName()
{
    // The name takes the counter's value before the step: at 7 it ends in 7, and the next one ends
    // in 8. createEntity uses up a number even when no entity comes of it.
    std::string name = m_namePrefix + std::to_string(m_nameCounter);
    // Two thousand million creations in one level would wrap onto names in use.
    if (m_nameCounter < INT32_MAX)
        ++m_nameCounter;
    return name;
}

// The arguments are all read before the entity is tested, so they are checked the same way whether
// or not it still exists. The other script functions keep to this order too.
int ScriptableEntities::playAnim(lua_State* state)
{
    ScriptArguments arguments(state, "playAnim");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    const int kind = animKindFromName(arguments.text(2));
    const double speed = arguments.number(3);
    const bool loop = arguments.boolean(4);
    if (entity)
        entity->playAnim(kind, speed, loop);
    return 0;
}

int ScriptableEntities::playAnimBlend(lua_State* state)
{
    ScriptArguments arguments(state, "playAnimBlend");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    const int kind = animKindFromName(arguments.text(2));
    const double speed = arguments.number(3);
    const bool loop = arguments.boolean(4);
    const double blendSeconds = arguments.number(5);
    if (entity)
        entity->playAnimBlend(kind, speed, loop, blendSeconds);
    return 0;
}

// The start time comes fourth here, which moves the loop flag to fifth place; in playAnim it is
// the fourth.
int ScriptableEntities::setAnim(lua_State* state)
{
    ScriptArguments arguments(state, "setAnim");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    const int kind = animKindFromName(arguments.text(2));
    const double speed = arguments.number(3);
    const double time = arguments.number(4);
    const bool loop = arguments.boolean(5);
    if (entity)
        entity->setAnim(kind, speed, time, loop);
    return 0;
}

int ScriptableEntities::isAnimDone(lua_State* state)
{
    ScriptArguments arguments(state, "isAnimDone");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    // A missing entity answers false, so a script that waits for true must also check that the
    // entity is still there.
    lua_pushboolean(state, entity && entity->isAnimDone());
    return 1;
}

// Pushes the new entity's name, even when spawnEntity made none; the other functions then find
// nothing under it. At the limit no value is pushed at all.
int ScriptableEntities::createEntity(lua_State* state)
{
    ScriptArguments arguments(state, "createEntity");
    CreateRequest request;
    request.definitionName = arguments.text(1);
    request.position.set(arguments.number(2), arguments.number(3));
    request.angle = arguments.number(4);
    request.velocity.set(arguments.number(5), arguments.number(6));
    request.area = arguments.number(7);
    request.angularVelocity = arguments.number(8);
    request.priority = arguments.integer(9);
    // hasNumber is asked first, so a call with nine arguments gets 1 without the tenth being read.
    request.tranLevs = arguments.hasNumber(10) ? arguments.integer(10) : 1;

    // Their cost lands in the game's own update, outside any run the guard can end.
    if (countLiveMadeCreatures() >= kMostScriptCreatures) {
        // The count is taken before the new creature is added, so the last creation to pass brings
        // it exactly to the limit.
        ScriptManager::refuseCall("createEntity: scripts have " + std::to_string(kMostScriptCreatures) +
                                  " creatures alive, the most they may have");
        return 0;
    }
    const std::string name = makeName();
    if (const std::shared_ptr<ElementEntity> entity = spawnEntity(request, name, arguments)) {
        // Both lists keep weak references, so neither keeps the creature alive once it has left
        // the level.
        add(entity);
        m_madeCreatures.push_back(MadeCreature{entity, name});
    }
    // Lua makes its own copy of the text, so the local string may go when the function returns.
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int ScriptableEntities::removeEntity(lua_State* state)
{
    ScriptArguments arguments(state, "removeEntity");
    if (const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1))
        entity->removeQuietly();
    return 0;
}

// The meal is dead for entityIsAlive from here on, yet one made by a script keeps its place under
// the creation limit until it is swallowed.
int ScriptableEntities::eatEntity(lua_State* state)
{
    ScriptArguments arguments(state, "eatEntity");
    const std::shared_ptr<ElementEntity> eater = entityArgument(arguments, 1);
    const std::shared_ptr<ElementEntity> eaten = entityArgument(arguments, 2);
    if (!eater || !eaten)
        return 0;
    // The eater would hold itself in its own stomach and never be let go.
    if (eater == eaten) {
        arguments.reject("'" + ScriptArguments::shown(eater->getScriptName()) + "' cannot eat itself");
        return 0;
    }
    eater->eat(eaten, eater);
    return 0;
}

// Goes through die, where removeEntity goes through removeQuietly. The entity can still be found
// by name until it has been let go.
int ScriptableEntities::destroyEntity(lua_State* state)
{
    ScriptArguments arguments(state, "destroyEntity");
    if (const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1))
        entity->die();
    return 0;
}

// The script gives no amount; what the victim suffers is left to the attacker.
int ScriptableEntities::damageEntity(lua_State* state)
{
    ScriptArguments arguments(state, "damageEntity");
    const std::shared_ptr<ElementEntity> attacker = entityArgument(arguments, 1);
    const std::shared_ptr<ElementEntity> victim = entityArgument(arguments, 2);
    if (attacker && victim)
        attacker->inflictDamage(*victim);
    return 0;
}

int ScriptableEntities::entityIsAlive(lua_State* state)
{
    ScriptArguments arguments(state, "entityIsAlive");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    // Eating marks the meal dead at once, while it is still being swallowed.
    lua_pushboolean(state, entity && !entity->isDead());
    return 1;
}

int ScriptableEntities::getEntityPos(lua_State* state)
{
    ScriptArguments arguments(state, "getEntityPos");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    // Two values are pushed even without an entity, so the script cannot tell from them that it is
    // missing.
    const Vector2 position = entity ? entity->getPosition() : Vector2();
    pushPoint(state, position.x, position.y);
    return 2;
}

// Every test comes before the first change, so a refused call leaves the body and the entity both
// where they were.
int ScriptableEntities::setEntityPos(lua_State* state)
{
    ScriptArguments arguments(state, "setEntityPos");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    const Vector2 position(arguments.number(2), arguments.number(3));
    if (!isSteppableCoordinate(position.x) || !isSteppableCoordinate(position.y)) {
        arguments.reject("the position is out of any level's range");
        return 0;
    }
    if (!entity)
        return 0;
    if (b2Body* body = entity->getBody()) {
        // Bodies cannot move while the physics world steps.
        if (body->GetWorld()->IsLocked()) {
            arguments.reject("the physics world is stepping");
            return 0;
        }
        // Box2D sets place and angle together, so the body's own angle is passed back to keep it
        // from turning. The body takes the position in physics units, the entity below in level
        // units.
        body->SetTransform(b2Vec2(static_cast<float>(position.x * physicsScale),
                                  static_cast<float>(position.y * physicsScale)),
                           body->GetAngle());
    }
    entity->setPosition(position);
    return 0;
}

int ScriptableEntities::getEntityArea(lua_State* state)
{
    ScriptArguments arguments(state, "getEntityArea");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    // createEntity accepts an area of 0, so this answer alone does not show that the entity is
    // missing.
    lua_pushnumber(state, entity ? entity->getArea() : 0.0);
    return 1;
}

int ScriptableEntities::getEntityWidth(lua_State* state)
{
    ScriptArguments arguments(state, "getEntityWidth");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    lua_pushnumber(state, entity ? entity->getWidth() : 0.0);
    return 1;
}

int ScriptableEntities::getEntityFlipY(lua_State* state)
{
    ScriptArguments arguments(state, "getEntityFlipY");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    lua_pushboolean(state, entity && entity->getFlipY());
    return 1;
}

int ScriptableEntities::getEntityAngle(lua_State* state)
{
    ScriptArguments arguments(state, "getEntityAngle");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    // In degrees, the unit that setEntityAngle stores.
    lua_pushnumber(state, entity ? entity->getAngle() : 0.0);
    return 1;
}

int ScriptableEntities::setEntityAngle(lua_State* state)
{
    ScriptArguments arguments(state, "setEntityAngle");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    const double degrees = arguments.number(2);
    if (!allUsable({degrees})) {
        arguments.reject("the angle is out of any level's range");
        return 0;
    }
    if (!entity)
        return 0;
    if (b2Body* body = entity->getBody()) {
        // Returning here, before setAngle, keeps the entity from showing an angle that its body
        // did not take.
        if (body->GetWorld()->IsLocked()) {
            arguments.reject("the physics world is stepping");
            return 0;
        }
        // The body turns the opposite way and in radians: for 90 degrees it gets about -1.571,
        // while the entity keeps 90. Its position is passed back unchanged.
        body->SetTransform(body->GetPosition(), static_cast<float>(-degrees * degreesToRadians));
    }
    entity->setAngle(degrees);
    return 0;
}

int ScriptableEntities::getEntityVel(lua_State* state)
{
    ScriptArguments arguments(state, "getEntityVel");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    const Vector2 velocity = entity ? entity->getVelocity() : Vector2();
    pushPoint(state, velocity.x, velocity.y);
    return 2;
}

// Needs no test for a stepping world, unlike the position and the angle, as the velocity goes to
// the entity and no body is touched here.
int ScriptableEntities::setEntityVel(lua_State* state)
{
    ScriptArguments arguments(state, "setEntityVel");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    const Vector2 velocity(arguments.number(2), arguments.number(3));
    if (!allUsable({velocity.x, velocity.y})) {
        arguments.reject("the velocity is out of any level's range");
        return 0;
    }
    if (entity)
        entity->setVelocity(velocity.x, velocity.y);
    return 0;
}

int ScriptableEntities::convertLevelPos(lua_State* state)
{
    ScriptArguments arguments(state, "convertLevelPos");
    // While no multi-level runs the point comes back as it was given, so the script still gets two
    // values.
    const Vector2 point = convertBetweenSubLevels(
        Vector2(arguments.number(1), arguments.number(2)), arguments, 3,
        [](const MultiLevelDef& multiLevel, const Vector2& point, int i, int j) {
            return multiLevel.convertPosition(point, i, j);
        });
    pushPoint(state, point.x, point.y);
    return 2;
}

int ScriptableEntities::convertLevelDist(lua_State* state)
{
    ScriptArguments arguments(state, "convertLevelDist");
    const double distance = convertBetweenSubLevels(
        arguments.number(1), arguments, 2,
        [](const MultiLevelDef& multiLevel, double x, int i, int j) { return multiLevel.convertDistance(x, i, j); });
    lua_pushnumber(state, distance);
    return 1;
}

// Areas need a conversion apart from distances, since they go with the square of a length: where
// lengths double, areas become four times as large.
int ScriptableEntities::convertLevelArea(lua_State* state)
{
    ScriptArguments arguments(state, "convertLevelArea");
    const double area = convertBetweenSubLevels(
        arguments.number(1), arguments, 2,
        [](const MultiLevelDef& multiLevel, double x, int i, int j) { return multiLevel.convertArea(x, i, j); });
    lua_pushnumber(state, area);
    return 1;
}

int ScriptableEntities::getCurrentLevelName(lua_State* state)
{
    const Level* level = runningLevel();
    // Without a level the script gets an empty string and not nil, so it can compare or join the
    // answer without a test.
    const std::string name = level ? level->getName() : std::string();
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int ScriptableEntities::isEntityUnderwater(lua_State* state)
{
    ScriptArguments arguments(state, "isEntityUnderwater");
    const std::shared_ptr<ElementEntity> entity = entityArgument(arguments, 1);
    // A missing entity counts as underwater, where the other yes-or-no questions here answer false
    // for it.
    lua_pushboolean(state, !entity || entity->isInWater());
    return 1;
}
