#include "game/app/player/Options.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/SkeletonManager.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerDrawState.h"
#include "game/world/Level.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Shapes.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Usage: levelreview ASSETS_FOLDER OUTPUT_FOLDER SUBLEVEL[,SUBLEVEL...] [X:Y[:ZOOM][,X:Y[:ZOOM]...]] —
// draws each named sub-level through the game's own level reader and layer drawing, as a player's
// view would show it at the start, in the middle and at the far end (or centred on each level point
// given, at zoom 1 unless given), and writes one picture per sub-level, the views one above the
// other. Run it under a real X display (xvfb-run) and look at the pictures as a player would.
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
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER OUTPUT_FOLDER SUBLEVEL[,SUBLEVEL...] [X:Y[:ZOOM],...]\n",
                     argc > 0 ? argv[0] : "levelreview");
        return 2;
    }
    struct Spot {
        Vector2 centre;
        double zoom = 1.0;
    };
    std::vector<Spot> asked;
    if (argc == 5) {
        std::stringstream spots(argv[4]);
        std::string spot;
        while (std::getline(spots, spot, ',')) {
            Spot view;
            if (std::sscanf(spot.c_str(), "%lf:%lf:%lf", &view.centre.x, &view.centre.y, &view.zoom) < 2 ||
                !(view.zoom > 0.0)) {
                std::fprintf(stderr, "levelreview: '%s' is no X:Y[:ZOOM]\n", spot.c_str());
                return 2;
            }
            asked.push_back(view);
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
        // Three views stacked unless asked otherwise: the start on the left, the middle, the far right.
        const double y = level->isSideScroll() ? 350.0 : 0.0;
        std::vector<Spot> spots = asked;
        if (spots.empty())
            spots = {{Vector2(-2300.0, y), 1.0}, {Vector2(0.0, y), 1.0}, {Vector2(2300.0, y + 500.0), 1.0}};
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
        const int height = kViewHeight * static_cast<int>(spots.size());
        if (page.size() == static_cast<size_t>(kViewWidth) * height * 3 &&
            stbi_write_png(path.c_str(), kViewWidth, height, 3, page.data(), kViewWidth * 3))
            std::printf("%s\n", path.c_str());
    }
    ElementEntityDefs::deleteInstance();
    SkeletonManager::deleteInstance();
    AnimationDefs::deleteInstance();
    ImageMaps::deleteInstance();
    delete window;
    return failures == 0 ? 0 : 1;
}
