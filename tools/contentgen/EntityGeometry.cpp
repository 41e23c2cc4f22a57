#include "tools/contentgen/EntityGeometry.h"
#include "tools/contentgen/MainAxis.h"

#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/effects/PlantSway.h"
#include "game/entities/AnimKinds.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SkeletonManager.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/ShapeDefConPoly.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"
#include "tools/contentgen/Output.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace contentgen {

namespace {

// The state of the game's generator as the program starts.
constexpr uint32_t kProgramStartState = 1;

// The game counts a pixel as covered above this alpha; the shapes follow the same pixels.
constexpr unsigned kCoveredAlpha = 20;
// Bones whose hinge is the mouth, in the order they are trusted.
const char* const kJawBones[] = {"jaw_bottom", "jaw_top", "teeth_bottom", "teeth_top"};
// The poses a figure's length is measured in beside its rest: every animation kind at these times of
// its cycle, as the game measures a skeleton's bounds.
constexpr int kPoseTimes = 5;
constexpr float kPoseTimeStep = 0.2f;

struct Pixel {
    long x;
    long y;
};

long cross(const Pixel& o, const Pixel& a, const Pixel& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise in screen terms, without collinear corners.
std::vector<Pixel> hullOf(std::vector<Pixel> points)
{
    std::sort(points.begin(), points.end(),
              [](const Pixel& a, const Pixel& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const Pixel& a, const Pixel& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3)
        return points;
    std::vector<Pixel> hull(2 * points.size());
    std::size_t k = 0;
    for (const Pixel& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        const Pixel& p = points[i - 1];
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

// Drops, one at a time, the corner whose removal loses the least area, until at most limit are
// left: the result stays inside the hull and keeps its broad shape.
std::vector<GeometryPoint> reduced(std::vector<GeometryPoint> polygon, std::size_t limit)
{
    while (polygon.size() > limit) {
        std::size_t cheapest = 0;
        double least = 0.0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const GeometryPoint& a = polygon[(i + polygon.size() - 1) % polygon.size()];
            const GeometryPoint& b = polygon[i];
            const GeometryPoint& c = polygon[(i + 1) % polygon.size()];
            const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            if (i == 0 || area < least) {
                least = area;
                cheapest = i;
            }
        }
        polygon.erase(polygon.begin() + static_cast<long>(cheapest));
    }
    return polygon;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::fabs(value) < 0.00005 ? 0.0 : value);
    return text;
}

// The value as the file gives it back.
double written(double value) { return std::strtod(number(value).c_str(), nullptr); }

// The corners as the game will keep them once written and read back: rounded as the file holds
// them, and without any the game refuses (one that makes the outline concave or flat, a ninth
// when limited).
std::vector<GeometryPoint> keptByGame(const std::vector<GeometryPoint>& corners, bool limitToEight)
{
    ShapeDefConPoly polygon;
    for (const GeometryPoint& corner : corners)
        polygon.addPoint(Vector2(written(corner.x), written(corner.y)), limitToEight);
    std::vector<GeometryPoint> kept;
    for (const Vector2& point : polygon.getPoints())
        kept.push_back({point.x, point.y});
    return kept;
}

// Covered pixels of a picture, row by row.
class Mask {
public:
    Mask(int width, int height, const std::vector<unsigned>& pixels) : m_width(width), m_height(height)
    {
        m_on.resize(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < m_on.size() && i < pixels.size(); ++i)
            m_on[i] = (pixels[i] >> 24) > kCoveredAlpha;
    }
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_on[static_cast<std::size_t>(y) * m_width + x];
    }
    // Pixels at least radius pixels inside the figure (a square neighbourhood).
    Mask eroded(int radius) const
    {
        Mask rows = *this;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                rows.set(x, y, runCovered(x, y, radius, 1, 0));
        Mask result = rows;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                result.set(x, y, rows.runCovered(x, y, radius, 0, 1));
        return result;
    }
    // The corners of the leftmost and rightmost covered pixel of every row.
    std::vector<Pixel> rowEnds() const
    {
        std::vector<Pixel> ends;
        for (int y = 0; y < m_height; ++y) {
            int first = -1;
            int last = -1;
            for (int x = 0; x < m_width; ++x) {
                if (!at(x, y))
                    continue;
                if (first < 0)
                    first = x;
                last = x;
            }
            if (first < 0)
                continue;
            ends.insert(ends.end(), {{first, y}, {first, y + 1}, {last + 1, y}, {last + 1, y + 1}});
        }
        return ends;
    }
    bool box(int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = m_width;
        y0 = m_height;
        x1 = -1;
        y1 = -1;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (at(x, y)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 >= x0;
    }
    bool centroid(double& cx, double& cy) const
    {
        double sx = 0.0;
        double sy = 0.0;
        long count = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (at(x, y)) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++count;
                }
        if (count == 0)
            return false;
        cx = sx / count;
        cy = sy / count;
        return true;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void set(int x, int y, bool on) { m_on[static_cast<std::size_t>(y) * m_width + x] = on; }
    bool runCovered(int x, int y, int radius, int dx, int dy) const
    {
        for (int step = -radius; step <= radius; ++step)
            if (!at(x + step * dx, y + step * dy))
                return false;
        return true;
    }

    int m_width;
    int m_height;
    std::vector<char> m_on;
};

// Pixel corners to natural widths from the picture's centre.
std::vector<GeometryPoint> inWidths(const std::vector<Pixel>& pixels, const Mask& mask, int naturalWidth)
{
    std::vector<GeometryPoint> points;
    for (const Pixel& p : pixels)
        points.push_back({(p.x - mask.width() * 0.5) / naturalWidth, (p.y - mask.height() * 0.5) / naturalWidth});
    return points;
}

// The kind in a state the game's measurement can see: a copy drawn by its skeleton (rest pose),
// swaying plant or picture cell alone. A kind shown by a sprite is measured through the sprite's cell,
// which is how the game measures a picture's opaque bounds.
std::unique_ptr<ElementEntity> measurableCopy(const ElementEntity& prototype)
{
    auto copy = std::make_unique<ElementEntity>(prototype);
    if (ImageMapSprite* sprite = copy->getDisplaySprite()) {
        ImageMap* map = nullptr;
        int cellIndex = -1;
        bool flipX = false;
        bool flipY = false;
        sprite->getDrawInfo(map, cellIndex, flipX, flipY);
        copy->setDisplaySprite(nullptr);
        copy->setDisplayImageMap(map ? ImageMaps::getInstance()->findCellRef(map, cellIndex) : nullptr);
    }
    // A plant sways over a grid that the game builds before levels start.
    if (PlantSway* sway = copy->getPlantSway())
        sway->createGrid();
    if (Skeleton* skeleton = copy->getSkeleton()) {
        copy->setSkeletonInstance(std::make_unique<SkeletonInstance>(skeleton));
        copy->getSkeletonInstance()->poseRest();
    }
    return copy;
}

bool render(ElementEntity& entity, int width, int height, std::vector<unsigned>& pixels)
{
    const double savedWidth = entity.getWidth();
    entity.setWidth(entity.getNaturalWidth());
    entity.onSizeChanged();
    Camera camera;
    camera.setPosition(entity.getPosition());
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, LayerDrawState());
    bool read = false;
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (target && target->makeRenderTarget(width, height, true, true, false)) {
        target->beginRenderToTarget();
        entity.drawBodyParts(view);
        target->endRenderToTarget();
        uint32_t* copied = nullptr;
        target->readPixels(&copied);
        if (copied) {
            pixels.assign(copied, copied + static_cast<std::size_t>(width) * height);
            delete[] copied;
            read = true;
        }
    }
    entity.setWidth(savedWidth);
    entity.onSizeChanged();
    return read;
}

// Where the jaw hinges in the rest pose, in pixels from the centre; false for a kind without jaws.
bool jawHinge(const ElementEntity& entity, double& x, double& y)
{
    const SkeletonInstance* instance = entity.getSkeletonInstance();
    if (!instance)
        return false;
    for (const char* name : kJawBones) {
        if (const BoneInstance* bone = instance->findBone(name)) {
            float fx = 0.0f;
            float fy = 0.0f;
            bone->getWorldTransform().getTranslation(fx, fy);
            x = fx;
            y = fy;
            return true;
        }
    }
    return false;
}

// A hoop seen from the side: a long figure open through its middle across its short axis, closed on
// both sides, for more than half its breadth. What passes through crosses its thin sides, so its body
// is the rim at both ends of the long axis only, each circle as thick as the rim is there.
void findRims(const Mask& mask, int x0, int y0, int x1, int y1, EntityGeometry& out)
{
    const bool upright = y1 - y0 > x1 - x0;
    const int midX = (x0 + x1) / 2;
    const int midY = (y0 + y1) / 2;
    const int breadth = upright ? x1 - x0 + 1 : y1 - y0 + 1;
    // One stretch open through the centre, with the rim covered on both sides of it.
    auto covered = [&](int i) { return mask.at(upright ? x0 + i : midX, upright ? midY : y0 + i); };
    int openFrom = breadth / 2;
    int openTo = breadth / 2;
    if (covered(openFrom))
        return;
    while (openFrom > 0 && !covered(openFrom - 1))
        --openFrom;
    while (openTo < breadth - 1 && !covered(openTo + 1))
        ++openTo;
    const int length = upright ? y1 - y0 + 1 : x1 - x0 + 1;
    if (openFrom == 0 || openTo == breadth - 1 || 2 * (openTo - openFrom + 1) <= breadth || 2 * length < 3 * breadth)
        return;
    // Rim thickness where the long axis meets the figure, from each end inwards.
    auto thickness = [&](int from, int step) {
        int run = 0;
        for (int i = 0; i < length / 2 && mask.at(upright ? midX : from + step * i, upright ? from + step * i : midY);
             ++i)
            ++run;
        return std::max(1, run);
    };
    const int first = thickness(upright ? y0 : x0, 1);
    const int last = thickness(upright ? y1 : x1, -1);
    const double w = out.naturalWidth;
    const double halfW = mask.width() * 0.5;
    const double halfH = mask.height() * 0.5;
    out.rimRadius = 0.5 * std::max(first, last) / w;
    if (upright) {
        out.rimCentres = {{(midX + 0.5 - halfW) / w, (y0 + first * 0.5 - halfH) / w},
                          {(midX + 0.5 - halfW) / w, (y1 + 1 - last * 0.5 - halfH) / w}};
    } else {
        out.rimCentres = {{(x0 + first * 0.5 - halfW) / w, (midY + 0.5 - halfH) / w},
                          {(x1 + 1 - last * 0.5 - halfW) / w, (midY + 0.5 - halfH) / w}};
    }
}

// Whether touching something with the mouth does more than bump for the kind or for any variant
// copied from it (copies keep their base's type): only then does it need a mouth, and the
// variants have none but the one they inherit.
bool mouthActs(const ElementEntity& kind)
{
    for (const auto& definition : ElementEntityDefs::getInstance()->getDefinitions()) {
        const InteractionRuleLists* rules = definition.second->getInteractionRules();
        if (!rules || definition.second->getTypeId() != kind.getTypeId())
            continue;
        for (const auto& rule : rules->getList(1)) {
            if (rule->code == InteractionRule::kEat || rule->code == InteractionRule::kDamage ||
                rule->code == InteractionRule::kDamageAndDie)
                return true;
        }
    }
    return false;
}

void writePolygon(std::ostringstream& xml, const std::vector<GeometryPoint>& points)
{
    xml << "      <shape type=\"poly\">\n";
    for (const GeometryPoint& p : points)
        xml << "        <p x=\"" << number(p.x) << "\" y=\"" << number(p.y) << "\"/>\n";
    xml << "      </shape>\n";
}

void writeCircle(std::ostringstream& xml, const GeometryPoint& centre, double radius)
{
    xml << "      <shape type=\"circle\" x=\"" << number(centre.x) << "\" y=\"" << number(centre.y) << "\" radius=\""
        << number(radius) << "\"/>\n";
}

} // namespace

EntityGeometryMeasurer::EntityGeometryMeasurer(const std::string& assetsFolder) : m_assetsFolder(assetsFolder) {}

EntityGeometryMeasurer::~EntityGeometryMeasurer() { close(); }

bool EntityGeometryMeasurer::open()
{
    // A copy of a swaying plant takes its phase from the game's generator: started as the program
    // starts it, what is measured does not hang on what the process drew before.
    seedRandomDraw(kProgramStartState);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "contentgen: no video for measuring entities: %s\n", SDL_GetError());
        return false;
    }
    KWindow* window = KEngine::createKWindow(0, 0);
    m_window = window;
    if (!window || !window->createGameWindow(64, 64, -1, true, "contentgen")) {
        std::fprintf(stderr, "contentgen: no window for measuring entities\n");
        return false;
    }
    m_open = true;

    ImageMaps::setFolder(m_assetsFolder + Output::kGraphics);
    for (const auto& map : ImageMaps::getInstance()->getMaps())
        map.second->load();
    AnimationDefs::getInstance()->readXML(m_assetsFolder + Output::kEditable + "animationdefs.xml");
    SkeletonManager::getInstance()->load(m_assetsFolder + Output::kEditable + "skeletons.bin");

    // The game's own geometry file would replace what is measured here.
    const std::string geometryFile = ElementEntityDefs::getInstance()->getIntersectionsXmlPath();
    if (std::ifstream(geometryFile).good()) {
        std::fprintf(stderr, "contentgen: '%s' would override the measurement; move it away\n", geometryFile.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> EntityGeometryMeasurer::kindsToMeasure() const
{
    std::vector<std::string> names;
    if (!m_open)
        return names;
    // The catalogue decides which kinds the file gives geometry of their own; the file gives nothing
    // to the others, which carry their bases'.
    const ElementEntityDefs& catalogue = *ElementEntityDefs::getInstance();
    for (const auto& definition : catalogue.getDefinitions()) {
        if (catalogue.hasGeometryOfItsOwn(definition.first))
            names.push_back(definition.first);
    }
    return names;
}

bool EntityGeometryMeasurer::drawKind(const std::string& name, int& width, int& height, std::vector<unsigned>& pixels)
{
    const ElementEntity* prototype = ElementEntityDefs::getInstance()->getDefinitionPointer(name);
    if (!m_open || !prototype)
        return false;
    std::unique_ptr<ElementEntity> copy = measurableCopy(*prototype);
    copy->computeNaturalSize();
    width = copy->getNaturalWidth();
    height = copy->getNaturalHeight();
    return width > 0 && height > 0 && render(*copy, width, height, pixels);
}

bool EntityGeometryMeasurer::measureDrawnLengths(const std::string& name, DrawnLengths& lengths)
{
    const ElementEntity* prototype = ElementEntityDefs::getInstance()->getDefinitionPointer(name);
    if (!m_open || !prototype)
        return false;
    std::unique_ptr<ElementEntity> copy = measurableCopy(*prototype);
    copy->computeNaturalSize();
    const int width = copy->getNaturalWidth();
    const int height = copy->getNaturalHeight();
    // The area at the natural size, in square pixels.
    const double area = copy->getCoverage() * width * height;
    if (width <= 0 || height <= 0 || !(area > 0.0))
        return false;
    // The natural size holds the figure in every pose.
    auto lengthAsPosed = [&](double& length) {
        std::vector<unsigned> pixels;
        if (!render(*copy, width, height, pixels))
            return false;
        const Mask mask(width, height, pixels);
        std::vector<std::pair<double, double>> covered;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (mask.at(x, y))
                    covered.emplace_back(x, y);
            }
        }
        length = reachAlongMainAxis(covered) / std::sqrt(area);
        return !covered.empty();
    };
    if (!lengthAsPosed(lengths.rest))
        return false;
    lengths.shortest = lengths.rest;
    lengths.longest = lengths.rest;
    SkeletonInstance* instance = copy->getSkeletonInstance();
    for (int kind = 0; instance && kind < kAnimKindCount; ++kind) {
        for (int time = 0; time < kPoseTimes; ++time) {
            const float t = kPoseTimeStep * static_cast<float>(time);
            instance->poseAnimated(kind, t, t, false);
            double length = 0.0;
            if (!lengthAsPosed(length))
                continue;
            lengths.shortest = std::min(lengths.shortest, length);
            lengths.longest = std::max(lengths.longest, length);
        }
    }
    return true;
}

bool EntityGeometryMeasurer::measure(const std::string& name, EntityGeometry& out)
{
    const ElementEntity* prototype = ElementEntityDefs::getInstance()->getDefinitionPointer(name);
    if (!m_open || !prototype) {
        std::fprintf(stderr, "contentgen: no catalogue kind '%s'\n", name.c_str());
        return false;
    }
    std::unique_ptr<ElementEntity> copy = measurableCopy(*prototype);
    copy->computeNaturalSize();
    copy->setShadowType(0);
    copy->computeBounds();

    out = EntityGeometry();
    out.name = name;
    out.naturalWidth = copy->getNaturalWidth();
    out.naturalHeight = copy->getNaturalHeight();
    out.coverage = copy->getCoverage();
    out.aspectRatio = copy->getAspectRatio();
    out.naturalDiameter = copy->getNaturalDiameter();

    std::vector<unsigned> pixels;
    if (out.naturalWidth <= 0 || !render(*copy, out.naturalWidth, out.naturalHeight, pixels)) {
        std::fprintf(stderr, "contentgen: kind '%s' draws nothing to measure\n", name.c_str());
        return false;
    }
    const Mask mask(out.naturalWidth, out.naturalHeight, pixels);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (!mask.box(x0, y0, x1, y1)) {
        std::fprintf(stderr, "contentgen: kind '%s' covers no pixel\n", name.c_str());
        return false;
    }
    const double w = out.naturalWidth;
    const double halfW = mask.width() * 0.5;
    const double halfH = mask.height() * 0.5;
    out.retLeft = (x0 - halfW) / w;
    out.retTop = (y0 - halfH) / w;
    out.retRight = (x1 + 1 - halfW) / w;
    out.retBottom = (y1 + 1 - halfH) / w;

    out.outline = keptByGame(reduced(inWidths(hullOf(mask.rowEnds()), mask, out.naturalWidth), 16), false);

    // The body leaves out what is thinner than a few percent of the figure (fins, tails, masts,
    // antennae): the eroded figure's hull, grown back by the erosion.
    const int thin = std::max(1, static_cast<int>(std::lround(0.06 * std::min(x1 - x0 + 1, y1 - y0 + 1))));
    Mask core = mask.eroded(thin);
    int cx0 = 0;
    int cy0 = 0;
    int cx1 = 0;
    int cy1 = 0;
    const bool eroded = core.box(cx0, cy0, cx1, cy1);
    if (!eroded)
        core = mask;
    std::vector<GeometryPoint> body = inWidths(hullOf(core.rowEnds()), core, out.naturalWidth);
    double bodyX = 0.0;
    double bodyY = 0.0;
    core.centroid(bodyX, bodyY);
    const GeometryPoint centre{(bodyX - halfW) / w, (bodyY - halfH) / w};
    const double grow = eroded ? thin / w : 0.0;
    for (GeometryPoint& p : body) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0) {
            p.x += dx / length * grow;
            p.y += dy / length * grow;
        }
    }
    out.body = keptByGame(reduced(body, 8), true);
    out.stomach = centre;
    findRims(mask, x0, y0, x1, y1, out);

    // The mouth is at the front (the figures face +x): at the jaw's height where there is a jaw,
    // at the head of an upright figure, else where the front of the body is.
    double mouthY = bodyY;
    double hingeX = 0.0;
    double hingeY = 0.0;
    if (jawHinge(*copy, hingeX, hingeY))
        mouthY = hingeY + halfH;
    else if (y1 - y0 > 2 * (x1 - x0))
        mouthY = y0 + 0.1 * (y1 - y0 + 1);
    // The front of the body, not of a tusk, sword or feelers reaching beyond it.
    int front = -1;
    const int band = std::max(1, (y1 - y0 + 1) / 12);
    for (int y = static_cast<int>(mouthY) - band; y <= static_cast<int>(mouthY) + band; ++y)
        for (int x = core.width() - 1; x > front; --x)
            if (core.at(x, y)) {
                front = x;
                break;
            }
    if (front < 0)
        front = x1;
    else if (eroded)
        front = std::min(x1, front + thin);
    const double frontX = (front + 1 - halfW) / w;
    out.mouthEntry = {frontX, (mouthY - halfH) / w};
    if (mouthActs(*prototype)) {
        out.mouthRadius = std::min(0.12, 0.3 * (y1 - y0 + 1) / w);
        out.mouthCentre = {frontX - out.mouthRadius, out.mouthEntry.y};
    }
    return true;
}

void EntityGeometryMeasurer::close()
{
    if (!m_window)
        return;
    ElementEntityDefs::deleteInstance();
    EatenEntityDefs::deleteInstance();
    EntityAICategories::deleteInstance();
    SkeletonManager::deleteInstance();
    AnimationDefs::deleteInstance();
    ImageMaps::deleteInstance();
    ImageMaps::setFolder("");
    Paths::deleteInstance();
    // Deleting the game window ends SDL.
    delete static_cast<KWindow*>(m_window);
    m_window = nullptr;
    if (!m_open)
        SDL_Quit();
    m_open = false;
}

std::string entityIntersectionsXml(const std::vector<EntityGeometry>& kinds)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<entityintersections>\n";
    for (const EntityGeometry& kind : kinds) {
        xml << "  <entitydef name=\"" << kind.name << "\" coverage=\"" << number(kind.coverage) << "\" natwidth=\""
            << kind.naturalWidth << "\" natheight=\"" << kind.naturalHeight << "\" ar=\"" << number(kind.aspectRatio)
            << "\" natdiam=\"" << number(kind.naturalDiameter) << "\" stomachx=\"" << number(kind.stomach.x)
            << "\" stomachy=\"" << number(kind.stomach.y) << "\" mouthentryx=\"" << number(kind.mouthEntry.x)
            << "\" mouthentryy=\"" << number(kind.mouthEntry.y) << "\" overret=\"true\" retleft=\""
            << number(kind.retLeft) << "\" rettop=\"" << number(kind.retTop) << "\" retright=\""
            << number(kind.retRight) << "\" retbottom=\"" << number(kind.retBottom) << "\" shadowtype=\"none\">\n";
        xml << "    <collisionshapes>\n";
        if (kind.rimCentres.empty())
            writePolygon(xml, kind.body);
        for (const GeometryPoint& rim : kind.rimCentres)
            writeCircle(xml, rim, kind.rimRadius);
        xml << "    </collisionshapes>\n";
        if (kind.mouthRadius > 0.0) {
            xml << "    <mouthshapes>\n";
            writeCircle(xml, kind.mouthCentre, kind.mouthRadius);
            xml << "    </mouthshapes>\n";
        }

        xml << "    <helperarrowshapes>\n";
        writePolygon(xml, kind.outline);
        xml << "    </helperarrowshapes>\n  </entitydef>\n";
    }
    xml << "</entityintersections>\n";
    return xml.str();
}

} // namespace contentgen
