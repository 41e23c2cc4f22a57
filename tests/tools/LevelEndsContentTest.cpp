#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/support/EngineAccess.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/ListedSubLevels.h"
#include "tools/contentgen/ListedLevels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Where a seabed level ends, its water ends: a view pressed against the level's left or right edge,
// down on the sand or up at the surface, shows what lies past the edge under one veil, whatever drew
// it (the water and the layers behind, the sand, the plants and the creatures of the plane the
// creatures swim in, the player's own across the edge, the see-through plants in front, each in its
// order as inside the edge), so that no strip of sand, post or step stands there. Drawn as the
// game window draws a view, once as the level stands and once with its edges moved out of the view,
// which shows the same picture unveiled: past the edge every pixel must be that picture under the
// veil, and inside the edge every pixel that picture itself.
namespace {

// How far past the edge the view looks, in pixels: about as far as a creature pressed against a wall
// takes it.
constexpr int kPastEdgePixels = 40;
// What the renderer's rounding of one blend leaves between two pixels meant to be alike.
constexpr int kTolerance = 2;

using Pixels = std::vector<uint32_t>;

Pixels drawScreen(GameWindow& window, int width, int height)
{
    SDL_Renderer* renderer = testsupport::currentRenderer();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    window.draw();
    Pixels pixels(static_cast<std::size_t>(width) * height, 0);
    const SDL_Rect view{0, 0, width, height};
    SDL_RenderReadPixels(renderer, &view, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    return pixels;
}

int channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The pixel under the veil, as one blend of the veil's colour over it gives it.
int veiled(int value, float veil)
{
    const float alpha = Level::kBeyondVeil.alpha;
    return static_cast<int>(std::lround(value * (1.0f - alpha) + 255.0f * veil * alpha));
}

struct Mismatch {
    int past = 0;
    int inside = 0;
    int firstX = -1;
    int firstY = -1;
};

// Compares the view as drawn with the same view unveiled, column by column: past the edge (columns
// before `edge` when `leftEdge`, else from it on) every pixel must be the unveiled one under the
// veil, inside it the unveiled one itself.
Mismatch compare(const Pixels& drawn, const Pixels& unveiled, int width, int height, int edge, bool leftEdge)
{
    const float veil[3] = {Level::kBeyondVeil.red, Level::kBeyondVeil.green, Level::kBeyondVeil.blue};
    Mismatch mismatch;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            const bool past = leftEdge ? x < edge : x >= edge;
            bool alike = true;
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const int expected =
                    past ? veiled(channel(unveiled[at], shift), veil[c]) : channel(unveiled[at], shift);
                alike = alike && std::abs(channel(drawn[at], shift) - expected) <= kTolerance;
            }
            if (alike)
                continue;
            ++(past ? mismatch.past : mismatch.inside);
            if (mismatch.firstX < 0) {
                mismatch.firstX = x;
                mismatch.firstY = y;
            }
        }
    }
    return mismatch;
}

// The seabed sub-levels the lists play, each under the first level that plays it, by level: read
// from the files once, before any game is made, so that a level with none is no case.
const std::map<std::string, std::vector<std::string>>& seabedsByLevel()
{
    static const std::map<std::string, std::vector<std::string>> seabeds = [] {
        const std::string folder = std::string(ZOLVANE_ASSETS_DIR) + "editabledirect/levels/";
        std::map<std::string, std::vector<std::string>> byLevel;
        std::set<std::string> seen;
        for (const std::string& level : contenttest::levelCases()) {
            for (const contenttest::SubLevelEntry& entry :
                 contenttest::subLevelsOf(contenttest::multiLevelPath(folder, level))) {
                if (!seen.insert(entry.name).second)
                    continue;
                XmlDocument document;
                bool sideScroll = false;
                if (document.loadFile(folder + entry.name + ".xml"))
                    document.rootElement().getBool("sidescroll", sideScroll);
                if (sideScroll)
                    byLevel[level].push_back(entry.name);
            }
        }
        return byLevel;
    }();
    return seabeds;
}

// The levels in a few shares, a case each: a game made for each level would cost more than its
// seabeds take to draw.
constexpr int kShares = 6;

std::vector<std::string> levelsOfShare(int share)
{
    std::vector<std::string> levels;
    int index = 0;
    for (const std::string& level : contenttest::levelCases()) {
        if (seabedsByLevel().count(level) != 0 && index++ % kShares == share)
            levels.push_back(level);
    }
    return levels;
}

// The sub-level entered as its level enters it, drawn pressed against each end, on the sand and at the
// surface.
void expectTheWaterToEndAtBothEnds(GameWindow& window, const std::string& subLevel, int width, int height)
{
    SCOPED_TRACE(subLevel);
    window.startSubLevel(subLevel);
    Level* level = window.getLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->getName(), subLevel);
    ASSERT_TRUE(level->isSideScroll());
    // The heads-up display stands over the view, not in the level.
    for (PZUI::Window* child : window.getChildren())
        child->setVisible(false);

    Camera& camera = *window.getCamera(0);
    const double zoom = camera.getZoom();
    const double left = level->getEdgeLeft();
    const double top = level->getEdgeTop();
    const double right = level->getEdgeRight();
    const double bottom = level->getEdgeBottom();
    const double halfWidth = 0.5 * width * zoom;
    const double halfHeight = 0.5 * height * zoom;
    const double past = kPastEdgePixels * zoom;
    struct Press {
        const char* name;
        bool leftEdge;
        double x;
        double y;
    };
    const Press presses[] = {
        {"left end, on the sand", true, left - past + halfWidth, bottom - halfHeight},
        {"left end, at the surface", true, left - past + halfWidth, top + halfHeight},
        {"right end, on the sand", false, right + past - halfWidth, bottom - halfHeight},
        {"right end, at the surface", false, right + past - halfWidth, top + halfHeight},
    };
    const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
    ASSERT_NE(player, nullptr);
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        camera.setPosition(Vector2(press.x, press.y));
        // The player's creature across the edge, as one pressed into the wall there.
        player->setPosition(Vector2(press.leftEdge ? left : right, press.y));
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, initDrawRecord());
        const int edge = static_cast<int>(std::lround(view.toScreenX(press.leftEdge ? left : right)));
        ASSERT_NEAR(press.leftEdge ? edge : width - edge, kPastEdgePixels, 1);
        const Pixels drawn = drawScreen(window, width, height);
        // The same view with nothing of it past the edges.
        const double far = 4.0 * (halfWidth + halfHeight);
        level->setEdges(left - far, top - far, right + far, bottom + far);
        const Pixels unveiled = drawScreen(window, width, height);
        level->setEdges(left, top, right, bottom);

        const Mismatch mismatch = compare(drawn, unveiled, width, height, edge, press.leftEdge);
        EXPECT_EQ(mismatch.past, 0) << "pixels past the edge not under the veil alike, the first at "
                                    << mismatch.firstX << ", " << mismatch.firstY;
        EXPECT_EQ(mismatch.inside, 0) << "pixels inside the edge veiled, the first at " << mismatch.firstX << ", "
                                      << mismatch.firstY;
    }
}

class LevelEndsContentTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelEndsContentTest, WhereASeabedLevelEndsItsWaterEndsOverEverythingDrawnThere)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    const Options& options = *Options::getInstance();
    std::size_t seabeds = 0;
    for (const auto& [level, subLevels] : seabedsByLevel())
        seabeds += subLevels.size();
    EXPECT_GT(seabeds, 70u) << "the seabeds were read";
    const std::vector<std::string> levels = levelsOfShare(GetParam());
    ASSERT_FALSE(levels.empty());
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(window.startLevel(name, 1, false));
        for (const std::string& subLevel : seabedsByLevel().at(name))
            expectTheWaterToEndAtBothEnds(window, subLevel, options.getViewWidth(), options.getViewHeight());
    }
}

INSTANTIATE_TEST_SUITE_P(EverySeabed, LevelEndsContentTest, ::testing::Range(0, kShares));

} // namespace
