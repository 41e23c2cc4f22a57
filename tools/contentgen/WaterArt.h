#pragma once

#include "tools/contentgen/Output.h"
#include "tools/contentgen/Sheets.h"

#include <vector>

// The water's own pictures: the particles every engine tints (white unless the cell is meant to
// stay dark), the distant wave strips and the foam line, and the single-picture surface tiles.
namespace contentgen {

// Soft, anti-aliased particle cells: "particle1" to "particle5black", the foam flakes, the air
// bubble and its bursts, the blood drop in the air and the light ray.
void drawParticleCells(std::vector<SheetCell>& cells);
// The strips of distant waves of each climate and "waterfoam"; each repeats seamlessly across.
void drawWaterCells(std::vector<SheetCell>& cells);
// "tilewatertrop", "tilewatertemp" and "tilewaterarct" (seamless both ways, in the climate's
// colours) and the plain "white" picture, each a file of its own.
bool writeWaterPictures(Output& output);

} // namespace contentgen
