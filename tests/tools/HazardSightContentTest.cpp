#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/play/GameWindow.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "tests/support/EngineAccess.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/SubLevelArrival.h"
#include "tools/contentgen/ListedLevels.h"
#include "tools/contentgen/MainAxis.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What lies in wait and hurts what touches it (a mine) is seen before it strikes: on a 1366 x 768
// screen at the zoom a level starts at, drawn as the game window draws it over its water, it is
// large, and it stands out from the water behind it.
namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// A pixel of the screen counts as the mine's where drawing it changes a channel by more than this.
constexpr int kDrawnChange = 8;
// Seen at a glance anywhere on the screen: an eighth of its height across each way, and at least
// half its pixels as far from the water behind them as the 3:1 contrast ratio that accessibility
// guidance asks of a graphical object a user must make out (a dark ball on dark water stands 1.2:1).
constexpr double kLeastPixelsAcross = kScreenHeight / 8.0;
constexpr double kLeastContrast = 3.0;

using Pixels = std::vector<uint32_t>;

Pixels drawScreen(GameWindow& window)
{
    SDL_Renderer* renderer = testsupport::currentRenderer();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    window.draw();
    Pixels pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    const SDL_Rect screen{0, 0, kScreenWidth, kScreenHeight};
    SDL_RenderReadPixels(renderer, &screen, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kScreenWidth * 4);
    return pixels;
}

int channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The relative luminance of a pixel's colour, 0 for black to 1 for white.
double luminance(uint32_t pixel)
{
    auto linear = [&](int shift) {
        const double value = channel(pixel, shift) / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
}

// Whether it lies in wait and goes off: it never moves by itself, and touching it hurts a player and
// ends it, as a mine does.
bool liesInWait(const ElementEntity& entity)
{
    if (!entity.isInanimate() || entity.isPlayer())
        return false;
    const InteractionRuleLists* rules = entity.getInteractionRules();
    for (int list = 0; rules && list < InteractionRuleLists::kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
            if ((rule->any || rule->typeId == InteractionRule::getPlayerTypeId()) &&
                rule->code == InteractionRule::kDamageAndDie)
                return true;
        }
    }
    return false;
}

// The sub-levels of the lists that lay something lying in wait, each with the first level that plays it.
std::vector<std::pair<std::string, std::string>> subLevelsWithHazards()
{
    const std::string folder = std::string(ZOLVANE_ASSETS_DIR) + "editabledirect/levels/";
    std::vector<std::pair<std::string, std::string>> found;
    std::set<std::string> seen;
    for (const std::string& level : contentgen::listedLevels()) {
        for (const contenttest::SubLevelEntry& entry :
             contenttest::subLevelsOf(contenttest::multiLevelPath(folder, level))) {
            if (!seen.insert(entry.name).second)
                continue;
            auto loaded = std::make_unique<Level>();
            auto* engine = new ElementEngine(nullptr);
            engine->setLevel(loaded.get());
            loaded->setElementEngine(engine);
            if (!loaded->loadFiles(folder + entry.name + ".xml", folder + entry.name + ".bin", entry.name, false))
                continue;
            std::vector<std::shared_ptr<ElementEntity>> entities;
            engine->collectEntities(entities);
            for (const auto& entity : entities) {
                if (liesInWait(*entity)) {
                    found.emplace_back(level, entry.name);
                    break;
                }
            }
        }
    }
    return found;
}

TEST(HazardSightContentTest, WhatLiesInWaitIsDrawnLargeAndClearAgainstItsWater)
{
    contenttest::ContentGame game(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    const auto subLevels = subLevelsWithHazards();
    EXPECT_GE(subLevels.size(), 2u) << "Minefield and Fish Maze One lay mines";
    int measured = 0;
    for (const auto& [level, subLevel] : subLevels) {
        SCOPED_TRACE(subLevel);
        contenttest::comeInto(window, level, subLevel);
        Camera& camera = *window.getCamera(0);
        const double zoom = camera.getZoom();
        // Nothing of the heads-up display or the tip stands over the level.
        for (PZUI::Window* child : window.getChildren())
            child->setVisible(false);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        for (const auto& hazard : entities) {
            if (!liesInWait(*hazard))
                continue;
            ++measured;
            camera.setPosition(hazard->getPosition());
            camera.setZoom(zoom);
            const Pixels drawn = drawScreen(window);
            hazard->removeQuietly();
            const Pixels water = drawScreen(window);
            std::vector<std::pair<double, double>> seen;
            std::vector<double> contrasts;
            for (int y = 0; y < kScreenHeight; ++y) {
                for (int x = 0; x < kScreenWidth; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
                    bool changed = false;
                    for (int shift : {16, 8, 0})
                        changed = changed || std::abs(channel(drawn[at], shift) - channel(water[at], shift)) > kDrawnChange;
                    if (!changed)
                        continue;
                    seen.emplace_back(x, y);
                    const double lighter = std::max(luminance(drawn[at]), luminance(water[at]));
                    const double darker = std::min(luminance(drawn[at]), luminance(water[at]));
                    contrasts.push_back((lighter + 0.05) / (darker + 0.05));
                }
            }
            const contentgen::MainAxisSpread spread = contentgen::spreadAlongMainAxis(seen);
            std::sort(contrasts.begin(), contrasts.end());
            const double median = contrasts.empty() ? 1.0 : contrasts[contrasts.size() / 2];
            const Vector2 at = hazard->getPosition();
            EXPECT_GE(std::min(spread.along, spread.across), kLeastPixelsAcross)
                << hazard->getName() << " at (" << at.x << ", " << at.y << ") is drawn " << spread.along << " x "
                << spread.across << " pixels";
            EXPECT_GE(median, kLeastContrast) << hazard->getName() << " at (" << at.x << ", " << at.y
                                              << ") stands out from the water behind it " << median << ":1";
        }
    }
    EXPECT_GE(measured, 10);
}

} // namespace
