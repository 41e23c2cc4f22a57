#pragma once

#include "tools/contentgen/Output.h"
#include "tools/contentgen/Sheets.h"

#include <vector>

// The front end's own pictures: the menu and level-select buttons with their words painted in,
// the medals and the glow, the dialog cells, and the large pictures the menus draw behind
// everything, cut into chunks no larger than 512 pixels a side.
namespace contentgen {

// The cells of the "menus" sheet.
void drawMenuCells(std::vector<SheetCell>& cells);
// "main_page_wide" and "level_page_wide" (1366 x 768) and "brivologo", each a picture file with
// its chunk list NAME.xml.
bool writeMenuPictures(Output& output);

} // namespace contentgen
