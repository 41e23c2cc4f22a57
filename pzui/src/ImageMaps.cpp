/*
 * Reads the image map list from an XML file into a single shared registry that finds maps and
 * cells by name and decides which pictures are in memory. The file is read on the first
 * getInstance() call, so a folder set later has no effect until the instance is deleted and
 * created again. The registry owns its maps and cell references, and each reference points to its
 * map without owning it. Callers flag the maps they need, then loadUnloadNeeded() frees the rest
 * and loads those flagged.
 */
#include "pzui/ImageMaps.h"

#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/XmlDocument.h"

#include "KEngine.h"

#include <initializer_list>

ImageMaps* ImageMaps::s_instance = nullptr;
// Empty means no override, in which case getFolder() falls back to the graphics folder.
std::string ImageMaps::s_folder;

namespace {

const char* const kFileName = "imagemaps.xml";
const char* const kPlaceholderName = "0null";

struct FileValue {
    const char* name;
    int value;
};

// True when every value lies within what a sheet can hold; otherwise logs the first that does not.
bool withinSheet(const std::string& path, const std::string& record, std::initializer_list<FileValue> values)
{
    for (const FileValue& v : values) {
        if (v.value < -ImageMap::kMaxFileCoordinate || v.value > ImageMap::kMaxFileCoordinate) {
            KEngine::logMessage("image maps '%s': %s has %s %d, beyond %d; ignored", path.c_str(), record.c_str(),
                                v.name, v.value, ImageMap::kMaxFileCoordinate);
            return false;
        }
    }
    return true;
}

// Reads one "imagemap" element's cell children into the map, registering named cells.
void readCells(const std::string& path, XmlElement& mapElement, ImageMap& imageMap,
               std::vector<std::pair<std::string, int>>& namedCells)
{
    for (XmlElement child = mapElement.nextChildElement(); child.isValid();
         child = mapElement.nextChildElement()) {
        const std::string kind = child.getName();
        if (kind == "cellgrid" || kind == "cellgridpadded") {
            int width = 0;
            int height = 0;
            // Stays -1 when the file gives no number, since a missing value leaves the variable
            // untouched.
            int number = -1;
            if (child.getInt("width", width) == XmlGet::NoValue ||
                child.getInt("height", height) == XmlGet::NoValue)
                continue;
            child.getInt("number", number);
            if (!withinSheet(path, "imagemap '" + imageMap.getName() + "': a " + kind,
                             {{"width", width}, {"height", height}}))
                continue;
            if (kind == "cellgrid")
                imageMap.addCellGrid(width, height, number);
            else
                imageMap.addPaddedCellGrid(width, height, number);
        } else if (kind == "cell") {
            int x1 = 0;
            int y1 = 0;
            int x2 = 0;
            int y2 = 0;
            if (child.getInt("x1", x1) == XmlGet::NoValue || child.getInt("y1", y1) == XmlGet::NoValue ||
                child.getInt("x2", x2) == XmlGet::NoValue || child.getInt("y2", y2) == XmlGet::NoValue)
                continue;
            std::string name;
            // Only a name that was actually read registers the cell. An unnamed cell is still
            // added to the map and can be reached by index.
            const bool named = child.getString("name", name) == XmlGet::Read;
            int cropOffsetX = 0;
            int cropOffsetY = 0;
            int originalWidth = -1;
            int originalHeight = -1;
            double scale = 1.0;
            child.getInt("cropoffsetx", cropOffsetX);
            child.getInt("cropoffsety", cropOffsetY);
            child.getInt("origwidth", originalWidth);
            child.getInt("origheight", originalHeight);
            child.getDouble("scalefromraw", scale);
            const std::string record = "imagemap '" + imageMap.getName() + "': cell '" + name + "'";
            if (!withinSheet(path, record,
                             {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"cropoffsetx", cropOffsetX},
                              {"cropoffsety", cropOffsetY}, {"origwidth", originalWidth},
                              {"origheight", originalHeight}}))
                continue;
            imageMap.addCell(x1, y1, x2, y2, cropOffsetX, cropOffsetY, originalWidth, originalHeight, scale);
            // The cell just added is the last one, so its index is the count minus one: the third
            // cell gets index 2.
            if (named)
                namedCells.emplace_back(name, imageMap.getCellCount() - 1);
        } else if (kind == "fullimagecell") {
            imageMap.addFullImageCell();
        }
    }
}

} // namespace

// Creates the registry on first use. If the file cannot be read the instance still exists, empty,
// and later calls do not try again.
ImageMaps* ImageMaps::getInstance()
{
    if (!s_instance) {
        // Set before reading: loading the always-needed maps may lead back here.
        s_instance = new ImageMaps();
        s_instance->readFile();
    }
    return s_instance;
}

// Destroys the maps and references, so pointers obtained from the registry must not be used
// afterwards. s_instance stays set while clear() runs, so a lookup during teardown finds this
// registry instead of building a second one.
void ImageMaps::deleteInstance()
{
    if (!s_instance)
        return;
    s_instance->clear();
    delete s_instance;
    s_instance = nullptr;
}

// Lets callers test for the registry without creating it and reading the file, as getInstance()
// would.
bool ImageMaps::hasInstance()
{
    return s_instance != nullptr;
}

// The file name is appended directly to the folder, so a missing separator is added here: "data"
// becomes "data/", giving "data/imagemaps.xml". An empty folder stays empty and restores the
// fallback.
void ImageMaps::setFolder(const std::string& folder)
{
    s_folder = folder;
    if (!s_folder.empty() && s_folder.back() != '/' && s_folder.back() != '\\')
        s_folder += '/';
}

std::string ImageMaps::getFolder()
{
    if (!s_folder.empty())
        return s_folder;
    return Paths::getInstance()->getGraphicsFolder();
}

ImageMaps::ImageMaps() = default;

ImageMaps::~ImageMaps() = default;

// Builds every map and its named references first, then adds the placeholder, and only then loads
// pictures. When the file has no usable root it logs and returns early, leaving no maps and no
// placeholder.
void ImageMaps::readFile()
{
    const std::string path = getFolder() + kFileName;
    XmlDocument document;
    XmlElement root;
    if (document.loadFile(path))
        root = document.rootElement();
    if (!root.isValid()) {
        KEngine::logMessage("image maps: cannot read '%s'; no pictures will be drawn", path.c_str());
        return;
    }

    for (XmlElement element = root.nextChildElement("imagemap"); element.isValid();
         element = root.nextChildElement("imagemap")) {
        std::string name;
        if (element.getString("name", name) == XmlGet::NoValue)
            continue;
        auto imageMap = std::make_unique<ImageMap>(name);
        bool alwaysNeeded = false;
        element.getBool("alwaysneeded", alwaysNeeded);
        imageMap->setAlwaysNeeded(alwaysNeeded);
        int width = -1;
        int height = -1;
        element.getInt("width", width);
        element.getInt("height", height);
        // A size beyond any sheet leaves the map's size unknown, as a missing one does.
        if (withinSheet(path, "imagemap '" + name + "'", {{"width", width}, {"height", height}}))
            imageMap->setSize(width, height);

        std::vector<std::pair<std::string, int>> namedCells;
        readCells(path, element, *imageMap, namedCells);
        for (const auto& named : namedCells) {
            // The reference stores the map's raw address, which stays valid when ownership moves
            // into the registry below.
            auto ref = std::make_unique<ImageMapCellRef>(imageMap.get(), named.second);
            auto& slot = m_cellRefs[named.first];
            // The last definition of a name wins. The earlier reference is set aside rather than
            // destroyed, so pointers to it remain valid until clear().
            if (slot)
                m_shadowedRefs.push_back(std::move(slot));
            slot = std::move(ref);
        }
        storeMap(std::move(imageMap));
    }

    addPlaceholder();

    // Loading waits until all maps are stored, so code that a load leads back into getInstance()
    // finds the complete registry.
    for (auto& entry : m_maps) {
        if (entry.second->isAlwaysNeeded()) {
            entry.second->load();
            drawLoadingProgress();
        }
    }
}

// Registers a hidden map with a single 10 by 10 cell at index 0 under the reserved name. It runs
// after the file's maps are stored, so it takes over that name even if the file used it.
void ImageMaps::addPlaceholder()
{
    auto placeholder = std::make_unique<ImageMap>(kPlaceholderName);
    placeholder->setHidden(true);
    placeholder->addCell(0, 0, 10, 10, 0, 0, -1, -1, 1.0);
    auto& slot = m_cellRefs[kPlaceholderName];
    if (slot)
        m_shadowedRefs.push_back(std::move(slot));
    slot = std::make_unique<ImageMapCellRef>(placeholder.get(), 0);
    // Kept so that loadUnloadNeeded() can recognise this map, and taken before the move below
    // empties the local pointer.
    m_placeholder = placeholder.get();
    storeMap(std::move(placeholder));
}

// A repeated map name replaces the earlier map but keeps it alive, because references may still
// point to it. If the first of two maps with one name defines cell "x" and the second does not,
// "x" still refers to the first.
void ImageMaps::storeMap(std::unique_ptr<ImageMap> imageMap)
{
    auto& slot = m_maps[imageMap->getName()];
    if (slot)
        m_shadowedMaps.push_back(std::move(slot));
    slot = std::move(imageMap);
}

ImageMapCellRef* ImageMaps::findCell(const std::string& cellName) const
{
    auto found = m_cellRefs.find(cellName);
    return found == m_cellRefs.end() ? nullptr : found->second.get();
}

bool ImageMaps::hasCell(const std::string& cellName) const
{
    return findCell(cellName) != nullptr;
}

ImageMap* ImageMaps::getMap(const std::string& mapName) const
{
    auto found = m_maps.find(mapName);
    return found == m_maps.end() ? nullptr : found->second.get();
}

// Walks all the named cells, so the cost grows with their number. If two names share a cell, the
// first one met is returned; a cell without a name gives null.
ImageMapCellRef* ImageMaps::findCellRef(const ImageMap* imageMap, int cellIndex) const
{
    for (const auto& entry : m_cellRefs) {
        if (entry.second->getImageMap() == imageMap && entry.second->getCellIndex() == cellIndex)
            return entry.second.get();
    }
    return nullptr;
}

// Matches on map and index rather than on the reference's address, so a reference that was
// replaced under its own name can still be resolved through another name for the same cell. Null
// or no match gives an empty string.
std::string ImageMaps::getCellName(const ImageMapCellRef* ref) const
{
    if (!ref)
        return std::string();
    for (const auto& entry : m_cellRefs) {
        if (entry.second->getImageMap() == ref->getImageMap() &&
            entry.second->getCellIndex() == ref->getCellIndex())
            return entry.first;
    }
    return std::string();
}

// Passing false before the sprites flag their pictures clears old requests, so that
// loadUnloadNeeded() can free what is no longer wanted.
void ImageMaps::setAllNeeded(bool needed)
{
    for (auto& entry : m_maps)
        entry.second->setNeeded(needed);
}

void ImageMaps::loadUnloadNeeded()
{
    // Everything is freed before anything loads, so the peak holds only what both needs share.
    // Each map advances the start-up loading bar once, in whichever pass handles it.
    for (auto& entry : m_maps) {
        if (!entry.second->isNeeded()) {
            entry.second->freePicture();
            drawLoadingProgress();
        }
    }
    for (auto& entry : m_maps) {
        if (entry.second->isNeeded()) {
            // The placeholder has no picture file; asking for one would only log its absence.
            if (entry.second.get() != m_placeholder)
                entry.second->load();
            drawLoadingProgress();
        }
    }
}

// References are released before the maps they point to, so none is left with a dangling map
// pointer. The set-aside objects go too, which ends the validity of every pointer handed out.
void ImageMaps::clear()
{
    m_placeholder = nullptr;
    m_cellRefs.clear();
    m_shadowedRefs.clear();
    m_maps.clear();
    m_shadowedMaps.clear();
}

// Goes through getInstance(), so calling it before the registry exists also creates it and reads
// the file.
void loadUnloadNeeded()
{
    ImageMaps::getInstance()->loadUnloadNeeded();
}
