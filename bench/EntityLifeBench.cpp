/*
 * Times two things in a pool of 500 fish and one player: a whole engine update, and the look-ahead
 * cast of a single fish. The fish are clones of one prototype, each with a controller that keeps a
 * wandering heading and another that casts a ray through the engine when it thinks. The update
 * benchmark holds a key down so that the player keeps steering. The ray benchmark runs no updates,
 * so its casts go through a world that stays as it was built.
 */
#include "BenchWorld.h"

#include "game/app/player/Options.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include "KInput.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using benchworld::circleSet;
using benchworld::creature;
using benchworld::wallAt;
using benchworld::workspace;

// What an avoiding creature does when it thinks: looks ahead for the nearest obstacle.
class LookoutController : public EntityController {
public:
    // The period bounds are seconds. At the 16 ms step they come to roughly 9 to 16 updates, so
    // the thinking of the 500 fish is spread over many updates.
    LookoutController()
    {
        addAffectAll(SizeCondition::kAll);
        setUpdatePeriod(0.15, 0.25);
    }
    void think(const EntityController*) override
    {
        std::shared_ptr<Element> hit;
        Vector2 point;
        Vector2 normal;
        // The hit, point and normal are thrown away, since the cast is here for its cost. Without
        // a level or an engine the controller does nothing.
        if (m_level && m_level->getElementEngine())
            m_level->getElementEngine()->castFutureRay(*this, 1.0, 20.0, hit, point, normal);
    }
    // Reports the avoiding kind's id, so code that sorts controllers by id takes this one for an
    // avoider.
    int getTypeId() const override { return kAvoid; }
    std::shared_ptr<EntityController> clone() const override
    {
        // The copy constructor is private, which std::make_shared could not reach, so the copy is
        // made with new inside the class.
        return std::shared_ptr<EntityController>(new LookoutController(*this));
    }

private:
    LookoutController(const LookoutController&) = default;
};

// 500 fish that swim by their headings and look ahead when they think, in a walled pool that one
// view shows whole, and the player's creature steered from the keyboard among them.
struct Pool {
    std::unique_ptr<Level> level;
    // Kept in the order of creation; the ray benchmark walks through it to collect the lookouts.
    std::vector<std::shared_ptr<ElementEntity>> fish;
    std::shared_ptr<ElementEntity> player;

    Pool()
    {
        workspace();
        level = std::make_unique<Level>();
        auto* engine = new ElementEngine(nullptr);
        engine->setLevel(level.get());
        level->setElementEngine(engine);
        level->setEdges(-700, -500, 700, 500);
        Layer* layer = engine->addLayer();
        layer->addElement(wallAt(Vector2(0, -420), 1200, 40));
        layer->addElement(wallAt(Vector2(0, 420), 1200, 40));
        layer->addElement(wallAt(Vector2(-620, 0), 40, 800));
        layer->addElement(wallAt(Vector2(620, 0), 40, 800));

        // The prototype is set up completely, rules resolved, before the first clone is taken. It
        // is not added to the layer itself, so the pool holds just the 500 clones and the player.
        auto prototype = creature("benchfish", 20.0);
        prototype->setSteerFlag(true);
        prototype->setMouthShapes(circleSet(Vector2(0.4, 0), 0.2));
        prototype->addInteractionRule("benchfish", SizeCondition::kAll, InteractionRule::kBump, false, 0);
        prototype->resolveInteractionRules();
        std::mt19937 random(3);
        // The walls' inner faces are at x = 600 and y = 400, so a fish of width 20 placed within
        // 560 by 360 starts at least 30 units away from them.
        std::uniform_real_distribution<double> x(-560.0, 560.0);
        std::uniform_real_distribution<double> y(-360.0, 360.0);
        std::uniform_real_distribution<double> heading(0.0, 360.0);
        for (int i = 0; i < 500; ++i) {
            std::shared_ptr<ElementEntity> one = prototype->cloneShared();
            one->setPosition(Vector2(x(random), y(random)));
            one->setLevel(level.get());
            auto mover = std::make_shared<ControllerMoveDirection>();
            mover->setDirection(heading(random));
            mover->setDirectionVariation(30.0);
            mover->setChangeDirectionMinPeriod(1.0);
            mover->setChangeDirectionMaxPeriod(3.0);
            mover->setMaxSpeed(1.5);
            one->addController(mover);
            // The lookout goes in second, after the mover. BM_LookAheadRaysPerEntity fetches it
            // with getController(1), so a change of order here must be made there too.
            one->addController(std::make_shared<LookoutController>());
            layer->addElement(one);
            fish.push_back(one);
        }

        player = creature("benchplayer", 40.0);
        player->setPlayer(true);
        player->setControlParam(140.0);
        player->setMouthShapes(circleSet(Vector2(0.45, 0), 0.2));
        // The player is 40 wide and the fish 20, so the rule for smaller ones applies to them from
        // the start.
        player->addInteractionRule("benchfish", SizeCondition::kSmaller, InteractionRule::kEat, false, 1);
        player->resolveInteractionRules();
        auto steering = std::make_shared<ControllerGreyGoo>();
        steering->addAffectAll(SizeCondition::kAll);
        player->addController(steering);
        player->setLevel(level.get());
        layer->addElement(player);
        engine->startElements();
    }

    ~Pool()
    {
        // The shared references go first, as the entities were given a plain pointer to the level.
        fish.clear();
        player.reset();
        level.reset();
    }
};

void BM_UpdateWith500ControlledEntitiesAndAPlayer(benchmark::State& state)
{
    Options::getInstance();
    // Key state is global. The key is held before the first update and released at the end, so
    // that a later benchmark in the same process does not start with it down.
    KInput::setKeyDown(kKeyRight, true);
    Pool pool;
    ElementEngine* engine = pool.level->getElementEngine();
    Camera camera;
    camera.setZoom(2.0);
    const Camera* cameras[] = {&camera};
    // Ten untimed updates take the scene past its first frames.
    for (int i = 0; i < 10; ++i)
        engine->update(cameras, 1);
    for (auto _ : state)
        engine->update(cameras, 1);
    state.counters["updated"] = static_cast<double>(ElementEngine::getUpdateList().size());
    KInput::setKeyDown(kKeyRight, false);
}
BENCHMARK(BM_UpdateWith500ControlledEntitiesAndAPlayer)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One entity's three look-ahead rays through the same crowded world.
void BM_LookAheadRaysPerEntity(benchmark::State& state)
{
    Options::getInstance();
    Pool pool;
    ElementEngine* engine = pool.level->getElementEngine();
    std::vector<std::shared_ptr<EntityController>> lookouts;
    for (const auto& one : pool.fish)
        lookouts.push_back(one->getController(1));
    std::shared_ptr<Element> hit;
    Vector2 point;
    Vector2 normal;
    std::size_t next = 0;
    for (auto _ : state) {
        // The index wraps round: cast 500 uses fish 0 again. Going through the whole crowd
        // averages over open water, neighbours and walls instead of timing one lucky spot.
        engine->castFutureRay(*lookouts[next++ % lookouts.size()], 1.0, 20.0, hit, point, normal);
        // Keeps the compiler from treating the result of the cast as unused.
        benchmark::DoNotOptimize(hit.get());
    }
}
BENCHMARK(BM_LookAheadRaysPerEntity);

} // namespace

BENCHMARK_MAIN();
