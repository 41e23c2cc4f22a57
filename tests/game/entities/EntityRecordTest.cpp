/*
 * Checks that the behaviour blocks of a creature's level record (movement, path following, random
 * area, emitter) survive XML and binary storage and turn into controllers once a level is loaded.
 * The fixture registers a prototype fish, writes a small level holding a clone of it to a pair of
 * temporary files and loads them into a fresh level. Other tests feed hand-made XML or single
 * binary blocks straight to the readers. The failure cases damage numbers, lengths or the file's
 * end and expect a logged line, no half-read state and an untouched prototype.
 */
#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/controllers/ControllerPathFollow.h"
#include "game/controllers/ControllerRandomArea.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Path.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using worldtest::LogCapture;

// Makes an empty level with its engine. The two are linked both ways, engine to level and level to
// engine, before anything is added or loaded.
std::unique_ptr<Level> newLevel()
{
    auto level = std::make_unique<Level>();
    auto* engine = new ElementEngine(nullptr);
    engine->setLevel(level.get());
    level->setElementEngine(engine);
    return level;
}

// A level of one layer: a path "route", an area "nest" and one fish carrying the blocks a test
// gives it, written by the level's own writers and read back.
class EntityRecordTest : public worldtest::WorldFixture {
protected:
    EntityRecordTest()
    {
        // The prototype has to be registered before a level is loaded, because a record holds just
        // the definition name "fish" and the loader looks the creature up by it. Tests work on
        // clones, so that changes to the prototype itself can be detected.
        m_fish = makeCreature("fish", 30.0);
        ElementEntityDefs::getInstance()->registerDefinition(m_fish);
    }

    std::string xmlPath() const { return m_files.file("lagoon.xml"); }
    std::string binPath() const { return m_files.file("lagoon.bin"); }

    // giveBlocks receives the clone before it joins the layer, so its blocks are in place when the
    // files are written. The function returns void because a fatal gtest assertion needs that; a
    // failed write ends this helper, not the calling test.
    void writeLagoon(const std::function<void(ElementEntity&)>& giveBlocks)
    {
        std::unique_ptr<Level> level = newLevel();
        Layer* layer = level->getElementEngine()->addLayer();
        auto route = std::make_shared<ElementPath>();
        route->setName("route");
        route->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 0), Vector2(-10, 0), Vector2(10, 0)});
        route->getPath()->addPoint(PZUI::SplinePoint{Vector2(300, 0), Vector2(-10, 0), Vector2(10, 0)});
        route->getPath()->segmentPath();
        layer->addElement(route);
        auto nest = std::make_shared<ElementDefinedArea>();
        nest->setName("nest");
        nest->setWidth(200);
        nest->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
        layer->addElement(nest);
        std::shared_ptr<ElementEntity> fish = m_fish->cloneShared();
        fish->setPosition(Vector2(40, 60));
        fish->setInitialVelocityX(2.0);
        giveBlocks(*fish);
        layer->addElement(fish);
        ASSERT_TRUE(level->writeFiles(xmlPath(), binPath()));
    }

    // Success comes back through the parameter and the level is returned either way, so that a
    // test can also look at what a failed load left behind.
    std::unique_ptr<Level> load(bool& loaded)
    {
        std::unique_ptr<Level> level = newLevel();
        loaded = level->loadFiles(xmlPath(), binPath(), "lagoon", false);
        return level;
    }

    // Gives null unless the level holds exactly one creature, so a lost or doubled record shows up
    // as a failed null check.
    static std::shared_ptr<ElementEntity> onlyEntity(const Level& level)
    {
        std::vector<std::shared_ptr<ElementEntity>> entities;
        level.getElementEngine()->collectEntities(entities);
        return entities.size() == 1 ? entities.front() : nullptr;
    }

    std::vector<char> readBytes() const
    {
        std::ifstream in(binPath(), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void writeBytes(const std::vector<char>& bytes) const
    {
        std::ofstream out(binPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Fills the three blocks that become controllers, with values the tests can recognise after a
    // round trip. The direction of 370 degrees lies beyond a full turn on purpose of the heading
    // check: the block keeps 370, the started controller has 10. The emitter is left to the tests
    // that want one.
    static void giveEveryBlock(ElementEntity& fish)
    {
        auto move = std::make_shared<ContVarMoveDirection>();
        move->setDirection(370.0);
        move->setFirst(true);
        fish.setMoveDirectionVars(move);
        auto follow = std::make_shared<ContVarPathFollow>();
        follow->setPathName("route");
        follow->setType(2);
        follow->setAimAhead(1.5);
        fish.setPathFollowVars(follow);
        auto wander = std::make_shared<ContVarRandomArea>();
        wander->setDefinedAreaName("nest");
        wander->setPriority(0.25);
        fish.setRandomAreaVars(wander);
    }

    testsupport::TempDir m_files;
    std::shared_ptr<ElementEntity> m_fish;
};

TEST_F(EntityRecordTest, BlocksComeBackFromTheFilesAndBecomeControllersInTheirOrder)
{
    writeLagoon(giveEveryBlock);
    bool loaded = false;
    std::unique_ptr<Level> level = load(loaded);
    ASSERT_TRUE(loaded);
    std::shared_ptr<ElementEntity> fish = onlyEntity(*level);
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(fish->getMoveDirectionVars(), nullptr);
    EXPECT_DOUBLE_EQ(fish->getMoveDirectionVars()->getDirection(), 370.0);
    EXPECT_EQ(fish->getPathFollowVars()->getType(), 2);
    EXPECT_DOUBLE_EQ(fish->getRandomAreaVars()->getPriority(), 0.25);
    EXPECT_EQ(fish->getEmitter(), nullptr);

    // Path, area, direction; the first flag of the direction block makes it lead from the start.
    ASSERT_EQ(fish->getControllerCount(), 3);
    auto* follower = dynamic_cast<ControllerPathFollow*>(fish->getController(0).get());
    ASSERT_NE(follower, nullptr);
    // The block stores just the name "route"; loading has resolved it to the loaded level's own
    // path object.
    EXPECT_EQ(follower->getPath(), level->getPaths().front());
    EXPECT_DOUBLE_EQ(follower->getAimAhead(), 1.5);
    auto* wanderer = dynamic_cast<ControllerRandomArea*>(fish->getController(1).get());
    ASSERT_NE(wanderer, nullptr);
    // The area block was given a priority of 0.25 and no first priority, so 0.55 is what results
    // when that value is left alone.
    EXPECT_DOUBLE_EQ(wanderer->getFirstPriority(), 0.55);
    EXPECT_DOUBLE_EQ(wanderer->getPriority(), 0.25);
    EXPECT_EQ(fish->getActiveController(), fish->getController(2));
    EXPECT_TRUE(fish->isInFirstMode());

    // Started: the heading folded, the initial velocity in widths per second.
    auto* mover = static_cast<ControllerMoveDirection*>(fish->getController(2).get());
    EXPECT_DOUBLE_EQ(mover->getHeading(), 10.0);
    // The stored 2.0 is multiplied by the creature's width of 30: 2.0 x 30 = 60 level units per
    // second. The tolerance is wider than elsewhere because Box2D keeps velocities as floats.
    EXPECT_NEAR(fish->getVelocity().x, 60.0, 1e-3);
    EXPECT_TRUE(fish->isJustStarted());

    // The prototype was never written.
    EXPECT_EQ(m_fish->getMoveDirectionVars(), nullptr);
    EXPECT_EQ(m_fish->getControllerCount(), 0);
}

TEST_F(EntityRecordTest, XmlBlocksKeepTheirDefaultsForWhatTheyLackAndMissingBlocksComeFromThePrototype)
{
    // The XML below has no path block, so whatever path block the clone ends up with must stem
    // from this one.
    auto prototypeFollow = std::make_shared<ContVarPathFollow>();
    prototypeFollow->setPathName("route");
    m_fish->setPathFollowVars(prototypeFollow);
    XmlDocument document;
    document.parse("<entity entitydef=\"fish\" posx=\"5\" posy=\"6\" area=\"540\">"
                               "<movedir first=\"yes\" priority=\"-2\" changedirectionminperiod=\"0.5\"/>"
                               "<randarea/>"
                               "<entemit maxentities=\"3\" emitminperiod=\"1.5\"/>"
                               "</entity>");
    XmlElement record = document.rootElement();
    ASSERT_TRUE(record.isValid());
    std::shared_ptr<ElementEntity> fish = m_fish->cloneShared();
    fish->readXML(record);
    ASSERT_NE(fish->getMoveDirectionVars(), nullptr);
    EXPECT_FALSE(fish->getMoveDirectionVars()->isFirst()) << "only \"true\" sets a flag";
    EXPECT_DOUBLE_EQ(fish->getMoveDirectionVars()->getChangeDirectionMinPeriod(), 0.5);
    EXPECT_DOUBLE_EQ(fish->getMoveDirectionVars()->getFirstPriority(), 0.5);
    EXPECT_NE(fish->getPathFollowVars(), prototypeFollow) << "a copy of the prototype's block";
    EXPECT_EQ(fish->getPathFollowVars()->getPathName(), "route");
    ASSERT_NE(fish->getEmitter(), nullptr);
    // The emitter refers back to its creature, so it must name the clone that was read and not the
    // prototype.
    EXPECT_EQ(fish->getEmitter()->getOwner(), fish.get());
    EXPECT_EQ(fish->getEmitter()->getMaxEntities(), 3);
    EXPECT_DOUBLE_EQ(fish->getEmitter()->getEmitMaxPeriod(), 10.0);

    // Written and read back, the blocks hold the same values.
    XmlElement written("entity");
    fish->writeXML(written);
    // A new clone is read from the written element, so nothing can be left over from the first
    // reading.
    std::shared_ptr<ElementEntity> again = m_fish->cloneShared();
    again->readXML(written);
    EXPECT_DOUBLE_EQ(again->getMoveDirectionVars()->getPriority(), -2.0);
    EXPECT_EQ(again->getEmitter()->getMaxEntities(), 3);
    EXPECT_EQ(again->getRandomAreaVars()->getDefinedAreaName(), "");

    // In a level: the path block finds its path; the empty area name finds nothing; a negative
    // priority leaves the controller's own.
    std::unique_ptr<Level> level = newLevel();
    auto route = std::make_shared<ElementPath>();
    route->setName("route");
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 0), Vector2(), Vector2()});
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(100, 0), Vector2(), Vector2()});
    route->getPath()->segmentPath();
    level->addPath(route);
    again->setEmitter(nullptr);
    // The level has to be set before onLevelLoaded(), since the path is looked up there by name.
    // The path was added to the level beforehand for the same reason.
    again->setLevel(level.get());
    // With true the level is being edited and no controllers are made; the call with false then
    // builds them from the same blocks.
    again->onLevelLoaded(true);
    EXPECT_EQ(again->getControllerCount(), 0) << "nothing while editing";
    again->onLevelLoaded(false);
    // Three blocks give two controllers: the random area block finds no area and is left out, so
    // the direction controller moves up to index 1. Its block's priority of -2 is not taken over,
    // which leaves 0.5.
    ASSERT_EQ(again->getControllerCount(), 2);
    EXPECT_EQ(again->getController(0)->getTypeId(), EntityController::kPathFollow);
    EXPECT_DOUBLE_EQ(again->getController(0)->getFirstPriority(), 0.55);
    EXPECT_EQ(again->getController(1)->getTypeId(), EntityController::kMoveDirection);
    EXPECT_DOUBLE_EQ(again->getController(1)->getPriority(), 0.5);
}

TEST_F(EntityRecordTest, XmlRecordsWithNumbersNoLevelHoldsAreSkippedWholeAndTheBodyStillStands)
{
    const struct {
        const char* name;
        const char* value;
    } badNumbers[] = {{"posx", "inf"},   {"posy", "nan"},  {"initvelx", "-inf"}, {"initangvel", "1e300"},
                      {"angle", "nan"}, {"scale", "inf"}, {"area", "1e40"}};
    // Each number spoils a record of its own. 1e300 and 1e40 are finite as doubles but lie beyond
    // the largest float, about 3.4e38.
    for (const auto& number : badNumbers) {
        const std::string bad = std::string(number.name) + "=\"" + number.value + "\"";
        // An XML element may not carry the same attribute twice, so the record with the bad area
        // gets a good posx instead of the good area.
        const std::string others = std::string(number.name) == "area" ? "posx=\"5\"" : "area=\"540\"";
        XmlDocument document;
        document.parse("<entity entitydef=\"fish\" " + others + " " + bad + "><movedir first=\"true\"/></entity>");
        XmlElement record = document.rootElement();
        ASSERT_TRUE(record.isValid()) << bad;
        LogCapture log;
        std::shared_ptr<ElementEntity> fish = m_fish->cloneShared();
        const double width = fish->getWidth();
        fish->readXML(record);
        // One line per record, and the checks after it show that the good attributes and the
        // movement block beside the bad number are dropped too, leaving the clone as the prototype
        // made it.
        EXPECT_EQ(log.count("is not a usable number; its record is skipped"), 1) << bad;
        EXPECT_EQ(fish->getPosition(), Vector2()) << bad;
        EXPECT_DOUBLE_EQ(fish->getWidth(), width) << bad;
        EXPECT_EQ(fish->getMoveDirectionVars(), nullptr) << bad;

        // A skipped record must still leave a creature that can enter a level and get a physics
        // body.
        worldtest::TestLevel world;
        world.add(fish);
        EXPECT_NE(fish->getBody(), nullptr) << bad;
    }
}

TEST_F(EntityRecordTest, BinaryBlocksTakeTheirExactSizesAndReadFlagsStrictly)
{
    // Measures one creature's record by writing it to a file of its own. Opening with
    // std::ios::ate puts the read position at the end, so tellg() is the file size.
    auto recordSize = [](const ElementEntity& entity) {
        testsupport::TempDir dir;
        BinaryWriter writer;
        EXPECT_TRUE(writer.open(dir.file("one.bin")));
        // The record state is shared between writes, so it is cleared first; otherwise an earlier
        // record could influence the size of this one.
        LevelRecordState::clear();
        entity.writeBinary(writer, 1);
        EXPECT_TRUE(writer.close());
        std::ifstream in(dir.file("one.bin"), std::ios::binary | std::ios::ate);
        return static_cast<long>(in.tellg());
    };
    std::shared_ptr<ElementEntity> plain = m_fish->cloneShared();
    std::shared_ptr<ElementEntity> moving = m_fish->cloneShared();
    moving->setMoveDirectionVars(std::make_shared<ContVarMoveDirection>());
    std::shared_ptr<ElementEntity> emitting = m_fish->cloneShared();
    emitting->setEmitter(std::make_shared<EntityEmitter>());
    // Everything the two records have in common cancels out, including the flag that says whether
    // a block follows, which leaves the bytes of the block alone.
    EXPECT_EQ(recordSize(*moving) - recordSize(*plain), ContVarMoveDirection::kBinaryBytes);
    EXPECT_EQ(recordSize(*emitting) - recordSize(*plain), EntityEmitter::kBinaryBytes);

    // A first flag stored as 2 is not 1: false.
    testsupport::TempDir dir;
    {
        // Lays out a movement block by hand: two doubles, the flag as an int and six doubles, 16 +
        // 4 + 48 = 68 bytes. The inner scope ends the writer before the reader opens the file.
        BinaryWriter writer;
        ASSERT_TRUE(writer.open(dir.file("block.bin")));
        writer.writeDouble(0.5);
        writer.writeDouble(0.5);
        writer.writeInt(2);
        for (int i = 0; i < 6; ++i)
            writer.writeDouble(1.0);
        ASSERT_TRUE(writer.close());
    }
    BinaryReader reader;
    ASSERT_TRUE(reader.open(dir.file("block.bin")));
    ContVarMoveDirection block;
    ASSERT_TRUE(block.readBinary(reader, 1));
    EXPECT_FALSE(block.isFirst());
    // Nothing may be left over, as a block that reads too few bytes would shift everything stored
    // after it.
    EXPECT_EQ(reader.bytesLeft(), 0u);
}

TEST_F(EntityRecordTest, BadBlocksFailTheLoadWithOneLineAndLeaveNothingBehind)
{
    // The emitter is added so that a cut at the end of the file can land in its block.
    writeLagoon([](ElementEntity& fish) {
        giveEveryBlock(fish);
        fish.setEmitter(std::make_shared<EntityEmitter>());
    });
    const std::vector<char> good = readBytes();
    const std::string name = "route";
    // The name occurs once in the path's own record and again in the creature's path block, which
    // comes later in the file. The last match therefore locates the block, and the 4-byte length
    // in front of the text is where nameCount points. With the text at byte 500, nameCount is 496
    // and the movement block starts at 496 - 36 - 4 - 68 = 388.
    const auto routeAt = std::search(good.begin(), good.end(), name.begin(), name.end());
    const auto lastRoute = std::find_end(good.begin(), good.end(), name.begin(), name.end());
    ASSERT_NE(routeAt, lastRoute) << "the path block names the path";
    const auto nameCount = static_cast<std::size_t>(lastRoute - good.begin()) - 4;
    // The movement block is the fish record's first block: it starts 68 bytes and a flag before the
    // path block's name, whose own five leading values take 36 bytes.
    const std::size_t movePriority = nameCount - 36 - 4 - ContVarMoveDirection::kBinaryBytes;

    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> corrupt;
    };
    // memcpy is used because these offsets need not be aligned for the type being written.
    auto putInt = [](std::vector<char>& bytes, std::size_t at, int32_t value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
    };
    auto putDouble = [](std::vector<char>& bytes, std::size_t at, double value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
    };
    // Offset 20 in the movement block is the first double after the flag (8 + 8 + 4). The two bad
    // lengths are one far larger than the file and one below zero. Taking 58 bytes off the end
    // cuts into the emitter block, so that its reader runs out of data.
    const Case cases[] = {
        {"movedir", [&](std::vector<char>& b) { putDouble(b, movePriority, std::nan("")); }},
        {"movedir", [&](std::vector<char>& b) { putDouble(b, movePriority + 20, 1e300); }},
        {"pathfol", [&](std::vector<char>& b) { putInt(b, nameCount, 0x7ffffff0); }},
        {"pathfol", [&](std::vector<char>& b) { putInt(b, nameCount, -1); }},
        {"entemit", [&](std::vector<char>& b) { b.resize(b.size() - 8 - 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the undamaged bytes, so the damage does not add up.
        std::vector<char> bytes = good;
        c.corrupt(bytes);
        writeBytes(bytes);
        LogCapture log;
        // Starts as true so that the check below can pass only if the load really reports failure.
        bool loaded = true;
        std::unique_ptr<Level> level = load(loaded);
        EXPECT_FALSE(loaded);
        // The layer that was being read when the block failed must be gone as well, not left
        // partly filled.
        EXPECT_EQ(level->getElementEngine()->getLayerCount(), 0);
        ASSERT_EQ(log.count("is not loaded"), 1);
        // Dereferencing the result needs the assertion above, which guarantees that a matching
        // line exists.
        const std::string line =
            *std::find_if(log.lines().begin(), log.lines().end(),
                          [](const std::string& l) { return l.find("is not loaded") != std::string::npos; });
        EXPECT_NE(line.find(std::string("its \"") + c.name + "\" record"), std::string::npos) << line;
        EXPECT_NE(line.find("lagoon.bin"), std::string::npos) << line;
    }
    EXPECT_EQ(m_fish->getMoveDirectionVars(), nullptr);
    EXPECT_EQ(m_fish->getEmitter(), nullptr);
}

} // namespace
