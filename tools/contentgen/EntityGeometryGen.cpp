/*
 * Opens a measurer on the output folder, measures each kind it lists and writes the results as one
 * XML file.
 */
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/EntityGeometry.h"

#include <cstdio>
#include <vector>

namespace contentgen {

bool generateEntityGeometry(Output& output)
{
    EntityGeometryMeasurer measurer(output.folder());
    if (!measurer.open())
        return false;
    std::vector<EntityGeometry> kinds;
    for (const std::string& name : measurer.kindsToMeasure()) {
        EntityGeometry kind;
        // A kind that fails to measure is left out; only a failed open or write makes the result
        // false.
        if (!measurer.measure(name, kind))
            continue;
        kinds.push_back(kind);
    }
    measurer.close();
    return output.writeFile(std::string(Output::kEditable) + "entityintersections.xml", entityIntersectionsXml(kinds));
}

} // namespace contentgen
