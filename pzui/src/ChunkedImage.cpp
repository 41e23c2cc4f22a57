/*
 * Builds a picture from rectangles cut out of one or more image files and draws it at its own size
 * or stretched to a target size. load() reads an XML chunk list into temporary records, checks
 * them, and only then creates one ImageMap per file; loadSingle() wraps one whole picture as a
 * single chunk. m_maps and m_chunkLists run in parallel: entry i of one belongs to entry i of the
 * other, and position j there belongs to cell j of the map. Both draw methods rely on this
 * pairing, so the lists must grow and be cleared together.
 */
#include "pzui/ChunkedImage.h"

#include "KEngine.h"
#include "pzui/ImageMap.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"

namespace {

struct ChunkRecord {
    int srcX1 = 0;
    int srcY1 = 0;
    int srcX2 = 0;
    int srcY2 = 0;
    ChunkedImage::ChunkPosition position;
};

struct FileRecord {
    std::string name;
    std::vector<ChunkRecord> chunks;
};

// A chunk needs all six attributes; false when one is missing.
bool readChunk(const XmlElement& element, ChunkRecord& chunk)
{
    return element.getInt("srcX1", chunk.srcX1) == XmlGet::Read &&
           element.getInt("srcY1", chunk.srcY1) == XmlGet::Read &&
           element.getInt("srcX2", chunk.srcX2) == XmlGet::Read &&
           element.getInt("srcY2", chunk.srcY2) == XmlGet::Read &&
           element.getInt("dstX", chunk.position.dstX) == XmlGet::Read &&
           element.getInt("dstY", chunk.position.dstY) == XmlGet::Read;
}

// Takes (0, 0)-(64, 32) but refuses (10, 0)-(10, 5): the second corner must lie strictly beyond
// the first on both axes, so an empty or mirrored rectangle fails.
bool isUsableRectangle(const ChunkRecord& chunk)
{
    return chunk.srcX1 >= 0 && chunk.srcY1 >= 0 && chunk.srcX2 > chunk.srcX1 &&
           chunk.srcY2 > chunk.srcY1;
}

// Both signs are tested because a destination, unlike a source corner, may be negative.
bool isWithinFileLimits(const ChunkRecord& chunk)
{
    for (const int value : {chunk.srcX1, chunk.srcY1, chunk.srcX2, chunk.srcY2, chunk.position.dstX,
                            chunk.position.dstY}) {
        if (value < -ImageMap::kMaxFileCoordinate || value > ImageMap::kMaxFileCoordinate)
            return false;
    }
    return true;
}

// getChunks() returns a reference, so its empty answer has to be an object that outlives the call.
const std::vector<ChunkedImage::ChunkPosition> kNoChunks;

} // namespace

ChunkedImage::ChunkedImage() = default;

ChunkedImage::~ChunkedImage() { clear(); }

// A missing file fails silently, an unreadable or out-of-range one with a log line. Success adds
// to the maps already held instead of replacing them; clear() is what empties the lists. A list
// without a named file also returns true, although it adds no map for isLoaded() to find.
bool ChunkedImage::load(const std::string& folder, const std::string& name)
{
    const std::string path = folder + name + ".xml";
    if (!fileExists(path)) {
        return false;
    }
    XmlDocument document;
    document.loadFile(path);
    XmlElement root = document.rootElement();
    if (!root.isValid()) {
        KEngine::logMessage("chunked image '%s': not a readable chunk list", path.c_str());
        return false;
    }

    // Everything is read and checked before anything is loaded, so a bad file changes nothing.
    int width = m_width;
    int height = m_height;
    root.getInt("width", width);
    root.getInt("height", height);
    if (width < 0 || height < 0) {
        KEngine::logMessage("chunked image '%s': size %d x %d is negative", path.c_str(), width,
                            height);
        return false;
    }
    if (width > ImageMap::kMaxFileCoordinate || height > ImageMap::kMaxFileCoordinate) {
        KEngine::logMessage("chunked image '%s': size %d x %d is beyond %d a side", path.c_str(), width, height,
                            ImageMap::kMaxFileCoordinate);
        return false;
    }
    std::vector<FileRecord> files;
    root.resetIteration();
    for (XmlElement fileElement = root.nextChildElement("file"); fileElement.isValid();
         fileElement = root.nextChildElement("file")) {
        FileRecord file;
        // A file without a name is left out together with its chunks.
        if (fileElement.getString("name", file.name) != XmlGet::Read) {
            continue;
        }
        fileElement.resetIteration();
        for (XmlElement chunkElement = fileElement.nextChildElement("chunk"); chunkElement.isValid();
             chunkElement = fileElement.nextChildElement("chunk")) {
            ChunkRecord chunk;
            // A chunk with a missing attribute is skipped and not counted. If the second of three
            // chunks is skipped, a bad third one is logged as chunk 1, because the number is the
            // count accepted so far.
            if (!readChunk(chunkElement, chunk)) {
                continue;
            }
            if (!isWithinFileLimits(chunk)) {
                KEngine::logMessage("chunked image '%s': chunk %d of file '%s' lies beyond %d "
                                    "pixels: (%d, %d)-(%d, %d) at (%d, %d)",
                                    path.c_str(), static_cast<int>(file.chunks.size()), file.name.c_str(),
                                    ImageMap::kMaxFileCoordinate, chunk.srcX1, chunk.srcY1, chunk.srcX2,
                                    chunk.srcY2, chunk.position.dstX, chunk.position.dstY);
                return false;
            }
            if (!isUsableRectangle(chunk)) {
                KEngine::logMessage("chunked image '%s': chunk %d of file '%s' has the source "
                                    "rectangle (%d, %d)-(%d, %d)",
                                    path.c_str(), static_cast<int>(file.chunks.size()),
                                    file.name.c_str(), chunk.srcX1, chunk.srcY1, chunk.srcX2,
                                    chunk.srcY2);
                return false;
            }
            file.chunks.push_back(chunk);
        }
        files.push_back(std::move(file));
    }

    m_width = width;
    m_height = height;
    for (const FileRecord& file : files) {
        auto map = std::make_unique<ImageMap>(folder, file.name);
        // m_hiRes is read at this point, so a later setHiRes() does not reach maps already built.
        map->setForceHalfScale(m_hiRes);
        map->setMipmaps(false);
        // The picture is loaded before its cells are added.
        map->load();
        std::vector<ChunkPosition> positions;
        positions.reserve(file.chunks.size());
        for (const ChunkRecord& chunk : file.chunks) {
            // Cell and position are added in the same step, so that index j means the same chunk
            // in both.
            map->addCell(chunk.srcX1, chunk.srcY1, chunk.srcX2, chunk.srcY2, 0, 0, -1, -1, 1.0);
            positions.push_back(chunk.position);
        }
        m_maps.push_back(std::move(map));
        m_chunkLists.push_back(std::move(positions));
    }
    return true;
}

// The map and its one chunk are added even when the picture fails to load, so the return value
// tells the outcome, while isLoaded() only says that a map exists. The size is taken over only on
// success.
bool ChunkedImage::loadSingle(const std::string& folder, const std::string& file)
{
    auto map = std::make_unique<ImageMap>(folder, file);
    map->setMipmaps(false);
    map->load();
    map->updateSizeFromPicture();
    const bool loaded = map->isLoaded();
    if (loaded) {
        m_width = map->getWidth();
        m_height = map->getHeight();
    }
    map->addFullImageCell();
    m_maps.push_back(std::move(map));
    m_chunkLists.push_back({ChunkPosition{}});
    return loaded;
}

// Size, colour and the hi-res setting stay as they were.
void ChunkedImage::clear()
{
    m_maps.clear();
    m_chunkLists.clear();
}

bool ChunkedImage::isLoaded() const { return !m_maps.empty(); }

void ChunkedImage::setColour(float r, float g, float b, float a)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    m_alpha = a;
}

void ChunkedImage::setHiRes(bool hiRes) { m_hiRes = hiRes; }

// Returns nullptr for an index out of range. This object keeps ownership, so the pointer is good
// only until clear() or destruction.
ImageMap* ChunkedImage::getMap(int index) const
{
    if (index < 0 || index >= getMapCount()) {
        return nullptr;
    }
    return m_maps[static_cast<size_t>(index)].get();
}

const std::vector<ChunkedImage::ChunkPosition>& ChunkedImage::getChunks(int mapIndex) const
{
    if (mapIndex < 0 || mapIndex >= static_cast<int>(m_chunkLists.size())) {
        return kNoChunks;
    }
    return m_chunkLists[static_cast<size_t>(mapIndex)];
}

void ChunkedImage::draw(int x, int y, float alpha)
{
    for (size_t i = 0; i < m_maps.size(); ++i) {
        ImageMap* map = m_maps[i].get();
        const std::vector<ChunkPosition>& chunks = m_chunkLists[i];
        for (size_t j = 0; j < chunks.size(); ++j) {
            map->setColour(m_red, m_green, m_blue, m_alpha);
            map->setCurrentCell(static_cast<int>(j));
            map->drawCellClippedFx(x + chunks[j].dstX, y + chunks[j].dstY, 0.0f, 1.0f, alpha, false,
                                   false);
        }
    }
}

void ChunkedImage::drawScaled(int x, int y, int targetWidth, int targetHeight, float alpha)
{
    // Without a positive size there is no ratio to scale by, and a zero would end up as a divisor
    // below.
    if (m_width <= 0 || m_height <= 0) {
        return;
    }
    const double scaleX = static_cast<double>(targetWidth) / m_width;
    const double scaleY = static_cast<double>(targetHeight) / m_height;
    for (size_t i = 0; i < m_maps.size(); ++i) {
        ImageMap* map = m_maps[i].get();
        const std::vector<ChunkPosition>& chunks = m_chunkLists[i];
        for (size_t j = 0; j < chunks.size(); ++j) {
            map->setColour(m_red, m_green, m_blue, m_alpha);
            // The cell is selected first because getCellWidth() and getCellHeight() take no index.
            map->setCurrentCell(static_cast<int>(j));
            // For an image 200 wide drawn 100 wide, scaleX is 0.5: a chunk at dstX 64 with a cell
            // 64 wide covers x + 32 to x + 64. Edges stay fractional, so a neighbour at dstX 128
            // starts at x + 64 as well.
            const double left = chunks[j].dstX * scaleX + x;
            const double top = chunks[j].dstY * scaleY + y;
            const double right = left + map->getCellWidth() * scaleX;
            const double bottom = top + map->getCellHeight() * scaleY;
            map->drawCellStretched(static_cast<float>(left), static_cast<float>(top),
                                   static_cast<float>(right), static_cast<float>(bottom), alpha,
                                   false, false);
        }
    }
}
