#pragma once

#include <string>
#include <vector>

class KGraphic;
class Matrix2x3;
class Vector2;
class Matrix2x3f;
class Colour;

// One rectangular cell of a sprite sheet. Fixed once made.
struct ImageMapCell {
    // Source rectangle in picture pixels; x2 and y2 lie one past the last column and row.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    // Where the stored rectangle sits inside the uncropped image.
    int cropOffsetX = 0;
    int cropOffsetY = 0;
    // Size of the uncropped image.
    int imageWidth = 0;
    int imageHeight = 0;
    // Integer halves of the image size (31 gives 15); every centre and flip mirror uses them.
    double halfImageWidth = 0.0;
    double halfImageHeight = 0.0;
    float pivotOffsetX = 0.0f;
    float pivotOffsetY = 0.0f;
    float centreOffsetX = 0.0f;
    float centreOffsetY = 0.0f;
    int rectWidth = 0;
    int rectHeight = 0;
    // Scale of the stored artwork relative to its raw size.
    double scale = 1.0;

    ImageMapCell() = default;
    // Takes the image size as given (no replacement of sizes of 0 or less) and derives the rest.
    ImageMapCell(int left, int top, int right, int bottom, int cropX, int cropY, int width, int height,
                 double cellScale);
};

// One sprite sheet: a picture (loaded by need) cut into cells. Every draw and cell-size query acts
// on the current cell, which is shared state: select and draw in one uninterrupted sequence.
// Main thread only.
class ImageMap {
public:
    // Coordinates and sizes that sheet and chunk-list files give lie within -kMaxFileCoordinate..
    // kMaxFileCoordinate: no picture is more than 4096 pixels a side, and a sum of a few such
    // values and a screen position then stays far from the limits of an int.
    static constexpr int kMaxFileCoordinate = 1 << 16;

    // A registry map: loads from the graphics folder.
    explicit ImageMap(const std::string& name);
    // A map on one picture file in a folder of the caller's choice (the file's extension is
    // dropped); the caller adds its cells and owns the map.
    ImageMap(const std::string& folder, const std::string& file);
    // Logs "Delete ImageMap: " and the name, then unloads as unload() does.
    ~ImageMap();
    ImageMap(const ImageMap&) = delete;
    ImageMap& operator=(const ImageMap&) = delete;

    // An image width or height of 0 or less becomes the rectangle's width or height.
    void addCell(int x1, int y1, int x2, int y2, int cropOffsetX, int cropOffsetY, int imageWidth,
                 int imageHeight, double scale);
    // (0, 0, W, H) from the loaded picture's size, else from the map's width and height as they
    // stand (-1 x -1 when never set).
    void addFullImageCell();
    // Row by row, each row left to right; number -1 makes every cell of the grid. Needs the map's
    // width and height; a cell size below 1 makes nothing.
    void addCellGrid(int cellWidth, int cellHeight, int number);
    // The same with a one-pixel border around every cell: the pitch is (w + 2) x (h + 2).
    void addPaddedCellGrid(int cellWidth, int cellHeight, int number);

    // Loads the picture unless one is loaded (PNG first, else JPEG with an optional mask). A
    // missing or undecodable file leaves the map unloaded with one log line. Every load attempt
    // resets the current cell to -1 and switches clipping off.
    void load();
    // Writes its two debug-log lines, then frees the picture.
    void unload();
    // Frees the picture silently.
    void freePicture();
    bool isLoaded() const { return m_picture != nullptr; }
    // Width and height become the loaded picture's size (rounded, halves up).
    void updateSizeFromPicture();
    // The picture while loaded, else null; owned by the map.
    KGraphic* getPicture() const { return m_picture; }

    const std::string& getName() const { return m_name; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getCellCount() const { return static_cast<int>(m_cells.size()); }
    // An index outside 0..count-1 gives an all-zero cell.
    const ImageMapCell& getCell(int index) const;

    // True also sets needed.
    void setAlwaysNeeded(bool value);
    bool isAlwaysNeeded() const { return m_alwaysNeeded; }
    // An always-needed map stays needed.
    void setNeeded(bool value);
    bool isNeeded() const { return m_needed; }
    // While hidden every draw returns at once.
    void setHidden(bool value) { m_hidden = value; }
    bool isHidden() const { return m_hidden; }
    void setSize(int width, int height);
    // Both apply to the next load; mipmaps stay off when the process-wide switch is off.
    void setMipmaps(bool value);
    bool getMipmaps() const { return m_mipmaps; }
    void setForceHalfScale(bool value) { m_forceHalfScale = value; }

    // Picture state; each does nothing while no picture is loaded.
    void setColour(float r, float g, float b, float a);
    void resetColour();
    void setAdditiveBlend();
    void setNormalBlend();
    void enableWrap();

    // -1 selects nothing (every draw then draws nothing).
    void setCurrentCell(int index) { m_currentCell = index; }
    int getCurrentCell() const { return m_currentCell; }
    // The current cell's uncropped image size; 0 when no valid cell is selected.
    int getCellWidth() const;
    int getCellHeight() const;
    double getCellWidthF() const;
    double getCellHeightF() const;
    // A destination rectangle in screen pixels used by the clipped draws.
    void setClip(bool enabled, int left, int top, int right, int bottom);

    // Draws of the current cell of a loaded, not hidden map. A pivot is a point of the uncropped
    // image, in its pixels, that lands on (x, y) and about which the cell turns and zooms.
    void drawCellAtPivotXY(float x, float y, float pivotX, float pivotY, float angle, float zoomX,
                           float zoomY, float alpha, bool flipX, bool flipY);
    void drawCellCentred(float x, float y, float angle, float zoom, float alpha, bool flipX, bool flipY);
    void drawCellCentredXY(float x, float y, float angle, float zoomX, float zoomY, float alpha,
                           bool flipX, bool flipY);
    void drawCellAtPivot(float x, float y, float pivotX, float pivotY, float angle, float zoom,
                         float alpha, bool flipX, bool flipY);
    // The uncropped image's top-left corner at (x, y).
    void drawCellTopLeft(float x, float y, float angle, float zoom, float alpha, bool flipX, bool flipY);
    // Trims left, top, right and bottom picture pixels off the source, keeping the pivot on the
    // same image point.
    void drawCellPart(float x, float y, float pivotX, float pivotY, float angle, float zoom,
                      float alpha, bool flipX, bool flipY, int left, int top, int right, int bottom);
    // Unscaled at (x, y) as the uncropped image's top-left, cut to the clip rectangle when on.
    void drawCellClipped(int x, int y, bool flipX, bool flipY);
    // The same placement and cut, turned and zoomed about the cut rectangle's centre.
    void drawCellClippedFx(int x, int y, float angle, float zoom, float alpha, bool flipX, bool flipY);
    // The source rectangle over the destination rectangle (screen pixels).
    void drawCellStretched(float x1, float y1, float x2, float y2, float alpha, bool flipX, bool flipY);
    // The source corners (x1, y1), (x2, y1), (x2, y2), (x1, y2) onto these four points.
    void drawCellQuad(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                      float dy4);
    // The matrix places the uncropped image's centre; the cell's scale is divided out.
    void drawCellWithMatrix(const Matrix2x3& matrix);
    void drawCellWithMatrix(const Matrix2x3f& matrix);
    // Corner colours top-left, top-right, bottom-left, bottom-right; each alpha times alpha.
    void drawCellWithMatrixColours(const Matrix2x3& matrix, float alpha, const Colour& topLeft,
                                   const Colour& topRight, const Colour& bottomLeft,
                                   const Colour& bottomRight);
    // Forwarded unchanged to KGraphic::blitMatrixQuad.
    void drawCellMatrixF(double sx1, double sy1, double sx2, double sy2, double b0, double b1,
                         double b2, double b3, double b4, double b5, double dx1, double dy1,
                         double dx2, double dy2, double dx3, double dy3, double dx4, double dy4,
                         double ignoredA, double ignoredB, double ignoredC, double alpha);

    // The box of the current cell's pixels whose alpha is not 0, in the cell's own drawing
    // coordinates (its source rectangle's frame, before the scale is divided out). Renders into a
    // 4096 x 4096 target: set-up only. Without opaque pixels (or without a picture) the corners
    // are (1000000, 1000000) and (-1000000, -1000000) mapped back the same way.
    void getCellOpaqueBounds(int& minX, int& minY, int& maxX, int& maxY);
    // The convex outline of the centres of a cell's pixels whose alpha is not 0, in its stored
    // rectangle's pixels ((0, 0) its top-left corner); empty when the cell has none. Read back from
    // the picture once per cell and kept until the picture is freed. False (outline untouched)
    // when it cannot be read: no picture, no such cell, or no renderer.
    bool getCellOpaqueOutline(int index, std::vector<Vector2>& outline);

private:
    bool canDraw() const;
    const ImageMapCell& currentCell() const { return m_cells[static_cast<size_t>(m_currentCell)]; }
    // Source rectangle and destination corner of the clipped draws; false when nothing is left.
    bool clippedPlacement(int x, int y, bool flipX, bool flipY, float source[4], int& dx, int& dy) const;
    void drawThroughMatrix(const Matrix2x3& matrix);
    std::string baseFileName() const;

    std::string m_name;
    std::string m_folder;
    bool m_ownFolder = false;
    KGraphic* m_picture = nullptr;
    bool m_pictureFlagA = true;
    bool m_pictureFlagB = true;
    bool m_linearFiltering = true;
    bool m_mipmaps = true;
    bool m_forceHalfScale = false;
    bool m_wrapAtLoad = false;
    bool m_hidden = false;
    int m_width = -1;
    int m_height = -1;
    bool m_alwaysNeeded = false;
    bool m_needed = false;
    int m_currentCell = -1;
    std::vector<ImageMapCell> m_cells;
    // Per cell, once read back from the picture (getCellOpaqueOutline).
    std::vector<std::vector<Vector2>> m_opaqueOutlines;
    std::vector<bool> m_opaqueOutlineRead;
    bool m_clipEnabled = false;
    int m_clipLeft = 0;
    int m_clipTop = 0;
    int m_clipRight = 0;
    int m_clipBottom = 0;
};

// Whether image maps load their pictures with mipmaps; "-nomipmaps" clears it.
extern bool mipmapPictures;
