#include "fuzz/WorldSeeds.h"

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/WorldSetup.h"

#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/entities/AnimKinds.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/ColourKey.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/Skeleton.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Path.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/game/entities/SkeletonFileWriter.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void giveEveryBlock(ElementEntity& fish, bool emitter)
{
    auto move = std::make_shared<ContVarMoveDirection>();
    move->setDirection(370.0);
    move->setFirst(true);
    fish.setMoveDirectionVars(move);
    auto follow = std::make_shared<ContVarPathFollow>();
    follow->setPathName("route");
    follow->setType(2);
    follow->setAimAhead(1.5);
    fish.setPathFollowVars(follow);
    auto wander = std::make_shared<ContVarRandomArea>();
    wander->setDefinedAreaName("nest");
    wander->setPriority(0.25);
    fish.setRandomAreaVars(wander);
    if (emitter)
        fish.setEmitter(std::make_shared<EntityEmitter>());
}

std::shared_ptr<ElementWall> makeWall(const Vector2& centre, double width, double height)
{
    auto wall = std::make_shared<ElementWall>();
    wall->setPosition(centre);
    wall->setWidth(width);
    wall->setHeight(height);
    auto slab = std::make_shared<ShapeDefConPoly>();
    const double halfHeight = 0.5 * height / width;
    slab->addPoint(Vector2(-0.5, -halfHeight), true);
    slab->addPoint(Vector2(0.5, -halfHeight), true);
    slab->addPoint(Vector2(0.5, halfHeight), true);
    slab->addPoint(Vector2(-0.5, halfHeight), true);
    wall->getShapes()->addShape(slab);
    return wall;
}

// The level target's input: the XML file's length in two bytes, the XML file, the binary file.
std::string levelInput(const std::string& xml, const std::string& binary)
{
    std::string input;
    input.push_back(static_cast<char>(xml.size() & 0xFF));
    input.push_back(static_cast<char>((xml.size() >> 8) & 0xFF));
    return input + xml + binary;
}

// Two layers holding every kind of element, one fish carrying every block.
void makeLevelSeeds(const SeedWriter& write, const WorldSetup& world)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    std::unique_ptr<Level> level = WorldSetup::newLevel();
    level->setEdges(-1000, -800, 1000, 800);
    level->setGrowthRate(0.25);
    ElementEngine* engine = level->getElementEngine();
    Layer* back = engine->addLayer();
    back->setName("back");
    back->setParallax(0.5, 0.75);
    Layer* front = engine->addLayer();
    front->setName("front");
    front->setSortedDraw(false);
    front->addElement(makeWall(Vector2(0, 170), 2000, 40));
    front->addElement(makeWall(Vector2(-300, 0), 40, 400));
    auto nest = std::make_shared<ElementDefinedArea>();
    nest->setName("nest");
    nest->setPosition(Vector2(400, -200));
    nest->setWidth(200);
    nest->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    front->addElement(nest);
    auto route = std::make_shared<ElementPath>();
    route->setName("route");
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 0), Vector2(-10, 0), Vector2(10, 0)});
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(200, 50), Vector2(-10, 0), Vector2(10, 0)});
    route->getPath()->segmentPath();
    front->addElement(route);
    const struct {
        Layer* layer;
        Vector2 at;
        const char* scriptName;
        bool blocks;
    } fishes[] = {{back, Vector2(100, 40), "", false}, {front, Vector2(150, 20), "nemo", true}};
    for (const auto& placed : fishes) {
        std::shared_ptr<ElementEntity> fish = world.fish()->cloneShared();
        fish->setPosition(placed.at);
        fish->setScriptName(placed.scriptName);
        fish->setPriority(Element::kLoadedPriorityOffset + 5);
        if (placed.blocks)
            giveEveryBlock(*fish, true);
        placed.layer->addElement(fish);
    }
    for (const char* cell : {"rock", "weed"}) {
        auto decoration = std::make_shared<ElementDecoration>();
        decoration->setImageCell(cell);
        decoration->setPosition(Vector2(12.5, -7.25));
        decoration->setWidth(30);
        front->addElement(decoration);
    }
    auto pool = std::make_shared<ElementWater>();
    pool->setName("pool");
    pool->setCentre(Vector2(0, 400));
    pool->setCorner2(Vector2(500, 300));
    pool->setCorner1(Vector2(-500, -300));
    front->addElement(pool);
    auto start = std::make_shared<ElementGooStart>();
    start->setPosition(Vector2(-50, -50));
    start->setPriority(Element::kLoadedPriorityOffset + 3);
    front->addElement(start);
    level->addGooStart(start);

    const std::string xmlPath = environment.folder() + "seed-level.xml";
    const std::string binaryPath = environment.folder() + "seed-level.bin";
    fuzzCheck(level->writeFiles(xmlPath, binaryPath), "the seed level is written");
    write("level", "reef.bin", levelInput(readWhole(xmlPath), readWhole(binaryPath)));

    std::unique_ptr<Level> empty = WorldSetup::newLevel();
    empty->getElementEngine()->addLayer()->setName("only");
    fuzzCheck(empty->writeFiles(xmlPath, binaryPath), "the empty seed level is written");
    write("level", "one-empty-layer.bin", levelInput(readWhole(xmlPath), readWhole(binaryPath)));
}

void makeEntityRecordSeeds(const SeedWriter& write, const WorldSetup& world)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    for (bool blocks : {false, true}) {
        std::shared_ptr<ElementEntity> fish = world.fish()->cloneShared();
        fish->setPosition(Vector2(40, 60));
        fish->setInitialVelocityX(2.0);
        if (blocks)
            giveEveryBlock(*fish, true);
        const std::string name = blocks ? "every-block" : "plain";

        const std::string path = environment.folder() + "seed-record.bin";
        BinaryWriter writer;
        fuzzCheck(writer.open(path), "the seed record opens");
        LevelRecordState::clear();
        fish->writeBinary(writer, 1);
        fuzzCheck(writer.close(), "the seed record is written");
        write("entity_record", name + ".bin", readWhole(path));

        XmlDocument document;
        XmlElement record("entity");
        fish->writeXML(record);
        document.setRootElement(record);
        write("entity_record", name + ".xml", document.toText());
    }
}

BoneKey boneKey(float time, float angle, float x = 0.0f, float y = 0.0f)
{
    BoneKey made;
    made.time = time;
    made.angle = angle;
    made.x = x;
    made.y = y;
    return made;
}

// A root with a picture, a turning body with two tracks and a tinted picture, and a positioned fin
// that fires events.
std::unique_ptr<Skeleton> makeSkeleton(const std::string& name)
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName(name);
    Bone* root = skeleton->getRoot();
    auto plain = std::make_unique<BoneImageDef>();
    plain->setCellName("rock");
    root->addImage(std::move(plain));

    auto body = std::make_unique<Bone>();
    body->setName("body");
    body->setAngle(30.0f);
    body->setLength(12.0f);
    body->getTrack(2)->addKey(boneKey(0.0f, 5.0f));
    body->getTrack(2)->addKey(boneKey(0.998f, -5.0f));
    body->getTrack(0)->addKey(boneKey(0.25f, 10.0f));
    body->getTrack(0)->addKey(boneKey(0.99f, 20.0f));
    auto picture = std::make_unique<BoneImageDef>();
    picture->setCellName("weed");
    picture->setPlacement(90.0f, 3.0f, -2.0f);
    picture->setDrawOrder(4);
    ColourKey tinted;
    tinted.time = 0.5f;
    tinted.tint = Colour(1.0f, 0.5f, 0.25f, 1.0f);
    tinted.corners[ColourKey::kTopRight] = Colour(0.0f, 0.0f, 1.0f, 0.5f);
    tinted.scaleX = 2.0f;
    picture->getColourTracks().getTrack(9)->addKey(tinted);
    body->addImage(std::move(picture));

    auto fin = std::make_unique<Bone>();
    fin->setName("fin");
    fin->setPositioned(true);
    fin->setOffsetX(4.0f);
    fin->setOffsetY(-3.0f);
    fin->setFiresEvents(true);
    fin->getTrack(1)->addKey(boneKey(0.5f, 0.0f, 1.0f, 2.0f));
    body->addChild(std::move(fin));
    root->addChild(std::move(body));
    return skeleton;
}

void makeSkeletonSeeds(const SeedWriter& write)
{
    std::unique_ptr<Skeleton> fish = makeSkeleton("fish");
    std::unique_ptr<Skeleton> eel = makeSkeleton("eel");
    skeletontest::SkeletonFileWriter two;
    two.writeSkeletons({fish.get(), eel.get()});
    write("skeletons", "two.bin", two.bytes());
    skeletontest::SkeletonFileWriter bare;
    Skeleton lone;
    lone.setName("lone");
    bare.writeSkeletons({&lone});
    write("skeletons", "bare.bin", bare.bytes());
}

} // namespace

void makeWorldSeeds(const SeedWriter& write)
{
    WorldSetup world;
    makeLevelSeeds(write, world);
    makeEntityRecordSeeds(write, world);
    makeSkeletonSeeds(write);
}
