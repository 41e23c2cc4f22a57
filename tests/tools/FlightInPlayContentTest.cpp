#include "game/controllers/ControllerAttack.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Timer.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/SubLevelArrival.h"
#include "tests/tools/SurfaceBand.h"
#include "tools/contentgen/FlyingKinds.h"
#include "tools/contentgen/ListedLevels.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What flies stays in the air in play: in every sub-level of the lists, with a player swimming at the
// surface and holding still (where it comes in, then under each aircraft that goes for it), the lowest
// point of every aircraft's figure stays above the band of surface drawn under the horizon, frame by
// frame, from the moment it is above it (as laid, or once a carrier has launched it and it has climbed
// out, which takes seconds), whatever steers it or bumps it, and so does every bird laid in flight; an
// aircraft shot down bursts there, in the air. Shots fly on into the water and burst where they strike.
namespace {

constexpr double kHoldingStillSeconds = 5.0;
constexpr double kUnderAnAttackerSeconds = 3.0;
// What a carrier launches takes off through the band within this.
constexpr double kTakingOffSeconds = 4.0;
// How often the sub-level is searched for what has been launched since.
constexpr int kSearchUpdates = 10;

struct Flyer {
    std::shared_ptr<ElementEntity> entity;
    // Above the band since, as laid or once it has climbed there.
    bool watched = false;
    bool gone = false;
    bool swallowed = false;
    Vector2 last;
    double since = 0.0;
};

// The deepest a kind came into the band in one sub-level, and where.
struct Dip {
    double depth = -1.0;
    Vector2 at;
    double bandHeight = 0.0;
    double seconds = 0.0;
    std::string doing;
};

class FlightWatch {
public:
    FlightWatch(GameWindow& window, Level& level) : m_window(window), m_level(level) {}

    // What the level lays that flies, birds in flight and aircraft anywhere; false for none over water
    // that shows its surface.
    bool findLaid()
    {
        search(true);
        for (const Flyer& flyer : m_flyers) {
            if (contenttest::surfaceAreaUnder(m_level, flyer.last.x))
                return true;
        }
        return false;
    }

    // Game time for that long with the player swimming at the surface, still, at x.
    void holdStill(double x, double seconds, const std::string& what)
    {
        const WaterArea* water = contenttest::surfaceAreaUnder(m_level, x);
        if (!water)
            return;
        ElementEntity& player = *m_window.getPlayer(0);
        b2Body* body = player.getBody();
        const Vector2 at(x, water->getRestSurfaceY() + 0.5 * player.getHeight());
        body->SetTransform(b2Vec2(static_cast<float>(at.x * physicsScale), static_cast<float>(at.y * physicsScale)),
                           body->GetAngle());
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        player.setPosition(at);
        const int updates = static_cast<int>(seconds / Timer::getFrameStep() + 0.5);
        for (int update = 0; update < updates && isPlaying(); ++update) {
            if (m_window.isTipActive())
                m_window.setTipActive(false);
            m_window.update();
            m_seconds += Timer::getFrameStep();
            if (update % kSearchUpdates == 0)
                search(false);
            look(what);
        }
    }

    bool isPlaying() const { return m_window.getLevel() == &m_level && !m_window.getPlayer(0)->isDead(); }

    // The aircraft still there that go for a player.
    std::vector<std::shared_ptr<ElementEntity>> attackers() const
    {
        std::vector<std::shared_ptr<ElementEntity>> found;
        const ElementEntity& player = *m_window.getPlayer(0);
        for (const Flyer& flyer : m_flyers) {
            for (int i = 0; flyer.watched && !flyer.gone && i < flyer.entity->getControllerCount(); ++i) {
                const auto* attack = dynamic_cast<const ControllerAttack*>(flyer.entity->getController(i).get());
                if (attack && attack->affects(player)) {
                    found.push_back(flyer.entity);
                    break;
                }
            }
        }
        return found;
    }

    int watched() const
    {
        int count = 0;
        for (const Flyer& flyer : m_flyers)
            count += flyer.watched ? 1 : 0;
        return count;
    }
    int bursts() const { return m_bursts; }
    const std::map<std::string, Dip>& dips() const { return m_dips; }

private:
    // Birds and aircraft, new since the last search; not the shots, which die on a wall where a flyer
    // turns away from one. A bird rests on the water and takes off through the band: only one laid in
    // flight is watched.
    void search(bool laid)
    {
        std::vector<std::shared_ptr<ElementEntity>> entities;
        m_level.getElementEngine()->collectEntities(entities);
        for (const auto& entity : entities) {
            if (!entity->getSteerFlagB() || entity->isPlayer() || entity->diesOnWall() || entity->isDead() ||
                !m_seen.insert(entity.get()).second)
                continue;
            if (!laid && contentgen::restsAfloat(entity->getName()))
                continue;
            m_flyers.push_back(Flyer{entity, false, false, false, entity->getPosition(), m_seconds});
            if (laid && contentgen::restsAfloat(entity->getName()))
                m_flyers.back().watched = isAboveTheBand(*entity);
        }
    }

    // The band is drawn as high wherever a player swims along the surface.
    double bandTop(const WaterArea& water)
    {
        auto found = m_bandTops.find(&water);
        if (found == m_bandTops.end())
            found = m_bandTops.emplace(&water, contenttest::drawnBandTop(water, 0.0)).first;
        return found->second;
    }

    // How far the lowest point of its figure lies below the band's top (above it when negative).
    double depthInTheBand(const ElementEntity& flyer, const WaterArea& water)
    {
        return flyer.getPosition().y + contenttest::lowestBelowMiddle(flyer) - bandTop(water);
    }

    bool isAboveTheBand(const ElementEntity& flyer)
    {
        const WaterArea* water = contenttest::surfaceAreaUnder(m_level, flyer.getPosition().x);
        return water && depthInTheBand(flyer, *water) < 0.0;
    }

    void look(const std::string& what)
    {
        for (Flyer& flyer : m_flyers) {
            const ElementEntity& entity = *flyer.entity;
            if (flyer.gone)
                continue;
            if (entity.isDead() || entity.isRemoved()) {
                flyer.gone = true;
                // Shot down where it flew; what is eaten goes in a mouth.
                const WaterArea* water = contenttest::surfaceAreaUnder(m_level, flyer.last.x);
                if (flyer.watched && !flyer.swallowed && water && entity.isInsideLevel()) {
                    ++m_bursts;
                    note(entity.getName(), *water, flyer.last, flyer.last.y - bandTop(*water), "bursting");
                }
                continue;
            }
            flyer.swallowed = entity.isBeingSwallowed();
            flyer.last = entity.getPosition();
            const bool aircraft = !contentgen::restsAfloat(entity.getName());
            if (!flyer.watched && aircraft)
                flyer.watched = isAboveTheBand(entity);
            const WaterArea* water = contenttest::surfaceAreaUnder(m_level, flyer.last.x);
            if (flyer.swallowed || !water)
                continue;
            if (flyer.watched)
                note(entity.getName(), *water, flyer.last, depthInTheBand(entity, *water), what);
            else if (aircraft && m_seconds - flyer.since > kTakingOffSeconds)
                note(entity.getName(), *water, flyer.last, depthInTheBand(entity, *water), "still taking off");
        }
    }

    void note(const std::string& kind, const WaterArea& water, const Vector2& at, double depth, const std::string& what)
    {
        if (depth < 0.0)
            return;
        Dip& dip = m_dips[kind];
        if (depth > dip.depth)
            dip = Dip{depth, at, water.getRestSurfaceY() - bandTop(water), m_seconds, what};
    }

    GameWindow& m_window;
    Level& m_level;
    std::vector<Flyer> m_flyers;
    std::set<const ElementEntity*> m_seen;
    std::map<const WaterArea*, double> m_bandTops;
    std::map<std::string, Dip> m_dips;
    double m_seconds = 0.0;
    int m_bursts = 0;
};

TEST(FlightInPlayContentTest, WhatFliesStaysAboveTheSurfaceBandWhileAPlayerWaitsAtTheSurface)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    int watched = 0;
    int bursts = 0;
    int attackers = 0;
    std::set<std::string> seen;
    for (const std::string& name : contentgen::listedLevels()) {
        for (const std::string& subLevel : contenttest::subLevelNamesOf(name)) {
            if (!seen.insert(subLevel).second)
                continue;
            SCOPED_TRACE(name + " " + subLevel);
            contenttest::comeInto(window, name, subLevel);
            Level& level = *window.getLevel();
            if (!level.isSideScroll())
                continue;
            FlightWatch watch(window, level);
            if (!watch.findLaid())
                continue;
            watch.holdStill(window.getPlayer(0)->getPosition().x, kHoldingStillSeconds,
                            "with the player holding still");
            for (const auto& attacker : watch.attackers()) {
                if (!watch.isPlaying())
                    break;
                if (attacker->isDead() || attacker->isRemoved())
                    continue;
                ++attackers;
                watch.holdStill(attacker->getPosition().x, kUnderAnAttackerSeconds,
                                "over the player under " + attacker->getName());
            }
            watched += watch.watched();
            bursts += watch.bursts();
            for (const auto& [kind, dip] : watch.dips()) {
                ADD_FAILURE() << kind << " " << dip.doing << " at (" << std::lround(dip.at.x) << ", "
                              << std::lround(dip.at.y) << ") after " << std::lround(dip.seconds) << " s comes "
                              << std::lround(dip.depth) << " units into the band drawn " << std::lround(dip.bandHeight)
                              << " units over the water";
            }
        }
    }
    // The aircraft of the sky and the shipping lanes, those the carriers of Jet Stream launch, and the
    // gulls of Leap of Faith; the attack helicopters and fighter jets that go for a player, and what
    // their shots bring down.
    EXPECT_GT(watched, 250);
    EXPECT_GT(attackers, 30);
    EXPECT_GT(bursts, 10);
}

} // namespace
