// Usage: contentreview ASSETS_FOLDER OUTPUT_FOLDER [NAME,NAME,...] — draws the generated content through the
// game's own readers and drawing into review pictures: every skeleton in its idle pose and with its
// mouth wide open, and every named cell of the object sheets. Run it under a real X display
// (xvfb-run) and look at the pictures as a player would. Given names, it draws only those skeletons,
// larger, into "closeup.png".

#include "game/entities/AnimKinds.h"
#include "game/entities/BoneImage.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/Colour.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Matrix2x3f.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Side in pixels of the square render target. The drawing's origin lands at 700, 700, so whatever
// reaches further than 700 units from the origin falls outside the picture.
constexpr int kCanvas = 1400;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // premultiplied, 0..1

    // Every pixel starts fully transparent. Callers of render() pass a 1 by 1 picture as a
    // placeholder, which is replaced as a whole when rendering succeeds.
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0.0f) {}
    // Does no range check, so the caller must keep x and y inside the picture. Pixels lie row by
    // row with four floats each: in a 1400 wide picture, (2, 1) starts at (1400 + 2) * 4 = 5608.
    float* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Renders what draw() draws (the origin at the picture's centre) and reads it back premultiplied.
bool render(const std::function<void(const Matrix2x3f&)>& draw, Picture& out)
{
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (!target || !target->makeRenderTarget(kCanvas, kCanvas, true, true, false))
        return false;
    target->beginRenderToTarget();
    // The matrix is written row by row, so the third and sixth values are the shift that moves the
    // origin to the centre.
    draw(Matrix2x3f(1.0f, 0.0f, kCanvas * 0.5f, 0.0f, 1.0f, kCanvas * 0.5f));
    target->endRenderToTarget();
    uint32_t* pixels = nullptr;
    target->readPixels(&pixels);
    // On failure out keeps its old contents, so the caller must test the result before using the
    // picture.
    if (!pixels)
        return false;
    out = Picture(kCanvas, kCanvas);
    for (size_t i = 0; i < static_cast<size_t>(kCanvas) * kCanvas; ++i) {
        // Alpha sits in the top byte, then red, green and blue: 0x80402010 gives alpha 128, red
        // 64, green 32 and blue 16, each divided by 255.
        const uint32_t p = pixels[i];
        out.rgba[i * 4 + 0] = ((p >> 16) & 0xFF) / 255.0f;
        out.rgba[i * 4 + 1] = ((p >> 8) & 0xFF) / 255.0f;
        out.rgba[i * 4 + 2] = (p & 0xFF) / 255.0f;
        out.rgba[i * 4 + 3] = ((p >> 24) & 0xFF) / 255.0f;
    }
    // The buffer from readPixels is released here, after the last pixel has been copied out.
    delete[] pixels;
    return true;
}

// Box of the pixels with any alpha; false when there are none.
bool opaqueBox(Picture& picture, int& x0, int& y0, int& x1, int& y1)
{
    // The box starts inside out, so the first pixel found sets all four edges. If none is found x1
    // stays at -1, which is what the return value tests. The edges found are inclusive.
    x0 = picture.width;
    y0 = picture.height;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y)[3] > 0.0f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 >= x0;
}

// Draws the part (x0..x1, y0..y1) of src scaled to fit a tile of the page, over what is there.
void placeInTile(Picture& page, int tileX, int tileY, int tileW, int tileH, Picture& src, int x0, int y0, int x1,
                 int y1, double maxScale)
{
    // The edges are inclusive, hence the + 1.
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Taking off 12 leaves a margin of at least 6 pixels on each side. A part of 576 by 300 in a
    // 300 by 210 tile gets min(288 / 576, 198 / 300) = 0.5, so it is drawn 288 by 150 at offset 6,
    // 30. The smaller ratio keeps the proportions, and maxScale limits how far small parts are
    // enlarged.
    const double scale = std::min(maxScale, std::min((tileW - 12.0) / w, (tileH - 12.0) / h));
    const int dw = std::max(1, static_cast<int>(w * scale)), dh = std::max(1, static_cast<int>(h * scale));
    const int ox = tileX + (tileW - dw) / 2, oy = tileY + (tileH - dh) / 2;
    for (int dy = 0; dy < dh; ++dy) {
        for (int dx = 0; dx < dw; ++dx) {
            // Box filter over the source pixels this one covers.
            const double sx0 = x0 + dx / scale, sx1 = x0 + (dx + 1) / scale;
            const double sy0 = y0 + dy / scale, sy1 = y0 + (dy + 1) / scale;
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            // The max() makes each loop read at least one source pixel. When enlarging three
            // times, a target pixel covers a third of a source pixel and both ends truncate to the
            // same number, which would otherwise leave the range empty. At scale 0.5 the loops
            // average 2 by 2 pixels.
            for (int sy = static_cast<int>(sy0); sy < std::max(static_cast<int>(sy0) + 1, static_cast<int>(sy1)); ++sy)
                for (int sx = static_cast<int>(sx0); sx < std::max(static_cast<int>(sx0) + 1, static_cast<int>(sx1));
                     ++sx) {
                    // Pixels outside the source are left out of both the sum and the count, so
                    // they don't darken the average.
                    if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height)
                        continue;
                    const float* p = src.at(sx, sy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                    ++n;
                }
            if (n == 0)
                continue;
            float* d = page.at(ox + dx, oy + dy);
            // The source is premultiplied, so its colour is added without another multiplication
            // by alpha. Red 0.5 at alpha 0.5 over a page value of 0.1 gives 0.5 + 0.1 * 0.5 =
            // 0.55. The page's own alpha is not touched, as its background is already opaque.
            const float a = sum[3] / n;
            for (int c = 0; c < 3; ++c)
                d[c] = sum[c] / n + d[c] * (1.0f - a);
        }
    }
}

Picture underwaterPage(int width, int height)
{
    Picture page(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // t runs from 0 at the top towards 1 at the bottom, so the colour darkens from 0.14,
            // 0.45, 0.59 to about 0.10, 0.33, 0.47.
            const float t = static_cast<float>(y) / height;
            float* p = page.at(x, y);
            p[0] = 0.10f + 0.04f * (1.0f - t);
            p[1] = 0.33f + 0.12f * (1.0f - t);
            p[2] = 0.47f + 0.12f * (1.0f - t);
            p[3] = 1.0f;
        }
    return page;
}

// Writes three channels and drops alpha, which suits only opaque pages. Values are clamped first
// and then rounded by the added 0.5, so 0.5 becomes 128. Returns false when the PNG can't be
// written.
bool save(const Picture& page, const std::string& path)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(page.width) * page.height * 3);
    for (size_t i = 0; i < static_cast<size_t>(page.width) * page.height; ++i)
        for (int c = 0; c < 3; ++c)
            bytes[i * 3 + c] = static_cast<unsigned char>(std::clamp(page.rgba[i * 4 + c], 0.0f, 1.0f) * 255.0f + 0.5f);
    return stbi_write_png(path.c_str(), page.width, page.height, 3, bytes.data(), page.width * 3) != 0;
}

void drawCellAt(const std::string& cell, const Matrix2x3f& matrix)
{
    // selectCell makes the named cell the current one of its map and returns that map, which the
    // next two calls then work on. A null map means there is nothing to draw.
    ImageMap* map = ImageMapCellRef::selectCell(ImageMaps::getInstance()->findCell(cell));
    if (!map)
        return;
    // Maps are shared through ImageMaps, so the colour is reset here and doesn't depend on what an
    // earlier drawing set.
    map->resetColour();
    map->drawCellWithMatrix(matrix);
}

// The skeleton's pictures in drawing order, then the player eye on the "eyeball" bone.
void drawSkeleton(SkeletonInstance& instance, const Matrix2x3f& view, const std::string& name)
{
    for (BoneImage* image : instance.getSortedImages())
        image->drawTinted(view, Colour(), 1.0f);
    // A skeleton without this bone is complete once its own pictures are drawn.
    BoneInstance* eyeball = instance.findBone("eyeball");
    if (!eyeball)
        return;
    // The pupil offsets are measured in the eyeball bone's own space. The table below works out to
    // x offsets of 9.5, 6 and 38.
    struct EyeKind {
        const char* name;
        float pupilX, pupilY;
    };
    // The pupil at rest looks straight ahead: the outline's first point less the pupil's radius,
    // plus the eye centre's offset in its pictures.
    const EyeKind kinds[] = {
        {"shark", 12.0f - 5.0f + 2.5f, 0.0f}, {"dolphin", 10.0f - 4.0f, 1.0f}, {"goldfish", 56.0f - 18.0f, 1.0f}};
    for (const EyeKind& kind : kinds) {
        if (name != kind.name)
            continue;
        Matrix2x3f eye;
        // multiply() puts its result into the first argument. The bone's transform is applied
        // under the view, so the eye follows the pose.
        view.multiply(eye, eyeball->getWorldTransform());
        Matrix2x3f pupil;
        // The offset is applied inside the eye's transform, so the pupil turns and scales with the
        // bone.
        eye.multiply(pupil, Matrix2x3f(1.0f, 0.0f, kind.pupilX, 0.0f, 1.0f, kind.pupilY));
        // The pupil has to be drawn first, so that the cutout lies over it.
        drawCellAt(name + "_pupil", pupil);
        drawCellAt(name + "_eyecutout", eye);
    }
}

} // namespace

// Exits with 2 for a wrong number of arguments, 1 when SDL or the window can't be set up, and 0
// otherwise. The window comes before any image is loaded or any render target is made.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER OUTPUT_FOLDER [NAME,NAME,...]\n",
                     argc > 0 ? argv[0] : "contentreview");
        return 2;
    }
    const std::string assets = std::string(argv[1]) + "/";
    const std::string out = std::string(argv[2]) + "/";
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    KWindow* window = KEngine::createKWindow(0, 0);
    if (!window || !window->createGameWindow(640, 480, -1, true, "content review"))
        return 1;
    // The folder is set before the maps are fetched and loaded.
    ImageMaps::setFolder(assets + "built/graphics/");
    ImageMaps* maps = ImageMaps::getInstance();
    for (const auto& entry : maps->getMaps())
        entry.second->load();

    std::vector<std::unique_ptr<Skeleton>> skeletons;
    SkeletonManager::readFile(assets + "editabledirect/skeletons.bin", skeletons);
    std::printf("%zu skeletons\n", skeletons.size());

    const bool closeup = argc == 4;
    if (closeup) {
        // The commas at both ends make only whole names match: "fish" becomes ",fish,", which is
        // not found in ",clownfish,".
        const std::string wanted = std::string(",") + argv[3] + ",";
        std::vector<std::unique_ptr<Skeleton>> chosen;
        // The chosen skeletons keep the order of the file, not that of the argument, and a name
        // that matches nothing is passed over silently.
        for (auto& skeleton : skeletons)
            if (wanted.find("," + skeleton->getName() + ",") != std::string::npos)
                chosen.push_back(std::move(skeleton));
        // Moving the chosen ones out left null pointers behind in the old list, so it is replaced
        // as a whole before anything reads it.
        skeletons = std::move(chosen);
    }

    // Line-up: two rows per creature page, idle above, mouth open below.
    const int tileW = closeup ? 600 : 300, tileH = closeup ? 420 : 210, columns = closeup ? 3 : 6;
    // Must be a multiple of columns for full pages. 18 creatures in 6 columns make 3 rows of two
    // tiles each, a page of 1800 by 1260; a closeup page holds 6 in 3 columns and measures 1800 by
    // 1680.
    const int perPage = closeup ? 6 : 18;
    for (size_t first = 0; first < skeletons.size(); first += perPage) {
        const size_t count = std::min<size_t>(perPage, skeletons.size() - first);
        // Rounds up, so 7 creatures in 6 columns take (7 + 5) / 6 = 2 rows.
        const int rows = static_cast<int>((count + columns - 1) / columns);
        Picture page = underwaterPage(columns * tileW, rows * 2 * tileH);
        for (size_t i = 0; i < count; ++i) {
            Skeleton& skeleton = *skeletons[first + i];
            SkeletonInstance instance(&skeleton);
            const int column = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
            // Animation kinds, in the order of the tile rows: the index p also picks the upper or
            // lower tile.
            const int poses[2] = {0, 4};
            for (int p = 0; p < 2; ++p) {
                instance.poseAnimated(poses[p], 0.0f, 0.0f, false);
                Picture drawn(1, 1);
                if (!render([&](const Matrix2x3f& view) { drawSkeleton(instance, view, skeleton.getName()); }, drawn))
                    continue;
                int x0, y0, x1, y1;
                // An empty drawing has no box to fit, so its tile stays plain water.
                if (!opaqueBox(drawn, x0, y0, x1, y1))
                    continue;
                // Creature 7 of a line-up is in column 1, row 1, so its tiles start at y 420 and
                // 630. Each pose is cropped and fitted by its own box, so the two may be shown at
                // different scales. Line-ups are never enlarged, while closeups grow up to three
                // times.
                placeInTile(page, column * tileW, (row * 2 + p) * tileH, tileW, tileH, drawn, x0, y0, x1, y1,
                            closeup ? 3.0 : 1.0);
            }
            // The number counts from 0 within the page, left to right and then down, and so ties
            // each tile to its name.
            std::printf("lineup %zu: %d %s\n", first / perPage + 1, static_cast<int>(i), skeleton.getName().c_str());
        }
        // Pages count from 1: first = 18 gives "lineup2.png". Closeups are numbered in the same
        // way, from "closeup1.png".
        save(page, out + (closeup ? "closeup" : "lineup") + std::to_string(first / perPage + 1) + ".png");
    }

    if (closeup) {
        // The maps are deleted while the window still exists, here and at the end of main.
        ImageMaps::deleteInstance();
        delete window;
        return 0;
    }

    // The cells of the object sheets, in the order imagemaps.xml lists them.
    XmlDocument document;
    std::vector<std::string> cells;
    // If the list can't be loaded, cells stays empty and the sheet below is a single row of water.
    if (document.loadFile(assets + "built/graphics/imagemaps.xml")) {
        XmlElement root = document.rootElement();
        // Each call on the same parent gives its next child, and an invalid element ends the loop.
        // The inner loop walks the cells of one map in the same way.
        for (XmlElement map = root.nextChildElement("imagemap"); map.isValid();
             map = root.nextChildElement("imagemap")) {
            std::string mapName;
            map.getString("name", mapName);
            // rfind with position 0 tests only the start of the name, so "objects2" passes and
            // "myobjects" doesn't.
            if (mapName.rfind("objects", 0) != 0)
                continue;
            for (XmlElement cell = map.nextChildElement("cell"); cell.isValid(); cell = map.nextChildElement("cell")) {
                std::string name;
                cell.getString("name", name);
                cells.push_back(name);
            }
        }
    }
    constexpr int kCellTile = 170, kCellColumns = 10;
    const int cellRows = static_cast<int>((cells.size() + kCellColumns - 1) / kCellColumns);
    // At least one row is kept, so the picture never has a height of zero.
    Picture sheet = underwaterPage(kCellColumns * kCellTile, std::max(1, cellRows) * kCellTile);
    for (size_t i = 0; i < cells.size(); ++i) {
        Picture drawn(1, 1);
        if (!render([&](const Matrix2x3f& view) { drawCellAt(cells[i], view); }, drawn))
            continue;
        int x0, y0, x1, y1;
        if (!opaqueBox(drawn, x0, y0, x1, y1))
            continue;
        // Cell 23 goes to column 3, row 2, which is at 510, 340.
        placeInTile(sheet, static_cast<int>(i % kCellColumns) * kCellTile,
                    static_cast<int>(i / kCellColumns) * kCellTile, kCellTile, kCellTile, drawn, x0, y0, x1, y1, 1.0);
        // Printed only for cells that were drawn, but the number is still the position in the
        // list, so a gap in the output marks an empty tile.
        std::printf("cell %zu: %s\n", i, cells[i].c_str());
    }
    save(sheet, out + "cells.png");

    ImageMaps::deleteInstance();
    delete window;
    return 0;
}
