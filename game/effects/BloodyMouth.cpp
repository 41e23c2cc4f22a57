#include "game/effects/BloodyMouth.h"

#include "pzui/ImageMaps.h"

void BloodyMouth::addBloodImage(const std::string& boneName1, const std::string& boneName2, const std::string& cellName)
{
    BloodImage entry;
    entry.boneName1 = boneName1;
    entry.boneName2 = boneName2;
    entry.image = ImageMaps::getInstance()->findCell(cellName);
    m_bloodImages.push_back(entry);
}
