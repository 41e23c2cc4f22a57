#include "game/effects/WaterTextures.h"

#include "pzui/ImageMap.h"

#include "KEngine.h"
#include "KGraphic.h"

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
    delete m_lightCanvas;
    m_lightCanvas = nullptr;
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

KGraphic* WaterTextures::getClearedLightCanvas(int viewWidth, int viewHeight)
{
    const int width = (viewWidth + kLightCanvasDivisor - 1) / kLightCanvasDivisor;
    const int height = (viewHeight + kLightCanvasDivisor - 1) / kLightCanvasDivisor;
    if (width <= 0 || height <= 0)
        return nullptr;
    if (!m_lightCanvas || width != m_lightCanvasWidth || height != m_lightCanvasHeight) {
        delete m_lightCanvas;
        m_lightCanvas = KEngine::createKGraphic();
        if (!m_lightCanvas || !m_lightCanvas->makeRenderTarget(width, height, false, false, false)) {
            delete m_lightCanvas;
            m_lightCanvas = nullptr;
            return nullptr;
        }
        // A new target copies over what is under it; the canvas must blend like a picture. Mode 1
        // is already stored, so mode 0 first makes the switch take effect.
        m_lightCanvas->setAlphaMode(0);
        m_lightCanvas->setAlphaMode(1);
        m_lightCanvasWidth = width;
        m_lightCanvasHeight = height;
    }
    // White under nothing: light blended in keeps the colour white and only gains opacity, so the
    // canvas spread over the view lights it as the beams themselves would.
    m_lightCanvas->clearRenderTarget(1.0f, 1.0f, 1.0f, 0.0f);
    return m_lightCanvas;
}
