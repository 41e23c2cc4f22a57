#include "game/effects/WaterTextures.h"

#include "pzui/ImageMap.h"

namespace {

// In climate order, then the plain picture.
const char* const kPictureNames[] = {"tilewatertrop", "tilewatertemp", "tilewaterarct", "white"};

} // namespace

WaterTextures* WaterTextures::s_instance = nullptr;

WaterTextures* WaterTextures::getInstance()
{
    if (!s_instance)
        s_instance = new WaterTextures();
    return s_instance;
}

void WaterTextures::deleteInstance()
{
    if (!s_instance)
        return;
    delete s_instance;
    s_instance = nullptr;
}

WaterTextures::WaterTextures()
{
    static_assert(sizeof kPictureNames / sizeof kPictureNames[0] == kClimateCount + 1, "one name per map");
    for (size_t i = 0; i < m_maps.size(); ++i) {
        ImageMap* map = new ImageMap(kPictureNames[i]);
        // The cell must follow the load: before it the map does not know the picture's size.
        map->load();
        // The surface bands repeat the tiles across and down; "white" is never repeated.
        if (static_cast<int>(i) < kClimateCount)
            map->enableWrap();
        map->addFullImageCell();
        map->setCurrentCell(0);
        m_maps[i] = map;
    }
}

WaterTextures::~WaterTextures()
{
    for (ImageMap*& map : m_maps) {
        delete map;
        map = nullptr;
    }
}

ImageMap* WaterTextures::getTileImage(int climate) const
{
    if (climate < 0 || climate >= kClimateCount)
        return nullptr;
    return m_maps[static_cast<size_t>(climate)];
}
