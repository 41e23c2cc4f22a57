#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/GroundUnder.h"

#include "KInput.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The floor a player meets under a surface rolls, and is built of many walls side by side, a few steps
// of it each: a body pushed along it must slide over the corners where they meet as over the floor
// itself, never catch on one.
namespace {

// How long a stretch of play the player's progress is read over, and the least share of its usual
// progress it makes in any such stretch.
constexpr int kStretchFrames = 15;
constexpr double kLeastProgressShare = 0.5;
// Where along the level it swims from and to, and in how long at the most.
constexpr double kFromX = -1800.0;
constexpr double kToX = 1800.0;
constexpr int kMostFrames = 1200;

// The top of the floor at x: the first wall a ray from high in the water straight down meets.
bool floorAt(const Level& level, double x, double& ground)
{
    return contenttest::groundUnder(level, Vector2(x, 200.0), ground);
}

bool touchesAWall(const ElementEntity& creature)
{
    for (b2ContactEdge* edge = creature.getBody()->GetContactList(); edge; edge = edge->next) {
        if (!edge->contact->IsTouching())
            continue;
        const std::shared_ptr<Element> other = PhysicsBridge::elementOf(
            edge->contact->GetFixtureA()->GetBody() == creature.getBody() ? edge->contact->GetFixtureB()
                                                                          : edge->contact->GetFixtureA());
        if (other && other->getElementType() == Element::kWall)
            return true;
    }
    return false;
}

class FloorSlideContentTest : public ::testing::TestWithParam<std::string> {};

// The player, alone in the level's first stretch, set down on the floor and steered along it with its
// keys as a player follows the floor: right, and down too where the floor ahead falls away, so that it
// is pressed against the floor through every dip and over every crest. It keeps up its pace all the way.
TEST_P(FloorSlideContentTest, APlayerSlidesAlongTheFloorThroughDipsAndOverCrestsWithoutCatching)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    ASSERT_TRUE(window.startLevel(GetParam(), 1, false));
    Level* level = window.getLevel();
    ASSERT_NE(level, nullptr);
    const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getBody(), nullptr);
    std::vector<std::shared_ptr<ElementEntity>> entities;
    level->getElementEngine()->collectEntities(entities);
    for (const auto& entity : entities) {
        if (entity != player)
            entity->removeQuietly();
    }

    // The dips and crests on the way: the lowest or the highest of the floor within 400 units either
    // way, at least this much below or above it 400 units off on both sides.
    constexpr double kLeastRise = 30.0;
    constexpr std::size_t kAround = 8;
    std::vector<double> heights;
    for (double x = kFromX; x <= kToX; x += 50.0) {
        double ground = 0.0;
        ASSERT_TRUE(floorAt(*level, x, ground)) << "no floor at x = " << x;
        heights.push_back(ground);
    }
    int dips = 0;
    int crests = 0;
    for (std::size_t i = kAround; i + kAround < heights.size(); ++i) {
        const auto first = heights.begin() + static_cast<std::ptrdiff_t>(i - kAround);
        const auto last = heights.begin() + static_cast<std::ptrdiff_t>(i + kAround + 1);
        const auto ends = std::minmax(heights[i - kAround], heights[i + kAround]);
        dips += heights[i] == *std::max_element(first, last) && heights[i] > ends.second + kLeastRise ? 1 : 0;
        crests += heights[i] == *std::min_element(first, last) && heights[i] < ends.first - kLeastRise ? 1 : 0;
    }
    ASSERT_GT(dips, 0) << "no dip on the way";
    ASSERT_GT(crests, 0) << "no crest on the way";

    double ground = 0.0;
    ASSERT_TRUE(floorAt(*level, kFromX, ground));
    const double resting = ground - 0.5 * player->getHeight();
    player->getBody()->SetTransform(
        b2Vec2(static_cast<float>(kFromX * physicsScale), static_cast<float>(resting * physicsScale)), 0.0f);
    player->getBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    std::vector<double> progress;
    int touching = 0;
    int frame = 0;
    double stretchFrom = kFromX;
    for (; frame < kMostFrames && player->getBodyOrigin().x < kToX; ++frame) {
        const Vector2 at = player->getBodyOrigin();
        double here = 0.0;
        double ahead = 0.0;
        floorAt(*level, at.x, here);
        floorAt(*level, at.x + player->getWidth(), ahead);
        KInput::setKeyDown(kKeyRight, true);
        KInput::setKeyDown(kKeyDown, ahead > here);
        if (window.isTipActive())
            window.setTipActive(false);
        window.update();
        ASSERT_FALSE(player->isDead());
        touching += touchesAWall(*player) ? 1 : 0;
        if (frame % kStretchFrames == kStretchFrames - 1) {
            progress.push_back(player->getBodyOrigin().x - stretchFrom);
            stretchFrom = player->getBodyOrigin().x;
        }
    }
    KInput::setKeyDown(kKeyRight, false);
    KInput::setKeyDown(kKeyDown, false);
    ASSERT_GE(player->getBodyOrigin().x, kToX)
        << "the player got no further than x = " << player->getBodyOrigin().x << " in " << kMostFrames << " frames";
    EXPECT_GT(touching, frame * 6 / 10) << "the player slid along the floor in only " << touching << " of " << frame
                                        << " frames";
    // Past the first stretches, in which it gathers pace.
    ASSERT_GT(progress.size(), 4u);
    std::vector<double> sorted(progress.begin() + 2, progress.end());
    std::sort(sorted.begin(), sorted.end());
    const double usual = sorted[sorted.size() / 2];
    for (std::size_t i = 2; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], kLeastProgressShare * usual)
            << "in frames " << i * kStretchFrames << " to " << (i + 1) * kStretchFrames << " the player moved on only "
            << progress[i] << " units, against a usual " << usual;
    }
    std::printf("%s: %d dips and %d crests, %d frames, %d touching the floor, progress per %d frames %.0f to %.0f\n",
                GetParam().c_str(), dips, crests, frame, touching, kStretchFrames, sorted.front(), sorted.back());
}

INSTANTIATE_TEST_SUITE_P(Seabeds, FloorSlideContentTest, ::testing::Values("lobster1", "crab1", "jump1", "sink1part1"),
                         contenttest::levelCaseName);

} // namespace
