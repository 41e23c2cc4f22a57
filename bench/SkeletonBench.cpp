// Skeleton creatures: the natural-size measurement of 62 skeletons (the fast one, and the reference
// that renders every pose into a 4096 x 4096 picture, for one skeleton), and posing and drawing 200
// animated creatures per frame on the software renderer.
#include "game/entities/AnimKinds.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Timer.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// With creature i using skeleton i % 62, the 200 creatures give the first 14 skeletons four users
// each and the other 48 three each.
constexpr int kSkeletonCount = 62;
constexpr int kCreatureCount = 200;
constexpr int kCellSide = 64;
// Four by two cells of 64 pixels make a sheet of 256 by 128. writeSheet() and scene() both lay the
// cells out from these constants.
constexpr int kCellsAcross = 4;
constexpr int kCellsDown = 2;

// A sprite sheet of soft-edged ellipses of several proportions, as creature parts are.
void writeSheet(const std::string& path)
{
    const int width = kCellSide * kCellsAcross;
    const int height = kCellSide * kCellsDown;
    // Starts fully transparent; the loops then write each pixel of the eight cells.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4), 0);
    for (int cell = 0; cell < kCellsAcross * kCellsDown; ++cell) {
        // The radii run from 8 by 30 in cell 0 to 29 by 12.5 in cell 7. They stay below 32, half a
        // cell, so no ellipse spills into its neighbour.
        const double radiusX = 8.0 + 3.0 * cell;
        const double radiusY = 30.0 - 2.5 * cell;
        const int left = (cell % kCellsAcross) * kCellSide;
        const int top = (cell / kCellsAcross) * kCellSide;
        for (int y = 0; y < kCellSide; ++y) {
            for (int x = 0; x < kCellSide; ++x) {
                // The 0.5 samples the middle of the pixel, which keeps the ellipse symmetric in
                // its cell. The scaled distance from the centre is 1 on the rim.
                const double dx = (x + 0.5 - kCellSide / 2.0) / radiusX;
                const double dy = (y + 0.5 - kCellSide / 2.0) / radiusY;
                // The factor 6 makes the soft rim one sixth of the radius wide: at distance 5/6
                // the value reaches 1 and the pixel is opaque, at 11/12 it is 0.5.
                const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * 6.0;
                const double alpha = edge <= 0.0 ? 0.0 : (edge >= 1.0 ? 1.0 : edge);
                unsigned char* pixel = &rgba[static_cast<std::size_t>(((top + y) * width + left + x) * 4)];
                // With cells 0 to 7, red rises from 40 to 215 and green falls from 200 to 60, so
                // both stay within a byte. More cells would need smaller steps.
                pixel[0] = static_cast<unsigned char>(40 + 25 * cell);
                pixel[1] = static_cast<unsigned char>(200 - 20 * cell);
                pixel[2] = 180;
                pixel[3] = static_cast<unsigned char>(alpha * 255.0);
            }
        }
    }
    // The last argument is the length of a row in bytes, 1024 here.
    stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
}

// The parts depend on each other: the cells refer to the sheet by pointer, and the sheet is loaded
// while the window exists.
struct Scene {
    std::unique_ptr<KWindow> window;
    std::string folder;
    std::unique_ptr<ImageMap> sheet;
    std::vector<ImageMapCellRef> cells;
};

// One window and one sprite sheet for the whole run.
Scene& scene()
{
    // Held by a plain pointer, so no destructor runs at exit and the window and sheet last as long
    // as the process. Later calls return at once.
    static Scene* shared = nullptr;
    if (shared)
        return *shared;
    shared = new Scene;
    // The 0 lets values set by the caller stand. SDL looks at these variables when it starts, so
    // they come before SDL_Init().
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    shared->window.reset(KEngine::createKWindow(0, 0));
    if (!shared->window || !shared->window->createGameWindow(800, 600, 32, true, "bench"))
        return *shared;
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-skeleton-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        shared->folder = pattern + "/";
    // The drawing asks the player's options; they are read from a folder of the run's own.
    setenv("XDG_DATA_HOME", shared->folder.c_str(), 1);
    // The picture has to be on disk before the image map that names it is loaded below.
    writeSheet(shared->folder + "parts.png");
    shared->sheet = std::make_unique<ImageMap>(shared->folder, "parts.png");
    for (int cell = 0; cell < kCellsAcross * kCellsDown; ++cell) {
        const int left = (cell % kCellsAcross) * kCellSide;
        const int top = (cell / kCellsAcross) * kCellSide;
        // The rectangles repeat the layout used by writeSheet(): cell 5 is column 1, row 1, so it
        // starts at 64, 64.
        shared->sheet->addCell(left, top, left + kCellSide, top + kCellSide, 0, 0, kCellSide, kCellSide, 1.0);
    }
    shared->sheet->load();
    for (int cell = 0; cell < kCellsAcross * kCellsDown; ++cell)
        shared->cells.emplace_back(shared->sheet.get(), cell);
    Timer::setFrameStep(0.016);
    return *shared;
}

BoneKey key(float time, float angle, float x = 0.0f, float y = 0.0f)
{
    // Only the four fields given here are set; the rest of the key keeps its defaults.
    BoneKey made;
    made.time = time;
    made.angle = angle;
    made.x = x;
    made.y = y;
    return made;
}

// A creature of the seed's own: a spine of 4 to 8 bones with fins, a jaw and a tail, swimming,
// idling, opening its mouth and attacking, some parts pulsing in size.
std::unique_ptr<Skeleton> makeCreature(unsigned seed)
{
    // The seed decides the whole creature, so the same seed builds the same one again. Adding or
    // removing a random draw shifts the values of the draws after it, which makes older timings
    // hard to compare.
    std::mt19937 random(seed);
    // Captures the generator by reference, so calls from the different helpers draw from one
    // sequence.
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    // Makes sure the cells exist. Through this call the measuring benchmarks get the window and
    // the sheet without asking for the scene themselves.
    Scene& shared = scene();
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("creature" + std::to_string(seed));
    const auto addPicture = [&](Bone& bone) {
        auto picture = std::make_unique<BoneImageDef>();
        // The picture is given the address of an element in the shared vector, so that vector must
        // not grow or be cleared while skeletons are in use.
        ImageMapCellRef* cell = &shared.cells[random() % shared.cells.size()];
        picture->setCell(cell);
        picture->setCellName("part");
        picture->setPlacement(between(-30, 30), between(-8, 8), between(-8, 8));
        // About one picture in three pulses, with keys at 0, 0.4 and 0.8. Both axes get the same
        // scale, so the part changes size but not proportion.
        if (random() % 3 == 0) {
            for (int step = 0; step < 3; ++step) {
                ColourKey pulse;
                pulse.time = step * 0.4f;
                pulse.scaleX = pulse.scaleY = between(0.8f, 1.3f);
                picture->getColourTracks().getTrack(2)->addKey(pulse);
            }
        }
        bone.addImage(std::move(picture));
    };
    // The parent takes ownership of the bone, and the returned pointer serves only to hang further
    // bones or keys on it.
    const auto addBone = [&](Bone& parent, const std::string& name, float angle, float length) {
        auto bone = std::make_unique<Bone>();
        bone->setName(name);
        bone->setAngle(angle);
        bone->setLength(length);
        const float swing = between(5, 20);
        // The last key repeats the first, for example -10, 10, -10, so a looping animation closes
        // without a jump.
        bone->getTrack(2)->addKey(key(0.0f, -swing));
        bone->getTrack(2)->addKey(key(0.5f, swing));
        bone->getTrack(2)->addKey(key(1.0f, -swing));
        // The same movement at a fifth of the size and the opposite sign: a swing of 10 becomes 2
        // and then -2.
        bone->getTrack(0)->addKey(key(0.0f, swing * 0.2f));
        bone->getTrack(0)->addKey(key(0.5f, -swing * 0.2f));
        bone->getTrack(9)->addKey(key(0.3f, between(-40, 40)));
        Bone* added = parent.addChild(std::move(bone));
        addPicture(*added);
        return added;
    };

    Bone* spine = skeleton->getRoot();
    // The remainder is 0 to 4, which gives 4 to 8 spine bones.
    const int spineLength = 4 + static_cast<int>(random() % 5);
    // The variable moves on to the bone just added, so the spine becomes a chain, and the tail
    // below hangs on its last bone. Fins go on the odd bones. With tail and jaws, 4 spine bones
    // make 9 bones in all and 8 make 15, not counting the root.
    for (int i = 0; i < spineLength; ++i) {
        spine = addBone(*spine, "spine" + std::to_string(i), between(-10, 10), between(15, 30));
        if (i % 2 == 1)
            addBone(*spine, "fin" + std::to_string(i), between(60, 120), between(10, 20));
    }
    addBone(*spine, "tail", between(-20, 20), between(20, 30));
    Bone* jaw = addBone(*skeleton->getRoot(), "jaw_bottom", 180.0f, between(15, 25));
    // Tracks 4 to 8 each get one key that differs from the others: 50, 40, 30, 20 and 10 degrees.
    for (int kind = 4; kind <= 8; ++kind)
        jaw->getTrack(kind)->addKey(key(0.0f, 10.0f * (9 - kind)));
    addBone(*skeleton->getRoot(), "jaw_top", 180.0f, between(15, 25));
    return skeleton;
}

std::vector<std::unique_ptr<Skeleton>> makeCreatures()
{
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    // Seeds start at 1, so the first creature is the same one that the reference benchmark
    // measures.
    for (int i = 0; i < kSkeletonCount; ++i)
        skeletons.push_back(makeCreature(static_cast<unsigned>(i + 1)));
    return skeletons;
}

// Skeletons measured by rendering every pose into a 4096 x 4096 picture.
class ReferenceMeasured : public ElementEntity {
protected:
    // Hands the work to the skeleton's own measureBounds(), and returns false when there is no
    // instance or no skeleton to measure.
    bool measureSkeletonBounds(int& minX, int& minY, int& maxX, int& maxY) override
    {
        SkeletonInstance* instance = getSkeletonInstance();
        return instance && instance->getSkeleton() &&
               instance->getSkeleton()->measureBounds(*instance, minX, minY, maxX, maxY);
    }
};

// The entity type is a parameter so that the fast and the reference measurement are set up in the
// same way. The entity keeps a bare pointer, so the skeleton must outlive it.
template <class Entity>
std::unique_ptr<Entity> creatureOf(Skeleton& skeleton)
{
    auto entity = std::make_unique<Entity>();
    entity->setSkeleton(&skeleton, false);
    entity->setSkeletonInstance(std::make_unique<SkeletonInstance>(&skeleton));
    return entity;
}

void BM_FastMeasure62Skeletons(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // New skeletons every time: a skeleton keeps its measurement.
        std::vector<std::unique_ptr<Skeleton>> skeletons = makeCreatures();
        // Declared after the skeletons, so the entities that point to them are destroyed first.
        std::vector<std::unique_ptr<ElementEntity>> entities;
        for (const auto& skeleton : skeletons)
            entities.push_back(creatureOf<ElementEntity>(*skeleton));
        state.ResumeTiming();
        for (const auto& entity : entities)
            entity->computeNaturalSize();
        benchmark::DoNotOptimize(entities.back()->getNaturalWidth());
    }
}
BENCHMARK(BM_FastMeasure62Skeletons)->Unit(benchmark::kMillisecond);

// The catalogue's case: some 500 definitions drawn by the 62 skeletons they share.
void BM_FastMeasure500DefinitionsOf62Skeletons(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Skeleton>> skeletons = makeCreatures();
        std::vector<std::unique_ptr<ElementEntity>> entities;
        // The first four skeletons serve nine definitions and the others eight. As a skeleton
        // keeps its measurement, the definitions after the first 62 find one already made.
        for (int i = 0; i < 500; ++i)
            entities.push_back(creatureOf<ElementEntity>(*skeletons[static_cast<std::size_t>(i % kSkeletonCount)]));
        state.ResumeTiming();
        for (const auto& entity : entities)
            entity->computeNaturalSize();
        benchmark::DoNotOptimize(entities.back()->getNaturalWidth());
    }
}
BENCHMARK(BM_FastMeasure500DefinitionsOf62Skeletons)->Unit(benchmark::kMillisecond);

void BM_ReferenceMeasure1Skeleton(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Skeleton> skeleton = makeCreature(1);
        auto entity = creatureOf<ReferenceMeasured>(*skeleton);
        state.ResumeTiming();
        entity->computeNaturalSize();
        benchmark::DoNotOptimize(entity->getNaturalWidth());
    }
}
// Rendering every pose is slow, so it runs exactly once. The figure is a single sample for one
// skeleton, not for 62.
BENCHMARK(BM_ReferenceMeasure1Skeleton)->Unit(benchmark::kMillisecond)->Iterations(1);

// The order of the members matters: states point to instances owned by the creatures, and
// creatures point to the skeletons. Destruction runs in reverse, so nothing outlives what it
// points to.
struct Shoal {
    std::vector<std::unique_ptr<Skeleton>> skeletons = makeCreatures();
    std::vector<std::unique_ptr<ElementEntity>> creatures;
    std::vector<std::unique_ptr<SkeletonAnimState>> states;

    Shoal()
    {
        for (int i = 0; i < kCreatureCount; ++i) {
            auto creature = creatureOf<ElementEntity>(*skeletons[static_cast<std::size_t>(i % kSkeletonCount)]);
            // Spreads the shoal without random numbers: x falls in 40 to 759 and y in 40 to 559,
            // inside the 800 by 600 window. Creature 20 gets 740 % 720 + 40 = 60 and 1060 % 520 +
            // 40 = 60.
            creature->setPosition(Vector2(40 + (i * 37) % 720, 40 + (i * 53) % 520));
            creature->setAngle((i * 29) % 360);
            auto animation = std::make_unique<SkeletonAnimState>();
            animation->setTarget(creature->getSkeletonInstance());
            // Every third creature plays animation 0 and the others 2. The two numbers vary from
            // 1.0 to 1.75 and from 0 to 0.9, so neighbours are not posed alike.
            animation->setAnim(i % 3 == 0 ? 0 : 2, 1.0f + (i % 4) * 0.25f, (i % 10) * 0.1f, true);
            // Gives 40 of the 200 creatures a second animation to blend in, so that the blending
            // is measured as well.
            if (i % 5 == 0) {
                animation->playOverrideBlend(5, 1.0f, true, 0.1f, *creature->getSkeletonInstance());
                animation->startOverrideBlendIn(0.2);
            }
            // Moving the unique_ptr does not move the creature, so the target given to the
            // animation state stays valid.
            creatures.push_back(std::move(creature));
            states.push_back(std::move(animation));
        }
    }

    void pose()
    {
        // The state is updated before it is applied, so the bones get the pose of this frame and
        // not of the last.
        for (const auto& animation : states) {
            animation->update();
            animation->apply();
        }
    }
};

void BM_Pose200Creatures(benchmark::State& state)
{
    // Called for the set-up alone, including the fixed frame step, so that none of it falls into
    // the timed loop.
    scene();
    Shoal shoal;
    for (auto _ : state)
        shoal.pose();
}
BENCHMARK(BM_Pose200Creatures)->Unit(benchmark::kMicrosecond);

void BM_PoseAndDraw200Creatures(benchmark::State& state)
{
    Scene& shared = scene();
    Shoal shoal;
    Camera camera;
    // The middle of the 800 by 600 view, which is also the middle of the area the shoal is spread
    // over.
    camera.setPosition(Vector2(400, 300));
    LayerView view;
    // The camera never moves, so the view is computed once and is not part of the frame time.
    view.compute(camera, 1.0, 1.0, 0, 0, 800, 600, false, LayerDrawState());
    for (auto _ : state) {
        shoal.pose();
        for (const auto& creature : shoal.creatures)
            creature->drawBodyParts(view);
        // Presenting the frame is timed too, so the result includes a fixed cost that does not
        // depend on the number of creatures.
        shared.window->flipBackBuffer();
    }
}
BENCHMARK(BM_PoseAndDraw200Creatures)->Unit(benchmark::kMillisecond);

// The same shoal, each creature animated through its own state as the level update does it: the
// swim picker, the animation clock, and the posing (every frame when forced, else once per update
// period).
struct EntityShoal {
    // Must stay above the creatures, which hold bare pointers to these skeletons and have to be
    // destroyed first.
    std::vector<std::unique_ptr<Skeleton>> skeletons = makeCreatures();
    std::vector<std::unique_ptr<ElementEntity>> creatures;

    EntityShoal()
    {
        for (int i = 0; i < kCreatureCount; ++i) {
            auto creature = std::make_unique<ElementEntity>();
            creature->setSkeleton(skeletons[static_cast<std::size_t>(i % kSkeletonCount)].get(), false);
            // Needs the skeleton set just before. Unlike in Shoal, no instance or animation state
            // is handed over; the lines below take both from the entity.
            creature->initSkeleton();
            creature->setPosition(Vector2(40 + (i * 37) % 720, 40 + (i * 53) % 520));
            creature->setAngle((i * 29) % 360);
            // Positions, angles and animations use the same formulas as Shoal, so the two sets of
            // benchmarks can be compared.
            creature->setAnim(i % 3 == 0 ? 0 : 2, 1.0f + (i % 4) * 0.25f, (i % 10) * 0.1f, true);
            if (i % 5 == 0) {
                SkeletonAnimState* animation = creature->getSkeletonAnimState();
                animation->playOverrideBlend(5, 1.0f, true, 0.1f, *creature->getSkeletonInstance());
                animation->startOverrideBlendIn(0.2);
            }
            creatures.push_back(std::move(creature));
        }
    }

    void animate(bool force)
    {
        for (const auto& creature : creatures) {
            // The choice comes before the update, so a newly picked animation already counts in
            // this frame.
            creature->pickSwimAnimation();
            creature->updateAnimation(force);
        }
    }
};

void BM_EntityAnimate200CreaturesPosingEveryFrame(benchmark::State& state)
{
    scene();
    EntityShoal shoal;
    for (auto _ : state)
        shoal.animate(true);
}
BENCHMARK(BM_EntityAnimate200CreaturesPosingEveryFrame)->Unit(benchmark::kMicrosecond);

// Averages frames that pose with frames that only advance the clock. The gap to the benchmark
// above is what the throttling saves.
void BM_EntityAnimate200CreaturesThrottled(benchmark::State& state)
{
    scene();
    EntityShoal shoal;
    for (auto _ : state)
        shoal.animate(false);
}
BENCHMARK(BM_EntityAnimate200CreaturesThrottled)->Unit(benchmark::kMicrosecond);

void BM_EntityAnimateAndDraw200Creatures(benchmark::State& state)
{
    Scene& shared = scene();
    EntityShoal shoal;
    Camera camera;
    camera.setPosition(Vector2(400, 300));
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, 800, 600, false, LayerDrawState());
    for (auto _ : state) {
        // Forced, so no drawn frame reuses an old pose and the time is that of the full work. The
        // drawing goes through draw(), where the Shoal version calls drawBodyParts() directly.
        shoal.animate(true);
        for (const auto& creature : shoal.creatures)
            creature->draw(view);
        shared.window->flipBackBuffer();
    }
}
BENCHMARK(BM_EntityAnimateAndDraw200Creatures)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
