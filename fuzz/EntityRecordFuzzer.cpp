#include "fuzz/FuzzEnvironment.h"
#include "fuzz/WorldSetup.h"

#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefs.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Path.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A layer with the path "route" and the area "nest" that the controller blocks may name.
Layer* addPlaces(Level& level)
{
    Layer* layer = level.getElementEngine()->addLayer();
    auto route = std::make_shared<ElementPath>();
    route->setName("route");
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 0), Vector2(-10, 0), Vector2(10, 0)});
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(300, 0), Vector2(-10, 0), Vector2(10, 0)});
    route->getPath()->segmentPath();
    layer->addElement(route);
    level.addPath(route);
    auto nest = std::make_shared<ElementDefinedArea>();
    nest->setName("nest");
    nest->setWidth(200);
    nest->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    layer->addElement(nest);
    level.addDefinedArea(nest);
    return layer;
}

// The record read the other way round: what the writers make, the readers take back.
void checkRoundTrip(const ElementEntity& entity, const WorldSetup& world, bool binary)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    std::shared_ptr<ElementEntity> again = world.fish()->cloneShared();
    if (!binary) {
        XmlElement written("entity");
        entity.writeXML(written);
        again->readXML(written);
        return;
    }
    const std::string path = environment.folder() + "record-again.bin";
    BinaryWriter writer;
    fuzzCheck(writer.open(path), "a record file opens for writing");
    LevelRecordState::clear();
    entity.writeBinary(writer, 1);
    fuzzCheck(writer.close(), "a record file is written");
    BinaryReader reader;
    fuzzCheck(reader.open(path), "a written record opens");
    LevelRecordState::clear();
    reader.readString();
    fuzzCheck(again->readBinary(reader, 1), "a written record reads again");
    fuzzCheck(reader.bytesLeft() == 0, "a written record reads to its end");
}

} // namespace

// The input is one entity record with its controller and emitter blocks: XML when it starts with
// '<', else the binary record as a level file holds it (the definition name first). The entity is
// read onto the prototype "fish", started in a level, stepped, then written and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    WorldSetup world;
    const bool binary = size == 0 || data[0] != '<';
    std::shared_ptr<ElementEntity> fish = world.fish()->cloneShared();
    if (binary) {
        BinaryReader reader;
        fuzzCheck(reader.open(environment.writeFile("record.bin", data, size)), "a written file opens");
        LevelRecordState::clear();
        // The definition name, which the layer reads to pick the prototype.
        reader.readString();
        if (reader.hasFailed() || !fish->readBinary(reader, 1))
            return 0;
    } else {
        XmlDocument document;
        document.parse(std::string(reinterpret_cast<const char*>(data), size));
        XmlElement record = document.rootElement();
        if (!record.isValid())
            return 0;
        fish->readXML(record);
    }
    fuzzCheck(world.fish()->getControllerCount() == 0 && !world.fish()->getMoveDirectionVars() &&
                  !world.fish()->getEmitter(),
              "the prototype is never written");

    std::unique_ptr<Level> level = WorldSetup::newLevel();
    Layer* layer = addPlaces(*level);
    fish->setLevel(level.get());
    layer->addElement(fish);
    level->getElementEngine()->finishLoading(false);
    level->getElementEngine()->startElements();
    Camera camera;
    const Camera* cameras[] = {&camera};
    for (int update = 0; update < 5; ++update)
        level->getElementEngine()->update(cameras, 1);
    checkRoundTrip(*fish, world, binary);
    return 0;
}
