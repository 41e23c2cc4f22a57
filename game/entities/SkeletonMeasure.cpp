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
#include <tuple>

namespace {

// The square both measurements see, with the skeleton's origin at its centre: the fast one places
// its small pictures in it and keeps to it.
constexpr int kTargetSide = Skeleton::kMeasuredSide;
constexpr int kTargetCentre = kTargetSide / 2;
constexpr int kTimesPerKind = 5;
constexpr float kTimeStep = 0.2f;
// Pixels added around the reach of the pictures, for the rasteriser's rounding.
constexpr int kRegionMargin = 2;
// How far from an opaque pixel's centre, in the cell's own pixels, a sample can still pick up
// some of its alpha: one pixel for linear filtering, and one more for a picture stored at half
// its size.
constexpr double kFilterReach = 2.0;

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
constexpr int kMeasuredPoseCount = kAnimKindCount * kTimesPerKind;

void poseForMeasuring(SkeletonInstance& instance, int pose)
{
    const float t = kTimeStep * static_cast<float>(pose % kTimesPerKind);
    instance.poseAnimated(pose / kTimesPerKind, t, t, false);
}

template <class Visit>
void forEachMeasuredPose(SkeletonInstance& instance, Visit visit)
{
    for (int pose = 0; pose < kMeasuredPoseCount; ++pose) {
        poseForMeasuring(instance, pose);
        visit();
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

// Pixel bounds in the measuring picture, both ends included.
struct PixelReach {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The reach of the points' box widened by the rounding margin and cut to the measuring
    // picture; false when nothing of it is left.
    bool cover(const double box[4])
    {
        if (!(box[0] <= box[2]) || !(box[1] <= box[3]))
            return false;
        const auto clamped = [](double value) {
            return static_cast<int>(std::max(-1.0, std::min(static_cast<double>(kTargetSide), value)));
        };
        // Pixels beyond the reference picture's edges are not measured there either.
        left = std::max(0, clamped(std::floor(box[0]) - kRegionMargin));
        top = std::max(0, clamped(std::floor(box[1]) - kRegionMargin));
        right = std::min(kTargetSide - 1, clamped(std::ceil(box[2]) + kRegionMargin));
        bottom = std::min(kTargetSide - 1, clamped(std::ceil(box[3]) + kRegionMargin));
        return left <= right && top <= bottom;
    }
};

void addPoint(const Vector2& point, double box[4])
{
    box[0] = std::min(box[0], point.x);
    box[1] = std::min(box[1], point.y);
    box[2] = std::max(box[2], point.x);
    box[3] = std::max(box[3], point.y);
}

// One picture of one measured pose: the pixels of the measuring picture its opaque pixels could
// touch, and those its whole quad covers.
struct PlacedPicture {
    int pose = 0;
    std::size_t image = 0;
    PixelReach opaque;
    PixelReach quad;
    bool drawn = false;
    // What the picture is drawn with: many poses place a picture exactly as another pose does
    // (kinds without keys), and drawing it once is enough.
    Matrix2x3f matrix;
    Colour corners[ColourKey::kCornerCount];

    bool drawsLike(const PlacedPicture& other) const
    {
        const Matrix2x3f& m = matrix;
        const Matrix2x3f& o = other.matrix;
        if (image != other.image || m.m00 != o.m00 || m.m01 != o.m01 || m.m02 != o.m02 || m.m10 != o.m10 ||
            m.m11 != o.m11 || m.m12 != o.m12)
            return false;
        return std::equal(corners, corners + ColourKey::kCornerCount, other.corners);
    }
};

// Carries the stored pixels of the cell to where a picture drawn with pictureMatrix puts them.
Matrix2x3 cellPixelMatrix(const Matrix2x3f& pictureMatrix, const ImageMapCell& cell)
{
    Matrix2x3 matrix = pictureMatrix.toMatrix2x3();
    matrix.scale(1.0 / cell.scale);
    matrix.translate(cell.cropOffsetX - cell.imageWidth * 0.5, cell.cropOffsetY - cell.imageHeight * 0.5);
    return matrix;
}

// Where the picture, in the current pose, could put pixels: the outline of the cell's opaque
// pixels, each grown by the reach of the texture filter, carried by the matrix the image map draws
// the cell with; and the quad of the cell's stored rectangle. False when it draws nothing there.
bool placePicture(const BoneImage& image, const Matrix2x3f& placement, std::vector<Vector2>& outline,
                  PlacedPicture& placed)
{
    ImageMap* map = drawableMap(image.getDefinition());
    if (!map)
        return false;
    const int index = image.getDefinition()->getCell()->getCellIndex();
    const ImageMapCell& cell = map->getCell(index);
    if (cell.scale == 0.0)
        return false;
    placed.matrix = image.pictureMatrix(placement);
    for (int corner = 0; corner < ColourKey::kCornerCount; ++corner)
        placed.corners[corner] = image.getCorner(corner);
    const Matrix2x3 matrix = cellPixelMatrix(placed.matrix, cell);
    const double width = cell.x2 - cell.x1;
    const double height = cell.y2 - cell.y1;
    double quad[4] = {1e300, 1e300, -1e300, -1e300};
    for (const Vector2& corner : {Vector2(0.0, 0.0), Vector2(width, 0.0), Vector2(width, height), Vector2(0.0, height)})
        addPoint(matrix.transform(corner), quad);
    if (!placed.quad.cover(quad))
        return false;
    if (!map->getCellOpaqueOutline(index, outline)) {
        placed.opaque = placed.quad;
        return true;
    }
    double opaque[4] = {1e300, 1e300, -1e300, -1e300};
    for (const Vector2& point : outline) {
        for (double dx : {-kFilterReach, kFilterReach}) {
            for (double dy : {-kFilterReach, kFilterReach})
                addPoint(matrix.transform(Vector2(point.x + dx, point.y + dy)), opaque);
        }
    }
    return placed.opaque.cover(opaque);
}


// Adds where the picture, in the current pose, could put pixels: its cell's opaque outline grown by
// the reach of the texture filter, else its whole quad. Nothing for a picture that draws nothing.
void addPictureReach(const BoneImage& image, std::vector<Vector2>& outline, std::vector<Vector2>& points)
{
    ImageMap* map = drawableMap(image.getDefinition());
    if (!map)
        return;
    bool shown = false;
    for (int corner = 0; corner < ColourKey::kCornerCount; ++corner)
        shown = shown || image.getCorner(corner).a > 0.0f;
    const int index = image.getDefinition()->getCell()->getCellIndex();
    const ImageMapCell& cell = map->getCell(index);
    if (!shown || cell.scale == 0.0)
        return;
    const Matrix2x3 matrix = cellPixelMatrix(image.pictureMatrix(Matrix2x3f()), cell);
    if (!map->getCellOpaqueOutline(index, outline)) {
        const double width = cell.x2 - cell.x1;
        const double height = cell.y2 - cell.y1;
        for (const Vector2& corner :
             {Vector2(0.0, 0.0), Vector2(width, 0.0), Vector2(width, height), Vector2(0.0, height)})
            points.push_back(matrix.transform(corner));
        return;
    }
    for (const Vector2& point : outline) {
        for (double dx : {-kFilterReach, kFilterReach}) {
            for (double dy : {-kFilterReach, kFilterReach})
                points.push_back(matrix.transform(Vector2(point.x + dx, point.y + dy)));
        }
    }
}

// Up to this many undrawn pictures per side of the box are drawn in one read-back.
constexpr std::size_t kPicturesPerSide = 6;

// The undrawn pictures that reach furthest beyond the box, a few per side; none when no undrawn
// picture reaches beyond it. While the box is empty every undrawn picture does.
void chooseBatch(std::vector<PlacedPicture>& placed, const PixelBox& box, std::vector<std::size_t>& batch)
{
    batch.clear();
    const bool empty = box.isEmpty();
    // How far beyond the box the picture reaches on each side; above 0 means it could grow it.
    const auto beyond = [&](const PlacedPicture& picture, int side) {
        const PixelReach& reach = picture.opaque;
        if (empty)
            return side == 0 ? kTargetSide - reach.left
                             : (side == 1 ? kTargetSide - reach.top : (side == 2 ? reach.right + 1 : reach.bottom + 1));
        switch (side) {
        case 0:
            return box.minX - reach.left;
        case 1:
            return box.minY - reach.top;
        case 2:
            return reach.right - box.maxX;
        default:
            return reach.bottom - box.maxY;
        }
    };
    std::vector<std::size_t> candidates;
    for (int side = 0; side < 4; ++side) {
        candidates.clear();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i].drawn && beyond(placed[i], side) > 0)
                candidates.push_back(i);
        }
        const std::size_t taken = std::min(kPicturesPerSide, candidates.size());
        std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(taken), candidates.end(),
                          [&](std::size_t a, std::size_t b) { return beyond(placed[a], side) > beyond(placed[b], side); });
        for (std::size_t i = 0; i < taken; ++i) {
            placed[candidates[i]].drawn = true;
            batch.push_back(candidates[i]);
        }
    }
}

// Draws the batch's pictures, each in its pose, into one picture covering their reach, and adds
// the opaque pixels to box. False when the picture cannot be made or read.
bool drawBatch(SkeletonInstance& instance, const std::vector<PlacedPicture>& placed,
               std::vector<std::size_t>& batch, PixelBox& box)
{
    int left = kTargetSide;
    int top = kTargetSide;
    int right = -1;
    int bottom = -1;
    // Whole quads: the software renderer places a triangle cut by the picture's left or top edge
    // a pixel away from where it places it uncut.
    for (std::size_t index : batch) {
        left = std::min(left, placed[index].quad.left);
        top = std::min(top, placed[index].quad.top);
        right = std::max(right, placed[index].quad.right);
        bottom = std::max(bottom, placed[index].quad.bottom);
    }
    std::sort(batch.begin(), batch.end(),
              [&](std::size_t a, std::size_t b) { return placed[a].pose < placed[b].pose; });
    const Matrix2x3f shifted(1.0f, 0.0f, static_cast<float>(kTargetCentre - left), 0.0f, 1.0f,
                             static_cast<float>(kTargetCentre - top));
    const std::vector<BoneImage*>& images = instance.getGatheredImages();
    // Drawn over each other, pictures leave a pixel transparent only where each of them alone
    // would: the read-back holds the union of their pixels.
    return renderInto(right - left + 1, bottom - top + 1, left, top, [&] {
        int posed = -1;
        for (std::size_t index : batch) {
            const PlacedPicture& picture = placed[index];
            if (picture.pose != posed) {
                poseForMeasuring(instance, picture.pose);
                posed = picture.pose;
            }
            images[picture.image]->drawUntinted(shifted, 1.0f);
        }
    }, box);
}

// Measuring-picture pixels back to the skeleton's frame, the origin standing at (centre, centre).
void reportBox(const PixelBox& box, int centre, int& minX, int& minY, int& maxX, int& maxY)
{
    const Matrix2x3 inverse = Matrix2x3(1.0, 0.0, centre, 0.0, 1.0, centre).inverse();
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

bool Skeleton::measureBounds(SkeletonInstance& instance, int& minX, int& minY, int& maxX, int& maxY,
                             int side) const
{
    PixelBox box;
    const int centre = side / 2;
    const Matrix2x3f centred(1.0f, 0.0f, static_cast<float>(centre), 0.0f, 1.0f, static_cast<float>(centre));
    forEachMeasuredPose(instance, [&] {
        renderInto(side, side, 0, 0, [&] { instance.drawAllImages(centred); }, box);
    });
    reportBox(box, centre, minX, minY, maxX, maxY);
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

    // Every picture of every measured pose with where it could put pixels.
    const Matrix2x3f centred(1.0f, 0.0f, static_cast<float>(kTargetCentre), 0.0f, 1.0f,
                             static_cast<float>(kTargetCentre));
    const std::vector<BoneImage*>& images = instance.getGatheredImages();
    std::vector<PlacedPicture> placed;
    std::vector<std::vector<std::size_t>> placedOfImage(images.size());
    std::vector<Vector2> outline;
    for (int pose = 0; pose < kMeasuredPoseCount; ++pose) {
        poseForMeasuring(instance, pose);
        for (std::size_t image = 0; image < images.size(); ++image) {
            PlacedPicture picture;
            picture.pose = pose;
            picture.image = image;
            if (!placePicture(*images[image], centred, outline, picture))
                continue;
            std::vector<std::size_t>& sameImage = placedOfImage[image];
            if (std::any_of(sameImage.begin(), sameImage.end(),
                            [&](std::size_t other) { return placed[other].drawsLike(picture); }))
                continue;
            sameImage.push_back(placed.size());
            placed.push_back(picture);
        }
    }

    // The box of the pixels drawn so far only grows. A picture whose reach stays inside it on every
    // side cannot change the answer, so only the pictures reaching furthest out are drawn, a few at
    // a time, until no undrawn picture reaches beyond the box.
    PixelBox box;
    bool measured = true;
    std::vector<std::size_t> batch;
    while (measured) {
        chooseBatch(placed, box, batch);
        if (batch.empty())
            break;
        measured = drawBatch(instance, placed, batch, box);
    }
    reportBox(box, kTargetCentre, minX, minY, maxX, maxY);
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

bool Skeleton::measureDrawnOutline(std::vector<Vector2>& hull)
{
    const uint64_t fingerprint = drawnFingerprint();
    if (!m_hasOutline || m_outlineFingerprint != fingerprint) {
        // A pose of its own: the entities posing theirs are left as they stand.
        SkeletonInstance instance(this);
        std::vector<Vector2> points;
        std::vector<Vector2> outline;
        forEachMeasuredPose(instance, [&] {
            for (const BoneImage* image : instance.getGatheredImages())
                addPictureReach(*image, outline, points);
        });
        m_drawnOutline = convexHull(std::move(points));
        m_hasOutline = true;
        m_outlineFingerprint = fingerprint;
    }
    hull = m_drawnOutline;
    return !hull.empty();
}

bool Skeleton::CoverageKey::operator<(const CoverageKey& other) const
{
    return std::tie(width, height, alpha, threshold) <
           std::tie(other.width, other.height, other.alpha, other.threshold);
}

bool Skeleton::findRestCoverage(int width, int height, float alpha, uint32_t threshold, double& coverage) const
{
    if (m_restCoverage.empty() || m_coverageFingerprint != drawnFingerprint())
        return false;
    const auto found = m_restCoverage.find(CoverageKey{width, height, alpha, threshold});
    if (found == m_restCoverage.end())
        return false;
    coverage = found->second;
    return true;
}

void Skeleton::keepRestCoverage(int width, int height, float alpha, uint32_t threshold, double coverage)
{
    const uint64_t fingerprint = drawnFingerprint();
    if (fingerprint != m_coverageFingerprint) {
        m_restCoverage.clear();
        m_coverageFingerprint = fingerprint;
    }
    m_restCoverage[CoverageKey{width, height, alpha, threshold}] = coverage;
}
