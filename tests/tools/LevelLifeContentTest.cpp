#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/controllers/EntityController.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/Matrix2x3f.h"
#include "pzui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Every level of the list started as the level select starts it and then left alone: no key, no
// mouse, for ten seconds of game time. The sea must not freeze: the creatures the level sets moving
// keep swimming, walking or flying, most of its swimmers are under way when the ten seconds are up,
// and every creature drawn by a skeleton has changed its pose.
namespace {

constexpr double kLeftAloneSeconds = 10.0;
// Under way: at least this many of its own widths per second.
constexpr double kUnderWayWidthsPerSecond = 0.1;
constexpr double kMostSwimmers = 0.6;
// Moved: as far as its own width over the ten seconds, or, for the large and slow, this far.
constexpr double kPlainlyMoved = 120.0;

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

TEST(LevelLifeContentTest, EveryLevelLeftAloneKeepsItsCreaturesMoving)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    const std::vector<std::string> names = contentgen::listedLevels();
    ASSERT_EQ(names.size(), 73u);
    const int updates = static_cast<int>(kLeftAloneSeconds / Timer::getFrameStep() + 0.5);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.window().startLevel(name, 1, false));
        Level* level = game.window().getLevel();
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
            if (game.window().isTipActive())
                game.window().setTipActive(false);
            game.window().update();
            if (frame % 25 != 0)
                continue;
            for (Watched& one : watched) {
                one.travelled += (one.entity->getPosition() - one.last).length();
                one.last = one.entity->getPosition();
            }
        }
        ASSERT_EQ(game.window().getLevel(), level) << "the level moved on without a player";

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
                EXPECT_GE(one.travelled, std::min(entity.getWidth(), kPlainlyMoved))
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
        EXPECT_GE(underWay, kMostSwimmers * swimmers) << underWay << " of " << swimmers << " swimmers under way";
    }
}

} // namespace
