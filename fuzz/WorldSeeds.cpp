/*
 * Builds the level, entity record and skeleton seeds from real game objects instead of hand-laid
 * bytes. One world setup supplies the fish that the level and record makers clone and alter; the
 * skeletons come from the test samples. Levels and binary records are written to files in the fuzz
 * environment's folder and read back before the next seed reuses the same path, while XML records
 * and skeletons are made in memory. Each result goes to the caller's callback with its target and
 * name, so the storage of seeds is decided elsewhere.
 */
#include "fuzz/WorldSeeds.h"

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/WorldSetup.h"

#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/Skeleton.h"
#include "game/world/ElementEngine.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/game/entities/SampleSkeleton.h"
#include "tests/game/entities/SkeletonFileWriter.h"
#include "tests/game/world/ReefLevel.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// A file that can't be opened gives an empty string, so callers check that the writing succeeded
// before they read back.
std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes new blocks on each call, so two fish never share one.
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

// The level target's input: the XML file's length in two bytes, the XML file, the binary file.
std::string levelInput(const std::string& xml, const std::string& binary)
{
    // The length goes low byte first: 1000 is 0x03E8 and becomes E8, 03. Two bytes hold at most
    // 65535, so the XML must stay below 64 KiB for the split to be found again.
    std::string input;
    input.push_back(static_cast<char>(xml.size() & 0xFF));
    input.push_back(static_cast<char>((xml.size() >> 8) & 0xFF));
    return input + xml + binary;
}

// Two layers holding every kind of element, one fish carrying every block.
void makeLevelSeeds(const SeedWriter& write, const WorldSetup& world)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    std::unique_ptr<Level> level = worldtest::makeReef(
        [&world](Layer& back, Layer& front) {
            const struct {
                Layer* layer;
                Vector2 at;
                const char* scriptName;
                bool blocks;
            } fishes[] = {{&back, Vector2(100, 40), "", false}, {&front, Vector2(150, 20), "nemo", true}};
            for (const auto& placed : fishes) {
                // A fresh clone for each place, because the position, name and blocks are then set
                // on it.
                std::shared_ptr<ElementEntity> fish = world.fish()->cloneShared();
                fish->setPosition(placed.at);
                fish->setScriptName(placed.scriptName);
                fish->setPriority(Element::kLoadedPriorityOffset + 5);
                if (placed.blocks)
                    giveEveryBlock(*fish, true);
                placed.layer->addElement(fish);
            }
        },
        {"rock", "weed"});

    const std::string xmlPath = environment.folder() + "seed-level.xml";
    const std::string binaryPath = environment.folder() + "seed-level.bin";
    fuzzCheck(level->writeFiles(xmlPath, binaryPath), "the seed level is written");
    write("level", "reef.bin", levelInput(readWhole(xmlPath), readWhole(binaryPath)));

    // The smallest case: one named layer with no elements. It overwrites the two files of the
    // reef, whose contents have been handed over by now.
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
        // This state is shared by whoever writes records, so it is cleared to keep what the level
        // seeds or the previous fish left there out of this record.
        LevelRecordState::clear();
        fish->writeBinary(writer, 1);
        // Must close before the file is read back, and the check catches a write that failed late.
        fuzzCheck(writer.close(), "the seed record is written");
        write("entity_record", name + ".bin", readWhole(path));

        XmlDocument document;
        XmlElement record("entity");
        // The same fish is written a second time as XML, so both forms of the record describe
        // equal contents.
        fish->writeXML(record);
        document.setRootElement(record);
        write("entity_record", name + ".xml", document.toText());
    }
}

void makeSkeletonSeeds(const SeedWriter& write)
{
    std::unique_ptr<Skeleton> fish = skeletontest::makeSampleSkeleton("fish", "rock", "weed");
    std::unique_ptr<Skeleton> eel = skeletontest::makeSampleSkeleton("eel", "rock", "weed");
    skeletontest::SkeletonFileWriter two;
    // The writer gets plain pointers; the unique_ptrs above keep ownership and outlive the call.
    two.writeSkeletons({fish.get(), eel.get()});
    write("skeletons", "two.bin", two.bytes());
    skeletontest::SkeletonFileWriter bare;
    // A skeleton given nothing but a name, for the case without sample contents.
    Skeleton lone;
    lone.setName("lone");
    bare.writeSkeletons({&lone});
    write("skeletons", "bare.bin", bare.bytes());
}

} // namespace

void makeWorldSeeds(const SeedWriter& write)
{
    // Must exist before the first two makers, which borrow its fish by reference.
    WorldSetup world;
    makeLevelSeeds(write, world);
    makeEntityRecordSeeds(write, world);
    makeSkeletonSeeds(write);
}
