/*
 * Runs an engine over layers of recording elements and checks which of them are updated, drawn,
 * swept or reported to the water. The fixture joins a level, an engine and a first layer; the
 * probes added to it count their updates and append their draws to one shared event list, so the
 * order across elements can be compared as a whole. Layers added by a test come after the
 * fixture's layer 0. The last test uses real decorations instead, to follow the ownership of a
 * shared sprite.
 */
#include "game/effects/WaterAreas.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/Level.h"
#include "game/world/RectangleElement.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using worldtest::LogCapture;

// An element that records its updates, its draws and its departure.
class Probe : public RectangleElement {
public:
    // The event list belongs to the fixture and must outlive the probe, since a probe keeps a bare
    // pointer to it. A clone writes to the same list under the same name.
    Probe(const std::string& name, double x, double y, int treeIndex, std::vector<std::string>* events)
        : m_name(name), m_treeIndex(treeIndex), m_events(events)
    {
        m_centre.set(x, y);
        m_width = 20;
        m_height = 20;
    }

    int getElementType() const override { return kWall; }
    int getTreeIndex() const override { return m_treeIndex; }
    bool isRemoved() const override { return removed; }
    void onRemoved() override { ++removedCalls; }
    void update() override { ++updates; }
    void drawShadow(LayerView&) override { m_events->push_back("shadow " + m_name); }
    void drawBody(LayerView&) override { m_events->push_back("body " + m_name); }
    void drawWhole(LayerView&) override { m_events->push_back("whole " + m_name); }
    std::shared_ptr<Element> clone() const override { return std::make_shared<Probe>(*this); }

    bool removed = false;
    int updates = 0;
    int removedCalls = 0;

private:
    std::string m_name;
    int m_treeIndex;
    std::vector<std::string>* m_events;
};

class ElementEngineTest : public worldtest::WorldFixture {
protected:
    ElementEngineTest()
    {
        m_engine = new ElementEngine(nullptr);
        m_engine->setLevel(&m_level);
        m_level.setElementEngine(m_engine);
        m_layer = m_engine->addLayer();
    }

    // Returns a handle of its own, so a test can still read the counters after the engine has
    // swept the probe out of its layer.
    std::shared_ptr<Probe> add(const std::string& name, double x, double y, int treeIndex, int priority = 0)
    {
        auto probe = std::make_shared<Probe>(name, x, y, treeIndex, &m_events);
        probe->setPriority(priority);
        m_layer->addElement(probe);
        return probe;
    }

    // Hands over bare pointers for the length of the call. An empty list gives a count of 0, the
    // case of a level updated with no view at all.
    void update(std::vector<const Camera*> cameras)
    {
        m_engine->update(cameras.data(), static_cast<int>(cameras.size()));
    }

    Level m_level;
    ElementEngine* m_engine = nullptr;
    Layer* m_layer = nullptr;
    std::vector<std::string> m_events;
    Camera m_camera;
};

TEST_F(ElementEngineTest, RemovedElementsAreSweptFirstAtOnceThenEveryTenSeconds)
{
    // Marked as removed before the first update, so the sweep must come before the updates: the
    // probe is told of its removal once and is never updated.
    auto early = add("early", 0, 0, 0);
    early->removed = true;
    update({&m_camera});
    EXPECT_EQ(early->removedCalls, 1);
    EXPECT_EQ(early->updates, 0);
    EXPECT_EQ(m_engine->getSweepTimer(), 0.0);

    auto late = add("late", 10, 10, 0);
    late->removed = true;
    // Ten seconds over 625 updates is 0.016 seconds a step, so 624 steps stop just short of the
    // next sweep. Until then the removed probe stays in the layer but gets no update.
    for (int i = 0; i < 624; ++i)
        update({&m_camera});
    EXPECT_EQ(late->removedCalls, 0);
    EXPECT_EQ(late->updates, 0);
    update({&m_camera});
    EXPECT_EQ(late->removedCalls, 1);
}

TEST_F(ElementEngineTest, ObjectsAreUpdatedOnlyInViewAndOnceForTwoViews)
{
    // The creature has tree index 0 and is updated however far away it is. The two with index 1
    // are updated only where a camera sees them.
    auto creature = add("creature", 20000, 20000, 0);
    auto seen = add("seen", 10, 10, 1);
    auto unseen = add("unseen", 20000, -20000, 1);
    update({&m_camera});
    EXPECT_EQ(creature->updates, 1);
    EXPECT_EQ(seen->updates, 1);
    EXPECT_EQ(unseen->updates, 0);

    // Both cameras see the probe at (10, 10), yet its count goes from 1 to 2 and not to 3.
    Camera second;
    second.setPosition(Vector2(5, 5));
    update({&m_camera, &second});
    EXPECT_EQ(seen->updates, 2);
    EXPECT_EQ(creature->updates, 2);
    EXPECT_EQ(ElementEngine::getViewCount(), 2);

    update({});
    EXPECT_EQ(seen->updates, 2);
    EXPECT_EQ(creature->updates, 3);
}

TEST_F(ElementEngineTest, SortedLayersDrawShadowsThenBodiesByPriority)
{
    // Added out of priority order and under different tree indexes, so neither the order of adding
    // nor that of the trees gives the expected result. The removed probe has the lowest priority
    // and would come first if it were drawn.
    add("b", 0, 0, 0, 1001);
    add("a", 5, 0, 1, 1000);
    add("c", -5, 0, 2, 1002);
    add("gone", 0, 5, 0, 999)->removed = true;
    m_engine->drawLayers(m_camera, 0, 0, 640, 480, initDrawRecord());
    EXPECT_EQ(m_events, (std::vector<std::string>{"shadow a", "shadow b", "shadow c", "body a", "body b", "body c"}));

    m_events.clear();
    // Without sorting, each element is drawn whole in a single call, and the removed one is drawn
    // too: four events for four probes.
    m_layer->setSortedDraw(false);
    m_engine->drawLayers(m_camera, 0, 0, 640, 480, initDrawRecord());
    EXPECT_EQ(m_events.size(), 4u);
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "whole gone"), 1);
}

TEST_F(ElementEngineTest, LayersDrawInFourGroupsAroundTheWater)
{
    // Nine more layers make ten, indexes 0 to 9. Drawing layer 6 above takes it out of group 3,
    // where its neighbours 5 and 7 stay, and puts it in group 0.
    for (int i = 0; i < 9; ++i)
        m_engine->addLayer();
    m_engine->getLayer(6)->setDrawAbove(true);
    const int expected[] = {1, 1, 1, 1, 2, 3, 0, 3, 4, 4};
    for (int i = 0; i < m_engine->getLayerCount(); ++i)
        EXPECT_EQ(m_engine->drawGroupOf(i), expected[i]) << i;
}

// The water's near face lies behind what stands up out of the water on the layers behind the creatures
// (WaterArea), so the water is told what those layers show in the view: their pictures' screen
// rectangles, at their parallax; nothing of the creatures' own layer, of those in front or behind
// the water's body.
TEST_F(ElementEngineTest, TheWaterIsToldWhatTheLayersBehindTheCreaturesShowInTheView)
{
    // Eight more layers make nine, so index 8 exists as a layer in front of the creatures.
    for (int i = 0; i < 8; ++i)
        m_engine->addLayer();
    m_level.setWaterLayers(3, 4, 7);
    auto water = std::make_shared<ElementWater>();
    water->setCorner2(Vector2(1000, 1000));
    water->setCorner1(Vector2(-1000, 0));
    m_level.getWaterAreas()->addWaterArea(water);
    auto put = [&](int layer, double x) {
        auto probe = std::make_shared<Probe>("layer " + std::to_string(layer), x, 0, 2, &m_events);
        m_engine->getLayer(layer)->addElement(probe);
    };
    m_engine->getLayer(5)->setParallax(0.5, 1.0);
    for (int layer : {2, 4, 5, 7, 8})
        put(layer, 100.0);
    // This one is on the reported layer but out of view: 5000 - 0.5 x 200 = 4900 from the middle,
    // so it must add no rectangle.
    put(5, 5000.0);
    m_camera.setPosition(Vector2(200.0, 0.0));
    m_engine->drawLayers(m_camera, 0, 0, 640, 480, initDrawRecord());

    // At half the parallax the probe 20 units wide at x 100 stands 100 - 0.5 x 200 from the middle.
    const std::vector<ScreenRect>& uprights = m_level.getWaterAreas()->getUprights();
    // The probe lands on the middle of the 640 x 480 view, (320, 240), and reaches 10 to each
    // side: 310 to 330 across and 230 to 250 down.
    ASSERT_EQ(uprights.size(), 1u);
    EXPECT_FLOAT_EQ(uprights[0].left, 310.0f);
    EXPECT_FLOAT_EQ(uprights[0].right, 330.0f);
    EXPECT_FLOAT_EQ(uprights[0].top, 230.0f);
    EXPECT_FLOAT_EQ(uprights[0].bottom, 250.0f);
}

TEST_F(ElementEngineTest, LayerIndexesOutsideTheLevelAreRefused)
{
    LogCapture log;
    auto stray = std::make_shared<Probe>("stray", 0, 0, 0, &m_events);
    // The level has layer 0 only, so 1 is the first index past the end. These two refusals and the
    // lookup of layer 7 make the three logged lines.
    EXPECT_FALSE(m_engine->addElement(stray, -1));
    EXPECT_FALSE(m_engine->addElement(stray, 1));
    EXPECT_EQ(m_engine->getLayer(7), nullptr);
    EXPECT_EQ(log.count("no layer"), 3);
    EXPECT_EQ(m_engine->findLayerOf(stray.get()), -1);
    EXPECT_TRUE(m_engine->addElement(stray, 0));
    EXPECT_EQ(m_engine->findLayerOf(stray.get()), 0);
}

TEST_F(ElementEngineTest, DecorationsPlayingOneAnimationShareOneSprite)
{
    std::vector<std::shared_ptr<ElementDecoration>> decorations;
    for (int i = 0; i < 3; ++i) {
        auto decoration = std::make_shared<ElementDecoration>();
        decoration->setImageAnimation("wave");
        decoration->setPosition(Vector2(i * 100.0, 0));
        m_layer->addElement(decoration);
        decorations.push_back(decoration);
    }
    m_engine->finishLoading(false);
    for (const auto& decoration : decorations) {
        EXPECT_TRUE(decoration->isSpriteShared());
        EXPECT_EQ(decoration->getSprite(), decorations[0]->getSprite());
    }
    // The copy of a sharing decoration shares too; the engine alone deletes the sprite.
    auto copy = std::static_pointer_cast<ElementDecoration>(decorations[1]->clone());
    EXPECT_EQ(copy->getSprite(), decorations[0]->getSprite());
    // The copy and the test's handles go before the layers do. A decoration that deleted the
    // shared sprite on its way out would leave the remaining ones, and then the engine, with a
    // dangling pointer.
    copy.reset();
    decorations.clear();
    m_engine->removeLayers();
}

} // namespace
