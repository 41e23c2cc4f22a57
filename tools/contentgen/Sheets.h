#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Output.h"

#include <string>
#include <vector>

namespace contentgen {

struct SheetCell {
    std::string name;
    Canvas art;
    // Drawn side by side in a row: the clear space beside it holds its opposite edge and above and
    // below its own edge rows, so a filtered draw blends no clear pixels into the joins.
    bool tilesAcross = false;
};

// One image map: its cells are packed into one picture "<name>.png".
struct Sheet {
    std::string name;
    bool alwaysNeeded = false;
    int width = 1024;
    std::vector<SheetCell> cells;
};

// Splits cells into sheets of at most maxHeight pixels, in order, keeping each group together;
// the sheets are named prefix1, prefix2, ...
std::vector<Sheet> splitIntoSheets(const std::string& prefix, const std::vector<std::vector<SheetCell>>& groups,
                                   int width, int maxHeight);

// Packs every sheet, writes its picture and one "imagemaps.xml" naming every cell of every sheet.
// False (with a message) when a file cannot be written or a cell name is used twice.
bool writeSheets(Output& output, const std::vector<Sheet>& sheets);

} // namespace contentgen
