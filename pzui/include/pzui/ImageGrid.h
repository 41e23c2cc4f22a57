#pragma once

#include "pzui/ImageMapCellRef.h"

#include <vector>

class KGraphic;
class KVertexList;
class Matrix2x3;

// One image-map cell stretched over a grid of movable vertices and drawn as one serpentine
// triangle strip, so a picture can bend and ripple. Texture coordinates are fixed by the grid and
// the cell (taken again whenever the map's picture arrives or changes); only the vertex positions
// change.
class ImageGrid {
public:
    // No picture, no grid, alpha 1.
    ImageGrid() = default;
    // Copies the picture, size and alpha and builds a fresh grid: positions start at (0, 0).
    ImageGrid(const ImageGrid& other);
    ImageGrid& operator=(const ImageGrid&) = delete;
    ~ImageGrid();

    // Null (a cell that was not found) leaves the grid without a picture: it draws nothing.
    void setPicture(const ImageMapCellRef* picture);
    const ImageMapCellRef& getPicture() const { return m_picture; }

    // (columns + 1) x (rows + 1) vertices at (0, 0), textured over the picture's cell. Needs at
    // least one column and one row; otherwise no grid is made. The map need not be loaded yet.
    void build(int columns, int rows);
    // Sets one grid vertex; the strip takes it at the next updateVertices.
    void setVertexOffset(int column, int row, float x, float y);
    // The vertex as last set; (0, 0) outside the grid.
    void getVertexOffset(int column, int row, float& x, float& y) const;
    void updateVertices();
    // Recolours the strip when alpha changed, then draws it through the matrix.
    void draw(const Matrix2x3& matrix, float alpha);
    void destroy();

    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    int getStripVertexCount() const { return m_stripVertexCount; }
    // The grid vertex (column, row) that strip vertex k stands for.
    void stripVertexToGrid(int k, int& column, int& row) const;

private:
    void colourStrip();
    // Texture coordinates of every strip vertex over the cell in that picture (none when null).
    void mapTextureOnto(KGraphic* picture);
    bool isTexturedFor(KGraphic* picture) const;

    int m_columns = 0;
    int m_rows = 0;
    ImageMapCellRef m_picture;
    std::vector<float> m_positions;
    KVertexList* m_vertexList = nullptr;
    int m_verticesPerGridRow = 0;
    int m_gridRowsOfVertices = 0;
    int m_verticesPerStripRow = 0;
    int m_stripVertexCount = 0;
    float m_alpha = 1.0f;
    // The picture the texture coordinates were taken from; only compared, never used.
    const KGraphic* m_texturedPicture = nullptr;
    float m_texturedWidth = 0.0f;
    float m_texturedHeight = 0.0f;
};
