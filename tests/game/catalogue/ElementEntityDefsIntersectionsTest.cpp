/*
 * Exercises the loading of entity settings and shape lists from an XML file into the prototypes
 * the catalogue holds. The fixture registers a blank entity called "probe", and load() wraps a
 * test's entries in a root element, writes them to a temporary folder and has the catalogue read
 * that file. The catalogue and the test share the entity through a shared pointer, so results are
 * read straight from m_probe afterwards. A probe has to be registered before load() runs, since
 * entries find their prototype by name.
 */
#include "CatalogueFixture.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ShapeDefs.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace {

const char* const kCircle = "<shape type=\"circle\" x=\"0\" y=\"0\" radius=\"10\"/>";

class ElementEntityDefsIntersectionsTest : public CatalogueFixture {
protected:
    ElementEntityDefsIntersectionsTest() : m_catalogue(ElementEntityDefs::getInstance())
    {
        m_probe = addProbe("probe");
    }

    // The catalogue keeps one definition per name, so adding a second "probe" replaces the first
    // and gives the test a prototype with nothing set on it. Callers must keep the returned
    // pointer, because an earlier one no longer leads to the entity that load() changes.
    std::shared_ptr<ElementEntity> addProbe(const std::string& name)
    {
        auto probe = std::make_shared<ElementEntity>();
        probe->setName(name, true);
        m_catalogue->addDefinition(probe);
        return probe;
    }

    void load(const std::string& entries)
    {
        m_folder.writeFile("entityintersections.xml", "<entitydefs>" + entries + "</entitydefs>");
        m_catalogue->loadEntityIntersectionsFrom(m_folder.file("entityintersections.xml"));
    }

    static std::size_t shapeCount(const std::shared_ptr<ShapeDefs>& shapes)
    {
        // A missing list gives 99, a count no test expects, so a null pointer cannot pass for an
        // empty list, which gives 0.
        return shapes ? shapes->getShapes().size() : 99;
    }

    testsupport::TempDir m_folder;
    ElementEntityDefs* m_catalogue;
    std::shared_ptr<ElementEntity> m_probe;
};

TEST_F(ElementEntityDefsIntersectionsTest, AnEntryGivesItsGeometryAndDefaultsForWhatItLeavesOut)
{
    struct Case {
        const char* label;
        const char* entry;
        double coverage;
        int naturalWidth;
        int naturalHeight;
        double aspectRatio;
        double naturalDiameter;
        double retAspect;
        int shadowType;
        std::size_t collisionShapes;
        std::size_t mouthShapes;
        std::size_t helperArrowShapes;
    };
    // Two collision shapes against one of each other sort, so collision shapes stored under
    // another heading would show up in the counts.
    const std::string shapes = std::string("<collisionshapes>") + kCircle + kCircle +
                               "</collisionshapes><mouthshapes>" + kCircle + "</mouthshapes><helperarrowshapes>" +
                               kCircle + "</helperarrowshapes>";
    // Without a usable rectangle, retAspect is the natural height divided by the width as
    // integers: 99 / 100 gives 0 and 120 / 50 gives 2, not 2.4. A zero or absent width gives 1
    // instead of a division by zero. An explicit rectangle takes over with its own proportions:
    // 0.5 high by 1.0 wide gives 0.5, although the picture's 300 / 100 would give 3.
    const Case cases[] = {
        {"only a width", "natwidth=\"100\"/>", 0.5, 100, 0, 1.0, 1.0, 0.0, 0, 0, 0, 0},
        {"height over width is an integer quotient", "natwidth=\"100\" natheight=\"99\"/>", 0.5, 100, 99, 1.0, 1.0, 0.0,
         0, 0, 0, 0},
        {"a tall picture", "natwidth=\"50\" natheight=\"120\"/>", 0.5, 50, 120, 1.0, 1.0, 2.0, 0, 0, 0, 0},
        {"no width is taken as square", "natheight=\"80\"/>", 0.5, 0, 80, 1.0, 1.0, 1.0, 0, 0, 0, 0},
        {"zero width is taken as square", "natwidth=\"0\" natheight=\"80\"/>", 0.5, 0, 80, 1.0, 1.0, 1.0, 0, 0, 0, 0},
        {"an explicit rectangle",
         "natwidth=\"100\" natheight=\"300\" overret=\"true\" retleft=\"-0.5\" rettop=\"-0.25\" retright=\"0.5\" "
         "retbottom=\"0.25\"/>",
         0.5, 100, 300, 1.0, 1.0, 0.5, 0, 0, 0, 0},
        {"a rectangle without width counts as none",
         "natwidth=\"50\" natheight=\"120\" overret=\"true\" retleft=\"0.2\" retright=\"0.2\"/>", 0.5, 50, 120, 1.0,
         1.0, 2.0, 0, 0, 0, 0},
        {"every value and all three shape sets",
         "coverage=\"0.7\" natwidth=\"200\" natheight=\"100\" ar=\"0.5\" natdiam=\"223.6\" shadowtype=\"self\">", 0.7,
         200, 100, 0.5, 223.6, 0.0, 2, 2, 1, 1},
        {"a shadow of the picture's shape", "natwidth=\"10\" shadowtype=\"shape\"/>", 0.5, 10, 0, 1.0, 1.0, 0.0, 1, 0,
         0, 0},
        {"an unknown shadow word is none", "natwidth=\"10\" shadowtype=\"shade\"/>", 0.5, 10, 0, 1.0, 1.0, 0.0, 0, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new probe for each row keeps values and shapes set by one row from reaching the next.
        m_probe = addProbe("probe");
        std::string entry = std::string("<entitydef name=\"probe\" ") + c.entry;
        // An entry that ends in ">" but not in "/>" is still open, so the shapes and the closing
        // tag are added here. Self-closing rows pass through unchanged and must end up with three
        // empty lists.
        if (entry.back() == '>' && entry[entry.size() - 2] != '/')
            entry += shapes + "</entitydef>";
        load(entry);

        EXPECT_DOUBLE_EQ(m_probe->getCoverage(), c.coverage);
        EXPECT_EQ(m_probe->getNaturalWidth(), c.naturalWidth);
        EXPECT_EQ(m_probe->getNaturalHeight(), c.naturalHeight);
        EXPECT_DOUBLE_EQ(m_probe->getAspectRatio(), c.aspectRatio);
        EXPECT_DOUBLE_EQ(m_probe->getNaturalDiameter(), c.naturalDiameter);
        EXPECT_DOUBLE_EQ(m_probe->getRetAspect(), c.retAspect);
        EXPECT_EQ(m_probe->getShadowType(), c.shadowType);
        EXPECT_EQ(shapeCount(m_probe->getCollisionShapes()), c.collisionShapes);
        EXPECT_EQ(shapeCount(m_probe->getMouthShapes()), c.mouthShapes);
        EXPECT_EQ(shapeCount(m_probe->getHelperArrowShapes()), c.helperArrowShapes);
    }
}

TEST_F(ElementEntityDefsIntersectionsTest, TheRectangleAndTheShadowReachTheEntity)
{
    load("<entitydef name=\"probe\" natwidth=\"100\" natheight=\"300\" overret=\"true\" retleft=\"-0.5\" "
         "rettop=\"-0.25\" retright=\"0.5\" retbottom=\"0.25\" shadowshape=\"no_such_cell\" shadopacity=\"0.55\" "
         "rotshadwithent=\"true\"/>");
    EXPECT_TRUE(m_probe->getOverRet());
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    m_probe->getRetRect(left, top, right, bottom);
    // These four values have exact binary forms, so plain equality is enough.
    EXPECT_EQ(left, -0.5);
    EXPECT_EQ(top, -0.25);
    EXPECT_EQ(right, 0.5);
    EXPECT_EQ(bottom, 0.25);
    EXPECT_EQ(m_probe->getShadowOpacity(), 0.55);
    EXPECT_TRUE(m_probe->getRotateShadow());
    // A shadow cell that cannot be found leaves the pointer null, while the other attributes of
    // the same entry still take effect.
    EXPECT_EQ(m_probe->getShadowShape(), nullptr);

    // A rectangle without width is no rectangle; the defaults come back with the next entry.
    m_probe = addProbe("probe");
    load("<entitydef name=\"probe\" natwidth=\"10\" overret=\"true\" retleft=\"0.2\" retright=\"0.2\"/>");
    EXPECT_FALSE(m_probe->getOverRet());
    // An entry that names no opacity gives 0.3.
    EXPECT_EQ(m_probe->getShadowOpacity(), 0.3);
    EXPECT_FALSE(m_probe->getRotateShadow());
}

TEST_F(ElementEntityDefsIntersectionsTest, WithoutAFileEveryPrototypeKeepsItsSettingsAndLosesItsShapes)
{
    m_probe->setNaturalWidth(120);
    auto shapes = std::make_shared<ShapeDefs>();
    m_probe->setCollisionShapes(shapes);
    // Nothing has written this name into the test's folder, so the load finds no file.
    m_catalogue->loadEntityIntersectionsFrom(m_folder.file("missing.xml"));

    EXPECT_EQ(m_probe->getNaturalWidth(), 120);
    // The list is replaced by another object rather than emptied in place. The local pointer keeps
    // the old list alive, so the new one cannot happen to reuse its address.
    EXPECT_NE(m_probe->getCollisionShapes(), shapes);
    EXPECT_EQ(shapeCount(m_probe->getCollisionShapes()), 0u);
    EXPECT_EQ(shapeCount(m_probe->getMouthShapes()), 0u);
    EXPECT_EQ(shapeCount(m_probe->getHelperArrowShapes()), 0u);
    // An entry the test did not touch gets an empty list too, so code that reads shapes after a
    // load meets no null here.
    EXPECT_EQ(shapeCount(m_catalogue->getDefinition("shark")->getHelperArrowShapes()), 0u);
}

TEST_F(ElementEntityDefsIntersectionsTest, AnUnreadableEntryIsSkippedWithALogLineAndTheRestLoad)
{
    std::shared_ptr<ElementEntity> second = addProbe("second");
    std::shared_ptr<ElementEntity> third = addProbe("third");
    // Four entries that cannot be applied come first: one without a name, one for an unknown name,
    // one with a coverage that is no number and one with an unknown shape type. The good entry
    // stands last to show that loading goes on past them.
    load(std::string("<entitydef natwidth=\"10\"/>") + "<entitydef name=\"nobody\" natwidth=\"10\"/>" +
         "<entitydef name=\"probe\" natwidth=\"10\" coverage=\"plenty\"/>" +
         "<entitydef name=\"second\" natwidth=\"30\"><collisionshapes><shape type=\"blob\"/></collisionshapes>"
         "</entitydef>" +
         "<entitydef name=\"third\" natwidth=\"40\"/>");

    // 50 is the default width. The entry's own natwidth of 10 was readable, yet it is not applied,
    // because one bad attribute rejects the entry as a whole.
    EXPECT_EQ(m_probe->getNaturalWidth(), 50);
    EXPECT_EQ(second->getNaturalWidth(), 50);
    EXPECT_EQ(third->getNaturalWidth(), 40);
    EXPECT_TRUE(logMentions("'probe' skipped"));
    EXPECT_TRUE(logMentions("'second' skipped"));
    // A name the catalogue does not know is passed over without a log line, unlike an entry that
    // fails to parse.
    EXPECT_FALSE(logMentions("nobody"));
}

TEST_F(ElementEntityDefsIntersectionsTest, ANameListedTwiceTakesTheLaterValuesAndBothShapeLists)
{
    load(std::string("<entitydef name=\"probe\" natwidth=\"10\" coverage=\"0.9\"><collisionshapes>") + kCircle +
         "</collisionshapes></entitydef><entitydef name=\"probe\" natwidth=\"20\"><collisionshapes>" + kCircle +
         "</collisionshapes></entitydef>");

    EXPECT_EQ(m_probe->getNaturalWidth(), 20);
    // The second entry leaves coverage out, and that resets it to the default 0.5 instead of
    // keeping the 0.9 of the first. Shapes work the other way and add up: 1 + 1 = 2.
    EXPECT_DOUBLE_EQ(m_probe->getCoverage(), 0.5);
    EXPECT_EQ(shapeCount(m_probe->getCollisionShapes()), 2u);
}

TEST_F(ElementEntityDefsIntersectionsTest, CopiesMadeAfterTheOverridesCarryThem)
{
    load("<entitydef name=\"probe\" natwidth=\"64\" natheight=\"32\"/>");
    const ElementEntity copy(*m_probe);
    EXPECT_EQ(copy.getNaturalWidth(), 64);
    EXPECT_EQ(copy.getNaturalHeight(), 32);
    // The copy points to the same shape list as its source and has no list of its own, so a change
    // made through one would be seen through the other.
    EXPECT_EQ(copy.getCollisionShapes(), m_probe->getCollisionShapes());
}

} // namespace
