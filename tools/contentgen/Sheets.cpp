/*
 * Packs named drawings into pictures of power-of-two height and writes an XML index of where each
 * one landed. Splitting and writing share the same packing, so a sheet that is not altered in
 * between gets the height it was tested with. The index grows in memory while the pictures go out
 * and is written last, so a failure part way leaves some pictures written but no new index.
 */
#include "tools/contentgen/Sheets.h"

#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace contentgen {

namespace {

struct Placement {
    int x = 0;
    int y = 0;
};

// Shelf packing, tallest first (ties keep the given order); two pixels of clear space around each
// cell. Gives the height the shelves use.
int packCells(const std::vector<SheetCell>& cells, int sheetWidth, std::vector<Placement>& placements)
{
    constexpr int kGap = 2;
    std::vector<size_t> order(cells.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&cells](size_t a, size_t b) { return cells[a].art.height() > cells[b].art.height(); });
    placements.assign(cells.size(), Placement());
    int x = kGap;
    int y = kGap;
    int shelfHeight = 0;
    for (size_t index : order) {
        const Canvas& art = cells[index].art;
        // The gap is counted on the right too: on a sheet 100 wide, cells 46 wide land at 2 and
        // 50, and a third would start at 98, so it opens a new shelf.
        if (x + art.width() + kGap > sheetWidth) {
            x = kGap;
            y += shelfHeight + kGap;
            shelfHeight = 0;
        }
        placements[index] = {x, y};
        x += art.width() + kGap;
        shelfHeight = std::max(shelfHeight, art.height());
    }
    return y + shelfHeight + kGap;
}

int roundedHeight(int used)
{
    // Doubles until the height suffices: 300 gives 512, and 256 stays 256.
    int height = 1;
    while (height < used)
        height *= 2;
    return height;
}

} // namespace

std::vector<Sheet> splitIntoSheets(const std::string& prefix, const std::vector<std::vector<SheetCell>>& groups,
                                   int width, int maxHeight)
{
    std::vector<Sheet> sheets;
    std::vector<Placement> placements;
    for (const std::vector<SheetCell>& group : groups) {
        if (group.empty())
            continue;
        if (!sheets.empty()) {
            // Tried on a copy, so a group that does not fit leaves the sheet as it was. Everything
            // is packed afresh, since sorting by height mixes the groups on the shelves. Only the
            // last sheet is tried, which keeps groups in order.
            std::vector<SheetCell> trial = sheets.back().cells;
            trial.insert(trial.end(), group.begin(), group.end());
            if (roundedHeight(packCells(trial, width, placements)) <= maxHeight) {
                sheets.back().cells = std::move(trial);
                continue;
            }
        }
        Sheet sheet;
        // Numbers count from one, so with two sheets present the next is prefix3.
        sheet.name = prefix + std::to_string(sheets.size() + 1);
        sheet.width = width;
        sheet.cells = group;
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

bool writeSheets(Output& output, const std::vector<Sheet>& sheets)
{
    XmlDocument document;
    XmlElement root("imagemaps");
    std::set<std::string> names;
    for (const Sheet& sheet : sheets) {
        std::vector<Placement> placements;
        const int height = roundedHeight(packCells(sheet.cells, sheet.width, placements));
        Canvas picture(sheet.width, height);
        XmlElement map("imagemap");
        map.setString("name", sheet.name);
        map.setBool("alwaysneeded", sheet.alwaysNeeded);
        map.setInt("width", sheet.width);
        map.setInt("height", height);
        for (size_t i = 0; i < sheet.cells.size(); ++i) {
            const SheetCell& cell = sheet.cells[i];
            // The set spans all sheets, because they share one index in which a name must stand
            // for one cell.
            if (!names.insert(cell.name).second) {
                std::fprintf(stderr, "contentgen: cell '%s' is drawn twice\n", cell.name.c_str());
                return false;
            }
            // The 4 is the two-pixel gap on both sides, so a sheet 1024 wide takes cells up to
            // 1020.
            if (cell.art.width() + 4 > sheet.width) {
                std::fprintf(stderr, "contentgen: cell '%s' is wider than its sheet\n", cell.name.c_str());
                return false;
            }
            const int x = placements[i].x;
            const int y = placements[i].y;
            const int w = cell.art.width();
            const int h = cell.art.height();
            picture.paste(cell.art, x, y);
            if (cell.tilesAcross) {
                // One pixel on each side, so the neighbours' own pixel of clear space stays clear.
                picture.paste(cell.art.crop(w - 1, 0, 1, h), x - 1, y);
                picture.paste(cell.art.crop(0, 0, 1, h), x + w, y);
                // These rows are only as wide as the cell, so the four corner pixels of the border
                // stay clear.
                picture.paste(cell.art.crop(0, 0, w, 1), x, y - 1);
                picture.paste(cell.art.crop(0, h - 1, w, 1), x, y + h);
            }
            XmlElement element("cell");
            element.setString("name", cell.name);
            // The far corner is one past the last pixel: a cell 30 wide at x 2 has x2 = 32. Border
            // pixels added for tiling are left out.
            element.setInt("x1", placements[i].x);
            element.setInt("y1", placements[i].y);
            element.setInt("x2", placements[i].x + cell.art.width());
            element.setInt("y2", placements[i].y + cell.art.height());
            map.addChild(element);
        }
        root.addChild(map);
        if (!output.writeFile(std::string(Output::kGraphics) + sheet.name + ".png", picture.toPng()))
            return false;
    }
    document.setRootElement(root);
    return output.writeFile(std::string(Output::kGraphics) + "imagemaps.xml", document.toText());
}

} // namespace contentgen
