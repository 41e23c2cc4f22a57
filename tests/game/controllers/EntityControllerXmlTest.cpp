/*
 * Checks what controllers write to XML: speeds scaled to the creature's width, the records of whom
 * they affect, and changes made for certain levels. The tests write into an element in memory and
 * read it back through two small helpers; the last one goes through a file on disk. The creature's
 * name, the kind of controller and the level name together decide the result, so the cases vary
 * them against each other.
 */
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerAvoid.h"
#include "game/controllers/ControllerEvade.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One written record, kept as the raw attribute text. An attribute that was not written leaves its
// string empty, which is how an all record shows that it has no target.
struct Record {
    std::string element;
    std::string entitydef;
    std::string all;
    std::string condition;
};

std::vector<Record> recordsOf(XmlElement& element)
{
    std::vector<Record> records;
    // The element itself keeps the reading position, so it is set back to the first child before
    // the loop.
    element.resetIteration();
    for (XmlElement child = element.nextChildElement(); child.isValid(); child = element.nextChildElement()) {
        Record record;
        record.element = child.getName();
        child.getString("entitydef", record.entitydef);
        child.getString("all", record.all);
        child.getString("condition", record.condition);
        records.push_back(record);
    }
    return records;
}

double attribute(XmlElement& element, const char* name)
{
    // The speeds and distances expected here are positive, so -1 left in place by a missing
    // attribute can't pass for one of them.
    double value = -1.0;
    element.getDouble(name, value);
    return value;
}

class EntityControllerXmlTest : public worldtest::WorldFixture {
protected:
    // A creature of width 40 with that definition name, owning the controller.
    template <class Controller>
    std::shared_ptr<Controller> on(const std::string& name)
    {
        auto creature = makeCreature(name, 40.0);
        // The caller gets only the controller, so the fixture holds the creature to keep it alive
        // while the controller writes values that depend on its name and width.
        m_creatures.push_back(creature);
        auto controller = std::make_shared<Controller>();
        creature->addController(controller);
        return controller;
    }

    std::vector<std::shared_ptr<ElementEntity>> m_creatures;
};

TEST_F(EntityControllerXmlTest, SpeedsAreWrittenForTheWidthWithAFewCreaturesRetunedPerLevel)
{
    // Expected speeds are a factor times the width of 40, so 0.8 stands for 32 units.
    struct Case {
        std::shared_ptr<EntityController> controller;
        const char* level;
        double speed;
        double accel;
    };
    // The same frog attacks with factor 0.5 in lab2a but 2.0 in lab2b, so the level matters. In
    // dino4 the same bambiraptor has 1.0 for attack and 0.9 for avoid, so the kind of controller
    // matters too.
    const Case cases[] = {
        {on<ControllerEvade>("frog_lab1"), "lab2a", 0.8 * 40, 3.6 * 40},
        {on<ControllerAttack>("frog_lab1"), "lab2a", 0.5 * 40, 2.0 * 40},
        {on<ControllerAttack>("frog_lab1"), "lab2b", 2.0 * 40, 10.0 * 40},
        {on<ControllerAttack>("bambiraptor_dino1"), "dino4", 1.0 * 40, 4.0 * 40},
        {on<ControllerAvoid>("bambiraptor_dino1"), "dino4", 0.9 * 40, 3.8 * 40},
        {on<ControllerAvoid>("struthiomimus_dino3"), "dinotrex1a", 1.5 * 40, 6.0 * 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        c.controller->setAffectDist(120.0);
        XmlElement element("controller");
        c.controller->writeXml(element, c.level);
        EXPECT_DOUBLE_EQ(attribute(element, "speed"), c.speed);
        EXPECT_DOUBLE_EQ(attribute(element, "accel"), c.accel);
        EXPECT_DOUBLE_EQ(attribute(element, "affectdist"), 120.0);
        EXPECT_NEAR(attribute(element, "updateperiod"), c.controller->getThinkPeriod(), 1e-6);
        EXPECT_DOUBLE_EQ(attribute(element, "priority"), c.controller->getCurrentPriority());
    }
}

TEST_F(EntityControllerXmlTest, TargetNamesAreRenamedOrLeftOutPerLevel)
{
    struct Case {
        const char* level;
        const char* name;
        const char* written; // null: left out
    };
    // The near misses goose and leafy must stay as they are: goo and leaf match as whole names,
    // not as beginnings. The same name can also turn into different ones, as shrew_base does in
    // dino3 and dino4.
    const Case cases[] = {
        {"reef1", "goo", "greygoo"},
        {"reef1", "goose", "goose"},
        {"lab1c", "rat_base", "rat_lab1"},
        {"lab1c", "simon2", "simon_lab1"},
        {"dino3", "shrew_base", "cimolestes_dino1"},
        {"dino3", "leaf", nullptr},
        {"dino3", "feather2", nullptr},
        {"dino3", "leafy", "leafy"},
        {"dino4", "bambiraptor_base", "bambiraptor_dino1"},
        {"dino4", "shrew_base", "cimolestes_dino2"},
        {"dino4", "dragonfly_blue", nullptr},
        {"dinotrex1a", "tyrannosaurus", "tyrannosaurus_dino2"},
        {"dino6", "nanotyrannus_x", nullptr},
        {"dino6", "styracosaurus", "styracosaurus_dino1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.name);
        auto attack = on<ControllerAttack>("hunter");
        attack->addDontAffectCondition(c.name, SizeCondition::kSmaller);
        // Follows the named record in each case. It shows that leaving out a target drops that
        // record alone, and that a size condition is still written for all targets.
        attack->addAffectAll(SizeCondition::kLargerEqual);
        XmlElement element("controller");
        attack->writeAffectXml(element, c.level);
        const std::vector<Record> records = recordsOf(element);
        const std::size_t named = c.written ? 1 : 0;
        ASSERT_EQ(records.size(), named + 1);
        if (c.written) {
            EXPECT_EQ(records[0].element, "dontaffect");
            EXPECT_EQ(records[0].entitydef, c.written);
            EXPECT_EQ(records[0].condition, "smaller");
        }
        EXPECT_EQ(records.back().element, "affect");
        EXPECT_EQ(records.back().all, "true");
        EXPECT_EQ(records.back().entitydef, "") << "an all record names no target";
        EXPECT_EQ(records.back().condition, "largerequal");
    }
}

TEST_F(EntityControllerXmlTest, FixedAdditionsAreWrittenEachTimeWithoutChangingTheController)
{
    auto avoid = on<ControllerAvoid>("rat_lab1");
    avoid->addAffectAll(SizeCondition::kLargerEqual);
    // The second round would find more than nine records if the first had stored its additions in
    // the controller.
    for (int round = 0; round < 2; ++round) {
        XmlElement element("controller");
        avoid->writeAffectXml(element, "lab1b");
        const std::vector<Record> records = recordsOf(element);
        // One record of the controller's own comes first, followed by eight fixed ones at places 1
        // to 8.
        ASSERT_EQ(records.size(), 9u) << "round " << round;
        EXPECT_EQ(records[1].entitydef, "candy_pink");
        EXPECT_EQ(records[8].entitydef, "candy_red");
        EXPECT_EQ(records[8].element, "dontaffect");
        EXPECT_EQ(records[8].condition, "all");
    }
    EXPECT_EQ(avoid->getAffectList().size(), 1u);

    // Same creature name and level as above, but another kind of controller. It has no records of
    // its own, so anything written would be an addition.
    auto attack = on<ControllerAttack>("rat_lab1");
    XmlElement element("controller");
    attack->writeAffectXml(element, "lab1b");
    EXPECT_TRUE(recordsOf(element).empty()) << "only avoid controllers get them";

    // This controller's list is empty as well, so the single record can only be the fixed one.
    // Unlike the candies, it is written as affect.
    auto tyrant = on<ControllerAvoid>("tyrannosaurus_dino2");
    XmlElement trees("controller");
    tyrant->writeAffectXml(trees, "dinotrex1a");
    const std::vector<Record> records = recordsOf(trees);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].element, "affect");
    EXPECT_EQ(records[0].entitydef, "tree_birch");
}

TEST_F(EntityControllerXmlTest, TheExportGoesToTheFileTheCallerNames)
{
    testsupport::TempDir folder;
    auto evade = on<ControllerEvade>("minnow");
    evade->addAffect("shark");
    ASSERT_TRUE(evade->exportXmlFile(folder.file("evade.xml"), "reef1"));
    XmlDocument document;
    ASSERT_TRUE(document.loadFile(folder.file("evade.xml")));
    XmlElement root = document.rootElement();
    EXPECT_EQ(root.getName(), "controller");
    // The distance was never set here, so this is the controller's default.
    EXPECT_DOUBLE_EQ(attribute(root, "affectdist"), 200.0);
    ASSERT_EQ(recordsOf(root).size(), 1u);

    // Capturing starts after the successful export, so the count covers the failing one alone.
    worldtest::LogCapture log;
    // The folder named missing was never created, so the file can't be opened for writing. The
    // export reports that by returning false and logging one message.
    EXPECT_FALSE(evade->exportXmlFile(folder.file("missing/evade.xml"), "reef1"));
    EXPECT_EQ(log.count("cannot write"), 1);
}

} // namespace
