/*
 * Writes a small level with the level's own writers, then loads it whole, cut short, altered byte
 * by byte or written by hand. The XML file holds the settings, layers and starts, and the binary
 * file the bulk of the elements. A load either fills the level or leaves it empty with one logged
 * line; a record that is well formed but names something unknown is passed over or kept without
 * its picture. The registered fish is the prototype from which placed fish are cloned, so several
 * tests also check that loading never wrote to it.
 */
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Path.h"
#include "tests/game/world/ReefLevel.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using worldtest::LogCapture;
using worldtest::newLevel;

class LevelFileTest : public worldtest::WorldFixture {
protected:
    LevelFileTest()
    {
        // Rock and weed are the cell names the written level refers to; a decoration gets its
        // picture by finding its cell here.
        m_graphics.writeFile("imagemaps.xml", "<imagemaps><imagemap name=\"reef\" width=\"64\" height=\"64\">"
                                              "<cell name=\"rock\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"32\"/>"
                                              "<cell name=\"weed\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"32\"/>"
                                              "</imagemap></imagemaps>");
        m_fish = makeCreature("fish", 50.0);
        ElementEntityDefs::getInstance()->registerDefinition(m_fish);
        // Level play's script registry files the named entities of every level read while it exists.
        ScriptableEntities::getInstance();
    }

    std::string xmlPath() const { return m_files.file("reef.xml"); }
    std::string binPath() const { return m_files.file("reef.bin"); }

    // Clones the prototype, so position, name and priority go to the copy alone. An empty script
    // name keeps the fish out of the script registry. The priority is 5 above the offset for
    // loaded elements and is expected back as 1005.
    std::shared_ptr<ElementEntity> placeFish(Layer& layer, const Vector2& at, const std::string& scriptName)
    {
        auto fish = m_fish->cloneShared();
        fish->setPosition(at);
        fish->setScriptName(scriptName);
        fish->setPriority(Element::kLoadedPriorityOffset + 5);
        layer.addElement(fish);
        return fish;
    }

    // Two layers holding every kind of element, written by the level's own writers.
    void writeReef()
    {
        std::unique_ptr<Level> level = worldtest::makeReef(
            [this](Layer& back, Layer& front) {
                placeFish(back, Vector2(100, 40), "");
                placeFish(front, Vector2(150, 20), "nemo");
                placeFish(front, Vector2(-100, 60), "dory");
            },
            {"rock", "rock", "weed"});
        ASSERT_TRUE(level->writeFiles(xmlPath(), binPath()));
    }

    // Binary mode matters: a translation of line ends would shift every offset the tests compute.
    std::vector<char> readBytes() const
    {
        std::ifstream in(binPath(), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Replaces the file as a whole, so a shorter version leaves no tail of the longer one behind.
    void writeBytes(const std::vector<char>& bytes) const
    {
        std::ofstream out(binPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Gives the first match only, or npos when the text is absent. Offsets taken from it therefore
    // belong to the first record that holds the text.
    static std::size_t find(const std::vector<char>& bytes, const std::string& text)
    {
        const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
        return at == bytes.end() ? std::string::npos : static_cast<std::size_t>(at - bytes.begin());
    }

    // Overwrites four bytes in place, so the offsets of everything behind them stay valid. The
    // copy goes through memcpy because a field may start at any byte, aligned or not. The caller
    // must keep offset plus size within the bytes.
    static void putInt(std::vector<char>& bytes, std::size_t offset, int32_t value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }

    static void putDouble(std::vector<char>& bytes, std::size_t offset, double value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }

    // Returns the level even when the load fails and reports the result on the side, so that a
    // test can look at what the failure left behind.
    std::unique_ptr<Level> load(bool& loaded)
    {
        std::unique_ptr<Level> level = newLevel();
        loaded = level->loadFiles(xmlPath(), binPath(), "reef", false);
        return level;
    }

    // What a failed load must leave: no layers, bodies, areas, paths or starts, and the settings
    // back at their defaults. The written level has the name \"reef\" and a growth rate of 0.25,
    // so an empty name and 0.1 show that values already read were taken back.
    static void expectEmpty(Level& level)
    {
        ElementEngine* engine = level.getElementEngine();
        EXPECT_EQ(engine->getLayerCount(), 0);
        EXPECT_EQ(engine->getWorld()->GetBodyCount(), 0);
        EXPECT_TRUE(level.getDefinedAreas().empty());
        EXPECT_TRUE(level.getPaths().empty());
        EXPECT_TRUE(level.getGooStarts().empty());
        EXPECT_EQ(level.getWaterAreas()->getAreaCount(), 0);
        EXPECT_EQ(level.getName(), "");
        EXPECT_EQ(level.getGrowthRate(), 0.1);
    }

    testsupport::TempDir m_files;
    std::shared_ptr<ElementEntity> m_fish;
};

TEST_F(LevelFileTest, ALevelWrittenByItsOwnWritersLoadsBackWhole)
{
    // Only the files link the level written here to the one loaded below; the writing level is
    // gone when the helper returns.
    writeReef();
    bool loaded = false;
    std::unique_ptr<Level> level = load(loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(level->getName(), "reef");
    EXPECT_EQ(level->getGrowthRate(), 0.25);
    EXPECT_EQ(level->getEdgeLeft(), -1000);
    EXPECT_EQ(level->getEdgeBottom(), 800);
    ElementEngine* engine = level->getElementEngine();
    ASSERT_EQ(engine->getLayerCount(), 2);
    EXPECT_EQ(engine->getLayer(0)->getName(), "back");
    EXPECT_EQ(engine->getLayer(0)->getParallaxY(), 0.75);
    EXPECT_FALSE(engine->getLayer(1)->getSortedDraw());

    ASSERT_EQ(level->getDefinedAreas().size(), 1u);
    // The lookup by name must give the very same object as the list, not an equal one.
    EXPECT_EQ(findDefinedArea(level->getDefinedAreas(), "nest"), level->getDefinedAreas()[0]);
    ASSERT_EQ(level->getPaths().size(), 1u);
    EXPECT_EQ(level->getPaths()[0]->getPath()->getPointCount(), 2);
    EXPECT_EQ(level->getWaterAreas()->getAreaCount(), 1);
    EXPECT_TRUE(level->getWaterAreas()->isUnderwater(0, 200));
    ASSERT_EQ(level->getGooStarts().size(), 1u);
    EXPECT_EQ(level->getGooStarts()[0]->getPriority(), 1003);

    std::vector<std::shared_ptr<ElementEntity>> entities;
    engine->collectEntities(entities);
    ASSERT_EQ(entities.size(), 3u);
    // Each layer's entity block is delta-coded from zero, so both first records land exactly.
    std::vector<Vector2> positions;
    for (const auto& entity : entities) {
        positions.push_back(entity->getPosition());
        EXPECT_EQ(entity->getPriority(), 1005);
        EXPECT_NE(entity->getBody(), nullptr);
        EXPECT_NEAR(entity->getWidth(), 50.0, 1e-9);
    }
    EXPECT_NE(std::find(positions.begin(), positions.end(), Vector2(100, 40)), positions.end());
    EXPECT_NE(std::find(positions.begin(), positions.end(), Vector2(150, 20)), positions.end());
    EXPECT_NE(std::find(positions.begin(), positions.end(), Vector2(-100, 60)), positions.end());
    ASSERT_NE(ScriptableEntities::getInstance()->find("nemo"), nullptr);
    EXPECT_EQ(ScriptableEntities::getInstance()->find("nemo")->getPosition(), Vector2(150, 20));
    // Three fish are loaded but one has no script name, so two are registered.
    EXPECT_EQ(ScriptableEntities::getInstance()->getCount(), 2);

    std::vector<std::shared_ptr<Element>> decorations;
    // A box far larger than the level, so position cannot be the reason a decoration is missing
    // from the result.
    engine->getLayer(1)->collectDecorationsIn(-10000, -10000, 10000, 10000, decorations);
    ASSERT_EQ(decorations.size(), 3u);
    for (const auto& element : decorations) {
        const auto& decoration = static_cast<const ElementDecoration&>(*element);
        EXPECT_TRUE(decoration.hasImage());
        EXPECT_EQ(decoration.getPosition(), Vector2(12.5, -7.25));
    }
    // Walls stand with static bodies.
    EXPECT_EQ(engine->getWorld()->GetBodyCount(), 2 + 3);
}

TEST_F(LevelFileTest, AFishSwimsIntoAWallAndStaysOutOfIt)
{
    writeReef();
    bool loaded = false;
    std::unique_ptr<Level> level = load(loaded);
    ASSERT_TRUE(loaded);
    std::shared_ptr<ElementEntity> nemo = ScriptableEntities::getInstance()->find("nemo");
    ASSERT_NE(nemo, nullptr);
    std::vector<Element*> front;
    level->getElementEngine()->getLayer(1)->collectAll(front);
    // The floor is recognised by its width of 2000, as walls carry no name to search for. The
    // pointers in the list are only borrowed, so the level has to stay alive while they are used.
    const Element* floor = nullptr;
    for (const Element* element : front) {
        if (element->getElementType() == Element::kWall && element->getWidth() == 2000)
            floor = element;
    }
    ASSERT_NE(floor, nullptr);

    Camera camera;
    const Camera* cameras[] = {&camera};
    // Pushed down toward the floor (top at y 150) for three seconds.
    for (int step = 0; step < 190; ++step) {
        // The push is repeated before every step, so the fish keeps pressing on the floor instead
        // of coming to rest after one bounce. At 0.016 seconds a step, 190 steps are 3.04 seconds.
        nemo->applyImpulse(Vector2(0, 600), 1.0);
        level->getElementEngine()->update(cameras, 1);
    }
    // Half the fish's width of 50. With the floor's top at 150 the centre should rest at 125, and
    // the bounds allow 123 to 126: a small gap above, less sinking in below.
    const double radius = 25.0;
    EXPECT_GT(nemo->getPosition().y, 150 - radius - 2.0);
    EXPECT_LT(nemo->getPosition().y, 150 - radius + 1.0);
    EXPECT_TRUE(nemo->isTouching(*floor));
    EXPECT_NEAR(nemo->getVelocity().y, 0.0, 1.0);
}

TEST_F(LevelFileTest, TruncatedFilesFailCleanlyAtEveryLength)
{
    writeReef();
    const std::vector<char> whole = readBytes();
    ASSERT_GT(whole.size(), 200u);
    // Kept to show afterwards that no partly read record was written into the shared prototype.
    const double prototypeArea = m_fish->getArea();
    // Covers each length up to 64, where the header and the first counts lie, then one in seven to
    // keep the run short. Length 0 is an empty file, which fails like the others. The whole length
    // is left out, as that one loads.
    for (std::size_t length = 0; length < whole.size(); length += (length < 64 ? 1 : 7)) {
        SCOPED_TRACE(length);
        writeBytes(std::vector<char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        // A new capture for each length, so the count below is that of a single load: one final
        // message, whatever number of records the cut went through.
        LogCapture log;
        bool loaded = true;
        std::unique_ptr<Level> level = load(loaded);
        EXPECT_FALSE(loaded);
        expectEmpty(*level);
        EXPECT_EQ(log.count("is not loaded"), 1);
    }
    EXPECT_EQ(m_fish->getArea(), prototypeArea);
    EXPECT_EQ(m_fish->getPosition(), Vector2());
    // Fish read before the cut may have had script names, so the registry must have let go of them
    // too.
    EXPECT_EQ(ScriptableEntities::getInstance()->getCount(), 0);
}

TEST_F(LevelFileTest, CorruptRecordsFailTheLoadAndLeaveNoHalfBuiltLevel)
{
    writeReef();
    const std::vector<char> good = readBytes();
    // Strings are stored as a four-byte length, the characters and a NUL. So the length of
    // \"everything\" lies 4 bytes before its text, and the next field begins 11 bytes after the
    // start of the text. The three searches give the fixed points from which the other offsets are
    // counted.
    const std::size_t fish = find(good, "fish");
    const std::size_t wallType = find(good, "everything");
    const std::size_t route = find(good, "route");
    ASSERT_NE(fish, std::string::npos);
    ASSERT_NE(wallType, std::string::npos);
    ASSERT_NE(route, std::string::npos);
    // After "route": the NUL, four doubles and the has-spline byte lead to the point count.
    const std::size_t splineCount = route + 6 + 32 + 1;
    // After the first "fish": its NUL, an empty script name, eight ints, the extras byte, the
    // colour, the area and the priority lead to the four block flags.
    const std::size_t blockFlags = fish + 5 + 5 + 32 + 1 + 4 + 8 + 4;

    struct Case {
        const char* name;
        // A std::function and not a plain pointer, since several of the lambdas capture the
        // offsets found above.
        std::function<void(std::vector<char>&)> corrupt;
        // Part of the message that names the cause. It must be logged exactly once, so a case
        // cannot pass by failing at some other place.
        const char* logged;
    };
    // Byte 4 holds the cell count and byte 8 the length of the first cell's name. The wall's four
    // doubles end where its type's length begins, hence - 4 - 32. After \"circle\" come its NUL
    // and two doubles, so + 7 + 16 reaches the third number. Each change keeps the file's length,
    // so only the altered field can cause the failure.
    const Case cases[] = {
        {"negative cell count", [](std::vector<char>& b) { putInt(b, 4, -1); }, "cell table"},
        {"huge cell count", [](std::vector<char>& b) { putInt(b, 4, 0x7fffffff); }, "cell table"},
        {"huge cell name", [](std::vector<char>& b) { putInt(b, 8, 0x7ffffff0); }, "cell table"},
        {"huge wall type", [&](std::vector<char>& b) { putInt(b, wallType - 4, 0x7ffffff0); }, "walls record 0"},
        {"negative shape count", [&](std::vector<char>& b) { putInt(b, wallType + 11 + 1, -3); }, "walls record 0"},
        {"unknown shape", [&](std::vector<char>& b) { b[find(b, "poly") + 3] = 'e'; }, "unknown shape type 'pole'"},
        {"huge spline", [&](std::vector<char>& b) { putInt(b, splineCount, 0x10000000); }, "paths record 0"},
        {"negative spline", [&](std::vector<char>& b) { putInt(b, splineCount, -2); }, "paths record 0"},
        {"movement block of no number",
         [&](std::vector<char>& b) {
             // The flag set to 1 announces a movement block, which the reader then expects
             // directly behind the flag, 4 bytes on. That is where the value that is no number
             // goes.
             putInt(b, blockFlags, 1);
             putDouble(b, blockFlags + 4, std::nan(""));
         },
         "\"movedir\""},
        {"wall at NaN", [&](std::vector<char>& b) { putDouble(b, wallType - 4 - 32, std::nan("")); },
         "a wall's position or size is not a usable number"},
        {"huge circle", [&](std::vector<char>& b) { putDouble(b, find(b, "circle") + 7 + 16, 1e300); },
         "a circle is not a usable number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the good bytes again, so changes do not add up.
        std::vector<char> bytes = good;
        c.corrupt(bytes);
        writeBytes(bytes);
        LogCapture log;
        bool loaded = true;
        std::unique_ptr<Level> level = load(loaded);
        EXPECT_FALSE(loaded);
        expectEmpty(*level);
        EXPECT_EQ(log.count("is not loaded"), 1);
        EXPECT_EQ(log.count(c.logged), 1);
    }
    EXPECT_EQ(ScriptableEntities::getInstance()->getCount(), 0);
}

TEST_F(LevelFileTest, AnUnknownDefinitionSkipsItsRecordAndChangesNoPrototype)
{
    writeReef();
    std::vector<char> bytes = readBytes();
    // Turns the first \"fish\" into \"fisk\". The length stays the same, so the record can still
    // be read to its end and the next one begins where it should.
    bytes[find(bytes, "fish") + 3] = 'k';
    writeBytes(bytes);
    // A second definition with untouched default values. The skipped record's position, area and
    // priority must not end up in it, which the last three checks confirm.
    auto stranger = std::make_shared<ElementEntity>();
    stranger->setName("clownfish_base", true);
    ElementEntityDefs::getInstance()->registerDefinition(stranger);

    LogCapture log;
    bool loaded = false;
    std::unique_ptr<Level> level = load(loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.count("unknown entity definition 'fisk'"), 1);
    std::vector<std::shared_ptr<ElementEntity>> entities;
    level->getElementEngine()->collectEntities(entities);
    // Two of the three fish remain, and the water is there as well: only the one record is lost,
    // and the reader keeps its place in the file.
    EXPECT_EQ(entities.size(), 2u);
    EXPECT_EQ(level->getWaterAreas()->getAreaCount(), 1);
    EXPECT_EQ(stranger->getPosition(), Vector2());
    EXPECT_EQ(stranger->getArea(), 10.0);
    EXPECT_EQ(stranger->getPriority(), 0);
}

TEST_F(LevelFileTest, BadPictureIndexesAndStartTypesAreSkipped)
{
    // The first start is good and its priority 3 loads as 1003. The second has an entity type
    // outside the known ones and is logged. The third differs in the case of its tag, which XML
    // treats as another name, so it is no start at all.
    m_files.writeFile("reef.xml", "<level><elementengine><layer name=\"only\">"
                                  "<goostart x=\"5\" y=\"6\" entitytype=\"1\" priority=\"3\"/>"
                                  "<goostart x=\"7\" y=\"8\" entitytype=\"5\"/>"
                                  "<GooStart x=\"9\" y=\"9\"/>"
                                  "</layer></elementengine></level>");
    {
        BinaryWriter writer;
        ASSERT_TRUE(writer.open(binPath()));
        writer.writeInt(1);
        writer.writeInt(1);
        writer.writeString("rock");
        writer.writeInt(0);
        // Four blocks with a count of zero stand before the decorations; a reader takes each count
        // even when no record follows.
        for (int block = 0; block < 4; ++block)
            writer.writeInt(0);
        writer.writeInt(3);
        // Index 0 is the one cell in the table, 7 is past its end and -5 is negative.
        for (int32_t index : {0, 7, -5}) {
            writer.writeByte(1);
            writer.writeInt(index);
            for (int value : {1000, 1000, 0})
                writer.writeInt(value);
            writer.writeByte(0);
            for (int channel = 0; channel < 4; ++channel)
                writer.writeByte(255);
            writer.writeInt(3000);
            writer.writeInt(3000);
            writer.writeInt(1);
        }
        writer.writeInt(0);
        ASSERT_TRUE(writer.close());
    }
    LogCapture log;
    bool loaded = false;
    std::unique_ptr<Level> level = load(loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(level->getGooStarts().size(), 1u);
    EXPECT_EQ(level->getGooStarts()[0]->getEntityType(), ElementGooStart::kShark);
    EXPECT_EQ(level->getGooStarts()[0]->getPriority(), 1003);
    EXPECT_EQ(log.count("entity type 5"), 1);

    std::vector<std::shared_ptr<Element>> decorations;
    level->getElementEngine()->getLayer(0)->collectDecorationsIn(-10000, -10000, 10000, 10000, decorations);
    // A bad picture index costs a decoration its picture but not its place: all three are there,
    // and one has an image.
    ASSERT_EQ(decorations.size(), 3u);
    std::vector<bool> pictures;
    std::vector<double> xs;
    for (const auto& element : decorations) {
        pictures.push_back(static_cast<const ElementDecoration&>(*element).hasImage());
        xs.push_back(element->getX());
    }
    // Sorted because the order in which a layer returns its elements is not part of the check.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), true), 1);
    // The file stores x as a step in hundredths from the record before: 1000 each time gives 10,
    // 20 and 30. Had a record with a bad index been dropped before its step was added, the later
    // ones would stand too far left.
    EXPECT_EQ(xs, (std::vector<double>{10, 20, 30}));
}

TEST_F(LevelFileTest, SettingsFallBackToTheirDefaults)
{
    struct Case {
        const char* root;
        double waterLevel;
        double growthRate;
        int characterLayer;
    };
    // An attribute that is absent and one that is not a number, such as \"abc\", end in the same
    // default. The middle case shows that the same attributes are taken when they can be read.
    const Case cases[] = {
        {"<level/>", 0.0, 0.1, 7},
        {"<level waterlevel=\"12\" growthrate=\"0.5\" characterlayernum=\"2\"/>", 12.0, 0.5, 2},
        {"<level waterlevel=\"abc\" growthrate=\"fast\"/>", 0.0, 0.1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        m_files.writeFile("reef.xml", c.root);
        std::unique_ptr<Level> level = newLevel();
        // No such binary file is ever written, and the load still succeeds for these levels
        // without layers. An existing file that is cut short fails instead, as tested above.
        ASSERT_TRUE(level->loadFiles(xmlPath(), m_files.file("missing.bin"), "reef", false));
        EXPECT_EQ(level->getWaterLevel(), c.waterLevel);
        EXPECT_EQ(level->getGrowthRate(), c.growthRate);
        EXPECT_EQ(level->getCharacterLayer(), c.characterLayer);
        // From here on the values are the same for all the cases, since none of the roots sets
        // them.
        EXPECT_EQ(level->getEdgeLeft(), -2000);
        EXPECT_EQ(level->getFarBackWaterLayer(), 3);
        EXPECT_EQ(level->getBackWaterLayer(), 4);
        EXPECT_EQ(level->getFrontWaterLayer(), 7);
        EXPECT_FALSE(level->isSideScroll());
        EXPECT_EQ(level->getElementEngine()->getLayerCount(), 0);
    }
}

} // namespace
