/*
 * Decodes picture cells from their PNG sheets into masks and answers questions about their outline
 * and colour. read() has to run first: it stores for each cell which pixels are seen, the extent
 * of every column and a table of running sums, and the other methods look the cell up there.
 * Outline queries convert between stored pixels and level units by a zoom, the drawn width over
 * the full picture width. Patch queries work in stored pixels, and patchSide() gives a side that
 * lightestPatchColours() can take.
 */
#include "tools/contentgen/StonePictures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/DistantLook.h"

#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace contentgen {

namespace {

// A pixel at least this opaque is one a player sees.
constexpr unsigned char kSeenAlpha = 128;

// Owns pixels allocated by stb_image, so they are released with stbi_image_free and not with
// delete.
struct SheetPixels {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
};

} // namespace

bool StonePictures::read(const std::vector<std::string>& cells)
{
    // Sheets are kept by name for the length of the call, so cells that share a sheet decode it
    // once; every return frees them.
    std::map<std::string, SheetPixels> sheets;
    for (const std::string& name : cells) {
        const ImageMapCellRef* ref = ImageMaps::getInstance()->findCell(name);
        ImageMap* map = ref ? ref->getImageMap() : nullptr;
        if (!map || ref->getCellIndex() < 0 || ref->getCellIndex() >= map->getCellCount()) {
            std::fprintf(stderr, "contentgen: no picture cell '%s' to shape by\n", name.c_str());
            return false;
        }
        SheetPixels& sheet = sheets[map->getName()];
        const std::string path = ImageMaps::getFolder() + map->getName() + ".png";
        if (!sheet.rgba) {
            int channels = 0;
            // Asking for 4 channels gives four bytes a pixel whatever the file holds, which the
            // indexing below relies on; `channels` only receives the file's own count.
            sheet.rgba.reset(stbi_load(path.c_str(), &sheet.width, &sheet.height, &channels, 4));
            if (!sheet.rgba) {
                std::fprintf(stderr, "contentgen: '%s' cannot be read for the picture '%s'\n", path.c_str(),
                             name.c_str());
                return false;
            }
        }
        const ImageMapCell& cell = map->getCell(ref->getCellIndex());
        // x2 and y2 are exclusive, so they may equal the sheet's size. Refusing empty rectangles
        // and picture sizes keeps the pixel reads in bounds and the later division by pictureWidth
        // away from zero.
        if (cell.x1 < 0 || cell.y1 < 0 || cell.x2 > sheet.width || cell.y2 > sheet.height || cell.x2 <= cell.x1 ||
            cell.y2 <= cell.y1 || cell.imageWidth <= 0 || cell.imageHeight <= 0) {
            std::fprintf(stderr, "contentgen: the picture '%s' lies outside '%s'\n", name.c_str(), path.c_str());
            return false;
        }
        Mask mask;
        mask.width = cell.x2 - cell.x1;
        mask.height = cell.y2 - cell.y1;
        // The sheet holds a cropped piece of the picture, so the middle is moved into the piece's
        // coordinates: a half width of 50 with 20 cropped off the left gives 30.
        mask.middleX = cell.halfImageWidth - cell.cropOffsetX;
        mask.middleY = cell.halfImageHeight - cell.cropOffsetY;
        mask.pictureWidth = cell.imageWidth;
        mask.pictureHeight = cell.imageHeight;
        mask.seen.resize(static_cast<std::size_t>(mask.width) * mask.height);
        mask.lowest.assign(static_cast<std::size_t>(mask.width), -1);
        mask.highest.assign(static_cast<std::size_t>(mask.width), -1);
        long sums[3] = {0, 0, 0};
        long count = 0;
        const std::size_t across = static_cast<std::size_t>(mask.width) + 1;
        // One extra row and column of zeros lets the first pixels look left and up without a
        // special case. An entry is four numbers: the count, then red, green and blue.
        mask.sums.assign(across * (static_cast<std::size_t>(mask.height) + 1) * 4, 0.0);
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                const unsigned char* pixel =
                    sheet.rgba.get() + (static_cast<std::size_t>(cell.y1 + y) * sheet.width + cell.x1 + x) * 4;
                const bool seen = pixel[3] >= kSeenAlpha;
                mask.seen[static_cast<std::size_t>(y) * mask.width + x] = seen ? 1 : 0;
                // Rows run downwards, so the last seen row to be stored is the lowest, while the
                // highest is set once and then left alone.
                if (seen)
                    mask.lowest[static_cast<std::size_t>(x)] = y;
                if (seen && mask.highest[static_cast<std::size_t>(x)] < 0)
                    mask.highest[static_cast<std::size_t>(x)] = y;
                for (int c = 0; c < 3 && seen; ++c)
                    sums[c] += pixel[c];
                count += seen ? 1 : 0;
                const double own[4] = {seen ? 1.0 : 0.0, seen ? pixel[0] / 255.0 : 0.0, seen ? pixel[1] / 255.0 : 0.0,
                                       seen ? pixel[2] / 255.0 : 0.0};
                double* here = &mask.sums[((y + 1) * across + x + 1) * 4];
                const double* left = &mask.sums[((y + 1) * across + x) * 4];
                const double* up = &mask.sums[(y * across + x + 1) * 4];
                const double* corner = &mask.sums[(y * across + x) * 4];
                // The areas to the left and above overlap in the corner, which is taken off once.
                // With 2 x 2 seen pixels the last count is 1 + 2 + 2 - 1 = 4.
                for (int c = 0; c < 4; ++c)
                    here[c] = own[c] + left[c] + up[c] - corner[c];
            }
        }
        // A cell with no seen pixel keeps the colour 0, 0, 0 and avoids a division by zero.
        for (int c = 0; c < 3 && count > 0; ++c)
            mask.colour[c] = static_cast<double>(sums[c]) / (255.0 * static_cast<double>(count));
        m_masks[name] = std::move(mask);
    }
    return true;
}

// Samples the drawn stone at whole level units and searches every column from above and from
// below. Gaps between the first and last seen sample are covered by the span.
std::vector<StonePictures::Span> StonePictures::spans(const DrawnStone& stone) const
{
    std::vector<Span> spans;
    const auto found = m_masks.find(stone.cell);
    if (found == m_masks.end() || !(stone.width > 0.0))
        return spans;
    const Mask& mask = found->second;
    const double zoom = stone.width / mask.pictureWidth;
    // The game turns the picture about its middle, screen-anticlockwise for a positive angle, and
    // mirrors the turned picture; a point of the level is taken back the other way.
    const double turns = stone.degrees / 360.0;
    const double c = cosTurns(turns);
    const double s = sinTurns(turns);
    // Undoes the drawing in reverse: mirror, scale, then turn, and last the shift to the stored
    // corner. At zoom 2 a point 10 units right of the centre is 5 picture pixels across, or -5
    // when mirrored.
    auto seen = [&](double x, double y) {
        const double across = (stone.flip ? stone.centre.x - x : x - stone.centre.x) / zoom;
        const double down = (y - stone.centre.y) / zoom;
        const double px = c * across - s * down + mask.middleX;
        const double py = s * across + c * down + mask.middleY;
        // Tested before the cast, because truncation would turn -0.5 into column 0.
        if (px < 0.0 || py < 0.0 || px >= mask.width || py >= mask.height)
            return false;
        return mask.seen[static_cast<std::size_t>(py) * mask.width + static_cast<std::size_t>(px)] != 0;
    };
    // Half the drawn diagonal holds the picture at any angle. A 30 x 40 picture at zoom 2 gives
    // 0.5 * 2 * 50 + 1 = 51, and so 104 columns.
    const double reach =
        0.5 * zoom * std::sqrt(mask.pictureWidth * mask.pictureWidth + mask.pictureHeight * mask.pictureHeight) + 1.0;
    const double left = std::floor(stone.centre.x - reach);
    const double top = std::floor(stone.centre.y - reach);
    const int columns = static_cast<int>(2.0 * reach) + 2;
    // Upright, only the rows and columns over the stored pixels can show them, and in a column only the
    // rows from the first seen pixel of the stored column it shows to its last: the rest of the square
    // the turned picture could reach is looked at no more (a unit's room either way for the rounding).
    const bool upright = s == 0.0 && c == 1.0;
    int firstColumn = 0;
    int lastColumn = columns - 1;
    if (upright) {
        // Taking the wider of the two sides covers the mirrored picture as well.
        const double across = std::max(mask.middleX, mask.width - mask.middleX) * zoom;
        firstColumn = std::max(0, static_cast<int>(std::floor(stone.centre.x - across - left)) - 1);
        lastColumn = std::min(columns - 1, static_cast<int>(std::ceil(stone.centre.x + across - left)) + 1);
    }
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const double x = left + column;
        int highest = 0;
        int lowest = columns - 1;
        if (upright) {
            // This is the mapping of seen() with no turn, so it picks the same stored column that
            // seen() will test.
            const double px = (stone.flip ? stone.centre.x - x : x - stone.centre.x) / zoom + mask.middleX;
            if (px < 0.0 || px >= mask.width)
                continue;
            const std::size_t stored = static_cast<std::size_t>(px);
            if (mask.highest[stored] < 0)
                continue;
            highest = std::max(
                0,
                static_cast<int>(std::floor(stone.centre.y + (mask.highest[stored] - mask.middleY) * zoom - top)) - 1);
            // The +1 reaches the lower side of the row. With zoom 2, the centre at 50, middleY 10
            // and lowest row 14, that side lies at 50 + (15 - 10) * 2 = 60.
            lowest = std::min(
                columns - 1,
                static_cast<int>(std::ceil(stone.centre.y + (mask.lowest[stored] + 1 - mask.middleY) * zoom - top)) +
                    1);
        }
        int first = highest;
        while (first <= lowest && !seen(x, top + first))
            ++first;
        // A shrunken picture is sampled more coarsely than it is stored, so even a column with
        // seen pixels can yield none.
        if (first > lowest)
            continue;
        int last = lowest;
        // Stops at `first`, which is known to be seen, so a single sample gives equal top and
        // bottom.
        while (last > first && !seen(x, top + last))
            --last;
        spans.push_back({x, top + first, top + last});
    }
    return spans;
}

// A cell that was read but shows no seen pixel still gives true, with zeros.
bool StonePictures::meanColour(const std::string& cell, double rgb[3]) const
{
    const auto found = m_masks.find(cell);
    if (found == m_masks.end())
        return false;
    std::copy(found->second.colour, found->second.colour + 3, rgb);
    return true;
}

int StonePictures::patchSide(const std::string& cell, double width) const
{
    const auto found = m_masks.find(cell);
    if (found == m_masks.end() || !(width > 0.0))
        return 0;
    const Mask& mask = found->second;
    return lightPatchPixels(width / mask.pictureWidth, mask.width, mask.height);
}

const std::vector<std::array<double, 3>>& StonePictures::lightestPatchColours(const std::string& cell, int side) const
{
    // The entry is made before the lookup, so an empty answer is kept too: read the cell before
    // asking. References handed out stay valid as entries are added, since std::map does not move
    // its nodes. The cache changes in a const method, so concurrent calls need a lock.
    auto [known, fresh] = m_lightestPatches.try_emplace({cell, side});
    std::vector<std::array<double, 3>>& lightest = known->second;
    const auto found = m_masks.find(cell);
    if (!fresh || found == m_masks.end() || side < 1)
        return lightest;
    const Mask& mask = found->second;
    const std::size_t across = static_cast<std::size_t>(mask.width) + 1;
    // At least one seen pixel is required, which also keeps the divisions by patch[0] below from
    // dividing by zero.
    const double least = std::max(1.0, kLeastSeenOfAPatch * side * side);
    // Whole-number division: a side of 10 steps by 2, and sides below 8 step by 1.
    const int stride = std::max(1, side / 4);
    std::vector<std::array<double, 3>> colours;
    for (int y = 0; y + side <= mask.height; y += stride) {
        for (int x = 0; x + side <= mask.width; x += stride) {
            double patch[4];
            for (int c = 0; c < 4; ++c)
                patch[c] = mask.sums[((y + side) * across + x + side) * 4 + c] -
                           mask.sums[((y + side) * across + x) * 4 + c] - mask.sums[(y * across + x + side) * 4 + c] +
                           mask.sums[(y * across + x) * 4 + c];
            if (patch[0] >= least)
                colours.push_back({patch[1] / patch[0], patch[2] / patch[0], patch[3] / patch[0]});
        }
    }
    // Reddest first; of those, each kept where none before it is at least as green and as blue. The
    // ones kept so far, by green, hold less blue the greener they are.
    std::sort(colours.begin(), colours.end(),
              [](const std::array<double, 3>& a, const std::array<double, 3>& b) { return a > b; });
    std::map<double, double> greenToBlue;
    for (const std::array<double, 3>& colour : colours) {
        // Blue falls as green rises, so the first entry at least as green has the most blue of all
        // such entries and one comparison decides. With (0.5, 0.6) and (0.7, 0.3) kept as green
        // and blue, (0.6, 0.2) is dropped and (0.6, 0.4) stays.
        const auto greener = greenToBlue.lower_bound(colour[1]);
        if (greener != greenToBlue.end() && greener->second >= colour[2])
            continue;
        lightest.push_back(colour);
        // Entries no greener and no bluer can decide nothing any more and leave the map, which
        // keeps blue falling. They stay in `lightest`, because they may be redder.
        auto outshone = greenToBlue.upper_bound(colour[1]);
        while (outshone != greenToBlue.begin() && std::prev(outshone)->second <= colour[2])
            outshone = greenToBlue.erase(std::prev(outshone));
        greenToBlue[colour[1]] = colour[2];
    }
    return lightest;
}

bool StonePictures::foot(const std::string& cell, double width, bool flip, double rise, Foot& foot) const
{
    const auto found = m_masks.find(cell);
    if (found == m_masks.end() || !(width > 0.0))
        return false;
    const Mask& mask = found->second;
    const double zoom = width / mask.pictureWidth;
    int lowest = -1;
    for (int row : mask.lowest)
        lowest = std::max(lowest, row);
    if (lowest < 0)
        return false;
    // A pixel's lower side is where it ends in the level; a column's point is the middle of that side.
    foot.bottom = (lowest + 1 - mask.middleY) * zoom;
    foot.points.clear();
    // Walks the drawn columns from left to right. Mirrored, it reads the stored ones from the
    // right and negates the offset: of 4 columns with middleX 2 at zoom 1, the first is x = 3, at
    // 1.5, drawn at -1.5.
    for (int column = 0; column < mask.width; ++column) {
        const int x = flip ? mask.width - 1 - column : column;
        const int row = mask.lowest[static_cast<std::size_t>(x)];
        // The height is compared in level units: at zoom 2 with a rise of 5, a column 2 rows
        // higher counts (4) and one 3 rows higher does not (6).
        if (row < 0 || (lowest - row) * zoom > rise)
            continue;
        const double across = (x + 0.5 - mask.middleX) * zoom;
        foot.points.push_back(Vector2(flip ? -across : across, (row + 1 - mask.middleY) * zoom));
    }
    // The lowest column is 0 above itself, so this happens just for a negative rise; `foot` has
    // been partly written by then.
    if (foot.points.empty())
        return false;
    // The points are column middles, so half a drawn pixel is added on either side.
    foot.left = foot.points.front().x - 0.5 * zoom;
    foot.right = foot.points.back().x + 0.5 * zoom;
    return true;
}

} // namespace contentgen
