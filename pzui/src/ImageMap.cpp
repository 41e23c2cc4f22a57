/*
 * Manages a picture that is cut into cells: where its file lies, when it is loaded or freed, the
 * list of cell rectangles and the drawing state. Cells are kept apart from the picture, so they
 * can be defined before load and survive unload. load leaves no cell selected, so one must be
 * chosen before drawing. Colour, blend and wrap calls act on the loaded picture and do nothing
 * without one, while the clip is kept in the map.
 */
#include "pzui/ImageMap.h"

#include "pzui/Vector2.h"

#include "pzui/DebugLog.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <algorithm>
#include <cstdint>

namespace {

// A grid bigger than this comes from a broken file, not from a sprite sheet.
constexpr int64_t kMaxGridCells = 1 << 20;

// A dot that belongs to a folder is not an extension: "my.art/sheet" stays whole, "art/sheet.png"
// becomes "art/sheet".
std::string withoutExtension(const std::string& file)
{
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file;
    return file.substr(0, dot);
}

// An empty folder stays empty, since a slash would turn the path into one from the root.
std::string withTrailingSlash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder;
    return folder + "/";
}

} // namespace

// Read when a map is constructed and in setMipmaps, so a change does not reach existing maps by
// itself.
bool mipmapPictures = true;

// The rectangle is the cropped part; width and height are those of the uncropped image. The half
// sizes divide as integers, so 33 gives 16, while the centre offsets keep the fraction. For x from
// 10 to 30, crop 3 and width 32, centreOffsetX is -10 - 3 + 16 = 3, the distance from the
// rectangle's centre to the image's.
ImageMapCell::ImageMapCell(int left, int top, int right, int bottom, int cropX, int cropY, int width,
                           int height, double cellScale)
    : x1(left),
      y1(top),
      x2(right),
      y2(bottom),
      cropOffsetX(cropX),
      cropOffsetY(cropY),
      imageWidth(width),
      imageHeight(height),
      halfImageWidth(static_cast<double>(width / 2)),
      halfImageHeight(static_cast<double>(height / 2)),
      pivotOffsetX(static_cast<float>(cropX - width / 2)),
      pivotOffsetY(static_cast<float>(cropY - height / 2)),
      centreOffsetX(static_cast<float>((left - right) * 0.5 - cropX + width * 0.5)),
      centreOffsetY(static_cast<float>((top - bottom) * 0.5 - cropY + height * 0.5)),
      rectWidth(right - left),
      rectHeight(bottom - top),
      scale(cellScale)
{
}

ImageMap::ImageMap(const std::string& name)
    : m_name(name), m_mipmaps(mipmapPictures)
{
}

ImageMap::ImageMap(const std::string& folder, const std::string& file)
    : m_name(withoutExtension(file)), m_folder(withTrailingSlash(folder)), m_ownFolder(true),
      m_mipmaps(mipmapPictures)
{
}

ImageMap::~ImageMap()
{
    DebugLog::getInstance()->write("Delete ImageMap: " + m_name);
    unload();
}

void ImageMap::addCell(int x1, int y1, int x2, int y2, int cropOffsetX, int cropOffsetY,
                       int imageWidth, int imageHeight, double scale)
{
    // A size of zero or less stands for an uncropped image and takes the rectangle's size.
    if (imageWidth <= 0)
        imageWidth = x2 - x1;
    if (imageHeight <= 0)
        imageHeight = y2 - y1;
    m_cells.emplace_back(x1, y1, x2, y2, cropOffsetX, cropOffsetY, imageWidth, imageHeight, scale);
}

void ImageMap::addFullImageCell()
{
    int width = m_width;
    int height = m_height;
    if (m_picture) {
        width = roundToInt(m_picture->getWidth());
        height = roundToInt(m_picture->getHeight());
    }
    // Made directly: a map of unknown size keeps its degenerate -1 x -1 cell.
    m_cells.emplace_back(0, 0, width, height, 0, 0, width, height, 1.0);
}

// Cuts the map's size into whole cells, row by row, dropping any remainder. A 100 by 64 picture
// with 32 by 32 cells has 3 columns and 2 rows, and cell 4 starts at (32, 32). number limits the
// count, with -1 for the full grid and other negatives for none. The size must be known
// beforehand: a negative one adds nothing.
void ImageMap::addCellGrid(int cellWidth, int cellHeight, int number)
{
    if (cellWidth < 1 || cellHeight < 1) {
        KEngine::logMessage("imagemap '%s': cell grid of %d x %d ignored", m_name.c_str(), cellWidth,
                            cellHeight);
        return;
    }
    if (m_width < 0 || m_height < 0)
        return;
    const int columns = m_width / cellWidth;
    const int rows = m_height / cellHeight;
    // Multiplied in 64 bits because columns times rows can exceed an int.
    const int64_t total = static_cast<int64_t>(columns) * rows;
    const int64_t count = number == -1 ? total : std::min<int64_t>(std::max(number, 0), total);
    if (count > kMaxGridCells) {
        KEngine::logMessage("imagemap '%s': cell grid of %lld cells ignored", m_name.c_str(),
                            static_cast<long long>(count));
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        // A picture smaller than a cell gives count 0, so columns is not 0 here.
        const int column = static_cast<int>(i % columns);
        const int row = static_cast<int>(i / columns);
        const int left = column * cellWidth;
        const int top = row * cellHeight;
        m_cells.emplace_back(left, top, left + cellWidth, top + cellHeight, 0, 0, cellWidth, cellHeight,
                             1.0);
    }
}

// Works like addCellGrid, but with a one-pixel border round each cell: cells 32 wide repeat every
// 34 pixels and start at 1, 35, 69.
void ImageMap::addPaddedCellGrid(int cellWidth, int cellHeight, int number)
{
    if (cellWidth < 1 || cellHeight < 1) {
        KEngine::logMessage("imagemap '%s': padded cell grid of %d x %d ignored", m_name.c_str(),
                            cellWidth, cellHeight);
        return;
    }
    if (m_width < 0 || m_height < 0)
        return;
    const int pitchX = cellWidth + 2;
    const int pitchY = cellHeight + 2;
    const int columns = m_width / pitchX;
    const int rows = m_height / pitchY;
    const int64_t total = static_cast<int64_t>(columns) * rows;
    const int64_t count = number == -1 ? total : std::min<int64_t>(std::max(number, 0), total);
    if (count > kMaxGridCells) {
        KEngine::logMessage("imagemap '%s': padded cell grid of %lld cells ignored", m_name.c_str(),
                            static_cast<long long>(count));
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        const int column = static_cast<int>(i % columns);
        const int row = static_cast<int>(i / columns);
        const int left = column * pitchX + 1;
        const int top = row * pitchY + 1;
        m_cells.emplace_back(left, top, left + cellWidth, top + cellHeight, 0, 0, cellWidth, cellHeight,
                             1.0);
    }
}

std::string ImageMap::baseFileName() const
{
    return (m_ownFolder ? m_folder : ImageMaps::getFolder()) + m_name;
}

void ImageMap::load()
{
    // A loaded picture is kept, along with the selected cell and the clip.
    if (m_picture)
        return;

    const std::string base = baseFileName();
    const std::string png = base + ".png";
    const std::string jpg = base + ".jpg";
    const bool hasPng = fileExists(png);
    if (hasPng || fileExists(jpg)) {
        KGraphic* picture = KEngine::createKGraphic();
        if (!picture) {
            KEngine::logMessage("imagemap '%s': no game window to load its picture into", m_name.c_str());
        } else {
            picture->setMipmapping(m_mipmaps);
            picture->setHalfScale(m_forceHalfScale);
            picture->setTextureWrap(m_wrapAtLoad ? 1 : 0);
            bool loaded = false;
            if (hasPng) {
                loaded = picture->loadPicture(png.c_str(), m_pictureFlagA, m_pictureFlagB);
            } else {
                std::string mask;
                // The suffix follows the base name directly, as in "sheetmask.bmp"; the first file
                // found is used. A PNG picture is loaded without looking for a mask.
                for (const char* suffix : {"mask.bmp", "mask.png", "mask.jpg"}) {
                    if (fileExists(base + suffix)) {
                        mask = base + suffix;
                        break;
                    }
                }
                loaded = mask.empty()
                             ? picture->loadPicture(jpg.c_str(), m_pictureFlagA, m_pictureFlagB)
                             : picture->loadPictureWithMask(jpg.c_str(), mask.c_str(), m_pictureFlagA);
            }
            // An empty picture must not pass for a loaded one.
            if (loaded) {
                picture->setTextureQuality(m_linearFiltering);
                m_picture = picture;
            } else {
                KEngine::logMessage("imagemap '%s': cannot load %s", m_name.c_str(),
                                    (hasPng ? png : jpg).c_str());
                delete picture;
            }
        }
    } else {
        KEngine::logMessage("imagemap '%s': no picture %s.png or %s.jpg", m_name.c_str(), base.c_str(),
                            base.c_str());
    }

    // Reset even after a failed load, so canDraw refuses until a cell is selected.
    m_currentCell = -1;
    setClip(false, 0, 0, 0, 0);
}

void ImageMap::unload()
{
    DebugLog* log = DebugLog::getInstance();
    log->write("Clear All Graphics: " + m_name);
    log->write("SAFE_DELETE( graphic )");
    freePicture();
}

void ImageMap::freePicture()
{
    delete m_picture;
    m_picture = nullptr;
    // The outlines were read from this picture's pixels and need not hold for the next one.
    m_opaqueOutlines.clear();
    m_opaqueOutlineRead.clear();
}

void ImageMap::updateSizeFromPicture()
{
    if (!m_picture)
        return;
    m_width = roundToInt(m_picture->getWidth());
    m_height = roundToInt(m_picture->getHeight());
}

// A bad index gives a shared empty cell. References into the list can become invalid when cells
// are added.
const ImageMapCell& ImageMap::getCell(int index) const
{
    static const ImageMapCell empty;
    if (index < 0 || index >= getCellCount())
        return empty;
    return m_cells[static_cast<size_t>(index)];
}

void ImageMap::setAlwaysNeeded(bool value)
{
    m_alwaysNeeded = value;
    // Switching it off leaves m_needed as it was until setNeeded is called.
    if (value)
        m_needed = true;
}

void ImageMap::setNeeded(bool value)
{
    m_needed = m_alwaysNeeded || value;
}

void ImageMap::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void ImageMap::setMipmaps(bool value)
{
    m_mipmaps = mipmapPictures && value;
}

// The tint stays on the picture for later draws until resetColour.
void ImageMap::setColour(float r, float g, float b, float a)
{
    if (m_picture)
        m_picture->setBlitColor(r, g, b, a);
}

void ImageMap::resetColour()
{
    setColour(1.0f, 1.0f, 1.0f, 1.0f);
}

void ImageMap::setAdditiveBlend()
{
    if (m_picture)
        m_picture->setAlphaMode(0);
}

void ImageMap::setNormalBlend()
{
    if (m_picture)
        m_picture->setAlphaMode(1);
}

// Applies to the present picture; a reload sets the wrap from m_wrapAtLoad again.
void ImageMap::enableWrap()
{
    if (m_picture)
        m_picture->setTextureWrap(1);
}

// Size of the uncropped image, which can exceed the rectangle drawn; 0 without a valid selection.
int ImageMap::getCellWidth() const
{
    if (m_currentCell < 0 || m_currentCell >= getCellCount())
        return 0;
    return currentCell().imageWidth;
}

int ImageMap::getCellHeight() const
{
    if (m_currentCell < 0 || m_currentCell >= getCellCount())
        return 0;
    return currentCell().imageHeight;
}

double ImageMap::getCellWidthF() const
{
    return static_cast<double>(getCellWidth());
}

double ImageMap::getCellHeightF() const
{
    return static_cast<double>(getCellHeight());
}

// Right and bottom lie just outside the visible area. The clip stays in force until the next call.
void ImageMap::setClip(bool enabled, int left, int top, int right, int bottom)
{
    m_clipEnabled = enabled;
    m_clipLeft = left;
    m_clipTop = top;
    m_clipRight = right;
    m_clipBottom = bottom;
}
