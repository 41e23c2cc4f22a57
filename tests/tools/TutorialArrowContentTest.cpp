#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/play/TutArrow.h"
#include "game/play/TutArrowManager.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/HeadsUpPanels.h"
#include "tests/tools/ScreenPolygons.h"
#include "tests/tools/SubLevelArrival.h"
#include "tools/contentgen/ListedLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A tutorial arrow shows a new player the way as a level starts: the player must see all of it,
// shaft and head, in the view it has as the arrow comes in, none of it under a heads-up panel, where
// it cannot be read, nor over a creature of the players. Every level whose scripts lay an arrow, found by playing
// the first seconds of every sub-level; for one player, for both views of a split screen, side by side
// and stacked, each following its own player from its own start, and for the view two players share;
// on a wide screen and on the narrowest the game lays out at full size.
namespace {

using contenttest::boxOf;
using contenttest::creatureOnScreen;
using contenttest::gapBetween;
using contenttest::Polygon;

struct Screen {
    int width;
    int height;
};

std::string screenName(const ::testing::TestParamInfo<Screen>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
// The first seconds of a sub-level, in which a player holding still at the start is shown the way.
constexpr double kWatchSeconds = 2.0;
// How long each arrow is looked at once it has come in: its fade, and a whole breath of its pulse.
constexpr double kLookSeconds = 1.5;
// The edge of the ribbon smoothed by the rasteriser, which must stay clear too (screen pixels).
constexpr double kClearPixels = 2.0;

// How far apart the boxes of two polygons lie, along x or y: a gap of the polygons too, and so a
// quick bound on it (screen pixels).
double boxGapBetween(const Polygon& a, const Polygon& b)
{
    const auto span = [](const Polygon& shape, double Vector2::*axis, double& low, double& high) {
        low = 1e300;
        high = -1e300;
        for (const Vector2& point : shape) {
            low = std::min(low, point.*axis);
            high = std::max(high, point.*axis);
        }
    };
    double widest = -1e300;
    for (double Vector2::*axis : {&Vector2::x, &Vector2::y}) {
        double lowA, highA, lowB, highB;
        span(a, axis, lowA, highA);
        span(b, axis, lowB, highB);
        widest = std::max(widest, std::max(lowB - highA, lowA - highB));
    }
    return widest;
}

// A screen layout of the players.
struct Layout {
    const char* name;
    int players;
    bool split;
    bool stacked;
};

const Layout kLayouts[] = {{"one player", 1, false, false},
                           {"split side by side", 2, true, false},
                           {"split stacked", 2, true, true},
                           {"shared view", 2, false, false}};

// How far an arrow reached, at the worst, past what one view must keep it clear of (the view's
// edge, the panels and the creatures, each with kClearPixels round it), in screen pixels, and when;
// 0 where it kept clear.
struct Worst {
    double outside = 0.0;
    double outsideAt = 0.0;
    double underPanel = 0.0;
    double underPanelAt = 0.0;
    double overCreature = 0.0;
    double overCreatureAt = 0.0;
};

void keepWorst(double found, double at, double& worst, double& worstAt)
{
    if (found > worst) {
        worst = found;
        worstAt = at;
    }
}

// Looks at every arrow that shows as the view shows it now.
void look(GameWindow& window, int viewIndex, double seconds, Worst& worst)
{
    const Options* options = Options::getInstance();
    LayerView view;
    view.compute(*window.getCamera(viewIndex), 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false,
                 initDrawRecord());
    std::vector<Polygon> covered;
    for (const contenttest::ViewRect& panel : contenttest::panelsOver(window, viewIndex))
        covered.push_back(boxOf(panel));
    const std::size_t panels = covered.size();
    for (int player = 0; player < window.getNumPlayerEntities(); ++player) {
        if (const std::shared_ptr<ElementEntity> creature = window.getPlayer(player))
            covered.push_back(creatureOnScreen(*creature, view));
    }
    for (const auto& [name, arrow] : window.getTutArrowManager()->getArrows()) {
        if (arrow->getVertexAlpha() <= 0.0f)
            continue;
        Polygon ribbon;
        for (const Vector2& at : arrow->getVertices())
            ribbon.emplace_back(view.toScreenX(at.x), view.toScreenY(at.y));
        for (const Vector2& at : ribbon) {
            const double off = std::max({kClearPixels - at.x, at.x - (view.getScreenWidth() - kClearPixels),
                                         kClearPixels - at.y, at.y - (view.getScreenHeight() - kClearPixels)});
            keepWorst(off, seconds, worst.outside, worst.outsideAt);
        }
        // The ribbon is drawn as a strip of triangles.
        for (std::size_t i = 0; i + 2 < ribbon.size(); ++i) {
            const Polygon triangle = {ribbon[i], ribbon[i + 1], ribbon[i + 2]};
            for (std::size_t shape = 0; shape < covered.size(); ++shape) {
                if (boxGapBetween(triangle, covered[shape]) >= kClearPixels)
                    continue;
                const double into = kClearPixels - gapBetween(triangle, covered[shape]);
                if (shape < panels)
                    keepWorst(into, seconds, worst.underPanel, worst.underPanelAt);
                else
                    keepWorst(into, seconds, worst.overCreature, worst.overCreatureAt);
            }
        }
    }
}

bool anArrowShows(const GameWindow& window)
{
    const auto& arrows = window.getTutArrowManager()->getArrows();
    return std::any_of(arrows.begin(), arrows.end(),
                       [](const auto& entry) { return entry.second->getVertexAlpha() > 0.0f; });
}

// A clock read once a frame: each frame is 16 ms after the last, however busy the machine.
uint32_t frameTicks()
{
    static uint32_t ticks = 0;
    return ticks += 16;
}

// Comes into the sub-level of the level afresh in the layout and plays its first seconds, the
// players holding still; every frame from the one an arrow first shows for kLookSeconds is looked at
// in every view. False when no arrow showed in the first kWatchSeconds.
bool watchTheStart(GameWindow& window, const std::string& level, const std::string& subLevel, const Layout& layout,
                   std::vector<Worst>& worst)
{
    Options* options = Options::getInstance();
    options->setStoredSplitScreen(layout.split);
    options->setStoredSplitScreenHorizontal(layout.stacked);
    options->applySplitScreenSettings();
    MidLevelProgress::getInstance()->removeEntry(level, window.getDifficulty(), layout.players, false);
    seedRandomDraw(contenttest::kArrivalSeed);
    EXPECT_TRUE(window.startLevel(level, layout.players, false)) << level;
    if (!window.getLevel())
        return false;
    if (window.getLevel()->getName() != subLevel)
        window.startSubLevel(subLevel);
    worst.assign(static_cast<std::size_t>(window.getNumViews()), Worst());
    Manager* manager = Manager::getInstance();
    double played = 0.0;
    double shownSince = -1.0;
    while (!window.isVictoryReached() && !window.isFailureReached()) {
        if (window.isTipActive())
            window.setTipActive(false);
        manager->update();
        played += Timer::getFrameStep();
        if (shownSince < 0.0 && anArrowShows(window))
            shownSince = played;
        if (shownSince < 0.0 && played >= kWatchSeconds)
            return false;
        if (shownSince >= 0.0 && played - shownSince > kLookSeconds)
            break;
        if (shownSince < 0.0)
            continue;
        for (int viewIndex = 0; viewIndex < window.getNumViews(); ++viewIndex)
            look(window, viewIndex, played, worst[static_cast<std::size_t>(viewIndex)]);
    }
    return shownSince >= 0.0;
}

class TutorialArrowContentTest : public ::testing::TestWithParam<Screen> {};

TEST_P(TutorialArrowContentTest, EveryArrowLiesWhollyInTheViewAsItComesInClearOfThePanelsAndTheCreatures)
{
    contenttest::ContentGame game(GetParam().width, GetParam().height);
    ASSERT_TRUE(game.isOpen());
    ASSERT_EQ(Options::getInstance()->getScreenWidth(), GetParam().width);
    GameWindow& window = game.window();
    Timer::setTickSource(frameTicks);
    struct TickSourceBack {
        ~TickSourceBack() { Timer::setTickSource(nullptr); }
    } tickSourceBack;

    int arrows = 0;
    // Each sub-level once, as the first level of the lists that has it brings a player in.
    std::set<std::string> seen;
    for (const std::string& level : contentgen::listedLevels()) {
        for (const std::string& subLevel : contenttest::subLevelNamesOf(level)) {
            if (!seen.insert(subLevel).second)
                continue;
            for (const Layout& layout : kLayouts) {
                std::vector<Worst> worst;
                const bool shown = watchTheStart(window, level, subLevel, layout, worst);
                // A sub-level that shows one player no arrow is done with; one that does shows it in
                // every layout.
                if (!shown) {
                    EXPECT_EQ(&layout, &kLayouts[0]) << level << " " << subLevel << " shows no arrow in the "
                                                     << layout.name << ", but one to one player";
                    break;
                }
                arrows += &layout == &kLayouts[0] ? 1 : 0;
                for (std::size_t view = 0; view < worst.size(); ++view) {
                    const std::string where = level + " " + subLevel + ", " + layout.name + ", view " +
                                              std::to_string(view + 1) + ": the arrow ";
                    const Worst& found = worst[view];
                    EXPECT_LE(found.outside, 0.0)
                        << where << "reaches " << found.outside << " px off the view at " << found.outsideAt << " s";
                    EXPECT_LE(found.underPanel, 0.0) << where << "reaches " << found.underPanel
                                                     << " px under a heads-up panel at " << found.underPanelAt << " s";
                    EXPECT_LE(found.overCreature, 0.0)
                        << where << "reaches " << found.overCreature << " px over a player's creature at "
                        << found.overCreatureAt << " s";
                }
            }
        }
    }
    EXPECT_GT(arrows, 0) << "no level shows an arrow: are they looked for?";
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialArrowContentTest, ::testing::Values(Screen{1366, 768}, Screen{1024, 768}),
                         screenName);

} // namespace
