/*
 * Loads animation definitions from XML into the AnimationDefs registry and checks what comes out.
 * One test builds definitions in code, writes them as XML, has the registry read that file and
 * writes the result again, so a value lost on the way shows up as a difference in the text. The
 * other feeds hand-written XML with gaps, a repeated name and unknown references. Frames refer to
 * pictures held by ImageMaps, so those maps must be in place before a definition is read. The
 * registry is one shared instance, which the fixture deletes after each test.
 */
#include "pzui/AnimationDefs.h"

#include "pzui/AnimationDef.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Writes animation definitions in the file's format, every value written out.
std::string writeAnimationDefs(const std::vector<std::pair<std::string, const AnimationDef*>>& definitions)
{
    XmlDocument document;
    XmlElement root("animationdefs");
    for (const auto& [name, definition] : definitions) {
        XmlElement element("animationdef");
        element.setString("name", name);
        element.setBool("looping", definition->isLooping());
        element.setInt("priority", definition->getPriority());
        element.setDouble("centerx", definition->getCentreX());
        element.setDouble("centery", definition->getCentreY());
        int x1 = 0;
        int x2 = 0;
        int y1 = 0;
        int y2 = 0;
        definition->getExtents(x1, x2, y1, y2);
        element.setInt("extentx1", x1);
        element.setInt("extentx2", x2);
        element.setInt("extenty1", y1);
        element.setInt("extenty2", y2);
        element.setDouble("time", definition->getTotalTime());
        for (int index = 0; index < definition->getFrameCount(); ++index) {
            const AnimationDefFrame& frame = *definition->getFrame(index);
            XmlElement written("frame");
            // A frame names its picture in one of two ways: by a named cell, or by a cell number
            // with an image map. A set cellRef decides it, and the number and map are then left
            // out.
            if (frame.cellRef) {
                written.setString("cellname", ImageMaps::getInstance()->getCellName(frame.cellRef));
            } else {
                written.setInt("cell", frame.cellIndex);
                // A frame may have no map, as in the "still" definition below; the attribute is
                // then left out.
                if (frame.imageMap)
                    written.setString("imagemap", frame.imageMap->getName());
            }
            written.setDouble("time", frame.time);
            written.setBool("flipx", frame.flipX);
            written.setBool("flipy", frame.flipY);
            written.setDouble("offsetx", frame.offsetX);
            written.setDouble("offsety", frame.offsetY);
            written.setFloat("angle", frame.angle);
            written.setFloat("scale", frame.scale);
            written.setFloat("opacity", frame.opacity);
            written.setBool("interpolate", frame.interpolate);
            written.setBool("smoothin", frame.smoothIn);
            written.setBool("smoothout", frame.smoothOut);
            written.setInt("priority", frame.priority);
            element.addChild(written);
        }
        root.addChild(element);
    }
    document.setRootElement(root);
    return document.toText();
}

class AnimationDefsTest : public imagemaptest::ImageMapFixture {
protected:
    AnimationDefsTest() { writeImageMaps(imagemaptest::fishMapXml()); }
    // Keeps one test's definitions out of the next. This body runs before the base fixture is torn
    // down.
    ~AnimationDefsTest() override { AnimationDefs::deleteInstance(); }

    // The registry, reading the given text as its file.
    AnimationDefs* read(const std::string& text)
    {
        m_files.writeFile("animationdefs.xml", text);
        AnimationDefs* definitions = AnimationDefs::getInstance();
        EXPECT_TRUE(definitions->readXML(m_files.file("animationdefs.xml")));
        return definitions;
    }

    testsupport::TempDir m_files;
};

TEST_F(AnimationDefsTest, DefinitionsRoundTripThroughTheFile)
{
    ImageMap* fish = ImageMaps::getInstance()->getMap("fish");
    AnimationDef swim;
    swim.setLooping(true);
    swim.setPriority(3);
    swim.setCentre(0.25, 0.75);
    swim.setExtents(1, 2, 3, 4);
    swim.setTotalTime(2.0);
    // Without this frame the indices used below would be off by one, so the test stops here if
    // fish_a is not found.
    ASSERT_TRUE(swim.addFrameByCellName("fish_a", 1.0, true, false, 3.0, -4.0, 10.0f, 2.0f, 0.5f, true, true,
                                        false, 7));
    swim.addFrame(fish, 2, 3.0, false, true, 0.0, 0.0, 0.0f, 1.0f, 1.0f, false, false, true, -1);
    // Frame times are relative: 1 and 3 sum to 4, so over a total of 2 s the frames last 1/4 * 2 =
    // 0.5 s and 3/4 * 2 = 1.5 s.
    swim.normaliseFrameTimes();
    AnimationDef still;
    still.addFrame(nullptr, 0, 1.0, false, false, 0.0, 0.0, 0.0f, 1.0f, 1.0f, false, false, false, -1);
    still.normaliseFrameTimes();

    const std::string text = writeAnimationDefs({{"swim", &swim}, {"still", &still}});
    AnimationDefs* definitions = read(text);
    ASSERT_EQ(definitions->getDefinitionCount(), 2);
    const AnimationDef* readSwim = definitions->find("swim");
    const AnimationDef* readStill = definitions->find("still");
    ASSERT_NE(readSwim, nullptr);
    ASSERT_NE(readStill, nullptr);
    // Both texts list the definitions in the same fixed order, so the order in which the registry
    // keeps them does not matter.
    EXPECT_EQ(writeAnimationDefs({{"swim", readSwim}, {"still", readStill}}), text);

    EXPECT_EQ(readSwim->getFrame(0)->cellRef, ImageMaps::getInstance()->findCell("fish_a"));
    EXPECT_EQ(readSwim->getFrameImageMap(1), fish);
    EXPECT_DOUBLE_EQ(readSwim->getFrameDuration(0), 0.5);
    EXPECT_DOUBLE_EQ(readSwim->getFrameDuration(1), 1.5);
    EXPECT_EQ(readSwim->getImageMapName(), "fish");
    // fish_a is a 48 x 24 image, the third cell 32 x 32.
    EXPECT_EQ(readSwim->getMaxFrameWidth(), 48);
    // Width and height are maximised separately and here come from different frames: max(48, 32)
    // and max(24, 32).
    EXPECT_EQ(readSwim->getMaxFrameHeight(), 32);
    EXPECT_EQ(definitions->nameOf(readStill), "still");
    // The lookup goes by object, not by content: the local swim holds the same values as the
    // stored one but has no name in the registry.
    EXPECT_EQ(definitions->nameOf(&swim), "");
}

TEST_F(AnimationDefsTest, MissingValuesTakeTheirDefaultsAndBadFramesAreDropped)
{
    // The root element's name does not matter. Of the three definitions, the one without a name is
    // dropped and the later "turn" replaces the earlier.
    AnimationDefs* definitions = read(
        "<anything>\n"
        "  <animationdef imagemap=\"fish\">\n"
        "    <frame cell=\"1\"/>\n"
        "  </animationdef>\n"
        "  <animationdef name=\"turn\" imagemap=\"fish\">\n"
        "    <frame cell=\"1\" time=\"9\"/>\n"
        "  </animationdef>\n"
        "  <animationdef name=\"turn\" imagemap=\"fish\" time=\"4\" looping=\"yes\">\n"
        "    <frame cell=\"2\" time=\"3\"/>\n"
        "    <frame cellname=\"no_such_cell\" time=\"50\"/>\n"
        "    <note cell=\"0\"/>\n"
        "    <frame imagemap=\"no_such_map\" time=\"1\"/>\n"
        "  </animationdef>\n"
        "</anything>\n");
    EXPECT_EQ(definitions->getDefinitionCount(), 1);
    const AnimationDef* turn = definitions->find("turn");
    ASSERT_NE(turn, nullptr);
    // The text "yes" does not count as true.
    EXPECT_FALSE(turn->isLooping());
    EXPECT_EQ(turn->getCentreX(), 0.5);
    EXPECT_EQ(turn->getPriority(), 0);
    // Two of the four children survive: the note is not a frame, and an unknown cell name drops
    // its frame. An unknown map name keeps its frame, with a null map.
    ASSERT_EQ(turn->getFrameCount(), 2);
    EXPECT_EQ(turn->getFrame(0)->cellIndex, 2);
    EXPECT_EQ(turn->getFrame(1)->imageMap, nullptr);
    // The dropped frame's time of 50 must not enter the sum. The remaining 3 and 1 sum to 4, so a
    // total of 4 s gives 3 s and 1 s.
    EXPECT_DOUBLE_EQ(turn->getFrameDuration(0), 3.0);
    EXPECT_DOUBLE_EQ(turn->getFrameDuration(1), 1.0);
    const AnimationDefFrame& frame = *turn->getFrame(0);
    EXPECT_EQ(frame.scale, 1.0f);
    EXPECT_EQ(frame.opacity, 1.0f);
    EXPECT_EQ(frame.priority, -1);
    EXPECT_FALSE(frame.interpolate);

    // A failed read still empties the registry instead of keeping the old definitions, so nothing
    // below touches turn or frame again.
    EXPECT_FALSE(definitions->readXML(m_files.file("missing.xml")));
    EXPECT_EQ(definitions->getDefinitionCount(), 0);
    EXPECT_EQ(definitions->find("turn"), nullptr);
}

} // namespace
