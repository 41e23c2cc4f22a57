/*
 * Loads, saves and clears a level: its settings, its start points, paths and areas, its water and
 * the engine that holds the layers. A level is two files, an XML one with the settings and a
 * binary one with the element blocks; loadFiles reads them in that order, then hands the loaded
 * entities to a listener and starts the elements. A bad binary file undoes the whole load. The
 * drawing methods at the end cover what lies beyond the level's edges, working from the same four
 * edge values that the XML holds.
 */
#include "game/world/Level.h"

#include "game/app/player/Options.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/ProfileTimer.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"

#include "KEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// An empty cell table and the unused number; no layer block follows.
void writeEmptyEngine(BinaryWriter& writer)
{
    writer.writeInt(0);
    writer.writeInt(0);
}

} // namespace

// Shared by all levels; while it is null, loadFiles skips the notification.
Level::LoadedEntityListener Level::s_loadedEntityListener = nullptr;

Level::Level() : m_waterAreas(std::make_unique<WaterAreas>())
{
}

Level::~Level()
{
    destroyContents();
}

// Puts the fields below back to fixed starting values but leaves the engine alone, so a caller
// that also wants the layers gone has to remove them itself, as loadFiles does.
void Level::clear()
{
    m_name.clear();
    m_document.reset();
    m_paths.clear();
    m_definedAreas.clear();
    m_waterAreas = std::make_unique<WaterAreas>();
    m_edgeLeft = -2000.0;
    m_edgeRight = 2000.0;
    m_edgeTop = -2000.0;
    m_edgeBottom = 2000.0;
    m_characterLayer = 7;
    m_farBackWaterLayer = 3;
    m_backWaterLayer = 4;
    m_frontWaterLayer = 7;
    m_growthRate = kDefaultGrowthRate;
    m_gooStarts.clear();
    m_loadedEntities.clear();
    m_goToStart = false;
    m_goToStartResume = false;
    m_scale = 1.0;
    m_origin = Vector2();
    m_triggerArea = 100000.0;
    m_triggerSpecial = -1;
    m_sideScroll = false;
    m_waterLevel = 0.0;
    m_colour = Colour();
    m_nameFlagA = false;
    m_nameFlagB = false;
    m_shadeShown = false;
}

// A null argument is ignored and the present areas stay, because Layer::readBinary uses the
// level's water areas without a null check.
void Level::setWaterAreas(std::unique_ptr<WaterAreas> areas)
{
    if (areas)
        m_waterAreas = std::move(areas);
}

// Drops the level's own references to paths, areas and entities before the engine goes. The water
// areas are emptied but not deleted, so the object still exists while the engine is destroyed.
void Level::destroyContents()
{
    m_document.reset();
    m_paths.clear();
    m_definedAreas.clear();
    m_loadedEntities.clear();
    if (m_waterAreas)
        m_waterAreas->clear();
    m_engine.reset();
    m_gooStarts.clear();
}

bool Level::load(const std::string& name, bool editing)
{
    const std::string folder = Paths::getInstance()->getLevelsFolder();
    return loadFiles(folder + name + ".xml", folder + name + ".bin", name, editing);
}

bool Level::loadFiles(const std::string& xmlPath, const std::string& binaryPath, const std::string& name,
                      bool editing)
{
    readXML(xmlPath);
    ProfileTimer::print(name + "Read XML");
    // A failed read may have left elements in the layers and registered some with the level, so
    // both are emptied before false is returned.
    if (!readBinaryFile(binaryPath, name)) {
        if (m_engine)
            m_engine->removeLayers();
        clear();
        return false;
    }
    ProfileTimer::print(name + "Read Binary");
    setName(name);
    // Runs after the whole file has been read, so the listener is never called for a level that
    // fails to load, and before the elements are started.
    if (s_loadedEntityListener) {
        for (const std::shared_ptr<ElementEntity>& entity : m_loadedEntities)
            s_loadedEntityListener(entity);
    }
    // The list serves only the notification; the entities themselves stay in the layers' trees.
    m_loadedEntities.clear();
    if (m_engine) {
        m_engine->finishLoading(editing);
        m_engine->startElements();
    }
    return true;
}

// A file that cannot be opened counts as success, so a level may consist of its XML alone. False
// means that the file was opened but its contents could not be read.
bool Level::readBinaryFile(const std::string& path, const std::string& name)
{
    BinaryReader reader;
    if (!reader.open(path))
        return true;
    const int32_t version = reader.readInt();
    bool read = !reader.hasFailed();
    // The problem text is static, so it is cleared before the read to keep an older message out of
    // this report, and again at the end.
    LevelRecordState::clear();
    if (read && m_engine)
        read = m_engine->readBinary(reader, version, *this);
    reader.close();
    if (!read) {
        std::string problem = LevelRecordState::getProblem();
        // Nothing has been noted when even the version number could not be read, since the engine
        // was not asked to read; the fixed text covers that case.
        if (problem.empty())
            problem = "the file ends before its header";
        KEngine::logMessage("%s", ("level '" + name + "' (" + path + "): " + problem + "; the level is not loaded").c_str());
    }
    LevelRecordState::clear();
    return read;
}

// Returns early, with all settings as they were, if the file does not load or has no valid root.
void Level::readXML(const std::string& path)
{
    auto document = std::make_unique<XmlDocument>();
    if (!document->loadFile(path))
        return;
    XmlElement root = document->rootElement();
    if (!root.isValid())
        return;
    root.getBool("sidescroll", m_sideScroll);
    // Goes through an int because the file holds a whole number while m_waterLevel is a double.
    int waterLevel = 0;
    root.getInt("waterlevel", waterLevel);
    m_waterLevel = waterLevel;
    root.getDouble("edgeleft", m_edgeLeft);
    root.getDouble("edgetop", m_edgeTop);
    root.getDouble("edgeright", m_edgeRight);
    root.getDouble("edgebottom", m_edgeBottom);
    root.getDouble("growthrate", m_growthRate);
    root.getInt("characterlayernum", m_characterLayer);
    root.getInt("drawfarbackwaterafterlayer", m_farBackWaterLayer);
    root.getInt("drawbackwaterafterlayer", m_backWaterLayer);
    root.getInt("drawfrontwaterafterlayer", m_frontWaterLayer);
    root.resetIteration();
    XmlElement engineElement = root.nextChildElement("elementengine");
    root.resetIteration();
    if (engineElement.isValid() && m_engine)
        m_engine->readXML(engineElement, *this);
    // Replaced only after the engine has read its part; an early return above keeps the former
    // document.
    m_document = std::move(document);
}

bool Level::writeFiles(const std::string& xmlPath, const std::string& binaryPath) const
{
    XmlDocument document;
    XmlElement root("level");
    root.setBool("sidescroll", m_sideScroll);
    // The cast drops the fraction: a water level of 12.7 is saved, and so loaded again, as 12.
    root.setInt("waterlevel", static_cast<int>(m_waterLevel));
    root.setDouble("edgeleft", m_edgeLeft);
    root.setDouble("edgetop", m_edgeTop);
    root.setDouble("edgeright", m_edgeRight);
    root.setDouble("edgebottom", m_edgeBottom);
    root.setDouble("growthrate", m_growthRate);
    root.setInt("characterlayernum", m_characterLayer);
    root.setInt("drawfarbackwaterafterlayer", m_farBackWaterLayer);
    root.setInt("drawbackwaterafterlayer", m_backWaterLayer);
    root.setInt("drawfrontwaterafterlayer", m_frontWaterLayer);
    XmlElement engineElement("elementengine");
    if (m_engine)
        m_engine->writeXML(engineElement);
    root.addChild(engineElement);
    document.setRootElement(root);
    // The result is kept and not returned at once, so the binary file is still written when the
    // XML could not be saved.
    const bool xmlWritten = document.saveFile(xmlPath);

    BinaryWriter writer;
    if (!writer.open(binaryPath))
        return false;
    writer.writeInt(kFileVersion);
    // Clears the static record state that reading also uses, so nothing from an earlier load or
    // save enters this file.
    LevelRecordState::clear();
    if (m_engine)
        m_engine->writeBinary(writer, kFileVersion);
    else
        writeEmptyEngine(writer);
    LevelRecordState::clear();
    // close stands first so that it runs even when the XML failed; both have to succeed for true.
    return writer.close() && xmlWritten;
}

// Takes ownership and deletes the engine held before, so pass one allocated with new that nothing
// else owns. Null is allowed: the methods here check for it.
void Level::setElementEngine(ElementEngine* engine)
{
    m_engine.reset(engine);
}

void Level::setEdges(double left, double top, double right, double bottom)
{
    m_edgeLeft = left;
    m_edgeTop = top;
    m_edgeRight = right;
    m_edgeBottom = bottom;
}

void Level::setWaterLayers(int32_t farBack, int32_t back, int32_t front)
{
    m_farBackWaterLayer = farBack;
    m_backWaterLayer = back;
    m_frontWaterLayer = front;
}

void Level::setScale(double scale)
{
    // Zero, negative and vanishingly small values are ignored, as is NaN, since the comparison is
    // false for it; the former scale then stays.
    if (scale > 1e-19)
        m_scale = scale;
}

void Level::setNeededSounds()
{
    if (m_engine)
        m_engine->setNeededSounds();
}

void Level::refreshSprites()
{
    if (m_engine)
        m_engine->refreshSprites();
}

void Level::drawBounds(LayerView& view)
{
    Shapes::getInstance()->drawRect(&view, m_edgeLeft, m_edgeTop, m_edgeRight, m_edgeBottom, 0.5, 0.5, 1.0, 1.0);
}

// Cuts the part of the view outside the level into up to four strips that do not overlap, so no
// pixel gets the translucent veil twice. With a view of 0 to 800 by 0 to 600 and edges at 100, 50,
// 700 and 550, the top strip is 0,0 to 800,50, the bottom 0,550 to 800,600, the left 0,50 to
// 100,550 and the right 700,50 to 800,550.
std::vector<Level::PixelRect> Level::beyondEdges(const LayerView& view) const
{
    const auto pixel = [](double at) { return static_cast<int>(std::lround(at)); };
    const int left = pixel(view.toScreenX(view.getWorldLeft()));
    const int top = pixel(view.toScreenY(view.getWorldTop()));
    const int right = pixel(view.toScreenX(view.getWorldRight()));
    const int bottom = pixel(view.toScreenY(view.getWorldBottom()));
    // Rounding each edge puts the pixels whose middle lies past it outside it.
    const int edgeLeft = std::clamp(pixel(view.toScreenX(m_edgeLeft)), left, right);
    // Clamping moves an edge outside the view onto the view's border, which makes its strip empty.
    const int edgeTop = std::clamp(pixel(view.toScreenY(m_edgeTop)), top, bottom);
    const int edgeRight = std::clamp(pixel(view.toScreenX(m_edgeRight)), left, right);
    const int edgeBottom = std::clamp(pixel(view.toScreenY(m_edgeBottom)), top, bottom);

    std::vector<PixelRect> parts;
    const auto add = [&](int x1, int y1, int x2, int y2) {
        // Drops strips without width or height, such as those of edges out of view.
        if (x1 < x2 && y1 < y2)
            parts.push_back({x1, y1, x2, y2});
    };
    add(left, top, right, edgeTop);
    // The larger of the two edges is taken so that crossed edges cannot make this strip overlap
    // the top one: with top at 300 and bottom at 200 it starts at 300.
    add(left, std::max(edgeBottom, edgeTop), right, bottom);
    add(left, edgeTop, std::min(edgeLeft, edgeRight), edgeBottom);
    add(std::max(edgeRight, edgeLeft), edgeTop, right, edgeBottom);
    return parts;
}

void Level::drawBeyondEdges(const Camera& camera, int width, int height, const LayerDrawState& state)
{
    // Without an engine or a character layer there is nothing to veil.
    if (!m_engine || !m_engine->getLayer(m_characterLayer))
        return;
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, state);
    // The deep water's colour over the level's own water beyond its edges: the veil darkens what
    // lies there without hiding it, and its inner edge lies on the level's edge.
    Shapes* shapes = Shapes::getInstance();
    // The veil fades with the layer scale, from nothing at 0 to its full strength at 1 and above.
    const double alpha = kBeyondVeil.alpha * std::clamp(view.getLayerScale(), 0.0, 1.0);
    for (const PixelRect& part : beyondEdges(view)) {
        // The parts are already screen pixels, so no view mapping is passed.
        shapes->fillRect(static_cast<PZUI::ViewMapping*>(nullptr), part.left, part.top, part.right, part.bottom,
                         kBeyondVeil.red, kBeyondVeil.green, kBeyondVeil.blue, alpha);
    }
}

// With onlyIfShownBefore the shade is drawn only if the last call without it drew some, and
// m_shadeShown is left as it is. Calls without it decide anew and store the result.
void Level::drawOutsideShade(const Camera& camera, bool onlyIfShownBefore)
{
    if (onlyIfShownBefore && !m_shadeShown)
        return;
    bool shown = false;
    // Without a safe area on any side nothing is drawn, and a full call records that.
    if (getSafeAreaLeft() > 0 || getSafeAreaTop() > 0 || getSafeAreaRight() > 0 || getSafeAreaBottom() > 0) {
        const int width = Options::getInstance()->getViewWidth();
        const int height = Options::getInstance()->getViewHeight();
        const int screenWidth = Options::getInstance()->getScreenWidth();
        const int screenHeight = Options::getInstance()->getScreenHeight();
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, LayerDrawState());
        // Has to follow compute, which copies the camera's flag into the view.
        view.setDrawFlag(false);
        const double left = view.toScreenX(m_edgeLeft);
        const double top = view.toScreenY(m_edgeTop);
        const double right = view.toScreenX(m_edgeRight);
        const double bottom = view.toScreenY(m_edgeBottom);
        // Rises from 0 at a layer scale of two thirds to 1 at scale 1; a scale of 0.8 gives 0.4.
        double opacity = (camera.getLayerScale() - 0.6666666666666667) * 3.0;
        clampDouble(opacity, 0.0, 1.0);
        Shapes* shapes = Shapes::getInstance();
        if (left > 0) {
            shapes->fillRect(nullptr, 0, 0, left, screenHeight, 0.0, 0.0, 0.0, opacity);
            shown = true;
        }
        if (right < screenWidth) {
            shapes->fillRect(nullptr, right, 0, screenWidth, screenHeight, 0.0, 0.0, 0.0, opacity);
            shown = true;
        }
        if (top > 0) {
            // Limited to the span between the side strips, which already cover the corners at full
            // height; an overlap would be darkened twice at partial opacity.
            shapes->fillRect(nullptr, std::max(0.0, left), 0, std::min<double>(screenWidth, right), top, 0.0, 0.0,
                             0.0, opacity);
            shown = true;
        }
        if (bottom < screenHeight) {
            shapes->fillRect(nullptr, std::max(0.0, left), bottom, std::min<double>(screenWidth, right),
                             screenHeight, 0.0, 0.0, 0.0, opacity);
            shown = true;
        }
    }
    if (!onlyIfShownBefore)
        m_shadeShown = shown;
}
