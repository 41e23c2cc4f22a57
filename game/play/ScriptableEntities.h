#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct lua_State;
class ElementEntity;
class Level;
class ScriptArguments;

// The entities that level scripts address by name, and the script functions that create, move,
// animate, hurt and remove them and convert sizes and positions between the sub-levels of the
// running multi-level. An entry does not keep its entity alive. Created on first use (the script
// manager binds its functions then), deleted at shutdown; while it exists, every entity a level
// file brings is filed under its script name. Main thread only.
class ScriptableEntities {
public:
    // The creatures scripts may have alive at once in the sub-level being played (made by
    // createEntity, or carried on from one so made, and neither dead nor removed, or eaten and
    // still being swallowed). Our level scripts make none and our most crowded sub-level holds 134
    // creatures of its own, so this leaves room for any scripted scene; a pile of creatures costs
    // the update more than its count (256 at one spot take the update some 30 ms, 1,000 some two
    // seconds).
    static constexpr int kMostScriptCreatures = 256;

    static ScriptableEntities* getInstance();
    // Frees the map, and its script functions answer nothing from then on; nothing happens when
    // none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Files the entity under its script name, replacing an earlier entry of that name; an entity
    // without a script name is skipped.
    void add(const std::shared_ptr<ElementEntity>& entity);
    // Empty when the name is unknown or its entity is gone.
    std::shared_ptr<ElementEntity> find(const std::string& scriptName) const;
    int getCount() const { return static_cast<int>(m_entries.size()); }
    // Forgets the entries whose entity still lives in that level, as play leaves it; a null level
    // forgets nothing.
    void removeLevelEntities(const Level* level);
    // Forgets every entry and starts the made names at cse0 again, as a level starts.
    void clear();
    // The copy that a change of sub-level carries on of a creature a script made is the script's
    // creature too, counted and let go of as it is.
    void addCarried(const ElementEntity& original, const std::shared_ptr<ElementEntity>& carried);
    // Lets go at once of the creatures scripts made that have gone (removed, eaten, died), with
    // their entries, rather than at the level's next sweep: a script can make and remove the
    // most it may have on every frame. Not while the level's engine updates or draws.
    void releaseGoneCreatures();

    // Script functions. An entity argument is a script name; an unknown one makes the function do
    // nothing, or answer false, 0 or (0, 0), except that it counts as under water.
    // "playAnim" (entity, animation name, speed, loop), "playAnimBlend" (entity, animation name,
    // speed, loop, blend seconds), "setAnim" (entity, animation name, speed, time, loop),
    // "isAnimDone" (entity): an animation name that is none of the kinds passes kind -1 on.
    int playAnim(lua_State* state);
    int playAnimBlend(lua_State* state);
    int setAnim(lua_State* state);
    int isAnimDone(lua_State* state);
    // "createEntity" (definition, x, y, angle, velocity x, velocity y, area, angular velocity,
    // priority, [transparency levels, 1]): a copy of the definition on the running level's
    // character layer under a made name, cse0, cse1 and so on, which it returns. The name is made
    // and returned even when nothing can be made (an unknown definition, no running level, a place
    // beyond kLargestCoordinate or another number out of any level's range), so it then names
    // nothing. Past kMostScriptCreatures alive the call is refused with an error the script can
    // catch, and makes no name.
    int createEntity(lua_State* state);
    // "removeEntity" (entity): gone without effect or sound. "eatEntity" (eater, eaten): an entity
    // never eats itself. "destroyEntity" (entity): dies with its effect and sound.
    // "damageEntity" (attacker, victim): the victim takes one hit from the attacker.
    // "entityIsAlive" (entity): known and neither eaten nor dead.
    int removeEntity(lua_State* state);
    int eatEntity(lua_State* state);
    int destroyEntity(lua_State* state);
    int damageEntity(lua_State* state);
    int entityIsAlive(lua_State* state);
    // "getEntityPos", "setEntityPos" (entity, x, y), "getEntityArea", "getEntityWidth",
    // "getEntityFlipY", "getEntityAngle", "setEntityAngle" (entity, degrees), "getEntityVel",
    // "setEntityVel" (entity, x, y), in level units; the setters move the body with the entity and
    // refuse a place beyond kLargestCoordinate and other numbers out of any level's range.
    int getEntityPos(lua_State* state);
    int setEntityPos(lua_State* state);
    int getEntityArea(lua_State* state);
    int getEntityWidth(lua_State* state);
    int getEntityFlipY(lua_State* state);
    int getEntityAngle(lua_State* state);
    int setEntityAngle(lua_State* state);
    int getEntityVel(lua_State* state);
    int setEntityVel(lua_State* state);
    // "convertLevelPos" (x, y, from, to), "convertLevelDist" (distance, from, to),
    // "convertLevelArea" (area, from, to): from one sub-level of the running multi-level to
    // another, named; the value comes back unchanged without a multi-level.
    int convertLevelPos(lua_State* state);
    int convertLevelDist(lua_State* state);
    int convertLevelArea(lua_State* state);
    // "getCurrentLevelName": the loaded level's name, empty without one.
    int getCurrentLevelName(lua_State* state);
    int isEntityUnderwater(lua_State* state);

    ScriptableEntities(const ScriptableEntities&) = delete;
    ScriptableEntities& operator=(const ScriptableEntities&) = delete;

private:
    ScriptableEntities() = default;
    ~ScriptableEntities() = default;

    // The entity named by that argument, or empty.
    std::shared_ptr<ElementEntity> entityArgument(ScriptArguments& arguments, int index) const;
    // The next made name; the counter moves on.
    std::string makeName();
    // How many creatures that scripts made are alive in the sub-level being played. Lets go of
    // those that have gone, and forgets those of the sub-levels left behind, which no longer run.
    int countLiveMadeCreatures();

    struct MadeCreature {
        std::weak_ptr<ElementEntity> creature;
        std::string name;
    };

    std::map<std::string, std::weak_ptr<ElementEntity>> m_entries;
    std::vector<MadeCreature> m_madeCreatures;
    const std::string m_namePrefix = "cse";
    int32_t m_nameCounter = 0;

    static ScriptableEntities* s_instance;
};
