#include "tools/contentgen/Creatures.h"

namespace contentgen {

void drawObjectCells(std::vector<SheetCell>& cells)
{
    (void)cells;
}

void drawPlantCells(std::vector<SheetCell>& cells)
{
    (void)cells;
}

} // namespace contentgen
