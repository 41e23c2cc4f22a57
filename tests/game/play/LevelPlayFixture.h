/*
 * Builds the world that the level play tests run in: a catalogue of creatures, multi-level files
 * in a temporary folder, a running game window and the front-end screens it hands over to. The
 * constructor registers the creatures first, because writing a sub-level clones them from the
 * catalogue by name. A test then starts one of the written levels on the window and drives it with
 * runUntil, one update at a time. Keys, progress and level definitions live in process-wide
 * singletons, so they are reset around each test.
 */
#pragma once

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/screens/FailureWindow.h"
#include "game/screens/GamePaused.h"
#include "game/screens/VictoryWindow.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWater.h"
#include "pzui/Manager.h"
#include "pzui/Path.h"
#include "pzui/Paths.h"
#include "tests/game/play/PlayerDolphin.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TempDir.h"

#include "KInput.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace playtest {

// A screen of the front end, in the running game's window tree while the test lives.
template <class ScreenType>
class Screen {
public:
    Screen() : m_window(std::make_unique<ScreenType>()) { Manager::getInstance()->addWindow(m_window.get()); }
    // The window tree was given a bare pointer, so the window has to leave the tree before
    // m_window frees it. The destructor body runs ahead of member destruction, which gives that
    // order.
    ~Screen() { Manager::getInstance()->getRoot()->removeChild(m_window.get()); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ScreenType& operator*() { return *m_window; }
    ScreenType* operator->() { return m_window.get(); }

private:
    std::unique_ptr<ScreenType> m_window;
};

// Two multi-levels written to a levels folder of the test's own. "reef": a dolphin holding the
// right arrow meets two fish that grow it to the first sub-level's trigger area; the second
// sub-level, twice the scale, holds four smaller fish up to its own trigger area, and the level is
// won. "danger": a large predator that eats dolphins lies just ahead.
class LevelPlayFixture : public worldtest::WorldFixture {
protected:
    static constexpr double kStartArea = 1000.0;

    LevelPlayFixture()
    {
        // Key state is static and would otherwise carry a key still held by an earlier test into
        // this one.
        releaseKeys();
        Paths::getInstance()->setLevelsFolder(m_levels.path() + "/");
        ::mkdir((m_levels.path() + "/multilevels").c_str(), 0755);
        LevelProgress::getInstance()->load("tester");
        buildCatalogue();
        writeReef();
        writeDanger();
        // An open-ended level: the lone fish cannot bring the dolphin from 1000 to a trigger area
        // of 100000, yet as smaller food it keeps the nothing-to-eat failure away. Tests that need
        // thousands of undisturbed updates use it.
        writeSubLevel("sink1g", {{"fish", Vector2(-900, 0), 100.0}}, 0.1);
        m_levels.writeFile("multilevels/sink1.xml", R"(<multilevel><level name="sink1g" triggerarea="100000"/></multilevel>)");
        m_game.window().setVisible(true);
    }

    ~LevelPlayFixture() override
    {
        // This body runs before the members are destroyed, so the singletons go while the game
        // window still exists.
        releaseKeys();
        MidLevelProgress::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        LevelProgress::deleteInstance();
        LevelDefinitions::deleteInstance();
    }

    static void releaseKeys()
    {
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
            KInput::setKeyDown(code, false);
    }

    void buildCatalogue()
    {
        ElementEntityDefs* defs = ElementEntityDefs::getInstance();
        auto dolphin = makeCreature("dolphin", 40.0);
        playtest::makePlayerDolphin(*dolphin);
        defs->registerDefinition(dolphin);

        auto fish = makeCreature("fish", 12.0);
        fish->setNameAndType("fish", "fish");
        fish->setEatenDefIndex(0);
        fish->setHelperArrowShapes(worldtest::setOf(worldtest::unitSquare()));
        fish->finishDefinition();
        defs->registerDefinition(fish);

        auto pebble = makeCreature("pebble", 5.0);
        pebble->setNameAndType("pebble", "pebble");
        defs->registerDefinition(pebble);

        auto predator = makeCreature("predator", 90.0);
        predator->setNameAndType("predator", "predator");
        // The mouth lies on the negative x side, the side from which a dolphin swimming right from
        // the origin arrives.
        predator->setMouthShapes(worldtest::setOf(std::make_shared<ShapeDefCircle>(Vector2(-0.45, 0.0), 0.3)));
        predator->addInteractionRule("dolphin", SizeCondition::kSmaller, InteractionRule::kEat, true, 0);
        predator->addInteractionRule("dolphin", SizeCondition::kSmaller, InteractionRule::kEat, true, 1);
        defs->registerDefinition(predator);

        // Bites a dolphin for 5.5 % of its start area, mouth or body, at the difficulty that takes
        // damage as it is.
        auto biter = makeCreature("biter", 90.0);
        biter->setNameAndType("biter", "biter");
        biter->setMouthShapes(worldtest::setOf(std::make_shared<ShapeDefCircle>(Vector2(-0.45, 0.0), 0.3)));
        biter->setDamage(0.055 * kStartArea);
        biter->addInteractionRule("dolphin", SizeCondition::kSmaller, InteractionRule::kDamage, false, 0);
        biter->addInteractionRule("dolphin", SizeCondition::kSmaller, InteractionRule::kDamage, false, 1);
        defs->registerDefinition(biter);
        defs->finalizeDefinitions();
    }

    struct Placed {
        const char* name;
        Vector2 at;
        double area;
    };

    // startKind -1 writes no goo start.
    void writeSubLevel(const std::string& name, const std::vector<Placed>& entities, double growthRate,
                       int startKind = ElementGooStart::kDolphin, const std::shared_ptr<ElementWater>& water = nullptr)
    {
        // The level is built in memory, then written as an .xml and .bin pair, which startLevel
        // reads back when a multi-level names it. An entity's name must already be registered,
        // since its definition is looked up and cloned here.
        worldtest::TestLevel builder;
        builder.engine().setFlag(true);
        builder.level().setGrowthRate(growthRate);
        if (water)
            builder.layer().addElement(water);
        for (const Placed& placed : entities) {
            auto entity = ElementEntityDefs::getInstance()->getDefinition(placed.name)->cloneShared();
            entity->setPosition(placed.at);
            entity->setArea(placed.area);
            entity->setPriority(Element::kLoadedPriorityOffset);
            builder.layer().addElement(entity);
        }
        // Empty layers up to the one scripts make creatures on.
        while (builder.engine().getLayerCount() <= builder.level().getCharacterLayer())
            builder.engine().addLayer();
        // The way a tutorial arrow can take.
        auto guide = std::make_shared<ElementPath>();
        guide->setName("guide");
        guide->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 0), Vector2(-10, 0), Vector2(10, 0)});
        guide->getPath()->addPoint(PZUI::SplinePoint{Vector2(400, 0), Vector2(-10, 0), Vector2(10, 0)});
        guide->getPath()->segmentPath();
        builder.layer().addElement(guide);
        // Left, top, right and bottom. The level is 4000 wide and its middle is (1000, 500), where
        // a player without a usable start is placed; tests rely on both numbers.
        builder.level().setEdges(-1000, -500, 3000, 1500);
        // Kinds from 0 up are written unchecked, so a test can also write a kind that the game
        // will not read. The start goes both into the layer and into the level's own list.
        if (startKind >= 0) {
            auto start = std::make_shared<ElementGooStart>();
            start->setPosition(Vector2(0, 0));
            start->setArea(kStartArea);
            start->setEntityType(startKind);
            start->setPriority(Element::kLoadedPriorityOffset);
            builder.layer().addElement(start);
            builder.level().addGooStart(start);
        }
        const std::string base = m_levels.path() + "/" + name;
        // A fatal assertion leaves only this function. Called from the constructor, it keeps the
        // test body from running; called from a test, it lets the test go on after the failure.
        ASSERT_TRUE(builder.level().writeFiles(base + ".xml", base + ".bin"));
    }

    void writeReef()
    {
        // The fish total 200 in area, and at a growth rate of 0.5 that is the 100 between the
        // start area of 1000 and the trigger area of 1100.
        writeSubLevel("reef1a", {{"fish", Vector2(160, 0), 100.0}, {"fish", Vector2(320, 0), 100.0}}, 0.5);
        // Positions here are at half the first sub-level's scale. A switch near x = 320 puts the
        // dolphin near x = 160, so the fish from 230 onward still lie ahead of it.
        writeSubLevel("reef1b",
                      {{"fish", Vector2(230, 0), 20.0},
                       {"fish", Vector2(290, 0), 20.0},
                       {"fish", Vector2(350, 0), 20.0},
                       {"fish", Vector2(410, 0), 20.0}},
                      0.5);
        m_levels.writeFile("multilevels/reef1.xml", R"(<multilevel victorytype="0">
    <level name="reef1a" triggerarea="1100"/>
    <level name="reef1b" mantissa="2" triggerarea="300"/>
</multilevel>)");
    }

    void writeDanger()
    {
        // The predator's 20000 dwarfs the dolphin's 1000. The fish behind the start is there so
        // that smaller food exists and the level is not lost for want of it.
        writeSubLevel("danger1a", {{"predator", Vector2(150, 0), 20000.0}, {"fish", Vector2(-400, 0), 100.0}}, 0.1);
        m_levels.writeFile("multilevels/danger1.xml", R"(<multilevel>
    <level name="danger1a" triggerarea="5000"/>
</multilevel>)");
    }

    // Updates the running level until the condition holds; the number of updates it took, or -1.
    template <class Condition>
    int runUntil(Condition condition, int limit)
    {
        GameWindow& window = m_game.window();
        // The condition is checked after an update, so the result is at least 1 even when it held
        // beforehand. A condition that is never true makes this a plain way to run exactly limit
        // updates.
        for (int frame = 1; frame <= limit; ++frame) {
            window.update();
            if (condition())
                return frame;
        }
        return -1;
    }

    // Declaration order matters: the folder outlives the game that reads from it, and the screens
    // are destroyed before the game whose window tree they sit in.
    testsupport::TempDir m_levels;
    playtest::RunningGame m_game;
    Screen<FailureWindow> m_failureWindow;
    Screen<VictoryWindow> m_victoryWindow;
    Screen<GamePaused> m_pauseMenu;
};

} // namespace playtest
