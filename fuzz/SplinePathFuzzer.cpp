#include "fuzz/FuzzEnvironment.h"

#include "pzui/BinaryReader.h"
#include "pzui/Path.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Every query the game makes of a path, at a spread of fractions and points.
void query(const PZUI::Path& path)
{
    const double length = path.getLength();
    fuzzCheck(!(length < 0.0), "a path's length is never negative");
    for (double fraction : {-1.0, 0.0, 0.25, 0.5, 0.999, 1.0, 2.0}) {
        path.getPositionAt(fraction);
        path.getAngleAt(fraction);
    }
    for (bool closed : {false, true}) {
        for (double hint : {0.0, 0.5, 1.0}) {
            const double nearest = path.findNearestFraction(10.0, -20.0, closed, hint);
            fuzzCheck(std::isnan(nearest) || (nearest >= 0.0 && nearest <= 1.0), "a nearest fraction lies in 0..1");
        }
    }
    Vector2 position;
    path.splinePosition(0.5, position);
}

} // namespace

// The input is one path: XML when it starts with '<' (a "path" element of "point" children), else a
// binary record as the level files hold it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    const std::string path = environment.writeFile("path.bin", data, size);

    PZUI::Path spline;
    if (size > 0 && data[0] == '<') {
        XmlDocument document;
        if (!document.loadFile(path) || !document.rootElement().isValid())
            return 0;
        spline.readXML(document.rootElement());
    } else {
        BinaryReader reader;
        fuzzCheck(reader.open(path), "a written file opens");
        if (!spline.readBinary(reader)) {
            fuzzCheck(spline.getPointCount() == 0, "a refused path adds no points");
            return 0;
        }
    }
    query(spline);
    return 0;
}
