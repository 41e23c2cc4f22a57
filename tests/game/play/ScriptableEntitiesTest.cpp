#include "game/play/ScriptableEntities.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/Bone.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimChannel.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/play/GameWindow.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsScale.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "tests/game/play/ConsoleCapture.h"
#include "tests/game/play/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace {

using playtest::ConsoleCapture;
using playtest::LogCapture;

constexpr int kCharacterLayer = 7;

// One bone that turns in the swim and idle animations, so that a kind has something to play.
std::unique_ptr<Skeleton> makeWiggler()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("wiggler");
    auto bone = std::make_unique<Bone>();
    bone->setName("body");
    bone->setLength(10.0f);
    for (int kind : {0, 2}) {
        BoneKey start;
        start.time = 0.0f;
        BoneKey end;
        end.time = 1.0f;
        end.angle = 30.0f;
        bone->getTrack(kind)->addKey(start);
        bone->getTrack(kind)->addKey(end);
    }
    skeleton->getRoot()->addChild(std::move(bone));
    return skeleton;
}

// The running game with the built-in catalogue and a level "reef" of eight empty layers (the
// seventh is the characters' by default) loaded in its game window. Scripts run on the game's
// state, as the level scripts do.
class ScriptableEntitiesTest : public playtest::ScriptFixture {
protected:
    ScriptableEntitiesTest()
    {
        ImageMaps::setFolder(m_graphics.path());
        Options::getInstance();
        Timer::setFrameStep(0.016);
        seedRandomDraw(12345);

        // Built now, so that its start-up lines stay out of the captured logs.
        ElementEntityDefs::getInstance();
        m_level = std::make_unique<Level>();
        m_level->setName("reef");
        auto* engine = new ElementEngine(&m_game.window());
        engine->setLevel(m_level.get());
        m_level->setElementEngine(engine);
        for (int i = 0; i <= kCharacterLayer; ++i)
            engine->addLayer();
        m_game.window().setLevel(m_level.get());
        ScriptableEntities::getInstance()->clear();
    }

    ~ScriptableEntitiesTest() override
    {
        m_game.window().setLevel(nullptr);
        m_game.window().setMultiLevel(nullptr);
        m_level.reset();
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        CombineEffects::deleteInstance();
        Cheats::deleteInstance();
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        Options::deleteInstance();
        ElementEngine::clearViews();
    }

    // The values of a list of Lua expressions, each written as note() writes it, space-separated.
    std::string values(const std::string& expressions)
    {
        if (!run("local r = table.pack(" + expressions + ") local out = {} "
                 "for i = 1, r.n do out[i] = text(r[i]) end result = table.concat(out, ' ')"))
            return "error: " + m_error;
        lua_getglobal(state(), "result");
        const std::string text = lua_tostring(state(), -1) ? lua_tostring(state(), -1) : "";
        lua_pop(state(), 1);
        return text;
    }

    static std::shared_ptr<ElementEntity> entity(const std::string& name)
    {
        return ScriptableEntities::getInstance()->find(name);
    }

    void stepLevel(int updates = 1)
    {
        const Camera* cameras[] = {&m_camera};
        for (int i = 0; i < updates; ++i)
            m_level->getElementEngine()->update(cameras, 1);
    }

    // A multi-level of two sub-levels: A (scale 1) lies inside B (scale 4) at (300, 200).
    void runMultiLevel()
    {
        m_files.writeFile("reefs.xml", R"(<multilevel>
            <level name="reefA" posx="300" posy="200"/>
            <level name="reefB" mantissa="4"/>
        </multilevel>)");
        auto multiLevel = std::make_unique<MultiLevelDef>(&m_game.window());
        multiLevel->readXML(m_files.file("reefs.xml"));
        multiLevel->setName("reefs");
        ASSERT_EQ(multiLevel->getSubLevelCount(), 2);
        m_game.window().setMultiLevel(std::move(multiLevel));
    }

    testsupport::TempDir m_graphics;
    testsupport::TempDir m_files;
    std::unique_ptr<Level> m_level;
    Camera m_camera;
};

TEST_F(ScriptableEntitiesTest, CreatedEntitiesAreNamedInTurnAndTheNamesStartAgainWithEachLevel)
{
    LogCapture log;
    EXPECT_EQ(values("createEntity('clownfish_base', 120, -40, 30, 2, 3, 900, 15, 4)"), "cse0");
    EXPECT_EQ(values("createEntity('clownfish_base', 0, 0, 0, 0, 0, 900, 0, 2.5, 3.5)"), "cse1");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    const std::shared_ptr<ElementEntity> first = entity("cse0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "clownfish_base");
    EXPECT_EQ(first->getScriptName(), "cse0");
    EXPECT_EQ(first->getLevel(), m_level.get());
    EXPECT_EQ(m_level->getElementEngine()->findLayerOf(first.get()), kCharacterLayer);
    EXPECT_EQ(first->getPosition(), Vector2(120, -40));
    EXPECT_DOUBLE_EQ(first->getAngle(), 30.0);
    EXPECT_DOUBLE_EQ(first->getArea(), 900.0);
    EXPECT_DOUBLE_EQ(first->getInitialVelocityX(), 2.0);
    EXPECT_DOUBLE_EQ(first->getInitialVelocityY(), 3.0);
    EXPECT_DOUBLE_EQ(first->getInitialAngularVelocity(), 15.0);
    EXPECT_EQ(first->getPriority(), 4);
    EXPECT_EQ(first->getTranLevs(), 1) << "the default when no tenth argument is given";
    EXPECT_NE(first->getBody(), nullptr);

    const std::shared_ptr<ElementEntity> second = entity("cse1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPriority(), 3) << "2.5 rounds half up";
    EXPECT_EQ(second->getTranLevs(), 4) << "3.5 rounds half up";

    // A misspelt definition still uses up a name, which names nothing.
    ConsoleCapture console;
    EXPECT_EQ(values("createEntity('clownfsh_base', 0, 0, 0, 0, 0, 900, 0, 0)"), "cse2");
    EXPECT_EQ(console.count("lua createEntity: no definition 'clownfsh_base'"), 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(values("entityIsAlive('cse2'), createEntity('clownfish_base')"), "false cse3");

    // The next level starts the names again.
    ScriptableEntities::getInstance()->clear();
    EXPECT_EQ(entity("cse0"), nullptr);
    EXPECT_EQ(values("createEntity('clownfish_base', 5, 5, 0, 0, 0, 900, 0, 0)"), "cse0");
    EXPECT_EQ(entity("cse0")->getPosition(), Vector2(5, 5));
}

// The creatures a script makes are updated by the game itself, outside any run the guard can end:
// 300 a frame once made a frame of seconds. Past the cap the call is refused with an error the
// script can catch; a creature that died, was eaten or was removed frees its place.
TEST_F(ScriptableEntitiesTest, ScriptsHaveAtMostTheCapOfCreaturesAlive)
{
    const int cap = ScriptableEntities::kMostScriptCreatures;
    const std::string make = "createEntity('clownfish_base', 0, 0, 0, 0, 0, 900, 0, 0)";
    LogCapture log;
    ASSERT_TRUE(run("for i = 1, " + std::to_string(cap) + " do last = " + make + " end")) << m_error;
    EXPECT_EQ(values("last"), "cse" + std::to_string(cap - 1));

    const std::string refused = "createEntity: scripts have " + std::to_string(cap) + " creatures alive, the most they may have";
    const std::string tryOne = "local ok, message = pcall(createEntity, 'clownfish_base') return ok, message";
    auto attempt = [&] { return values("(function() " + tryOne + " end)()"); };
    EXPECT_EQ(attempt(), "false " + refused);
    EXPECT_FALSE(run(make));
    EXPECT_NE(m_error.find(refused), std::string::npos) << m_error;
    EXPECT_EQ(entity("cse" + std::to_string(cap)), nullptr) << "a refused call makes no name";

    // A dead and a removed creature free their places at once, and are let go of with their
    // entries as the places are counted. An eaten one keeps its place while its eater, which
    // updates it till then, swallows it.
    const std::weak_ptr<ElementEntity> destroyed = entity("cse0");
    const std::weak_ptr<ElementEntity> removed = entity("cse1");
    const std::weak_ptr<ElementEntity> meal = entity("cse2");
    ASSERT_TRUE(run("destroyEntity('cse0') removeEntity('cse1') eatEntity('cse3', 'cse2')")) << m_error;
    EXPECT_EQ(values("createEntity('clownfish_base'), createEntity('clownfish_base')"),
              "cse" + std::to_string(cap) + " cse" + std::to_string(cap + 1));
    EXPECT_TRUE(destroyed.expired());
    EXPECT_TRUE(removed.expired());
    EXPECT_EQ(ScriptableEntities::getInstance()->getCount(), cap) << "two gone, two made";
    EXPECT_EQ(attempt(), "false " + refused);
    const std::shared_ptr<ElementEntity> eater = entity("cse3");
    for (int update = 0; update < 60 && !meal.expired(); ++update)
        eater->update();
    EXPECT_TRUE(meal.expired());
    EXPECT_EQ(values("createEntity('clownfish_base')"), "cse" + std::to_string(cap + 2));
    EXPECT_EQ(attempt(), "false " + refused);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    // A level starting frees every place.
    ScriptableEntities::getInstance()->clear();
    EXPECT_EQ(values("createEntity('clownfish_base')"), "cse0");
}

TEST_F(ScriptableEntitiesTest, ScriptsMoveTurnAndReadEntitiesByNameBodyIncluded)
{
    ASSERT_EQ(values("createEntity('clownfish_base', 0, 0, 0, 0, 0, 900, 0, 0)"), "cse0");
    const std::shared_ptr<ElementEntity> fish = entity("cse0");
    ASSERT_NE(fish, nullptr);
    b2Body* body = fish->getBody();
    ASSERT_NE(body, nullptr);

    ASSERT_TRUE(run("setEntityPos('cse0', 120, -30) setEntityAngle('cse0', 90) setEntityVel('cse0', 40, -10)"))
        << m_error;
    EXPECT_EQ(values("getEntityPos('cse0')"), "120 -30");
    EXPECT_FLOAT_EQ(body->GetPosition().x, static_cast<float>(120 * physicsScale));
    EXPECT_FLOAT_EQ(body->GetPosition().y, static_cast<float>(-30 * physicsScale));
    EXPECT_EQ(values("getEntityAngle('cse0')"), "90");
    EXPECT_FLOAT_EQ(body->GetAngle(), static_cast<float>(-90 * degreesToRadians)) << "the body turns the other way";
    EXPECT_FLOAT_EQ(body->GetPosition().x, static_cast<float>(120 * physicsScale)) << "turning keeps the place";

    lua_getglobal(state(), "getEntityVel");
    lua_pushstring(state(), "cse0");
    ASSERT_EQ(scriptPcall(state(), 1, 2), LUA_OK);
    EXPECT_NEAR(lua_tonumber(state(), -2), 40.0, 1e-3);
    EXPECT_NEAR(lua_tonumber(state(), -1), -10.0, 1e-3);
    lua_pop(state(), 2);

    EXPECT_EQ(values("getEntityArea('cse0')"), "900");
    EXPECT_NEAR(std::stod(values("getEntityWidth('cse0')")), fish->getWidth(), 1e-9);
    fish->setFlipY(true);
    EXPECT_EQ(values("getEntityFlipY('cse0')"), "true");
    EXPECT_EQ(values("isEntityUnderwater('cse0')"), fish->isInWater() ? "true" : "false");

    // Unknown names read as nothing, except that they count as under water.
    EXPECT_EQ(values("getEntityArea('nobody'), getEntityWidth('nobody'), getEntityAngle('nobody'), "
                     "getEntityFlipY('nobody'), isAnimDone('nobody'), entityIsAlive('nobody'), "
                     "isEntityUnderwater('nobody'), getEntityPos('nobody')"),
              "0 0 0 false false false true 0 0");
    EXPECT_EQ(values("getEntityVel('nobody')"), "0 0");
    ASSERT_TRUE(run("setEntityPos('nobody', 1, 1) setEntityAngle('nobody', 1) setEntityVel('nobody', 1, 1)"));
    EXPECT_EQ(fish->getPosition(), Vector2(120, -30));
}

TEST_F(ScriptableEntitiesTest, EatingDyingRemovalAndDamageGoByName)
{
    ASSERT_EQ(values("createEntity('shark', 0, 0, 0, 0, 0, 20000, 0, 0), "
                     "createEntity('clownfish_base', 60, 0, 0, 0, 0, 900, 0, 0), "
                     "createEntity('clownfish_base', 400, 0, 0, 0, 0, 20000, 0, 0), "
                     "createEntity('clownfish_base', -400, 0, 0, 0, 0, 900, 0, 0), "
                     "createEntity('clownfish_base', 0, 400, 0, 0, 0, 900, 0, 0), "
                     "createEntity('jump_hoop_damager', 0, -400, 0, 0, 0, 900, 0, 0)"),
              "cse0 cse1 cse2 cse3 cse4 cse5");

    // The meal counts as dead at once, while it is still being swallowed.
    ASSERT_TRUE(run("eatEntity('cse0', 'cse1')")) << m_error;
    EXPECT_TRUE(entity("cse1")->isBeingSwallowed());
    EXPECT_EQ(entity("cse1")->getEater(), entity("cse0"));
    EXPECT_EQ(values("entityIsAlive('cse1'), entityIsAlive('cse0')"), "false true");

    // The victim takes the hit, not the attacker.
    // (Neither shrinks below the area it was made with, so the hit shows in the hit clock.)
    ASSERT_GT(entity("cse2")->getHitTimer(), 1.5);
    ASSERT_TRUE(run("damageEntity('cse5', 'cse2')")) << m_error;
    EXPECT_EQ(entity("cse2")->getHitTimer(), 0.0);
    EXPECT_GT(entity("cse5")->getHitTimer(), 1.5);

    ASSERT_TRUE(run("destroyEntity('cse3') removeEntity('cse4')")) << m_error;
    EXPECT_EQ(values("entityIsAlive('cse3'), entityIsAlive('cse4'), entityIsAlive('cse2')"), "false false true");

    // Once the level has let go of them, the names are unknown, though their entries stay.
    stepLevel(60);
    for (const char* gone : {"cse1", "cse3", "cse4"})
        EXPECT_EQ(entity(gone), nullptr) << gone;
    EXPECT_EQ(values("getEntityArea('cse1'), isEntityUnderwater('cse3')"), "0 true");
    EXPECT_EQ(ScriptableEntities::getInstance()->getCount(), 6);

    // An entity does not eat itself; nothing happens to an unknown pair.
    ConsoleCapture console;
    ASSERT_TRUE(run("eatEntity('cse2', 'cse2') eatEntity('cse2', 'nobody') damageEntity('nobody', 'cse2')"));
    EXPECT_EQ(values("entityIsAlive('cse2')"), "true");
    EXPECT_FALSE(entity("cse2")->isBeingSwallowed());
    EXPECT_EQ(console.lines(), std::vector<std::string>{"lua eatEntity: 'cse2' cannot eat itself"});
}

TEST_F(ScriptableEntitiesTest, AnimationsArePlayedByKindName)
{
    std::unique_ptr<Skeleton> skeleton = makeWiggler();
    auto prototype = std::make_shared<ElementEntity>();
    prototype->setName("wiggler", true);
    prototype->setSkeleton(skeleton.get(), false);
    ElementEntityDefs::getInstance()->registerDefinition(prototype);
    ASSERT_EQ(values("createEntity('wiggler', 0, 0, 0, 0, 0, 400, 0, 0)"), "cse0");
    const std::shared_ptr<ElementEntity> wiggler = entity("cse0");
    ASSERT_NE(wiggler->getSkeletonInstance(), nullptr) << "a created entity poses its own skeleton";

    ASSERT_TRUE(run("playAnim('cse0', 'swim', 2, true)")) << m_error;
    EXPECT_EQ(wiggler->getAnimKind(), 2);
    EXPECT_FLOAT_EQ(wiggler->getSkeletonAnimState()->getMainChannel().getSpeed(), 2.0f);

    ASSERT_TRUE(run("setAnim('cse0', 'idle', 1, 0.99, false)")) << m_error;
    EXPECT_EQ(wiggler->getAnimKind(), 0);
    EXPECT_EQ(values("isAnimDone('cse0')"), "false");
    wiggler->advanceAnimState();
    EXPECT_EQ(values("isAnimDone('cse0')"), "true") << "a one-shot animation started near its end";

    ASSERT_TRUE(run("playAnimBlend('cse0', 'swim', 1, true, 0.5)")) << m_error;
    EXPECT_EQ(wiggler->getBlendAnimKind(), 2);

    // A name that is none of the eleven kinds passes kind -1 on.
    ASSERT_TRUE(run("playAnim('cse0', 'Swim', 1, true)")) << m_error;
    EXPECT_EQ(wiggler->getAnimKind(), -1);
}

TEST_F(ScriptableEntitiesTest, SizesAndPositionsConvertBetweenTheSubLevelsOfTheRunningMultiLevel)
{
    runMultiLevel();
    ConsoleCapture console;
    EXPECT_EQ(values("convertLevelPos(50, 40, 'reefA', 'reefB')"), "312.5 210");
    EXPECT_EQ(values("convertLevelPos(312.5, 210, 'reefB', 'reefA')"), "50 40");
    EXPECT_EQ(values("convertLevelDist(50, 'reefA', 'reefB'), convertLevelArea(100, 'reefA', 'reefB')"), "12.5 6.25");
    EXPECT_EQ(values("convertLevelArea(6.25, 'reefB', 'reefA'), convertLevelDist('8', 'reefA', 'reefA')"), "100 8");
    EXPECT_TRUE(console.lines().empty());

    // An unknown name converts with ratio 1; going up from it starts at the first sub-level.
    EXPECT_EQ(values("convertLevelDist(50, 'reefA', 'deep')"), "50");
    EXPECT_EQ(values("convertLevelPos(50, 40, 'deep', 'reefB')"), "312.5 210");
    EXPECT_EQ(console.count("lua convertLevelDist: no sub-level 'deep' in 'reefs'"), 1);
    EXPECT_EQ(console.count("lua convertLevelPos: no sub-level 'deep' in 'reefs'"), 1);

    EXPECT_EQ(values("getCurrentLevelName()"), "reef");
    m_game.window().setLevel(nullptr);
    m_game.window().setMultiLevel(nullptr);
    EXPECT_EQ(values("getCurrentLevelName(), convertLevelDist(50, 'reefA', 'reefB')"), " 50")
        << "no level: an empty name, values unchanged";
}

TEST_F(ScriptableEntitiesTest, LeavingASubLevelForgetsItsLivingEntitiesOnly)
{
    ASSERT_EQ(values("createEntity('clownfish_base', 0, 0, 0, 0, 0, 900, 0, 0), "
                     "createEntity('clownfish_base', 90, 0, 0, 0, 0, 900, 0, 0)"),
              "cse0 cse1");
    ASSERT_TRUE(run("removeEntity('cse1')"));
    stepLevel();
    ASSERT_EQ(entity("cse1"), nullptr);

    Level elsewhere;
    auto visitor = ElementEntityDefs::getInstance()->getDefinition("clownfish_base")->cloneShared();
    visitor->setScriptName("visitor");
    visitor->setLevel(&elsewhere);
    ScriptableEntities* entities = ScriptableEntities::getInstance();
    entities->add(visitor);
    ASSERT_EQ(entities->getCount(), 3);

    entities->removeLevelEntities(nullptr);
    EXPECT_EQ(entities->getCount(), 3);
    entities->removeLevelEntities(m_level.get());
    EXPECT_EQ(entity("cse0"), nullptr);
    EXPECT_EQ(entities->find("visitor"), visitor);
    EXPECT_EQ(entities->getCount(), 2) << "the entry of the gone entity stays";
    EXPECT_EQ(values("createEntity('clownfish_base', 0, 0, 0, 0, 0, 900, 0, 0)"), "cse2")
        << "names count on across the sub-levels of a level";
}

TEST_F(ScriptableEntitiesTest, ALevelScriptWorksOnItsEntitiesAcrossFrames)
{
    ASSERT_TRUE(run("function reef_levelscript() "
                    "  local fish = createEntity('clownfish_base', 0, 0, 0, 0, 0, 900, 0, 0) "
                    "  local shark = createEntity('shark', -300, 0, 0, 0, 0, 20000, 0, 0) "
                    "  while getEntityPos(shark) < -60 do "
                    "    local x, y = getEntityPos(shark) setEntityPos(shark, x + 60, y) coroutine.yield() "
                    "  end "
                    "  eatEntity(shark, fish) note(fish .. ' ' .. tostring(entityIsAlive(fish))) "
                    "end"))
        << m_error;
    scheduler().startScript("reef_levelscript");
    EXPECT_EQ(entity("cse1")->getPosition(), Vector2(-240, 0));
    frame(3);
    EXPECT_EQ(entity("cse1")->getPosition(), Vector2(-60, 0));
    EXPECT_EQ(notes(), "");
    frame();
    EXPECT_EQ(notes(), "cse0 false");
    EXPECT_EQ(scheduler().getRunningCount(), 0);
}

// Scripts pass anything at all; a bad argument costs one log line and a neutral answer, never a
// script error.
// A call that cannot be served is told to the developer console, never to the engine log, so a
// level script that calls wrongly on every frame leaves the player's log alone.
TEST_F(ScriptableEntitiesTest, BadArgumentsAreToldToTheConsoleOnceAndAnsweredNeutrally)
{
    ASSERT_EQ(values("createEntity('clownfish_base', 10, 20, 0, 0, 0, 900, 0, 0)"), "cse0");
    runMultiLevel();
    struct Case {
        const char* call;
        const char* result;
        const char* logLine;
    };
    const Case cases[] = {
        {"getEntityPos()", "0 0", "lua getEntityPos: argument 1 is missing"},
        {"getEntityArea({})", "0", "lua getEntityArea: argument 1 is a table, not a string"},
        {"isEntityUnderwater(true)", "true", "lua isEntityUnderwater: argument 1 is a boolean, not a string"},
        {"entityIsAlive(print)", "false", "lua entityIsAlive: argument 1 is a function, not a string"},
        {"createEntity(nil, 0, 0)", "cse1", "lua createEntity: argument 1 is missing"},
        {"createEntity('clownfish_base', 'left', 0, 0, 0, 0, 900, 0, 0)", "cse2",
         "lua createEntity: argument 2 is a string, not a number"},
        {"createEntity('clownfish_base', 1e300, 0, 0, 0, 0, 900, 0, 0)", "cse3",
         "lua createEntity: a number is out of any level's range"},
        {"createEntity('clownfish_base', 0, 0, 0, 0, 0, -5, 0, 0)", "cse4",
         "lua createEntity: a number is out of any level's range"},
        {"createEntity('clownfish_base', 0, 0, 0, 0/0, 0, 900, 0, 0)", "cse5",
         "lua createEntity: a number is out of any level's range"},
        {"createEntity('clownfish_base', 0, -1000001, 0, 0, 0, 900, 0, 0)", "cse6",
         "lua createEntity: a number is out of any level's range"},
        {"setEntityPos('cse0', 0/0, 5)", "", "lua setEntityPos: the position is out of any level's range"},
        {"setEntityPos('cse0', 999999949, 5)", "", "lua setEntityPos: the position is out of any level's range"},
        {"setEntityAngle('cse0', math.huge)", "", "lua setEntityAngle: the angle is out of any level's range"},
        {"setEntityVel('cse0', 1, -math.huge)", "", "lua setEntityVel: the velocity is out of any level's range"},
        {"playAnim('cse0', {}, 1, true)", "", "lua playAnim: argument 2 is a table, not a string"},
        {"convertLevelArea(4, 'reefA')", "4", "lua convertLevelArea: argument 3 is missing"},
        {"convertLevelPos(1, 2, 'reefA', 'nowhere')", "1 2", "lua convertLevelPos: no sub-level 'nowhere' in 'reefs'"},
        {"damageEntity('cse0')", "", "lua damageEntity: argument 2 is missing"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ConsoleCapture console;
        EXPECT_EQ(values(c.call), c.result) << c.call;
        EXPECT_EQ(console.lines(), std::vector<std::string>{c.logLine}) << c.call;
        EXPECT_TRUE(log.lines().empty()) << c.call;
    }
    EXPECT_EQ(entity("cse0")->getPosition(), Vector2(10, 20)) << "refused numbers moved nothing";
    // Only the call with a number that was no number made an entity: it read as 0.
    EXPECT_EQ(ScriptableEntities::getInstance()->getCount(), 2);
    ASSERT_NE(entity("cse2"), nullptr);
    EXPECT_EQ(entity("cse2")->getPosition(), Vector2(0, 0));

    // A number given as text counts as that number; extra arguments are ignored; neither is told.
    ConsoleCapture console;
    ASSERT_TRUE(run("setEntityPos('cse0', '15', 25, 'extra', {})")) << m_error;
    EXPECT_EQ(values("getEntityPos('cse0', 1, 2, 3)"), "15 25");
    EXPECT_TRUE(console.lines().empty());

    // Without a level nothing is made, but the name is still used up.
    m_game.window().setLevel(nullptr);
    EXPECT_EQ(values("createEntity('clownfish_base', 0, 0, 0, 0, 0, 900, 0, 0)"), "cse7");
    EXPECT_EQ(console.count("lua createEntity: no level is running"), 1);

    // A level script that asks wrongly on every frame for a second: the console shows it once.
    ASSERT_TRUE(run("function everyframe_levelscript() while true do getEntityArea({}) coroutine.yield() end end"));
    scheduler().startScript("everyframe_levelscript");
    console.clear();
    LogCapture log;
    frame(60);
    EXPECT_TRUE(log.lines().empty()) << log.lines().size() << " lines, the first: " << log.lines().front();
    EXPECT_EQ(console.lines(), std::vector<std::string>{"lua getEntityArea: argument 1 is a table, not a string"});
}

} // namespace

namespace {

// The entity functions are bound before the start-up scripts run, when no game window exists yet.
class ScriptableEntitiesAtStartupTest : public guitest::GuiFixture {
protected:
    ~ScriptableEntitiesAtStartupTest() override
    {
        ScriptManager::deleteInstance();
        ScriptManager::setScriptsFolder("");
        ScriptableEntities::deleteInstance();
    }

    testsupport::TempDir m_scripts;
};

TEST_F(ScriptableEntitiesAtStartupTest, BeforeAnyLevelTheFunctionsGiveTheirNeutralAnswers)
{
    m_scripts.writeFile("tips.lua",
                        "early = table.concat({createEntity('clownfish_base', 1, 2, 0, 0, 0, 900, 0, 0), "
                        "tostring(entityIsAlive('cse0')), getCurrentLevelName(), convertLevelDist(5, 'a', 'b'), "
                        "tostring(isEntityUnderwater('cse0')), tostring(isAnimDone('cse0'))}, ',') "
                        "removeEntity('cse0') setEntityPos('cse0', 1, 1) eatEntity('cse0', 'cse1') "
                        "playAnim('cse0', 'swim', 1, true)");
    ScriptManager::setScriptsFolder(m_scripts.path());
    // As at start-up, the GUI manager and its console come first.
    ASSERT_NE(Manager::getInstance()->getConsolePrompt(), nullptr);
    LogCapture log;
    ConsoleCapture console;
    lua_State* state = ScriptManager::getInstance()->getState();
    EXPECT_EQ(log.countContaining("tips.lua"), 0) << "the file ran whole";
    lua_getglobal(state, "early");
    EXPECT_STREQ(lua_tostring(state, -1), "cse0,false,,5.0,true,false");
    lua_pop(state, 1);
    EXPECT_EQ(console.count("lua createEntity: no level is running"), 1);
    EXPECT_EQ(console.count("lua convertLevelDist: no multi-level is running"), 1);
    EXPECT_EQ(ScriptableEntities::getInstance()->getCount(), 0);
}

} // namespace
