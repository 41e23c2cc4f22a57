#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/effects/ScreenRect.h"
#include "pzui/Vector2.h"

class BinaryReader;
class BinaryWriter;
class Camera;
class Element;
class ElementContactFilter;
class ElementContactListener;
class ElementEntity;
class EntityController;
class ImageMapSprite;
class Layer;
class Level;
class LevelPlay;
class QuadTree;
class XmlElement;
class b2World;
struct LayerDrawState;

namespace PZUI {
class DebugDraw;
}

// The element world of one level: its layers, the physics world in which walls and entities
// collide, the contact filter and listener, and the physics debug drawer. Once per update it steps
// the physics, applies the contacts, sweeps out removed elements every 10 s of game time and
// updates every tree 0 element of the level and the tree 1 elements a view shows. It draws the
// layers of one view in four groups around the water passes.
class ElementEngine {
public:
    static constexpr double kSweepPeriod = 10.0;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // The owner is the level play object that created the level; it is not owned.
    explicit ElementEngine(LevelPlay* owner);
    virtual ~ElementEngine();
    ElementEngine(const ElementEngine&) = delete;
    ElementEngine& operator=(const ElementEngine&) = delete;

    // While set, elements added to layers skip physics registration and keep their stored priority.
    void setFlag(bool flag) { m_editing = flag; }
    bool getFlag() const { return m_editing; }
    // The level that owns this engine; not owned.
    void setLevel(Level* level) { m_level = level; }
    Level* getLevel() const { return m_level; }
    LevelPlay* getOwner() const { return m_owner; }

    // Whether a "leveleditor" window exists and the check box it holds is ticked. The game
    // itself never creates that window.
    static bool isEditorActive();

    // One layer per "layer" child, in document order.
    void readXML(XmlElement& element, Level& level);
    void writeXML(XmlElement& element) const;
    // The cell table, the unused number and one block per layer. False at the first bad record,
    // with the problem noted for the level's log line.
    bool readBinary(BinaryReader& reader, int version, Level& level);
    void writeBinary(BinaryWriter& writer, int version) const;
    // Deletes every layer with its elements.
    void removeLayers();
    // A new empty layer after the others, for levels built in code.
    Layer* addLayer();

    // onLevelLoaded on every element, then decorations that play one animation share one sprite.
    void finishLoading(bool editing);
    void startElements();
    void refreshSprites();
    void setNeededSounds();

    // Files an element made during play and starts it. A layer index outside the layers is
    // refused with a log line (false).
    bool addElement(const std::shared_ptr<Element>& element, int layerIndex);
    // The first layer whose tree holds the element; -1 when none does.
    int findLayerOf(const Element* element) const;
    void collectEntities(std::vector<std::shared_ptr<ElementEntity>>& entities) const;
    const std::shared_ptr<b2World>& getWorld() const { return m_world; }
    // Null, with a log line, outside the layers.
    Layer* getLayer(int index) const;
    int getLayerCount() const { return static_cast<int>(m_layers.size()); }

    // One frame for the views of these cameras.
    void update(const Camera* const* cameras, int count);
    // The level's layers in four groups around the water passes.
    void drawLayers(const Camera& camera, int screenX, int screenY, int width, int height,
                    const LayerDrawState& drawState);
    // Only the layers flagged to draw above everything.
    void drawAboveLayers(const Camera& camera, int screenX, int screenY, int width, int height,
                         const LayerDrawState& drawState);
    void drawLayerSet(const Camera& camera, int screenX, int screenY, int width, int height,
                      const LayerDrawState& drawState, const std::vector<int>& layerIndexes);
    // Which group of drawLayers draws that layer: 1 to 4, or 0 for a layer drawn above.
    int drawGroupOf(int layerIndex) const;

    // While the node is empty and has a parent, the parent deletes it and the walk goes up.
    static void pruneTreeUpward(QuadTree* node);
    // Deletes every node a removal sweep emptied, with every ancestor left empty.
    static void processRemovals(std::vector<QuadTree*>& nodes);
    // Takes an entity marked removed out of its tree at once, as the next sweep would, so that
    // what only the tree held goes back now. False when it is not marked removed or in no tree.
    // Never while an engine updates or draws, which walk the trees.
    static bool releaseRemoved(ElementEntity& entity);

    // The views of the last update (every engine shares them; one updates at a time).
    static bool overlapsLastViews(double left, double top, double right, double bottom);
    static int getViewCount();
    static void clearViews();

    // Searches of the controllers, over trees 0 and 1 of every layer in layer order; entities
    // only, never the asker's own entity where the search says so.
    // The nearest entity the controller reacts to, closer (edge to edge) than the margin.
    std::shared_ptr<ElementEntity> findNearestAffected(const EntityController& controller, double margin,
                                                       bool skipShortLived) const;
    // The prey a chasing controller prefers: near, and large against the chaser; smaller than
    // maxArea, inside the level's edges.
    std::shared_ptr<ElementEntity> findBestTarget(const EntityController& controller, double maxDistance,
                                                  const Level& level, double maxArea) const;
    // The best small prey around a point: smaller than the asker but not twenty times smaller.
    std::shared_ptr<ElementEntity> findNearestInRange(const EntityController& controller, const Vector2& point,
                                                      double radius) const;
    // Every entity smaller than maxArea, neither dead nor being swallowed, whose edge lies within
    // the radius of the point; the asker is not left out.
    void collectInRange(const Vector2& point, double radius, double maxArea, std::vector<ElementEntity*>& found) const;
    void collectInRangeShared(const Vector2& point, double radius, double maxArea,
                              std::vector<std::shared_ptr<ElementEntity>>& found) const;
    // Three rays ahead of the controller's entity (its centre and its two sides) through the
    // physics world: the nearest element the controller cares about on any of them. Nothing is
    // written but the element when nothing is hit, or when the entity has no body.
    void castFutureRay(const EntityController& controller, double factor, double minLength,
                       std::shared_ptr<Element>& hit, Vector2& point, Vector2& normal) const;
    // The same three rays: something the entity would eat with its mouth, or empty.
    void castLargestEdibleRay(const EntityController& controller, double factor, double minLength,
                              std::shared_ptr<ElementEntity>& edible) const;

    const ElementContactListener* getContactListener() const { return m_contactListener.get(); }
    double getSweepTimer() const { return m_sweepTimer; }
    // The elements the last update ran.
    static const std::vector<Element*>& getUpdateList();

private:
    void sweepRemoved();
    void shareDecorationSprites();
    // The screen rectangles of the decorations that those of the layers lying behind the plane the
    // creatures swim in show in the view, into m_uprights.
    void collectUprights(const Camera& camera, int screenX, int screenY, int width, int height,
                         const LayerDrawState& drawState, const std::vector<int>& layerIndexes);

    LevelPlay* m_owner = nullptr;
    bool m_editing = false;
    Level* m_level = nullptr;
    double m_sweepTimer = 1000.0;
    std::vector<std::unique_ptr<Layer>> m_layers;
    std::map<std::string, std::unique_ptr<ImageMapSprite>> m_sharedSprites;
    std::shared_ptr<b2World> m_world;
    std::unique_ptr<PZUI::DebugDraw> m_debugDraw;
    bool m_physicsOutlines = false;
    std::unique_ptr<ElementContactListener> m_contactListener;
    std::unique_ptr<ElementContactFilter> m_contactFilter;
    // Reused by every draw.
    std::vector<ScreenRect> m_uprights;
    std::vector<std::shared_ptr<Element>> m_gathered;
};
