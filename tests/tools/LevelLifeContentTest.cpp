#include "tests/tools/ContentGame.h"
#include "tests/tools/GroundUnder.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/controllers/ControllerPathFollow.h"
#include "game/controllers/ControllerRandomArea.h"
#include "game/controllers/EntityController.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Matrix2x3f.h"
#include "pzui/Path.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Every level of the list started as the level select starts it and then left alone: no key, no
// mouse, for ten seconds of game time. The sea must not freeze: the creatures the level sets moving
// keep swimming, walking or flying, most of its swimmers are under way when the ten seconds are up,
// and every creature drawn by a skeleton has changed its pose. Each level starts from the same
// random numbers, so what one level draws never decides whether another passes.
namespace {

constexpr double kLeftAloneSeconds = 10.0;
// Under way: at least this many of its own widths per second.
constexpr double kUnderWayWidthsPerSecond = 0.1;
// More than half: a wanderer that has reached the point it chose rests there a moment.
constexpr double kMostSwimmers = 0.5;
// Moved: half its own width over the ten seconds, or, for the large and slow, this far. A frozen
// creature moves not at all; a wanderer may have chosen a point close by.
constexpr double kPlainlyMoved = 60.0;
constexpr uint32_t kLevelSeed = 1;

// The movement controllers a level gives its creatures.
bool isLevelGiven(int typeId)
{
    return typeId == EntityController::kMoveDirection || typeId == EntityController::kPathFollow ||
           typeId == EntityController::kRandomArea;
}

bool hasLevelGivenMovement(const ElementEntity& entity)
{
    for (int i = 0; i < entity.getControllerCount(); ++i) {
        if (isLevelGiven(entity.getController(i)->getTypeId()))
            return true;
    }
    return false;
}

// Every bone's place in its parent, in one list: two lists differ when the pose has changed.
void collectPose(const BoneInstance* bone, std::vector<float>& pose)
{
    if (!bone)
        return;
    const Matrix2x3f& transform = bone->getLocalTransform();
    pose.insert(pose.end(), {transform.m00, transform.m01, transform.m02, transform.m10, transform.m11, transform.m12});
    for (const auto& child : bone->getChildren())
        collectPose(child.get(), pose);
}

struct Watched {
    std::shared_ptr<ElementEntity> entity;
    Vector2 start;
    Vector2 last;
    double travelled = 0.0;
    double startAngle = 0.0;
    std::vector<float> startPose;
    bool moves = false;
};

std::vector<float> poseOf(const ElementEntity& entity)
{
    std::vector<float> pose;
    if (const SkeletonInstance* skeleton = entity.getSkeletonInstance())
        collectPose(skeleton->getRoot(), pose);
    return pose;
}

// A creature that swims under its own power, below the surface.
bool isSwimmer(const ElementEntity& entity, const Level& level)
{
    if (entity.isInanimate() || entity.isPlayer() || !entity.getSkeletonInstance() || !entity.getSteerFlag())
        return false;
    return !level.isSideScroll() || entity.getTop() > level.getWaterLevel();
}

// Each level a case of its own, from a fresh game.
class LevelLeftAloneContentTest : public ::testing::TestWithParam<std::string> {
protected:
    contenttest::ContentGame m_game;
};

TEST_P(LevelLeftAloneContentTest, KeepsItsCreaturesMoving)
{
    ASSERT_TRUE(m_game.isOpen());
    const std::string name = GetParam();
    const int updates = static_cast<int>(kLeftAloneSeconds / Timer::getFrameStep() + 0.5);
    seedRandomDraw(kLevelSeed);
    ASSERT_TRUE(m_game.window().startLevel(name, 1, false));
    Level* level = m_game.window().getLevel();
    ASSERT_NE(level, nullptr);
    std::vector<std::shared_ptr<ElementEntity>> entities;
    level->getElementEngine()->collectEntities(entities);
    std::vector<Watched> watched;
    for (const auto& entity : entities) {
        if (entity->isPlayer())
            continue;
        watched.push_back({entity, entity->getPosition(), entity->getPosition(), 0.0, entity->getAngle(),
                           poseOf(*entity), hasLevelGivenMovement(*entity)});
    }
    for (int frame = 0; frame < updates; ++frame) {
        // A tip waits to be read; closing it is not steering.
        if (m_game.window().isTipActive())
            m_game.window().setTipActive(false);
        m_game.window().update();
        if (frame % 25 != 0)
            continue;
        for (Watched& one : watched) {
            one.travelled += (one.entity->getPosition() - one.last).length();
            one.last = one.entity->getPosition();
        }
    }
    ASSERT_EQ(m_game.window().getLevel(), level) << "the level moved on without a player";

    int swimmers = 0;
    int underWay = 0;
    int movers = 0;
    for (const Watched& one : watched) {
        const ElementEntity& entity = *one.entity;
        if (entity.isDead() || entity.isRemoved())
            continue;
        if (one.moves) {
            ++movers;
            const std::shared_ptr<EntityController>& active = entity.getActiveController();
            EXPECT_GE(one.travelled, std::min(0.5 * entity.getWidth(), kPlainlyMoved))
                << entity.getName() << " was set moving but stayed at (" << one.start.x << ", " << one.start.y
                << "), steered by " << (active ? active->getTypeId() : -1);
        }
        if (entity.getSkeletonInstance() && !entity.isInanimate()) {
            const bool posed = poseOf(entity) != one.startPose || entity.getPosition().x != one.start.x ||
                               entity.getPosition().y != one.start.y || entity.getAngle() != one.startAngle;
            EXPECT_TRUE(posed) << entity.getName() << " at (" << one.start.x << ", " << one.start.y
                               << ") never changed its pose";
        }
        if (isSwimmer(entity, *level)) {
            ++swimmers;
            underWay += entity.getVelocity().length() >= kUnderWayWidthsPerSecond * entity.getWidth() ? 1 : 0;
        }
    }
    std::printf("%s: %d of %d swimmers under way, %d set moving\n", name.c_str(), underWay, swimmers, movers);
    EXPECT_GT(underWay, kMostSwimmers * swimmers) << underWay << " of " << swimmers << " swimmers under way";
}

INSTANTIATE_TEST_SUITE_P(, LevelLeftAloneContentTest, ::testing::ValuesIn(contenttest::levelCases()),
                         contenttest::levelCaseName);

// How far the feet of a walker whose middle is at `at` stand above the ground (below it when
// negative).
double feetAboveGround(const Level& level, const ElementEntity& walker, const Vector2& at)
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    walker.getImageRect(left, top, right, bottom);
    // From above its head: a walker sunk a little into the ground still stands on that ground.
    double ground = 0.0;
    if (!contenttest::groundUnder(level, Vector2(at.x, at.y + top), ground))
        return -1e9;
    return ground - (at.y + bottom);
}

// A creature that walks and never swims belongs on the floor: the way it walks runs over the
// floor at its feet, it wanders in no area above the floor, and it stands on the floor after some
// seconds of play, also when the game has carried it into a later sub-level. (A level of open water
// has no floor, and no walker.)
TEST(LevelLifeContentTest, EveryWalkerKeepsToTheFloor)
{
    // Walking over the bends of the seabed its feet leave it a little, or sink a little into the
    // sand; more shows it afloat, or buried.
    constexpr double kMostGapInWidths = 0.2;
    constexpr double kMostSunkInWidths = 0.4;
    constexpr double kPlaySeconds = 8.0;
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    int walkers = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        ASSERT_TRUE(game.window().startLevel(name, 1, false)) << name;
        const MultiLevelDef* multiLevel = game.window().getMultiLevel();
        for (int index = 0; index < multiLevel->getSubLevelCount(); ++index) {
            // Every sub-level as each level reaches it, with what the game carries into it.
            const std::string subLevel = multiLevel->getSubLevel(index)->getName();
            SCOPED_TRACE(name + " " + subLevel);
            game.window().startSubLevel(subLevel);
            Level* level = game.window().getLevel();
            ASSERT_EQ(level->getName(), subLevel);
            std::vector<std::shared_ptr<ElementEntity>> entities;
            level->getElementEngine()->collectEntities(entities);
            std::vector<std::shared_ptr<ElementEntity>> onFoot;
            for (const auto& entity : entities) {
                if (entity->walksUnderWater() && !entity->isDead() && !entity->isRemoved())
                    onFoot.push_back(entity);
            }
            auto expectOnTheFloor = [&](const ElementEntity& walker, const Vector2& at, const char* what) {
                const double gap = feetAboveGround(*level, walker, at);
                EXPECT_LE(gap, kMostGapInWidths * walker.getWidth())
                    << walker.getName() << " " << what << " (" << at.x << ", " << at.y << ") afloat, its feet " << gap
                    << " over the floor";
                EXPECT_GE(gap, -kMostSunkInWidths * walker.getWidth())
                    << walker.getName() << " " << what << " (" << at.x << ", " << at.y << ") sunk " << -gap
                    << " into the floor";
            };
            for (const auto& walker : onFoot) {
                for (int i = 0; i < walker->getControllerCount(); ++i) {
                    const EntityController* controller = walker->getController(i).get();
                    if (const auto* follower = dynamic_cast<const ControllerPathFollow*>(controller)) {
                        const PZUI::Path& way = *follower->getPath()->getPath();
                        for (int step = 0; step <= 40; ++step)
                            expectOnTheFloor(*walker, way.getPositionAt(step / 40.0), "walks a way through");
                    }
                    if (const auto* wanderer = dynamic_cast<const ControllerRandomArea*>(controller)) {
                        const ElementDefinedArea& area = *wanderer->getArea();
                        for (int step = 0; step <= 10; ++step) {
                            const double x = area.getLeft() + (area.getRight() - area.getLeft()) * step / 10.0;
                            expectOnTheFloor(*walker, Vector2(x, area.getTop()), "wanders up to");
                            expectOnTheFloor(*walker, Vector2(x, area.getBottom()), "wanders down to");
                        }
                    }
                }
            }
            if (onFoot.empty())
                continue;
            walkers += static_cast<int>(onFoot.size());
            for (int frame = 0; frame < static_cast<int>(kPlaySeconds / Timer::getFrameStep()); ++frame) {
                if (game.window().isTipActive())
                    game.window().setTipActive(false);
                game.window().update();
            }
            ASSERT_EQ(game.window().getLevel(), level) << "the level moved on without a player";
            for (const auto& walker : onFoot) {
                if (!walker->isDead() && !walker->isRemoved())
                    expectOnTheFloor(*walker, walker->getPosition(), "stands at");
            }
        }
    }
    EXPECT_GT(walkers, 20);
}

} // namespace
