/*
 * Reads the input as a multi-level definition and calls its conversions, first by sub-level index,
 * then step by step along the chain. The converted values are dropped: apart from the start index
 * and the existence of each sub-level, the calls only have to return. The walk comes last because
 * it moves the current sub-level on.
 */
#include "fuzz/FuzzEnvironment.h"

#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is a multi-level definition; every conversion between its sub-levels is then asked for,
// and the chain is walked to its end as a run would.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    const std::string path = environment.writeFile("multilevel.xml", data, size);

    MultiLevelDef definition(nullptr);
    definition.readXML(path);
    const int count = definition.getSubLevelCount();
    fuzzCheck(count == 0 ? definition.getCurrentSubLevelIndex() == -1 : definition.getCurrentSubLevelIndex() == 0,
              "a definition starts at its first sub-level");
    for (int i = 0; i < count; ++i) {
        fuzzCheck(definition.getSubLevel(i) != nullptr, "every sub-level exists");
        definition.findSubLevelIndex(definition.getSubLevel(i)->getName());
        // Pairs each sub-level with its mirror: with three, 0 goes to 2, 1 to itself and 2 to 0.
        definition.convertPosition(Vector2(12.5, -3.0), i, count - 1 - i);
        definition.convertArea(100.0, i, 0);
        definition.getScaleRatio(0, i);
    }
    while (definition.hasNextSubLevel()) {
        definition.advanceSubLevel();
        // Asked for only after advancing, when there is a previous sub-level to convert from.
        definition.fromPreviousPoint(Vector2(1.0, 2.0));
        definition.toPreviousPoint(Vector2(3.0, 4.0));
        definition.fromPreviousSize(640.0, 480.0);
        definition.fromPreviousLength(5.0);
        definition.toPreviousLength(5.0);
        definition.releasePreviousWater();
    }
    return 0;
}
