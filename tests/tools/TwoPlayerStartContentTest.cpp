#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/ScreenPolygons.h"
#include "tests/tools/SubLevelArrival.h"
#include "tools/contentgen/ListedLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Two players who start a level see their own creatures whole, and each sees the other's creature
// whole or not at all: a creature cut by the line between two views, or by a view's edge, with
// its other part in the other view, reads as one odd fish made of two. Every level of the lists
// started for two players, in both splits, side by side and stacked, each view following its own
// player from its own start, and in the view two players share; on a wide screen and on the
// narrowest the game lays out at full size; from the first picture through the first second, the
// players holding still.
namespace {

using contenttest::Polygon;

struct Screen {
    int width;
    int height;
};

std::string screenName(const ::testing::TestParamInfo<Screen>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

constexpr double kWatchSeconds = 1.0;

struct Layout {
    const char* name;
    bool split;
    bool stacked;
};

const Layout kLayouts[] = {
    {"split side by side", true, false}, {"split stacked", true, true}, {"shared view", false, false}};

// How far a creature reaches past the view's edge, and how far into the view: both above 0 where
// the edge cuts it (screen pixels).
struct Reach {
    double out = 0.0;
    double in = 0.0;
};

Reach reachOf(const Polygon& creature, int width, int height)
{
    Reach reach;
    reach.out = -1e300;
    for (const Vector2& at : creature)
        reach.out = std::max({reach.out, -at.x, at.x - width, -at.y, at.y - height});
    reach.in = -contenttest::gapBetween(
        creature, contenttest::boxOf({0.0, 0.0, static_cast<double>(width), static_cast<double>(height)}));
    return reach;
}

// The worst a view showed a creature through the start: how far its own creature reached off the
// view, and how far the edge cut into the other player's, each with the time.
struct Worst {
    double ownOff = 0.0;
    double ownOffAt = 0.0;
    double otherCut = 0.0;
    double otherCutAt = 0.0;
};

void look(GameWindow& window, double seconds, std::vector<Worst>& worst)
{
    const Options* options = Options::getInstance();
    const int width = options->getViewWidth();
    const int height = options->getViewHeight();
    const bool shared = window.getNumViews() == 1;
    for (int viewIndex = 0; viewIndex < window.getNumViews(); ++viewIndex) {
        LayerView view;
        view.compute(*window.getCamera(viewIndex), 1.0, 1.0, 0, 0, width, height, false, initDrawRecord());
        Worst& found = worst[static_cast<std::size_t>(viewIndex)];
        for (int player = 0; player < window.getNumPlayerEntities(); ++player) {
            const std::shared_ptr<ElementEntity> creature = window.getPlayer(player);
            if (!creature)
                continue;
            const Reach reach = reachOf(contenttest::creatureOnScreen(*creature, view), width, height);
            if (shared || player == viewIndex) {
                if (reach.out > found.ownOff) {
                    found.ownOff = reach.out;
                    found.ownOffAt = seconds;
                }
            } else if (std::min(reach.out, reach.in) > found.otherCut) {
                found.otherCut = std::min(reach.out, reach.in);
                found.otherCutAt = seconds;
            }
        }
    }
}

// A clock read once a frame: each frame is 16 ms after the last, however busy the machine.
uint32_t frameTicks()
{
    static uint32_t ticks = 0;
    return ticks += 16;
}

class TwoPlayerStartContentTest : public ::testing::TestWithParam<Screen> {};

TEST_P(TwoPlayerStartContentTest, EachViewShowsItsOwnCreatureWholeAndTheOtherWholeOrNotAtAll)
{
    contenttest::ContentGame game(GetParam().width, GetParam().height);
    ASSERT_TRUE(game.isOpen());
    ASSERT_EQ(Options::getInstance()->getScreenWidth(), GetParam().width);
    GameWindow& window = game.window();
    Timer::setTickSource(frameTicks);
    struct TickSourceBack {
        ~TickSourceBack() { Timer::setTickSource(nullptr); }
    } tickSourceBack;
    Manager* manager = Manager::getInstance();
    Options* options = Options::getInstance();

    for (const std::string& level : contentgen::listedLevels()) {
        for (const Layout& layout : kLayouts) {
            options->setStoredSplitScreen(layout.split);
            options->setStoredSplitScreenHorizontal(layout.stacked);
            options->applySplitScreenSettings();
            MidLevelProgress::getInstance()->removeEntry(level, window.getDifficulty(), 2, false);
            seedRandomDraw(contenttest::kArrivalSeed);
            ASSERT_TRUE(window.startLevel(level, 2, false)) << level;
            ASSERT_EQ(window.getNumPlayerEntities(), 2) << level;
            std::vector<Worst> worst(static_cast<std::size_t>(window.getNumViews()));
            double played = 0.0;
            look(window, played, worst);
            while (played < kWatchSeconds && !window.isVictoryReached() && !window.isFailureReached()) {
                if (window.isTipActive())
                    window.setTipActive(false);
                manager->update();
                played += Timer::getFrameStep();
                look(window, played, worst);
            }
            for (std::size_t view = 0; view < worst.size(); ++view) {
                const std::string where = level + ", " + layout.name + ", view " + std::to_string(view + 1) + ": ";
                EXPECT_LE(worst[view].ownOff, 0.0) << where << "its own creature reaches " << worst[view].ownOff
                                                   << " px off the view at " << worst[view].ownOffAt << " s";
                EXPECT_LE(worst[view].otherCut, 0.0)
                    << where << "the edge cuts " << worst[view].otherCut << " px into the other player's creature at "
                    << worst[view].otherCutAt << " s";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TwoPlayerStartContentTest, ::testing::Values(Screen{1366, 768}, Screen{1024, 768}),
                         screenName);

} // namespace
