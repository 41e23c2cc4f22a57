#pragma once

#include <string>
#include <vector>

class ElementEntity;

namespace contentgen {

struct GeometryPoint {
    double x = 0.0;
    double y = 0.0;
};

// The geometry of one catalogue kind as "entityintersections.xml" gives it. Lengths are in natural
// widths from the figure's centre (x forward, y down), as the game reads them.
struct EntityGeometry {
    std::string name;
    int naturalWidth = 0;
    int naturalHeight = 0;
    double coverage = 0.0;
    double aspectRatio = 1.0;
    double naturalDiameter = 1.0;
    GeometryPoint stomach;
    GeometryPoint mouthEntry;
    // The opaque part of the picture.
    double retLeft = 0.0;
    double retTop = 0.0;
    double retRight = 0.0;
    double retBottom = 0.0;
    // Convex, at most eight corners, inside the drawn figure's hull.
    std::vector<GeometryPoint> body;
    // For a ring (a hoop to pass through) the body is instead a circle at each end of its long
    // axis, leaving the opening free.
    std::vector<GeometryPoint> rimCentres;
    double rimRadius = 0.0;
    // Circle at the mouth; radius 0 for a kind that does not bite.
    GeometryPoint mouthCentre;
    double mouthRadius = 0.0;
    // The figure's outline, for helper arrows and effects along the edge.
    std::vector<GeometryPoint> outline;
};

// How long a kind is drawn per square root of its area (its drawn opaque area at rest, as the game
// counts it): the reach of its figure along the way its pixels spread the most, which is what a
// player compares. At rest, and the least and the most over every pose of its animations.
struct DrawnLengths {
    double rest = 0.0;
    double shortest = 0.0;
    double longest = 0.0;
};

// Opens a headless engine with the generated content of the assets folder (pictures, flip-books,
// skeletons) loaded through the game's own readers, builds the game's entity catalogue there
// without any geometry file, and measures each kind. Everything it made is released by close().
class EntityGeometryMeasurer {
public:
    explicit EntityGeometryMeasurer(const std::string& assetsFolder);
    ~EntityGeometryMeasurer();
    EntityGeometryMeasurer(const EntityGeometryMeasurer&) = delete;
    EntityGeometryMeasurer& operator=(const EntityGeometryMeasurer&) = delete;

    // False, with a message on stderr, when the engine or the content could not be opened.
    bool open();
    // The kinds the geometry file gives geometry of their own, as the catalogue decides (the player
    // creatures, the creatures, vessels and projectiles, the "_base" kinds, and the copies that wear
    // pictures of their own), in name order.
    std::vector<std::string> kindsToMeasure() const;
    // False, with a message, when the kind is unknown or nothing of it is drawn.
    bool measure(const std::string& name, EntityGeometry& out);
    // The kind drawn at its natural size into pixels (0xAARRGGBB, naturalWidth x naturalHeight,
    // centred), the way the measurement sees it.
    bool drawKind(const std::string& name, int& width, int& height, std::vector<unsigned int>& pixels);
    // How long the kind is drawn, at rest and over the poses the game measures its skeleton in
    // (every animation kind at five times of its cycle). False when nothing of it is drawn.
    bool measureDrawnLengths(const std::string& name, DrawnLengths& lengths);
    void close();

private:
    std::string m_assetsFolder;
    void* m_window = nullptr;
    bool m_open = false;
};

// The file's text for these kinds, in the given order; the same input always gives the same bytes.
std::string entityIntersectionsXml(const std::vector<EntityGeometry>& kinds);

} // namespace contentgen
