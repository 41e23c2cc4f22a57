#include "game/app/player/Options.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/SkeletonManager.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementEngine.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/Level.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Shapes.h"
#include "pzui/Vector2.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Usage: levelreview ASSETS_FOLDER OUTPUT_FOLDER SUBLEVEL[,SUBLEVEL...] [CELL | X:Y[:ZOOM][,X:Y[:ZOOM]...]]
// — draws each named sub-level through the game's own level reader and layer drawing, veiled past
// the level's edges as the game veils it, as a player's view would show it at the start, in the
// middle and at the far end, and writes one picture per sub-level, the views stacked. With a picture
// cell, the views are those that centre the first three decorations drawn from it (or its distant
// picture), to look at where the scenery wears it; with points, the views are centred on each point
// given, in level units, at that many units a pixel (1 unless given). Run it under a real X display (xvfb-run) and look at the pictures as a player would.
namespace {

constexpr int kViewWidth = 1366;
constexpr int kViewHeight = 768;

bool drawView(Level& level, const Vector2& centre, double zoom, std::vector<uint32_t>& pixels)
{
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (!target || !target->makeRenderTarget(kViewWidth, kViewHeight, true, true, false))
        return false;
    Camera camera;
    camera.setPosition(centre);
    camera.setZoom(zoom);
    camera.setLevel(&level);
    target->beginRenderToTarget();
    // Water bodies may not draw themselves yet: a plain sea behind.
    Shapes::getInstance()->fillRect(nullptr, 0, 0, kViewWidth, kViewHeight, 0.12, 0.35, 0.55, 1.0);
    level.getElementEngine()->drawLayers(camera, 0, 0, kViewWidth, kViewHeight, LayerDrawState());
    level.getElementEngine()->drawAboveLayers(camera, 0, 0, kViewWidth, kViewHeight, LayerDrawState());
    level.drawBeyondEdges(camera, kViewWidth, kViewHeight, LayerDrawState());
    target->endRenderToTarget();
    uint32_t* read = nullptr;
    target->readPixels(&read);
    if (!read)
        return false;
    pixels.assign(read, read + static_cast<size_t>(kViewWidth) * kViewHeight);
    delete[] read;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: %s ASSETS_FOLDER OUTPUT_FOLDER SUBLEVEL[,SUBLEVEL...] [CELL | X:Y[:ZOOM],...]\n",
                     argc > 0 ? argv[0] : "levelreview");
        return 2;
    }
    struct Spot {
        Vector2 centre;
        double zoom = 1.0;
    };
    std::vector<Spot> points;
    // A last argument without a colon names a picture cell; with one, it lists points.
    std::string cell;
    if (argc == 5 && std::strchr(argv[4], ':') == nullptr) {
        cell = argv[4];
    } else if (argc == 5) {
        std::stringstream list(argv[4]);
        std::string point;
        while (std::getline(list, point, ',')) {
            Spot spot;
            if (std::sscanf(point.c_str(), "%lf:%lf:%lf", &spot.centre.x, &spot.centre.y, &spot.zoom) < 2 ||
                !(spot.zoom > 0.0)) {
                std::fprintf(stderr, "levelreview: '%s' is no X:Y[:ZOOM] point\n", point.c_str());
                return 2;
            }
            points.push_back(spot);
        }
    }
    const std::string assets = std::string(argv[1]) + "/";
    const std::string out = std::string(argv[2]) + "/";
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    KWindow* window = KEngine::createKWindow(0, 0);
    if (!window || !window->createGameWindow(640, 480, -1, true, "level review"))
        return 1;
    Options::getInstance()->setViewWidth(kViewWidth);
    Options::getInstance()->setViewHeight(kViewHeight);
    ImageMaps::setFolder(assets + "built/graphics/");
    for (const auto& entry : ImageMaps::getInstance()->getMaps())
        entry.second->load();
    AnimationDefs::getInstance()->readXML(assets + "editabledirect/animationdefs.xml");
    SkeletonManager::getInstance()->load(assets + "editabledirect/skeletons.bin");
    ElementEntityDefs::getInstance()->loadEntityIntersectionsFrom(assets + "editabledirect/entityintersections.xml");

    std::stringstream names(argv[3]);
    std::string name;
    int failures = 0;
    while (std::getline(names, name, ',')) {
        const std::string folder = assets + "editabledirect/levels/";
        auto level = std::make_unique<Level>();
        auto* engine = new ElementEngine(nullptr);
        engine->setLevel(level.get());
        level->setElementEngine(engine);
        if (!level->loadFiles(folder + name + ".xml", folder + name + ".bin", name, false)) {
            std::fprintf(stderr, "levelreview: '%s' does not load\n", name.c_str());
            ++failures;
            continue;
        }
        level->refreshSprites();
        // Three views stacked, unless points are given: the start on the left, the middle, the far right.
        const double y = level->isSideScroll() ? 350.0 : 0.0;
        std::vector<Spot> spots =
            points.empty() ? std::vector<Spot>{{Vector2(-2300.0, y)}, {Vector2(0.0, y)}, {Vector2(2300.0, y + 500.0)}}
                           : points;
        if (!cell.empty()) {
            // Or where the scenery wears the cell: the camera that shows a decoration in the middle of
            // the screen stands at its place over its layer's parallax.
            std::vector<Vector2> worn;
            ElementEngine& engine = *level->getElementEngine();
            for (int index = 0; index < engine.getLayerCount() && worn.size() < spots.size(); ++index) {
                Layer& layer = *engine.getLayer(index);
                std::vector<Element*> elements;
                layer.collectAll(elements);
                for (Element* element : elements) {
                    const std::string drawn = element->getDebugName();
                    if (element->getElementType() != Element::kDecoration ||
                        (drawn != "Decoration " + cell && drawn != "Decoration " + cell + "_far") ||
                        worn.size() >= spots.size())
                        continue;
                    worn.emplace_back(element->getPosition().x / layer.getParallaxX(),
                                      element->getPosition().y / layer.getParallaxY());
                }
            }
            for (std::size_t i = 0; i < worn.size(); ++i)
                spots[i].centre = worn[i];
        }
        std::vector<unsigned char> page;
        for (const Spot& spot : spots) {
            std::vector<uint32_t> pixels;
            if (!drawView(*level, spot.centre, spot.zoom, pixels)) {
                ++failures;
                break;
            }
            for (uint32_t p : pixels) {
                page.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
                page.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
                page.push_back(static_cast<unsigned char>(p & 0xFF));
            }
        }
        const std::string path = out + name + ".png";
        const int views = static_cast<int>(spots.size());
        if (page.size() == static_cast<size_t>(kViewWidth) * kViewHeight * 3 * views &&
            stbi_write_png(path.c_str(), kViewWidth, kViewHeight * views, 3, page.data(), kViewWidth * 3))
            std::printf("%s\n", path.c_str());
    }
    ElementEntityDefs::deleteInstance();
    SkeletonManager::deleteInstance();
    AnimationDefs::deleteInstance();
    ImageMaps::deleteInstance();
    delete window;
    return failures == 0 ? 0 : 1;
}
