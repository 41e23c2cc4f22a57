#include "game/entities/Skeleton.h"

#include "game/entities/AnimKinds.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImage.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/SkeletonInstance.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Manager.h"
#include "pzui/Matrix2x3.h"
#include "pzui/MouseCursor.h"
#include "pzui/Utilities.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The measuring picture of the reference measurement, with the skeleton's origin at its centre.
constexpr int kTargetSide = 4096;
constexpr int kTargetCentre = kTargetSide / 2;
constexpr int kTimesPerKind = 5;
constexpr float kTimeStep = 0.2f;
// Pixels added around the reach of the pictures, for the rasteriser's rounding.
constexpr int kRegionMargin = 2;

constexpr int kNothingLow = 1000000;
constexpr int kNothingHigh = -1000000;

struct PixelBox {
    int minX = kNothingLow;
    int minY = kNothingLow;
    int maxX = kNothingHigh;
    int maxY = kNothingHigh;

    bool isEmpty() const { return minX > maxX; }

    // Every pixel of a width x height picture whose alpha is not zero, the picture's (0, 0)
    // standing at (left, top).
    void addOpaque(const uint32_t* pixels, int width, int height, int left, int top)
    {
        for (int row = 0; row < height; ++row) {
            const uint32_t* line = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
            for (int column = 0; column < width; ++column) {
                if ((line[column] >> 24) == 0)
                    continue;
                minX = std::min(minX, left + column);
                maxX = std::max(maxX, left + column);
                minY = std::min(minY, top + row);
                maxY = std::max(maxY, top + row);
            }
        }
    }
};

// Keeps the mouse pointer out of a measuring picture while it lives.
class CursorHidden {
public:
    CursorHidden()
        : m_cursor(Manager::hasInstance() ? Manager::getInstance()->getMouseCursor() : nullptr)
        , m_wasVisible(m_cursor && m_cursor->isVisible())
    {
        if (m_cursor)
            m_cursor->hide();
    }
    ~CursorHidden()
    {
        if (m_wasVisible)
            m_cursor->show();
    }
    CursorHidden(const CursorHidden&) = delete;
    CursorHidden& operator=(const CursorHidden&) = delete;

private:
    MouseCursor* m_cursor;
    bool m_wasVisible;
};

// Renders draw() into a transparent width x height picture and adds its opaque pixels to box,
// the picture's (0, 0) standing at (left, top). False when the picture cannot be made or read.
template <class Draw>
bool renderInto(int width, int height, int left, int top, Draw draw, PixelBox& box)
{
    CursorHidden cursor;
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (!target || !target->makeRenderTarget(width, height, true, true, false))
        return false;
    target->beginRenderToTarget();
    draw();
    target->endRenderToTarget();
    uint32_t* pixels = nullptr;
    target->copyPixels(&pixels);
    if (!pixels)
        return false;
    box.addOpaque(pixels, width, height, left, top);
    delete[] pixels;
    return true;
}

// The measured poses: every animation kind at the cycle times 0, 0.2, 0.4, 0.6 and 0.8.
template <class Visit>
void forEachMeasuredPose(SkeletonInstance& instance, Visit visit)
{
    for (int kind = 0; kind < kAnimKindCount; ++kind) {
        for (int step = 0; step < kTimesPerKind; ++step) {
            const float t = kTimeStep * static_cast<float>(step);
            instance.poseAnimated(kind, t, t, false);
            visit();
        }
    }
}

// The map of a picture's cell when drawing it would put pixels anywhere; null otherwise.
ImageMap* drawableMap(const BoneImageDef* definition)
{
    const ImageMapCellRef* cell = definition ? definition->getCell() : nullptr;
    ImageMap* map = cell ? cell->getImageMap() : nullptr;
    if (!map || !map->isLoaded() || map->isHidden())
        return nullptr;
    if (cell->getCellIndex() < 0 || cell->getCellIndex() >= map->getCellCount())
        return nullptr;
    return map;
}

// Grows the reach (in measuring-picture pixels) by the quad the picture is drawn on in the
// current pose: the corners the image map gives the cell's stored rectangle.
void addPictureReach(const BoneImage& image, const Matrix2x3f& placement, double reach[4])
{
    ImageMap* map = drawableMap(image.getDefinition());
    if (!map)
        return;
    const ImageMapCell& cell = map->getCell(image.getDefinition()->getCell()->getCellIndex());
    if (cell.scale == 0.0)
        return;
    Matrix2x3 matrix = image.pictureMatrix(placement).toMatrix2x3();
    matrix.scale(1.0 / cell.scale);
    matrix.translate(cell.cropOffsetX - cell.imageWidth * 0.5, cell.cropOffsetY - cell.imageHeight * 0.5);
    const double width = cell.x2 - cell.x1;
    const double height = cell.y2 - cell.y1;
    const Vector2 corners[4] = {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}};
    for (const Vector2& corner : corners) {
        const Vector2 at = matrix.transform(corner);
        reach[0] = std::min(reach[0], at.x);
        reach[1] = std::min(reach[1], at.y);
        reach[2] = std::max(reach[2], at.x);
        reach[3] = std::max(reach[3], at.y);
    }
}

void reportBox(const PixelBox& box, int& minX, int& minY, int& maxX, int& maxY)
{
    // Measuring-picture pixels back to the skeleton's frame.
    const Matrix2x3 inverse = Matrix2x3(1.0, 0.0, kTargetCentre, 0.0, 1.0, kTargetCentre).inverse();
    const Vector2 low = inverse.transform(Vector2(box.minX, box.minY));
    const Vector2 high = inverse.transform(Vector2(box.maxX, box.maxY));
    minX = roundToInt(low.x);
    minY = roundToInt(low.y);
    maxX = roundToInt(high.x);
    maxY = roundToInt(high.y);
}

// FNV-1a over the bytes of every value fed to it.
class Fingerprint {
public:
    template <class Value>
    void add(const Value& value)
    {
        unsigned char bytes[sizeof(Value)];
        std::memcpy(bytes, &value, sizeof(Value));
        for (unsigned char byte : bytes) {
            m_hash ^= byte;
            m_hash *= 1099511628211ull;
        }
    }
    void addColour(const Colour& colour)
    {
        add(colour.r);
        add(colour.g);
        add(colour.b);
        add(colour.a);
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

void addBone(const Bone& bone, Fingerprint& print)
{
    print.add(bone.getAngle());
    print.add(bone.getLength());
    print.add(bone.isPositioned());
    print.add(bone.getOffsetX());
    print.add(bone.getOffsetY());
    for (int kind = 0; kind < kAnimKindCount; ++kind) {
        const std::vector<BoneKey>& keys = bone.getTrack(kind)->getKeys();
        print.add(keys.size());
        for (const BoneKey& key : keys) {
            print.add(key.time);
            print.add(key.angle);
            print.add(key.x);
            print.add(key.y);
        }
    }
    print.add(bone.getImages().size());
    for (const std::unique_ptr<BoneImageDef>& image : bone.getImages()) {
        ImageMap* map = drawableMap(image.get());
        print.add(map);
        if (map) {
            const int index = image->getCell()->getCellIndex();
            const ImageMapCell& cell = map->getCell(index);
            print.add(map->getPicture());
            print.add(index);
            for (int value : {cell.x1, cell.y1, cell.x2, cell.y2, cell.cropOffsetX, cell.cropOffsetY,
                              cell.imageWidth, cell.imageHeight})
                print.add(value);
            print.add(cell.scale);
        }
        print.add(image->getAngle());
        print.add(image->getX());
        print.add(image->getY());
        for (int kind = 0; kind < kAnimKindCount; ++kind) {
            const std::vector<ColourKey>& keys = image->getColourTracks().getTrack(kind)->getKeys();
            print.add(keys.size());
            for (const ColourKey& key : keys) {
                print.add(key.time);
                print.add(key.scaleX);
                print.add(key.scaleY);
                print.addColour(key.tint);
                for (const Colour& corner : key.corners)
                    print.addColour(corner);
            }
        }
    }
    print.add(bone.getChildren().size());
    for (const std::unique_ptr<Bone>& child : bone.getChildren())
        addBone(*child, print);
}

} // namespace

bool Skeleton::measureBounds(SkeletonInstance& instance, int& minX, int& minY, int& maxX, int& maxY) const
{
    PixelBox box;
    const Matrix2x3f centred(1.0f, 0.0f, static_cast<float>(kTargetCentre), 0.0f, 1.0f,
                             static_cast<float>(kTargetCentre));
    forEachMeasuredPose(instance, [&] {
        renderInto(kTargetSide, kTargetSide, 0, 0, [&] { instance.drawAllImages(centred); }, box);
    });
    reportBox(box, minX, minY, maxX, maxY);
    return !box.isEmpty();
}

uint64_t Skeleton::drawnFingerprint() const
{
    Fingerprint print;
    addBone(*m_root, print);
    return print.value();
}

bool Skeleton::measureDrawnBounds(SkeletonInstance& instance, int& minX, int& minY, int& maxX, int& maxY)
{
    const uint64_t fingerprint = drawnFingerprint();
    if (m_hasMeasurement && m_measuredFingerprint == fingerprint) {
        minX = m_measuredBox[0];
        minY = m_measuredBox[1];
        maxX = m_measuredBox[2];
        maxY = m_measuredBox[3];
        return m_measuredAnything;
    }

    // Where the pictures of any measured pose can put pixels, in measuring-picture pixels.
    const Matrix2x3f centred(1.0f, 0.0f, static_cast<float>(kTargetCentre), 0.0f, 1.0f,
                             static_cast<float>(kTargetCentre));
    double reach[4] = {1e300, 1e300, -1e300, -1e300};
    forEachMeasuredPose(instance, [&] {
        for (const BoneImage* image : instance.getGatheredImages())
            addPictureReach(*image, centred, reach);
    });

    PixelBox box;
    bool measured = true;
    if (reach[0] <= reach[2] && reach[1] <= reach[3]) {
        // Pixels beyond the reference picture's edges are not measured there either.
        const auto clampedEdge = [](double value) {
            return static_cast<int>(std::max(0.0, std::min(static_cast<double>(kTargetSide), value)));
        };
        const int left = clampedEdge(std::floor(reach[0]) - kRegionMargin);
        const int top = clampedEdge(std::floor(reach[1]) - kRegionMargin);
        const int right = clampedEdge(std::ceil(reach[2]) + kRegionMargin + 1);
        const int bottom = clampedEdge(std::ceil(reach[3]) + kRegionMargin + 1);
        if (left < right && top < bottom) {
            // Drawn over each other, the poses leave a pixel transparent only where every pose
            // left it transparent: one read-back gives the union of the 55.
            const Matrix2x3f shifted(1.0f, 0.0f, static_cast<float>(kTargetCentre - left), 0.0f, 1.0f,
                                     static_cast<float>(kTargetCentre - top));
            measured = renderInto(right - left, bottom - top, left, top, [&] {
                forEachMeasuredPose(instance, [&] { instance.drawAllImages(shifted); });
            }, box);
        }
    }
    reportBox(box, minX, minY, maxX, maxY);
    // Without a renderer nothing was seen; a later call may have one.
    if (!measured)
        return false;

    m_hasMeasurement = true;
    m_measuredFingerprint = fingerprint;
    m_measuredAnything = !box.isEmpty();
    m_measuredBox[0] = minX;
    m_measuredBox[1] = minY;
    m_measuredBox[2] = maxX;
    m_measuredBox[3] = maxY;
    return m_measuredAnything;
}
