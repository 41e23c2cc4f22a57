/*
 * Times one engine update for a crowd of 500 steered creatures in a walled level. The scene builds
 * the level, its engine and one layer, then a closed path and two areas, and gives each creature
 * its controllers before the layer receives it. Elements are started together once all are in
 * place. The benchmark first runs 200 untimed updates, then times single updates seen by one
 * camera. Nothing is drawn, so the figure covers thinking, moving and colliding rather than
 * rendering.
 */
#include "BenchWorld.h"

#include "game/app/player/Options.h"
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerAvoid.h"
#include "game/controllers/ControllerContinueDirection.h"
#include "game/controllers/ControllerEvade.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/controllers/ControllerPathFollow.h"
#include "game/controllers/ControllerRandomArea.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "game/world/Camera.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Path.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using benchworld::creature;
using benchworld::wallAt;
using benchworld::workspace;

// Builds a new controller on each call, so no two creatures share one. The affect entries go in
// before resolveAffectTypes(), the order the evade and attack controllers below follow too.
std::shared_ptr<ControllerAvoid> avoider()
{
    auto avoid = std::make_shared<ControllerAvoid>();
    avoid->addAffectAll(SizeCondition::kLargerEqual);
    avoid->setMaxSpeed(1.5);
    avoid->resolveAffectTypes();
    return avoid;
}

// 500 creatures of five behaviours in a walled pool with rocks, which one view shows whole: a
// school that swims by its headings, prey that flees the predators that hunt it, followers of a
// looping path and wanderers in two areas; all of them look ahead for obstacles when they think.
struct Reef {
    std::unique_ptr<Level> level;
    std::vector<std::shared_ptr<ElementEntity>> creatures;

    Reef()
    {
        // The first call makes the temporary user folder and fixes the frame step at 16 ms; later
        // calls return the same object.
        workspace();
        level = std::make_unique<Level>();
        auto* engine = new ElementEngine(nullptr);
        engine->setLevel(level.get());
        level->setElementEngine(engine);
        // The edges lie outside the walls: the side walls end at x = 740 and the upper and lower
        // ones at y = 540, so a creature meets a wall before it meets the edge.
        level->setEdges(-800, -600, 800, 600);
        Layer* layer = engine->addLayer();
        layer->addElement(wallAt(Vector2(0, -520), 1500, 40));
        layer->addElement(wallAt(Vector2(0, 520), 1500, 40));
        layer->addElement(wallAt(Vector2(-720, 0), 40, 1000));
        layer->addElement(wallAt(Vector2(720, 0), 40, 1000));
        for (const Vector2& rock : {Vector2(-300, -150), Vector2(250, 180), Vector2(0, 0)})
            layer->addElement(wallAt(rock, 90, 90));

        auto loop = std::make_shared<ElementPath>();
        loop->setName("loop");
        // Eight points stand 45 degrees apart on an ellipse of 450 by 330, each with two opposite
        // handles so the curve runs on without a kink. For i = 2 the angle is 90 degrees: the
        // point is (0, 330) and the outgoing handle (-117, 0).
        for (int i = 0; i < 8; ++i) {
            const double a = i * 45.0 * M_PI / 180.0;
            const Vector2 at(450.0 * std::cos(a), 330.0 * std::sin(a));
            const Vector2 tangent(-450.0 * std::sin(a) * 0.26, 330.0 * std::cos(a) * 0.26);
            loop->getPath()->addPoint(PZUI::SplinePoint{at, tangent * -1.0, tangent});
        }
        // The first point is added again as the ninth, which closes the loop, and only then is the
        // path cut into segments.
        loop->getPath()->addPoint(loop->getPath()->getPoint(0));
        loop->getPath()->segmentPath();
        level->addPath(loop);
        std::shared_ptr<ElementDefinedArea> areas[2];
        for (int i = 0; i < 2; ++i) {
            areas[i] = std::make_shared<ElementDefinedArea>();
            // The areas sit at (-400, 250) and (400, -250), in opposite quarters of the pool.
            areas[i]->setPosition(Vector2(i == 0 ? -400.0 : 400.0, 250.0 * (i == 0 ? 1 : -1)));
            areas[i]->setWidth(400);
            areas[i]->setHeight(400);
            areas[i]->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
            level->addDefinedArea(areas[i]);
        }

        // A constant seed gives the same layout on every run of one build. Adding a draw anywhere
        // in the set-up shifts all the positions and headings that follow it.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> x(-650.0, 650.0);
        std::uniform_real_distribution<double> y(-450.0, 450.0);
        std::uniform_real_distribution<double> heading(0.0, 360.0);
        const auto place = [&](const std::string& kind, double width) {
            auto one = creature(kind, width);
            one->setSteerFlag(true);
            // Starting points stay within 650 by 450, so even a predator of half-width 17 begins
            // clear of the walls, whose inner faces are at 700 and 500. Rocks and other creatures
            // are not checked, so overlaps at the start are possible.
            one->setPosition(Vector2(x(random), y(random)));
            one->setLevel(level.get());
            creatures.push_back(one);
            return one;
        };
        const auto wander = [&](ElementEntity& one) {
            auto mover = std::make_shared<ControllerMoveDirection>();
            mover->setDirection(heading(random));
            mover->setDirectionVariation(30.0);
            mover->setChangeDirectionMinPeriod(1.0);
            mover->setChangeDirectionMaxPeriod(3.0);
            mover->setMaxSpeed(1.5);
            one.addController(mover);
        };
        // The five groups add up to 130 + 100 + 40 + 110 + 120 = 500, the number in the
        // benchmark's name.
        for (int i = 0; i < 130; ++i) {
            auto fish = place("schoolfish", 18.0);
            fish->addController(avoider());
            wander(*fish);
        }
        for (int i = 0; i < 100; ++i) {
            auto prey = place("prey", 16.0);
            auto evade = std::make_shared<ControllerEvade>();
            // This must match the kind passed to place() for the hunters, because creature() uses
            // that string as both name and type. The same holds for "prey" in the attack
            // controller.
            evade->addAffect("predator");
            evade->resolveAffectTypes();
            prey->addController(avoider());
            prey->addController(evade);
            wander(*prey);
        }
        for (int i = 0; i < 40; ++i) {
            auto predator = place("predator", 34.0);
            auto attack = std::make_shared<ControllerAttack>();
            attack->addAffect("prey");
            attack->setMaxSpeed(2.0);
            attack->resolveAffectTypes();
            predator->addController(avoider());
            predator->addController(attack);
            predator->addController(std::make_shared<ControllerContinueDirection>());
        }
        for (int i = 0; i < 110; ++i) {
            auto follower = place("follower", 20.0);
            auto follow = std::make_shared<ControllerPathFollow>();
            follow->setPath(loop);
            follow->setLoop(true);
            follow->setType(ControllerPathFollow::kSteerAhead);
            follow->setAimAhead(2.0);
            follow->setPriority(0.5);
            follower->addController(avoider());
            follower->addController(follow);
        }
        for (int i = 0; i < 120; ++i) {
            auto wanderer = place("wanderer", 20.0);
            auto inArea = std::make_shared<ControllerRandomArea>();
            // Even and odd wanderers go to different areas, 60 to each.
            inArea->setArea(areas[i % 2]);
            wanderer->addController(avoider());
            wanderer->addController(inArea);
        }
        // Elements join the layer after their controllers are attached, and startElements() comes
        // last so that it finds the whole crowd.
        for (const auto& one : creatures)
            layer->addElement(one);
        engine->startElements();
    }

    ~Reef()
    {
        // The creatures were given a plain pointer to the level, so the references held here are
        // dropped before the level is destroyed.
        creatures.clear();
        level.reset();
    }
};

void BM_UpdateOf500CreaturesUnderEveryBehaviour(benchmark::State& state)
{
    Options::getInstance();
    Reef reef;
    ElementEngine* engine = reef.level->getElementEngine();
    Camera camera;
    camera.setZoom(2.5);
    const Camera* cameras[] = {&camera};
    // Past the start, when the crowds have met.
    for (int i = 0; i < 200; ++i)
        engine->update(cameras, 1);
    for (auto _ : state)
        engine->update(cameras, 1);
    // Read once after the loop, so it shows the list as the last update left it, not an average.
    state.counters["updated"] = static_cast<double>(ElementEngine::getUpdateList().size());
}
BENCHMARK(BM_UpdateOf500CreaturesUnderEveryBehaviour)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
