#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementGooStart.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/PhysicsScale.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/LargestGrowth.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KInput.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

// Open water has no drawn edge: a player who swims to a level's end must see its creature reach
// the edge of the screen there, not stop in plain water short of it, and see the whole of it, at
// the size it starts with and at the largest it grows to.
namespace {

// Where the smoothing fades the picture's last pixels.
constexpr int kSlackPixels = 4;
// Room around the view in which a picture reaching past the screen's edge is still seen.
constexpr int kBeyond = 64;
// A second and a half of play from beside a wall presses the creature against it and brings the
// camera to rest.
constexpr int kPressFrames = 96;

// The pixels of the creature's picture as the game draws it in the view, in the view's pixels; it
// may reach past the view's sides.
struct ScreenBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

bool drawnInView(ElementEntity& creature, const Camera& camera, int width, int height, ScreenBox& box)
{
    const int wide = width + 2 * kBeyond;
    const int high = height + 2 * kBeyond;
    LayerView around;
    around.compute(camera, 1.0, 1.0, 0, 0, wide, high, false, initDrawRecord());
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (!target || !target->makeRenderTarget(wide, high, true, true, false))
        return false;
    target->beginRenderToTarget();
    creature.drawBodyParts(around);
    target->endRenderToTarget();
    uint32_t* pixels = nullptr;
    target->readPixels(&pixels);
    if (!pixels)
        return false;
    bool any = false;
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            if ((pixels[static_cast<std::size_t>(y) * wide + x] >> 24) <= 20)
                continue;
            box.left = any ? std::min(box.left, x - kBeyond) : x - kBeyond;
            box.right = any ? std::max(box.right, x - kBeyond) : x - kBeyond;
            box.top = any ? std::min(box.top, y - kBeyond) : y - kBeyond;
            box.bottom = any ? std::max(box.bottom, y - kBeyond) : y - kBeyond;
            any = true;
        }
    }
    delete[] pixels;
    return any;
}

struct Wall {
    const char* name;
    Vector2 direction;
    KKeyCode key;
};

const Wall kWalls[] = {{"left", Vector2(-1.0, 0.0), kKeyLeft},
                       {"right", Vector2(1.0, 0.0), kKeyRight},
                       {"top", Vector2(0.0, -1.0), kKeyUp},
                       {"bottom", Vector2(0.0, 1.0), kKeyDown}};

class LevelEdgeContentTest : public ::testing::TestWithParam<std::string> {};

// Each wall is met on the start's row or column, beside the wall, and pressed against with the
// player's own keys.
TEST_P(LevelEdgeContentTest, APlayerPressedAgainstAWallOfOpenWaterMeetsTheEdgeOfTheView)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    ASSERT_TRUE(window.startLevel(GetParam(), 1, false));
    const Level* level = window.getLevel();
    ASSERT_NE(level, nullptr);
    const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getBody(), nullptr);
    const Vector2 start = player->getBodyOrigin();
    const int width = Options::getInstance()->getViewWidth();
    const int height = Options::getInstance()->getViewHeight();

    // The largest it grows to here, held just short of the goal, which would move it on.
    const double trigger = level->getTriggerArea();
    const double grown = std::min(contenttest::largestGrowth(*level, player->getArea(), trigger), 0.99 * trigger);
    for (const double area : {player->getArea(), grown}) {
        player->setArea(area);
        player->setDisplayedArea(area);
        for (const Wall& wall : kWalls) {
            SCOPED_TRACE(std::string("against the ") + wall.name + " wall at area " + std::to_string(area));
            const bool across = wall.direction.x != 0.0;
            const double edge = across ? (wall.direction.x < 0.0 ? level->getEdgeLeft() : level->getEdgeRight())
                                       : (wall.direction.y < 0.0 ? level->getEdgeTop() : level->getEdgeBottom());
            const double besideWall = edge - (across ? wall.direction.x : wall.direction.y) * player->getWidth();
            const Vector2 from = across ? Vector2(besideWall, start.y) : Vector2(start.x, besideWall);
            player->getBody()->SetTransform(
                b2Vec2(static_cast<float>(from.x * physicsScale), static_cast<float>(from.y * physicsScale)),
                player->getBody()->GetAngle());
            player->getBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            KInput::setKeyDown(wall.key, true);
            for (int frame = 0; frame < kPressFrames; ++frame) {
                if (window.isTipActive())
                    window.setTipActive(false);
                window.update();
            }
            KInput::setKeyDown(wall.key, false);
            ASSERT_FALSE(player->isDead());

            ScreenBox drawn;
            ASSERT_TRUE(drawnInView(*player, *window.getCamera(0), width, height, drawn));
            const int gaps[] = {drawn.left, width - 1 - drawn.right, drawn.top, height - 1 - drawn.bottom};
            const int towardWall = across ? (wall.direction.x < 0.0 ? 0 : 1) : (wall.direction.y < 0.0 ? 2 : 3);
            EXPECT_LE(gaps[towardWall], kSlackPixels) << "water the player cannot swim into shows beyond it";
            for (const int gap : gaps)
                EXPECT_GE(gap, 0) << "the creature is cut by the screen's edge";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OpenWater, LevelEdgeContentTest, ::testing::Values("jellyfish1", "grass1", "skullhoop1"),
                         contenttest::levelCaseName);

} // namespace
