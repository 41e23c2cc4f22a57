#pragma once

#include "tests/tools/PicturePixels.h"

#include "game/world/ElementDecoration.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Vector2.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace contenttest {

// The pixels a player sees of the pictures drawn in a level (alpha at least a half), read from their
// sheets and taken through the game's drawing: a picture centred on its place at its width, turned
// about its middle (screen-anticlockwise for a positive angle), the turned picture mirrored, the rows
// and columns a decoration clips off left undrawn.
class DrawnPictures {
public:
    // How a decoration's picture lies in the level.
    struct Placed {
        const ImageMapCell* cell = nullptr;
        const PicturePixels* sheet = nullptr;
        Vector2 middle;
        double zoom = 1.0;
        double cos = 1.0;
        double sin = 0.0;
        bool flip = false;
        // No pixel of the picture lies further than this from its middle.
        double reach = 0.0;
        // The columns and rows of its stored rectangle the decoration leaves undrawn at each side.
        int clipLeft = 0;
        int clipTop = 0;
        int clipRight = 0;
        int clipBottom = 0;

        // The picture's straight-alpha pixel at the level point; null outside its rectangle.
        const unsigned char* pixel(double x, double y) const
        {
            const double across = (flip ? middle.x - x : x - middle.x) / zoom;
            const double down = (y - middle.y) / zoom;
            const double px = cos * across - sin * down + cell->halfImageWidth - cell->cropOffsetX;
            const double py = sin * across + cos * down + cell->halfImageHeight - cell->cropOffsetY;
            if (px < clipLeft || py < clipTop || px >= cell->x2 - cell->x1 - clipRight ||
                py >= cell->y2 - cell->y1 - clipBottom)
                return nullptr;
            return sheet->at(cell->x1 + static_cast<int>(px), cell->y1 + static_cast<int>(py));
        }

        // Whether the picture shows at the level point.
        bool shows(double x, double y) const
        {
            const unsigned char* seen = pixel(x, y);
            return seen && seen[3] >= 128;
        }

        // The level point of a point of the picture's rectangle, in its pixels from its top left.
        Vector2 toLevel(double px, double py) const
        {
            const double u = px - cell->halfImageWidth + cell->cropOffsetX;
            const double v = py - cell->halfImageHeight + cell->cropOffsetY;
            const double across = (cos * u + sin * v) * zoom;
            return Vector2(flip ? middle.x - across : middle.x + across, middle.y + (-sin * u + cos * v) * zoom);
        }

        // Where the middle of the pixel at (px, py) of the cell's stored rectangle lies in the level.
        Vector2 levelPoint(int px, int py) const
        {
            const double u = px + 0.5 - cell->halfImageWidth + cell->cropOffsetX;
            const double v = py + 0.5 - cell->halfImageHeight + cell->cropOffsetY;
            const double across = (cos * u + sin * v) * zoom;
            return Vector2(flip ? middle.x - across : middle.x + across, middle.y + (-sin * u + cos * v) * zoom);
        }

        // The highest and lowest seen points in the level's column at x, looked for a level unit apart
        // only where the picture's turned rectangle crosses the column; false where it shows nothing there.
        bool columnSpan(double x, double& top, double& bottom) const
        {
            const double left = cell->cropOffsetX - cell->halfImageWidth;
            const double up = cell->cropOffsetY - cell->halfImageHeight;
            const double u[4] = {left, left + (cell->x2 - cell->x1), left + (cell->x2 - cell->x1), left};
            const double v[4] = {up, up, up + (cell->y2 - cell->y1), up + (cell->y2 - cell->y1)};
            Vector2 corners[4];
            for (int i = 0; i < 4; ++i) {
                const double across = (cos * u[i] + sin * v[i]) * zoom;
                corners[i] =
                    Vector2(flip ? middle.x - across : middle.x + across, middle.y + (-sin * u[i] + cos * v[i]) * zoom);
            }
            double high = 1e18;
            double low = -1e18;
            for (int i = 0; i < 4; ++i) {
                const Vector2& a = corners[i];
                const Vector2& b = corners[(i + 1) % 4];
                if ((x < a.x && x < b.x) || (x > a.x && x > b.x))
                    continue;
                const bool upright = a.x == b.x;
                const double y = upright ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                high = std::min(high, upright ? std::min(a.y, b.y) : y);
                low = std::max(low, upright ? std::max(a.y, b.y) : y);
            }
            // On the level's whole units, so that neighbours meeting in the column are looked at alike.
            bool found = false;
            for (double y = std::floor(high); y <= low && !found; y += 1.0) {
                found = shows(x, y);
                top = y;
            }
            for (double y = std::ceil(low); y >= top && found; y -= 1.0) {
                bottom = y;
                if (shows(x, y))
                    return true;
            }
            return false;
        }
    };

    // The cell of that name and the pixels of its sheet; false where either cannot be read.
    bool find(const std::string& cellName, const ImageMapCell*& cell, const PicturePixels*& pixels)
    {
        const ImageMapCellRef* ref = ImageMaps::getInstance()->findCell(cellName);
        ImageMap* map = ref ? ref->getImageMap() : nullptr;
        if (!map || ref->getCellIndex() < 0 || ref->getCellIndex() >= map->getCellCount())
            return false;
        cell = &map->getCell(ref->getCellIndex());
        std::unique_ptr<PicturePixels>& sheet = m_sheets[map->getName()];
        if (!sheet)
            sheet = std::make_unique<PicturePixels>(ImageMaps::getFolder() + map->getName() + ".png");
        pixels = sheet.get();
        return sheet->loaded() && cell->imageWidth > 0 && cell->x2 <= sheet->width() && cell->y2 <= sheet->height();
    }

    // False where the cell or its sheet cannot be read.
    bool place(const ElementDecoration& decoration, const std::string& cellName, Placed& placed)
    {
        const ImageMapCell* cell = nullptr;
        const PicturePixels* sheet = nullptr;
        if (!find(cellName, cell, sheet))
            return false;
        const double radians = decoration.getAngle() * 3.14159265358979323846 / 180.0;
        placed.cell = cell;
        placed.sheet = sheet;
        placed.middle = decoration.getPosition();
        placed.zoom = decoration.getWidth() / cell->imageWidth;
        placed.cos = std::cos(radians);
        placed.sin = std::sin(radians);
        placed.flip = decoration.getFlipX();
        placed.reach = 0.5 * placed.zoom * std::hypot(cell->imageWidth, cell->imageHeight);
        placed.clipLeft = decoration.getClipLeft();
        placed.clipTop = decoration.getClipTop();
        placed.clipRight = decoration.getClipRight();
        placed.clipBottom = decoration.getClipBottom();
        return true;
    }

    // The highest and lowest seen points of the picture in the level's column at x; false where the
    // picture misses the column.
    bool span(const ElementDecoration& decoration, const std::string& cellName, double x, double& top, double& bottom)
    {
        Placed placed;
        if (!place(decoration, cellName, placed))
            return false;
        bool found = false;
        for (double y = placed.middle.y - placed.reach; y <= placed.middle.y + placed.reach; y += 1.0) {
            if (!placed.shows(x, y))
                continue;
            top = found ? top : y;
            bottom = y;
            found = true;
        }
        return found;
    }

private:
    std::map<std::string, std::unique_ptr<PicturePixels>> m_sheets;
};

} // namespace contenttest
