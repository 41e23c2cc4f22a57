#pragma once

#include "pzui/Vector2.h"

#include <map>
#include <memory>
#include <string>

class BinaryReader;
class BinaryWriter;
class ImageMapCellRef;
class LayerView;
class QuadTree;
class XmlElement;
class b2World;

// Everything placed in a level: walls, water, paths, defined areas, decorations, start points and
// entities. Layers file elements in quadtrees by their tree index, the element world updates and
// draws them through this interface, and physics callbacks turn bodies back into elements. Always
// held by shared pointers.
class Element {
public:
    // Kinds as getElementType reports them; 3 is unused.
    static constexpr int kEntity = 0;
    static constexpr int kDecoration = 1;
    static constexpr int kGooStart = 2;
    static constexpr int kWall = 4;
    static constexpr int kDefinedArea = 5;
    static constexpr int kPath = 6;
    static constexpr int kWater = 7;

    // Every element read from a level file gets its stored priority plus this.
    static constexpr int kLoadedPriorityOffset = 1000;

    Element() = default;
    Element(const Element& other) = default;
    virtual ~Element();

    virtual std::string getDebugName() const;
    // Marks the image maps the element draws with as needed.
    virtual void setNeededImages();
    // Marks the element's sounds as needed; true when any mark changed.
    virtual bool setNeededSounds();
    virtual Vector2 getPosition() const = 0;
    virtual void setPosition(const Vector2& position) = 0;
    // Inside the square in which the quadtrees file elements: both bounds excluded.
    virtual bool isPositionValid(const Vector2& position) const;
    virtual double getAngle() const = 0;
    virtual void setAngle(double degrees);
    virtual double getWidth() const = 0;
    virtual double getHeight() const = 0;
    virtual void scale(double factor);
    virtual void rotate(double degrees);
    // Recomputes whatever depends on the size.
    virtual void onSizeChanged() = 0;
    virtual double getLeft() const = 0;
    virtual double getRight() const = 0;
    virtual double getTop() const = 0;
    virtual double getBottom() const = 0;
    virtual double getX() const = 0;
    virtual double getY() const = 0;
    // The side of the square that files the element in a quadtree.
    virtual double getBoundsSize() const = 0;
    virtual double getDiameter() const = 0;
    virtual double getRadius() const = 0;
    virtual double getMaxSize() const = 0;
    virtual int getElementType() const = 0;
    virtual bool isRemoved() const = 0;
    // Called once when the element leaves its quadtree after being marked removed, or when the
    // tree is deleted with the element still filed.
    virtual void onRemoved();
    virtual int getPriority() const { return m_priority; }
    virtual void setPriority(int priority) { m_priority = priority; }
    // A physical element keeps the world and a weak pointer to itself; others ignore both.
    virtual void setWorld(const std::shared_ptr<b2World>& world, const std::shared_ptr<Element>& self);
    virtual void createBody();
    // The node that holds the element; null when it leaves its tree.
    virtual void setTreeNode(QuadTree* node);
    virtual int reservedQuery() const;
    virtual void readXML(XmlElement& element);
    virtual void writeXML(XmlElement& element) const;
    // Reads the element's record of a level's binary file. False when the record is bad (the
    // reader ran short, or a value the record cannot go on after); the problem may be noted with
    // LevelRecordState::noteProblem for the one log line of the load.
    virtual bool readBinary(BinaryReader& reader, int version);
    virtual void writeBinary(BinaryWriter& writer, int version) const;
    virtual void onLevelLoaded(bool editing);
    virtual void onLevelStarted();
    virtual void refreshSprite();
    // 0 updated every frame, 1 updated while a view shows it, 2 never updated one by one.
    virtual int getTreeIndex() const;
    virtual void update() = 0;
    virtual void draw(LayerView& view);
    // Shadow and body in one go (unsorted layers).
    virtual void drawWhole(LayerView& view) = 0;
    virtual void drawDebug(LayerView& view);
    // Second pass of sorted layers.
    virtual void drawBody(LayerView& view);
    // First pass of sorted layers.
    virtual void drawShadow(LayerView& view);
    // One use per picture the element draws from.
    virtual void countImageMapUse(std::map<ImageMapCellRef*, int>& useCounts);
    // The largest width at which the element draws each of its pictures.
    virtual void recordImageMapScale(std::map<ImageMapCellRef*, double>& largestWidths);
    virtual std::shared_ptr<Element> clone() const = 0;

    static bool lessByPriority(const Element* a, const Element* b);
    static bool lessByPriority(const Element* const* a, const Element* const* b);

protected:
    Element& operator=(const Element& other) = default;

    // The priority that closes most elements' XML records; the current one stays when it is absent.
    void readPriorityXML(const XmlElement& element);

private:
    int m_priority = 0;
};
