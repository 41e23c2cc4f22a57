#include "fuzz/FuzzEnvironment.h"
#include "fuzz/WorldSetup.h"

#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The input is a level's two files: two bytes (little-endian) give the length of the XML file, which
// follows; the rest is the binary file. The level is loaded as level play loads it, stepped a few
// updates, written back and loaded again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    WorldSetup world;
    size_t xmlSize = 0;
    if (size >= 2) {
        xmlSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
        data += 2;
        size -= 2;
    }
    if (xmlSize > size)
        xmlSize = size;
    const std::string xmlPath = environment.writeFile("reef.xml", data, xmlSize);
    const std::string binaryPath = environment.writeFile("reef.bin", data + xmlSize, size - xmlSize);

    std::unique_ptr<Level> level = WorldSetup::newLevel();
    if (!level->loadFiles(xmlPath, binaryPath, "reef", false)) {
        fuzzCheck(level->getElementEngine()->getLayerCount() == 0, "a refused level keeps no layer");
        return 0;
    }
    Camera camera;
    const Camera* cameras[] = {&camera};
    for (int update = 0; update < 3; ++update)
        level->getElementEngine()->update(cameras, 1);

    // The level's own writers make files that its loader takes back.
    const std::string writtenXml = environment.folder() + "again.xml";
    const std::string writtenBinary = environment.folder() + "again.bin";
    if (!level->writeFiles(writtenXml, writtenBinary))
        return 0;
    const int layers = level->getElementEngine()->getLayerCount();
    level.reset();
    world.forgetEntities();
    std::unique_ptr<Level> again = WorldSetup::newLevel();
    fuzzCheck(again->loadFiles(writtenXml, writtenBinary, "again", false), "a written level loads again");
    fuzzCheck(again->getElementEngine()->getLayerCount() == layers, "a written level keeps its layers");
    return 0;
}
