#pragma once

#include "tools/contentgen/Output.h"

#include "pzui/Vector2.h"

#include <memory>
#include <string>
#include <vector>

class ElementDecoration;
class ElementEntity;
namespace PZUI {
class Path;
}
class Layer;
class Level;

namespace contentgen {

// One sub-level built in memory from the game's own element classes and written by the game's own
// level writer, so that the files are exactly what the level reader reads. Elements are given in
// level units; their priorities are the file's priorities (the loader's offset is added here).
class LevelWriter {
public:
    LevelWriter();
    ~LevelWriter();
    LevelWriter(const LevelWriter&) = delete;
    LevelWriter& operator=(const LevelWriter&) = delete;

    Level& level() { return *m_level; }

    // Layers are drawn in the order they are added.
    Layer* addLayer(const std::string& name, double parallaxX, double parallaxY, bool sortedDraw, bool drawAbove);

    // A static obstacle whose outline is the convex polygon given in level units around centre.
    void addWall(Layer* layer, const Vector2& centre, const std::vector<Vector2>& outline, int wallType);
    // One static obstacle of several convex pieces, each given as its outline in level units.
    void addWall(Layer* layer, const Vector2& centre, const std::vector<std::vector<Vector2>>& pieces, int wallType);
    // A body of water between the two corners; surface shown along its top in side-scrolling levels.
    void addWater(Layer* layer, const std::string& name, const Vector2& topLeft, const Vector2& bottomRight,
                  bool showSurface, int climate, int priority);
    // False when no image map holds the cell.
    bool addDecoration(Layer* layer, const std::string& cell, const Vector2& at, double width, double angle,
                       bool flipX, float r, float g, float b, float a, int priority);
    // The same, giving the decoration added to the layer, which the layer owns; null when no image map
    // holds the cell.
    ElementDecoration* placeDecoration(Layer* layer, const std::string& cell, const Vector2& at, double width,
                                       double angle, bool flipX, float r, float g, float b, float a, int priority);
    // A path through the points. Smooth: the curve leaves each point along the line from the point
    // before to the one after; a loop that repeats its first point last is smooth at the seam too.
    void addPath(Layer* layer, const std::string& name, const std::vector<Vector2>& points, bool smooth = false);
    // The curve that addPath writes, sampled.
    static void curveThrough(const std::vector<Vector2>& points, bool smooth, PZUI::Path& curve);
    void addDefinedArea(Layer* layer, const std::string& name, const Vector2& topLeft, const Vector2& bottomRight);
    void addGooStart(Layer* layer, const Vector2& at, double area, int entityType, bool singlePlayer,
                     bool firstOfTwo, bool secondOfTwo, int priority);
    // An instance of the catalogue definition of that name; the caller may add its movement blocks.
    std::shared_ptr<ElementEntity> addEntity(Layer* layer, const std::string& definition, const Vector2& at,
                                             double area, double angle, int priority);

    // Writes levels folder + name + ".xml" and ".bin" through the output.
    bool write(Output& output, const std::string& name);

private:
    std::unique_ptr<Level> m_level;
};

} // namespace contentgen
