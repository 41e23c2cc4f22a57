/*
 * Draws one image cell on a grid whose vertices can be moved, which bends the picture. build
 * creates a single triangle strip for the grid; setVertexOffset changes stored positions, and
 * updateVertices copies them into the strip, so moves show only after that call. draw refreshes
 * the vertex colours when alpha changes and the texture coordinates when the map has another
 * picture.
 */
#include "pzui/ImageGrid.h"

#include "pzui/ImageMap.h"
#include "pzui/Matrix2x3.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KVertexList.h"

// The vertex list is owned and deleted by destroy, so a copy builds its own instead of sharing the
// pointer. The offsets are not carried over: build starts them at zero.
ImageGrid::ImageGrid(const ImageGrid& other)
    : m_picture(other.m_picture), m_alpha(other.m_alpha)
{
    if (other.m_columns > 0 && other.m_rows > 0)
        build(other.m_columns, other.m_rows);
}

ImageGrid::~ImageGrid()
{
    destroy();
}

void ImageGrid::setPicture(const ImageMapCellRef* picture)
{
    m_picture = picture ? *picture : ImageMapCellRef();
}

void ImageGrid::build(int columns, int rows)
{
    destroy();
    // The texture coordinates divide by both.
    if (columns < 1 || rows < 1) {
        KEngine::logMessage("image grid of %d x %d cells not built", columns, rows);
        return;
    }
    m_vertexList = KEngine::createKVertexList();
    if (!m_vertexList)
        return;

    m_columns = columns;
    m_rows = rows;
    // A grid of 4 by 3 cells has 5 by 4 vertices; its strip has 10 per row of cells, an upper and
    // a lower one for each column line, 30 in total.
    m_verticesPerGridRow = columns + 1;
    m_gridRowsOfVertices = rows + 1;
    m_verticesPerStripRow = 2 * (columns + 1);
    m_stripVertexCount = m_verticesPerStripRow * rows;
    m_positions.assign(static_cast<size_t>(2 * m_verticesPerGridRow * m_gridRowsOfVertices), 0.0f);
    m_vertexList->setVertexCount(m_stripVertexCount);
    for (int k = 0; k < m_stripVertexCount; ++k)
        m_vertexList->setVertexColor(k, 1.0f, 1.0f, 1.0f, m_alpha);
    // The map may have no picture yet; a null picture leaves the coordinates to be set by draw.
    ImageMap* imageMap = m_picture.getImageMap();
    mapTextureOnto(imageMap ? imageMap->getPicture() : nullptr);
    updateVertices();
}

bool ImageGrid::isTexturedFor(KGraphic* picture) const
{
    // A picture loaded anew may take the address of the one it replaced: the size tells them apart
    // where the coordinates would differ.
    return picture == m_texturedPicture &&
           (!picture || (picture->getWidth() == m_texturedWidth && picture->getHeight() == m_texturedHeight));
}

void ImageGrid::mapTextureOnto(KGraphic* picture)
{
    m_texturedPicture = picture;
    m_texturedWidth = picture ? picture->getWidth() : 0.0f;
    m_texturedHeight = picture ? picture->getHeight() : 0.0f;
    // Texture coordinates are fractions of the picture's size: without a picture there is none.
    if (!picture)
        return;
    ImageMap* imageMap = m_picture.getImageMap();
    m_picture.select();
    const ImageMapCell& cell = imageMap->getCell(imageMap->getCurrentCell());
    const float left = static_cast<float>(cell.x1);
    const float top = static_cast<float>(cell.y1);
    const float width = static_cast<float>(cell.x2 - cell.x1);
    const float height = static_cast<float>(cell.y2 - cell.y1);
    for (int k = 0; k < m_stripVertexCount; ++k) {
        int column = 0;
        int row = 0;
        stripVertexToGrid(k, column, row);
        // Coordinates are in picture pixels: in a cell from 64 to 128 cut into 4 columns, column 1
        // lies at 80.
        const float u = static_cast<float>(column) / static_cast<float>(m_columns) * width + left;
        const float v = static_cast<float>(row) / static_cast<float>(m_rows) * height + top;
        m_vertexList->setVertexTexCoord(k, picture, u, v);
    }
}

// Strip vertices alternate between the upper and lower line of a row. With 4 columns, 0 and 1 are
// (0,0) and (0,1), 9 is (4,1), and 10 starts the next row at (4,1) again, so the triangles at the
// turn have no area.
void ImageGrid::stripVertexToGrid(int k, int& column, int& row) const
{
    column = 0;
    row = 0;
    if (m_verticesPerStripRow <= 0)
        return;
    const int stripRow = k / m_verticesPerStripRow;
    column = (k % m_verticesPerStripRow) / 2;
    // Odd strip rows run back from right to left, so the strip never jumps across the grid.
    if (stripRow % 2 == 1)
        column = m_columns - column;
    row = stripRow + k % 2;
}

void ImageGrid::setVertexOffset(int column, int row, float x, float y)
{
    // Without a built grid both counts are 0, so this test also keeps calls off the empty
    // positions array.
    if (column < 0 || column >= m_verticesPerGridRow || row < 0 || row >= m_gridRowsOfVertices)
        return;
    const size_t index = static_cast<size_t>(column + row * m_verticesPerGridRow);
    m_positions[2 * index] = x;
    m_positions[2 * index + 1] = y;
}

void ImageGrid::getVertexOffset(int column, int row, float& x, float& y) const
{
    x = 0.0f;
    y = 0.0f;
    if (column < 0 || column >= m_verticesPerGridRow || row < 0 || row >= m_gridRowsOfVertices)
        return;
    const size_t index = static_cast<size_t>(column + row * m_verticesPerGridRow);
    x = m_positions[2 * index];
    y = m_positions[2 * index + 1];
}

void ImageGrid::updateVertices()
{
    if (!m_vertexList)
        return;
    // Inner grid vertices occur several times in the strip, and each occurrence gets the same
    // stored position.
    for (int k = 0; k < m_stripVertexCount; ++k) {
        int column = 0;
        int row = 0;
        stripVertexToGrid(k, column, row);
        const size_t index = static_cast<size_t>(column + row * m_verticesPerGridRow);
        m_vertexList->setVertexPosition(k, m_positions[2 * index], m_positions[2 * index + 1]);
    }
}

void ImageGrid::colourStrip()
{
    for (int k = 0; k < m_stripVertexCount; ++k)
        m_vertexList->setVertexColor(k, 1.0f, 1.0f, 1.0f, m_alpha);
}

void ImageGrid::draw(const Matrix2x3& matrix, float alpha)
{
    if (!m_vertexList)
        return;
    // Recoloured before the picture is checked, so the vertex colours match m_alpha even when
    // nothing is drawn.
    if (alpha != m_alpha) {
        m_alpha = alpha;
        colourStrip();
    }
    ImageMap* imageMap = m_picture.getImageMap();
    if (!imageMap || !imageMap->getPicture())
        return;
    // Grids are built before their maps load by need, and a map may load again into a new picture.
    if (!isTexturedFor(imageMap->getPicture()))
        mapTextureOnto(imageMap->getPicture());
    m_picture.select();
    imageMap->getPicture()->drawVertexList(
        m_vertexList, static_cast<float>(matrix.m00), static_cast<float>(matrix.m01),
        static_cast<float>(matrix.m02), static_cast<float>(matrix.m10), static_cast<float>(matrix.m11),
        static_cast<float>(matrix.m12));
}

void ImageGrid::destroy()
{
    m_positions.clear();
    delete m_vertexList;
    m_vertexList = nullptr;
    m_columns = 0;
    m_rows = 0;
    m_verticesPerGridRow = 0;
    m_gridRowsOfVertices = 0;
    m_verticesPerStripRow = 0;
    m_stripVertexCount = 0;
    m_texturedPicture = nullptr;
}
