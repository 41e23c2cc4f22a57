/*
 * Loads the input as an image map description and draws cells from each map that results. The
 * window, the map folder and its one picture are made on the first input and kept, while
 * imagemaps.xml is replaced every time. The ImageMaps singleton is asked for after that file is
 * written and deleted at the end, so the next input is loaded afresh.
 */
#include "fuzz/FuzzEnvironment.h"

#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

#include <cstddef>
#include <cstdint>

namespace {

// Cells drawn per map: enough to reach every kind of cell a file can describe.
const int kDrawnCells = 32;

void drawCells(ImageMap& map)
{
    // A map of 100 cells has cells 0 to 31 drawn, a map of 5 has all of them, and an empty map
    // skips the loop.
    const int cells = map.getCellCount() < kDrawnCells ? map.getCellCount() : kDrawnCells;
    for (int i = 0; i < cells; ++i) {
        map.setCurrentCell(i);
        map.getCellWidth();
        map.getCellHeight();
        map.drawCellTopLeft(10.0f, 20.0f, 30.0f, 1.5f, 1.0f, false, true);
        map.drawCellCentredXY(100.0f, 100.0f, 0.0f, 2.0f, 0.5f, 0.5f, true, false);
        map.drawCellPart(50.0f, 50.0f, 3.0f, 3.0f, 0.0f, 1.0f, 1.0f, false, false, 1, 2, 3, 4);
        map.drawCellStretched(0.0f, 0.0f, 64.0f, 32.0f, 1.0f, false, false);
        // The clip is set for the two clipped draws and switched off after them, so the next
        // cell's plain draws start without it.
        map.setClip(true, 5, 5, 120, 90);
        map.drawCellClipped(7, 9, false, false);
        map.drawCellClippedFx(-3, 40, 45.0f, 0.75f, 1.0f, true, true);
        map.setClip(false, 0, 0, 0, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    static const bool ready = [&environment] {
        fuzzCheck(environment.openWindow(), "a headless window opens");
        ImageMaps::setFolder(environment.makeFolder("maps"));
        environment.writeSheet("maps/pic.png");
        return true;
    }();
    (void)ready;
    environment.writeFile("maps/imagemaps.xml", data, size);

    ImageMaps* maps = ImageMaps::getInstance();
    maps->setAllNeeded(true);
    maps->loadUnloadNeeded();
    for (const auto& entry : maps->getMaps())
        drawCells(*entry.second);
    for (const char* name : {"a", "pic", "0null"}) {
        const ImageMapCellRef* cell = maps->findCell(name);
        ImageMapCellRef::cellWidth(cell);
        ImageMapCellRef::drawUntinted(cell, 12, 34, 1.0f);
    }
    ImageMaps::deleteInstance();
    return 0;
}
