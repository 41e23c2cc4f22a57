#include "game/play/TutArrow.h"
#include "game/play/TutArrowManager.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <memory>
#include <vector>

#include "game/world/ElementPath.h"
#include "game/world/LayerView.h"
#include "pzui/Path.h"
#include "tests/game/play/ScriptFixture.h"
#include "tests/pzui/WidgetDrawFixture.h"

namespace {

using playtest::LogCapture;
using widgettest::blueOf;
using widgettest::greenOf;
using widgettest::redOf;

// A level step of the arrows' own making: 0.03 s keeps every threshold of the pulse and the fade
// clear of a tie.
constexpr double kStep = 0.03;

// A straight path along y = 100 from x = 10 to x = 310.5: exactly 100 samples of 3.005 long, so a
// fraction f of it lies at x = 10 + 300.5 f.
std::shared_ptr<ElementPath> straightPath()
{
    auto path = std::make_shared<ElementPath>();
    path->setName("swimhere");
    // Handles a third of the way along make the curve run at an even pace.
    const Vector2 third(300.5 / 3.0, 0.0);
    path->getPath()->addPoint(PZUI::SplinePoint{Vector2(10.0, 100.0), -third, third});
    path->getPath()->addPoint(PZUI::SplinePoint{Vector2(310.5, 100.0), -third, third});
    path->getPath()->segmentPath();
    return path;
}

class TutArrowTest : public widgettest::WidgetDrawFixture {
protected:
    // The plain white picture the ribbons are drawn with.
    void writeWhitePicture()
    {
        const std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
        ASSERT_NE(0, stbi_write_png(m_graphics.file("white.png").c_str(), 16, 16, 4, pixels.data(), 16 * 4));
    }

    TutArrowManager m_arrows;
};

TEST_F(TutArrowTest, TheRibbonFollowsThePathNarrowsToItsHeadAndEndsAtThePulse)
{
    ASSERT_TRUE(m_arrows.create("a", straightPath()));
    TutArrow* arrow = m_arrows.find("a");
    ASSERT_NE(arrow, nullptr);
    m_arrows.update(kStep);
    const double pulse = 1.0 - 0.25 * kStep;
    EXPECT_DOUBLE_EQ(arrow->getPulse(), pulse);

    // Widths before the pulse: the shaft narrows from 60 to 40 over segments 0 to 75, the head runs
    // from 92 at segment 76 down to 0 at segment 99.
    struct Case {
        int segment;
        double width;
    };
    const Case cases[] = {{0, 60.0}, {30, 52.0}, {75, 40.0}, {76, 92.0}, {87, 48.0}, {99, 0.0}};
    const std::vector<Vector2>& vertices = arrow->getVertices();
    ASSERT_EQ(vertices.size(), 200u);
    for (const Case& c : cases) {
        EXPECT_NEAR(arrow->segmentWidth(c.segment), c.width, 1e-9) << "segment " << c.segment;
        // The path runs rightwards, so the first vertex of a pair lies above it, the second below.
        const Vector2& above = vertices[static_cast<size_t>(2 * c.segment)];
        const Vector2& below = vertices[static_cast<size_t>(2 * c.segment + 1)];
        const double x = 10.0 + 300.5 * (c.segment + 1) * 0.01 * pulse;
        EXPECT_NEAR(above.x, x, 1e-6) << "segment " << c.segment;
        EXPECT_NEAR(below.x, x, 1e-6) << "segment " << c.segment;
        EXPECT_NEAR(above.y, 100.0 - c.width * pulse / 2.0, 1e-6) << "segment " << c.segment;
        EXPECT_NEAR(below.y, 100.0 + c.width * pulse / 2.0, 1e-6) << "segment " << c.segment;
    }
    // After the first shrink the ribbon stops short of the path's end.
    EXPECT_NEAR(vertices.back().x, 10.0 + 300.5 * pulse, 1e-6);
    EXPECT_FLOAT_EQ(arrow->getVertexAlpha(), static_cast<float>(0.5 * 4.0 * kStep));
}

TEST_F(TutArrowTest, ThePulseSwingsBetweenItsBoundsAndTheArrowFadesInAndOut)
{
    ASSERT_TRUE(m_arrows.create("a", straightPath()));
    TutArrow* arrow = m_arrows.find("a");
    EXPECT_EQ(arrow->getState(), TutArrow::kStateAppearing);

    // 1.0 shrinks by 0.0075 a step: below 0.9 after 14 steps, then it grows again.
    int steps = 0;
    while (arrow->isPulseShrinking() && steps < 100) {
        m_arrows.update(kStep);
        ++steps;
    }
    EXPECT_EQ(steps, 14);
    EXPECT_NEAR(arrow->getPulse(), 0.895, 1e-9);
    // Fully visible after 0.25 s (nine steps of 0.12).
    EXPECT_EQ(arrow->getState(), TutArrow::kStateShown);
    EXPECT_DOUBLE_EQ(arrow->getAlpha(), 1.0);
    steps = 0;
    while (!arrow->isPulseShrinking() && steps < 100) {
        m_arrows.update(kStep);
        ++steps;
    }
    EXPECT_EQ(steps, 12);
    EXPECT_NEAR(arrow->getPulse(), 0.985, 1e-9);

    // Removed while still appearing, a second arrow fades out from where it stood.
    ASSERT_TRUE(m_arrows.create("b", straightPath()));
    TutArrow* second = m_arrows.find("b");
    m_arrows.update(kStep);
    m_arrows.update(kStep);
    m_arrows.remove("b");
    m_arrows.update(kStep);
    EXPECT_EQ(second->getState(), TutArrow::kStateDisappearing);
    EXPECT_NEAR(second->getAlpha(), 0.12, 1e-9);
    m_arrows.update(kStep);
    m_arrows.update(kStep);
    EXPECT_EQ(m_arrows.find("b"), nullptr) << "gone and dropped";
    EXPECT_EQ(m_arrows.getCount(), 1);
}

TEST_F(TutArrowTest, NamesReplaceIgnoreUnknownsAndAMissingPathMakesNoArrow)
{
    ASSERT_TRUE(m_arrows.create("a", straightPath()));
    TutArrow* first = m_arrows.find("a");
    first->addPoint(Vector2(1.0, 2.0));
    ASSERT_TRUE(m_arrows.create("a", straightPath()));
    EXPECT_EQ(m_arrows.getCount(), 1);
    EXPECT_TRUE(m_arrows.find("a")->getPoints().empty()) << "the second arrow replaced the first";

    m_arrows.remove("nosuch");
    m_arrows.addPoint("nosuch", Vector2(3.0, 4.0));
    m_arrows.addPoint("a", Vector2(3.0, 4.0));
    EXPECT_EQ(m_arrows.getCount(), 1);
    EXPECT_EQ(m_arrows.find("a")->getPoints().size(), 1u);
    EXPECT_EQ(m_arrows.find("a")->getState(), TutArrow::kStateAppearing);

    // A path name the level does not have reaches the manager as no path.
    LogCapture log;
    EXPECT_FALSE(m_arrows.create("typo", nullptr));
    EXPECT_EQ(m_arrows.find("typo"), nullptr);
    EXPECT_EQ(log.countContaining("tutorial arrow 'typo'"), 1);
    m_arrows.update(kStep);

    m_arrows.clear();
    EXPECT_EQ(m_arrows.getCount(), 0);
}

TEST_F(TutArrowTest, TheRibbonIsDrawnTranslucentRedOnlyWhereItLies)
{
    writeWhitePicture();
    ASSERT_TRUE(m_arrows.create("a", straightPath()));
    for (int i = 0; i < 10; ++i)
        m_arrows.update(kStep);
    LayerView view;
    m_arrows.draw(view);

    struct Probe {
        int x;
        int y;
        bool onRibbon;
    };
    // The shaft is about 60 wide at its start, the head 92 wide at its base; nothing lies beyond
    // the pulse's end or far off the path.
    const Probe probes[] = {{30, 100, true}, {30, 80, true}, {30, 140, false}, {230, 65, true},
                            {150, 100, true}, {305, 100, false}, {150, 20, false}};
    for (const Probe& p : probes) {
        const uint32_t colour = pixel(p.x, p.y);
        if (p.onRibbon) {
            EXPECT_NEAR(redOf(colour), 127, 3) << p.x << ", " << p.y;
        } else {
            EXPECT_EQ(redOf(colour), 0) << p.x << ", " << p.y;
        }
        EXPECT_EQ(greenOf(colour), 0) << p.x << ", " << p.y;
        EXPECT_EQ(blueOf(colour), 0) << p.x << ", " << p.y;
    }
}

TEST_F(TutArrowTest, WithoutItsPictureNothingIsDrawnAndTheLackIsLoggedOnce)
{
    ASSERT_TRUE(m_arrows.create("a", straightPath()));
    m_arrows.update(kStep);
    LayerView view;
    LogCapture log;
    m_arrows.draw(view);
    m_arrows.draw(view);
    EXPECT_EQ(log.countContaining("imagemap 'white'"), 1);
    EXPECT_EQ(pixel(30, 100), widgettest::kBlack);
}

} // namespace
