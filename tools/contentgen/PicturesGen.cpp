/*
 * Draws the pictures into named sheets in memory, then writes the sheets, the separate menu and
 * water pictures, the skeletons and the animation definitions through one Output. The creature
 * rigs are used twice: their cells fill the creature sheets and their bones go into skeletons.bin.
 * The first step that fails ends the run with false.
 */
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/Creatures.h"
#include "tools/contentgen/LevelLayout.h"
#include "tools/contentgen/MenuArt.h"
#include "tools/contentgen/Rig.h"
#include "tools/contentgen/Sheets.h"
#include "tools/contentgen/WaterArt.h"

#include <string>
#include <vector>

namespace contentgen {

// The order of these calls is the order of the rigs in skeletons.bin and of the groups given to
// the sheet splitter, so moving one changes the generated files.
RigList buildCreatures()
{
    RigList rigs;
    addPlayerCreatures(rigs);
    addFishes(rigs);
    addSeaMammals(rigs);
    addReptilesAndLegends(rigs);
    addPeople(rigs);
    addInvertebrates(rigs);
    addBirds(rigs);
    addCraft(rigs);
    addShoreThings(rigs);
    return rigs;
}

bool generatePictures(Output& output)
{
    std::vector<Sheet> sheets;
    {
        Sheet gui;
        gui.name = "gui";
        gui.alwaysNeeded = true;
        gui.width = 512;
        drawGuiCells(gui.cells);
        sheets.push_back(std::move(gui));
    }
    {
        Sheet hud;
        hud.name = "hud";
        hud.alwaysNeeded = true;
        hud.width = 256;
        drawHudCells(hud.cells);
        sheets.push_back(std::move(hud));
    }

    // Each creature's pictures stay on one sheet, so a level loads whole creatures.
    const RigList rigs = buildCreatures();
    std::vector<std::vector<SheetCell>> creatureGroups;
    // Borrowed pointers: rigs owns the skeletons and has to stay alive until skeletonFileBytes
    // reads them in the last statement.
    std::vector<const Rig*> skeletons;
    for (const auto& rig : rigs) {
        creatureGroups.push_back(rig->cells());
        skeletons.push_back(rig.get());
    }
    for (Sheet& sheet : splitIntoSheets("creatures", creatureGroups, 1024, 2048))
        sheets.push_back(std::move(sheet));

    std::vector<SheetCell> objects;
    drawObjectCells(objects);
    drawPlantCells(objects);
    // Nothing has gone to output yet, so a failure here leaves no file of this run behind.
    if (!addDistantPictures(objects, LevelLayout::picturesDrawnBehind()))
        return false;
    std::vector<std::vector<SheetCell>> objectGroups;
    // One cell to a group, unlike the creatures: objects need not stay together, so the splitter
    // may spread them over several sheets. The cells are moved out, so objects is spent after this
    // loop.
    for (SheetCell& cell : objects)
        objectGroups.push_back({std::move(cell)});
    for (Sheet& sheet : splitIntoSheets("objects", objectGroups, 1024, 2048))
        sheets.push_back(std::move(sheet));

    Sheet effects;
    effects.name = "effects";
    effects.width = 512;
    drawEffectCells(effects.cells);
    sheets.push_back(std::move(effects));

    // Small, and drawn by the menus as well as in every level: kept loaded.
    Sheet particles;
    particles.name = "particles";
    particles.alwaysNeeded = true;
    particles.width = 512;
    drawParticleCells(particles.cells);
    drawWaterCells(particles.cells);
    sheets.push_back(std::move(particles));

    // The front end's buttons, medals and dialog cells: drawn by the menus, kept loaded.
    Sheet menus;
    menus.name = "menus";
    menus.alwaysNeeded = true;
    menus.width = 1024;
    drawMenuCells(menus.cells);
    sheets.push_back(std::move(menus));
    if (!writeMenuPictures(output))
        return false;

    // The && chain stops at the first failure, so later files are not written, while those already
    // written stay in place.
    return writeSheets(output, sheets) && writeWaterPictures(output) &&
           output.writeFile(std::string(Output::kEditable) + "skeletons.bin",
                            skeletonFileBytes(skeletons)) &&
           output.writeFile(std::string(Output::kEditable) + "animationdefs.xml", animationDefsText());
}

} // namespace contentgen
