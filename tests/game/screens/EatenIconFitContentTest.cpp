#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "tests/support/EngineAccess.h"
#include "tests/tools/ContentGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// The icons of eaten kinds (the victory grid, the creature gallery) are drawn fitted to a size and
// rocked by a few degrees. Every kind of the committed catalogue, as the game copies it for an icon,
// stays inside its size x size box at every turn the windows give it.
namespace {

// The victory grid's icon when four columns hold the kinds: round(0.9 x 80).
constexpr int kSize = 72;
// The largest turns: the victory icons rock by 5 degrees, the gallery's by about 10.
constexpr double kAngles[] = {0.0, 5.0, -5.0, 10.0, -10.0};
// Smoothing reaches half a pixel past a picture's edge.
constexpr int kSlack = 1;

struct Box {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool isEmpty() const { return right < left; }
};

// What the entity draws at the middle of a black square three times the size, as its bounding box
// relative to the point it was drawn at.
Box drawnBox(ElementEntity& entity, double angle)
{
    constexpr int kSide = 3 * kSize;
    constexpr int kCentreX = 512;
    constexpr int kCentreY = 384;
    SDL_Renderer* renderer = testsupport::currentRenderer();
    SDL_Rect area{kCentreX - kSide / 2, kCentreY - kSide / 2, kSide, kSide};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &area);
    entity.drawAtScreen(kCentreX, kCentreY, angle, kSize, 1.0, false, 1.0, 0.35);
    std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide);
    Box box{kSide, kSide, -1, -1};
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSide * 4) != 0)
        return box;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if ((pixels[static_cast<size_t>(y) * kSide + x] & 0xFFFFFFu) == 0)
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    if (!box.isEmpty()) {
        box.left -= kSide / 2;
        box.right -= kSide / 2;
        box.top -= kSide / 2;
        box.bottom -= kSide / 2;
    }
    return box;
}

TEST(EatenIconFitContentTest, EveryKindStaysInsideItsBoxAtEveryTurn)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    ImageMaps::getInstance()->setAllNeeded(true);
    ImageMaps::getInstance()->loadUnloadNeeded();
    ElementEntityDefs::getInstance()->createPlantSwayGrids();

    // Kinds and their variants alike, once per look.
    std::set<std::tuple<int, int, int, std::string>> looks;
    int drawn = 0;
    for (const auto& definition : ElementEntityDefs::getInstance()->getDefinitions()) {
        const std::shared_ptr<ElementEntity>& prototype = definition.second;
        if (!prototype || prototype->getEatenDefIndex() < 0)
            continue;
        if (!looks.emplace(prototype->getEatenDefIndex(), prototype->getNaturalWidth(),
                           prototype->getNaturalHeight(), prototype->getSpriteImageName())
                 .second)
            continue;
        SCOPED_TRACE(definition.first);
        // As the victory window copies it, posed and moving as it is shown.
        std::shared_ptr<ElementEntity> icon = prototype->cloneShared();
        icon->initSkeleton();
        for (double angle : kAngles) {
            icon->playDefaultAnimation();
            icon->updateAnimation(true);
            const Box box = drawnBox(*icon, angle);
            ASSERT_FALSE(box.isEmpty()) << "nothing drawn";
            const int half = kSize / 2 + kSlack;
            EXPECT_TRUE(box.left >= -half && box.right < half && box.top >= -half && box.bottom < half)
                << "at " << angle << " degrees: " << box.left << ", " << box.top << " to " << box.right << ", "
                << box.bottom << " around the point, for a box of " << kSize;
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 100 * 5);
}

} // namespace
