#pragma once

#include "pzui/Vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BinaryReader;
class Bone;
class ImageMapCellRef;
class SkeletonInstance;

// A named bone tree of the skeletons file. SkeletonManager owns the shared ones; an entity may own
// a copy of its own. Posing never changes a skeleton (only the run-time override marking of its
// mouth bones does), so one skeleton serves every entity of a kind.
class Skeleton {
public:
    // A root bone named "root", positioned at (0, 0).
    Skeleton();
    // Deep; the measurement kept with the source is copied with it and still checked before use.
    Skeleton(const Skeleton& other);
    Skeleton& operator=(const Skeleton&) = delete;
    ~Skeleton();

    // The name and a new root; false with problem set on a bad record.
    bool readBinary(BinaryReader& reader, std::string& problem);

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // Never null.
    Bone* getRoot() const { return m_root.get(); }

    // The root, then every bone in pre-order.
    void collectBones(std::vector<Bone*>& bones) const;
    // Marks the maps of every picture as needed.
    void markImagesNeeded() const;
    // For every picture with a cell, in tree order: the cell's entry becomes the larger of its
    // value and size (size when it has none).
    void recordImageMapScales(std::map<ImageMapCellRef*, double>& largestSizes, double size) const;
    // One more use for the cell of every picture that has one.
    void countImageMapUses(std::map<ImageMapCellRef*, int>& useCounts) const;

    // The side of the square about the origin that the measurements see.
    static constexpr int kMeasuredSide = 4096;

    // The pixel box, about the skeleton's origin, of everything the skeleton draws in any
    // animation kind at the cycle times 0, 0.2, 0.4, 0.6 and 0.8, found by rendering each of the
    // 55 poses into a side x side picture centred on the origin and reading it back. Slow (seconds
    // at the full side; a skeleton known to be small is measured as well in a smaller picture);
    // kept as the reference measureDrawnBounds is checked against. False when nothing is drawn,
    // the box then being crossed. The instance (of this skeleton) is left in the last pose.
    bool measureBounds(SkeletonInstance& instance, int& minX, int& minY, int& maxX, int& maxY,
                       int side = kMeasuredSide) const;
    // The same box, fast. Every picture of every pose is placed without drawing, with the reach of
    // its cell's opaque outline; only the pictures that reach beyond the box drawn so far are drawn,
    // a few at a time into small pictures covering their quads, until none does. The answer is kept
    // with the skeleton for every later call until its bones, tracks or pictures change.
    bool measureDrawnBounds(SkeletonInstance& instance, int& minX, int& minY, int& maxX, int& maxY);
    // The convex hull, about the skeleton's origin in its pixels, of everything it draws in the
    // measured poses: the outline of each shown picture's opaque pixels, placed as the pose places
    // it and grown by the reach of the texture filter. Nothing is drawn but each cell once, to read
    // its outline. Kept with the skeleton until its bones, tracks or pictures change. False, the
    // hull empty, when it draws nothing.
    bool measureDrawnOutline(std::vector<Vector2>& hull);

    // The share of a naturalWidth x naturalHeight picture that the rest pose covers when the
    // skeleton alone is drawn at scale 1 with that tint alpha, counting pixels above the alpha
    // threshold. Remembered per size, alpha and threshold while the skeleton draws what it drew
    // when the share was kept, so that kinds sharing a skeleton render it once.
    bool findRestCoverage(int width, int height, float alpha, uint32_t threshold, double& coverage) const;
    void keepRestCoverage(int width, int height, float alpha, uint32_t threshold, double coverage);

private:
    struct CoverageKey {
        int width;
        int height;
        float alpha;
        uint32_t threshold;
        bool operator<(const CoverageKey& other) const;
    };

    // A hash of everything the drawn box depends on: the tree, its tracks and pictures, and the
    // cells and loaded pictures they draw.
    uint64_t drawnFingerprint() const;

    std::string m_name;
    std::unique_ptr<Bone> m_root;

    bool m_hasMeasurement = false;
    uint64_t m_measuredFingerprint = 0;
    bool m_measuredAnything = false;
    int m_measuredBox[4] = {0, 0, 0, 0};
    bool m_hasOutline = false;
    uint64_t m_outlineFingerprint = 0;
    std::vector<Vector2> m_drawnOutline;
    uint64_t m_coverageFingerprint = 0;
    std::map<CoverageKey, double> m_restCoverage;
};
