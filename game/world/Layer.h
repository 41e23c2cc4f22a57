#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinaryReader;
class BinaryWriter;
class Camera;
class Element;
class ElementEngine;
class ElementEntity;
class LayerView;
class Level;
class QuadTree;
class XmlElement;
struct LayerDrawState;

// One drawing plane of a level: a named set of elements drawn with one parallax, sorted by
// priority (shadows first) or tree by tree. Its elements are filed in three quadtrees by their
// tree index: 0 for everything updated every frame, 1 for inanimate entities, 2 for decorations.
class Layer {
public:
    static constexpr int kTreeCount = 3;

    // The engine that owns the layer; not owned.
    explicit Layer(ElementEngine* engine);
    // Deleting the trees tells every element still filed onRemoved.
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Files the element and, unless the layer is being edited, gives it the physics world and
    // lets it make its body.
    void addElement(const std::shared_ptr<Element>& element);
    void draw(const Camera& camera, int screenX, int screenY, int width, int height, const LayerDrawState& drawState);
    // Outlines the quadtree nodes the view shows.
    void drawDebug(const Camera& camera, int screenX, int screenY, int width, int height);
    bool findNodeOf(const Element* element, QuadTree*& node) const;

    void collectEntities(std::vector<std::shared_ptr<ElementEntity>>& entities) const;
    // Every element of tree 0.
    void collectAlwaysUpdated(std::vector<Element*>& elements) const;
    // The elements of tree 1 whose bounds overlap the rectangle.
    void collectVisibleUpdated(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               std::vector<Element*>& elements) const;
    void collectDecorationsIn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              std::vector<std::shared_ptr<Element>>& elements) const;
    // Takes the elements marked removed out of the three trees; nodes collects where they were.
    void sweepRemoved(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<QuadTree*>& nodes);
    // Every element of the three trees, tree 0 first, into one list.
    void collectAll(std::vector<Element*>& elements) const;

    void refreshSprites();
    void startElements();
    void finishLoading(bool editing);
    bool setNeededSounds();

    void setName(const std::string& name) { m_name = name; }
    void setSortedDraw(bool sorted) { m_sortedDraw = sorted; }
    void setDrawAbove(bool above) { m_drawAbove = above; }
    void setParallax(double x, double y)
    {
        m_parallaxX = x;
        m_parallaxY = y;
    }
    void setHorLock(bool locked) { m_horLock = locked; }
    const std::string& getName() const { return m_name; }
    bool getSortedDraw() const { return m_sortedDraw; }
    bool getDrawAbove() const { return m_drawAbove; }
    bool getHorLock() const { return m_horLock; }
    double getParallaxX() const { return m_parallaxX; }
    double getParallaxY() const { return m_parallaxY; }
    QuadTree* getTree(int index) const;

    // The layer's attributes and its "goostart" children.
    void readXML(XmlElement& element, Level& level);
    void writeXML(XmlElement& element) const;
    // The layer's six element blocks: walls, defined areas, paths, entities, decorations, water.
    // False at the first bad record; what was read stays in the layer for the caller to discard.
    bool readBinary(BinaryReader& reader, int version, Level& level, int layerIndex);
    void writeBinary(BinaryWriter& writer, int version) const;

private:
    int treeFor(const Element& element) const;

    std::string m_name = "Unnamed Layer";
    std::unique_ptr<QuadTree> m_trees[kTreeCount];
    bool m_sortedDraw = true;
    bool m_drawAbove = false;
    double m_parallaxX = 1.0;
    double m_parallaxY = 1.0;
    bool m_horLock = false;
    bool m_editing = false;
    ElementEngine* m_engine;
};
