#include "tests/tools/ContentGame.h"
#include "tests/tools/SubLevelArrival.h"
#include "tests/tools/TitleNamesakes.h"
#include "tools/contentgen/UprightKinds.h"

#include "game/effects/WaterArea.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Timer.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What floats or is placed as living sea life shows its right way up. A creature, person, craft,
// duck or platform (a sort whose picture has a clear up) is never drawn on its back for more than a
// moment: over ten seconds of a player holding still in every sub-level, as each level brings a
// player there, none is drawn more than 110 degrees from the screen's up for over half a second at a
// time, but while it turns round (the turn-around squashes and mirrors it for a fifth of a second).
// And a duck or a platform found on its back rights itself, as one does after a bump or a wave.
namespace {

using contenttest::comeInto;
using contenttest::kindOf;
using contenttest::subLevelNamesOf;

constexpr double kHoldStillSeconds = 10.0;
constexpr double kOnItsBack = 110.0;
constexpr double kLongestOnItsBack = 0.5;

// How far from the screen's up the entity's picture is drawn, in degrees (0 to 180): where its own
// up lands through the transform it is drawn with.
double drawnTilt(const ElementEntity& entity)
{
    const Matrix2x3 transform = entity.getTransform();
    // The picture's up, (0, -1) in its own frame, lands at (-m01, -m11); the screen's up is (0, -1).
    return std::atan2(std::fabs(transform.m01), transform.m11) * 180.0 / 3.14159265358979323846;
}

bool isTurningRound(const ElementEntity& entity) { return entity.getTurnFlip().active || entity.getTurnFlip2().active; }

// The creatures of the sub-level being played whose picture has a clear up.
std::vector<std::shared_ptr<ElementEntity>> uprightKindsIn(GameWindow& window)
{
    std::vector<std::shared_ptr<ElementEntity>> entities;
    window.getLevel()->getElementEngine()->collectEntities(entities);
    entities.erase(std::remove_if(entities.begin(), entities.end(),
                                  [](const auto& entity) {
                                      return entity->isPlayer() || entity->isRemoved() ||
                                             !contentgen::showsItsUp(kindOf(*entity));
                                  }),
                   entities.end());
    return entities;
}

// Plays on in the sub-level, the player holding still, for that long or until it leaves; false when it
// left.
template <typename EachFrame>
bool holdStill(GameWindow& window, const std::string& subLevel, double seconds, EachFrame eachFrame)
{
    const int frames = static_cast<int>(seconds / Timer::getFrameStep() + 0.5);
    for (int frame = 1; frame <= frames; ++frame) {
        // A tip waits to be read; closing it is not steering.
        if (window.isTipActive())
            window.setTipActive(false);
        window.update();
        if (window.isVictoryReached() || window.getLevel()->getName() != subLevel)
            return false;
        eachFrame(frame * Timer::getFrameStep());
    }
    return true;
}

class UprightContentTest : public ::testing::TestWithParam<std::string> {
protected:
    contenttest::ContentGame m_game;
};

TEST_P(UprightContentTest, NothingWithAClearUpLiesOnItsBack)
{
    ASSERT_TRUE(m_game.isOpen());
    GameWindow& window = m_game.window();
    const std::string level = GetParam();
    struct Watched {
        std::shared_ptr<ElementEntity> entity;
        double run = 0.0;
        double longest = 0.0;
        double from = 0.0;
        double longestFrom = 0.0;
        double worst = 0.0;
    };
    // Each kind of a sub-level once: how many lay on their backs too long, of how many, the longest
    // and when it began.
    struct Offence {
        int count = 0;
        int of = 0;
        double longest = 0.0;
        double from = 0.0;
        double worst = 0.0;
    };
    std::map<std::string, Offence> offences;
    int watchedInAll = 0;
    for (const std::string& subLevel : subLevelNamesOf(level)) {
        ASSERT_NO_FATAL_FAILURE(comeInto(window, level, subLevel));
        std::vector<Watched> watched;
        for (const auto& entity : uprightKindsIn(window))
            watched.push_back({entity});
        watchedInAll += static_cast<int>(watched.size());
        holdStill(window, subLevel, kHoldStillSeconds, [&](double seconds) {
            for (Watched& one : watched) {
                const ElementEntity& entity = *one.entity;
                // What is being swallowed is drawn at its eater's mouth; a turn-around squashes and
                // mirrors the picture for a moment.
                if (entity.isRemoved() || entity.isDead() || entity.isBeingSwallowed() || isTurningRound(entity))
                    continue;
                const double tilt = drawnTilt(entity);
                if (tilt <= kOnItsBack) {
                    one.run = 0.0;
                    continue;
                }
                if (one.run == 0.0)
                    one.from = seconds;
                one.run += Timer::getFrameStep();
                one.worst = std::max(one.worst, tilt);
                if (one.run > one.longest) {
                    one.longest = one.run;
                    one.longestFrom = one.from;
                }
            }
        });
        for (const Watched& one : watched) {
            Offence& offence = offences[subLevel + ": " + one.entity->getName()];
            ++offence.of;
            if (one.longest <= kLongestOnItsBack)
                continue;
            ++offence.count;
            if (one.longest > offence.longest) {
                offence.longest = one.longest;
                offence.from = one.longestFrom;
            }
            offence.worst = std::max(offence.worst, one.worst);
        }
    }
    int onTheirBacks = 0;
    for (const auto& offence : offences) {
        if (offence.second.count == 0)
            continue;
        onTheirBacks += offence.second.count;
        char text[160];
        std::snprintf(text, sizeof text, "%d of %d drawn up to %.0f degrees from upright, one for %.1f s from %.1f s",
                      offence.second.count, offence.second.of, offence.second.worst, offence.second.longest,
                      offence.second.from);
        ADD_FAILURE() << offence.first << ": " << text;
    }
    EXPECT_EQ(onTheirBacks, 0) << "of " << watchedInAll << " with a clear up in " << level;
}

INSTANTIATE_TEST_SUITE_P(, UprightContentTest, ::testing::ValuesIn(contenttest::levelCases()),
                         contenttest::levelCaseName);

// The surface runs in waves only round a player's view and lies calm elsewhere: moves as many of the
// floaters as fit a width and a half apart onto the waves, each at its own height; how many.
int spreadOverTheWaves(GameWindow& window, const std::vector<std::shared_ptr<ElementEntity>>& floaters)
{
    const WaterAreas* waters = window.getLevel()->getWaterAreas();
    const Vector2 first = floaters.front()->getPosition();
    const WaterArea* water = waters ? waters->getArea(waters->findAreaIndex(first.x, first.y)) : nullptr;
    if (!water)
        return 0;
    double widest = 0.0;
    for (const auto& floater : floaters)
        widest = std::max(widest, floater->getWidth());
    const double apart = 1.5 * widest;
    // The wave strip's first segment lies flat.
    const double right = water->getStripLeftX() + (water->getPointCount() - 1) * WaterArea::kSegment;
    double x = water->getStripLeftX() + WaterArea::kSegment + apart;
    int spread = 0;
    for (const auto& floater : floaters) {
        if (x > right - apart)
            break;
        b2Body* body = floater->getBody();
        body->SetTransform(b2Vec2(static_cast<float>(x * physicsScale), body->GetPosition().y), body->GetAngle());
        x += apart;
        ++spread;
    }
    return spread;
}

// A duck or a platform knocked onto its back (turned about its middle, at rest, as a hard bump or a
// breaking wave leaves it) turns upright again within a few seconds, in calm water and in the waves:
// where the level lays it, and spread over the waves round a player's view.
TEST(FloatersContentTest, DucksAndPlatformsRightThemselves)
{
    constexpr double kSettleSeconds = 1.0;
    constexpr double kRightingSeconds = 4.0;
    constexpr double kUpright = 45.0;
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    const struct {
        const char* level;
        const char* sort;
    } kFloaters[] = {{"ducky1", "rubberducky"}, {"iceburg2", "oilplatform"}, {"plankton1part1", "oilplatform"}};
    int knocked = 0;
    for (const auto& floaters : kFloaters) {
        for (const bool overTheWaves : {false, true}) {
            for (const double over : {150.0, -170.0}) {
                const std::string subLevel = subLevelNamesOf(floaters.level).front();
                SCOPED_TRACE(std::string(floaters.level) + (overTheWaves ? " over the waves" : "") + " turned " +
                             std::to_string(static_cast<int>(over)));
                ASSERT_NO_FATAL_FAILURE(comeInto(window, floaters.level, subLevel));
                std::vector<std::shared_ptr<ElementEntity>> turned;
                for (const auto& entity : uprightKindsIn(window)) {
                    if (kindOf(*entity) == floaters.sort && entity->getBody())
                        turned.push_back(entity);
                }
                ASSERT_FALSE(turned.empty());
                if (overTheWaves)
                    turned.resize(static_cast<std::size_t>(spreadOverTheWaves(window, turned)));
                ASSERT_FALSE(turned.empty());
                ASSERT_TRUE(holdStill(window, subLevel, kSettleSeconds, [](double) {}));
                for (const auto& entity : turned) {
                    b2Body* body = entity->getBody();
                    if (!body)
                        continue;
                    body->SetTransform(body->GetPosition(),
                                       body->GetAngle() + static_cast<float>(over * 3.14159265358979 / 180.0));
                    body->SetAngularVelocity(0.0f);
                    body->SetAwake(true);
                }
                knocked += static_cast<int>(turned.size());
                ASSERT_TRUE(holdStill(window, subLevel, kRightingSeconds, [](double) {}));
                for (const auto& entity : turned) {
                    if (entity->isRemoved() || entity->isDead())
                        continue;
                    EXPECT_LE(drawnTilt(*entity), kUpright)
                        << entity->getName() << " at (" << entity->getPosition().x << ", " << entity->getPosition().y
                        << ") still lies on its back";
                }
            }
        }
    }
    EXPECT_GT(knocked, 20);
}

} // namespace
