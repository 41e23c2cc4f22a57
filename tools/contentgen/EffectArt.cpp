#include "tools/contentgen/Creatures.h"

namespace contentgen {

void drawEffectCells(std::vector<SheetCell>& cells)
{
    (void)cells;
}

std::string animationDefsText()
{
    return std::string();
}

} // namespace contentgen
