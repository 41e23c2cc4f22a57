/*
 * Looks up an image cell by name; a miss is logged again on every call and returned as null.
 */
#include "game/play/HudLook.h"

#include "KEngine.h"
#include "pzui/ImageMaps.h"

const ImageMapCellRef* findHudCell(const std::string& cellName, const char* user)
{
    const ImageMapCellRef* cell = ImageMaps::getInstance()->findCell(cellName);
    if (!cell)
        KEngine::logMessage("%s: no image cell '%s'; it is not drawn", user, cellName.c_str());
    return cell;
}
