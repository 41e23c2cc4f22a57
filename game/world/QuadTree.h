#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Element;
class ElementEntity;
class LayerView;

// A node of a loose quadtree over integer level coordinates. An element is kept in the deepest node
// not more than twice its bounds size, chosen by its centre; a node's loose bounds (its square grown
// by its own size on every side) hold everything stored in it, so a query visits only nodes whose
// loose bounds overlap the asked rectangle. Children are made on demand; nodes of size 400 or less
// never split. The node owns its children and shares its elements.
class QuadTree {
public:
    static constexpr int32_t kRootSize = 65536;
    static constexpr int32_t kRootCorner = -32768;
    static constexpr int32_t kLeafSize = 400;

    // Child order: top-left, top-right, bottom-left, bottom-right.
    static constexpr int kChildCount = 4;

    QuadTree(QuadTree* parent, int32_t size, int32_t left, int32_t top);
    // Takes the elements out, last first, each told onRemoved, then deletes the children.
    ~QuadTree();
    QuadTree(const QuadTree&) = delete;
    QuadTree& operator=(const QuadTree&) = delete;

    void insert(const std::shared_ptr<Element>& element);
    void insertAt(const std::shared_ptr<Element>& element, double x, double y, double boundsSize);
    // Takes the element out of this node's own list; empty when the node does not hold it.
    std::shared_ptr<Element> remove(const Element* element);
    // Deletes that child; anything else is ignored.
    void removeChild(QuadTree* child);
    bool isEmpty() const;
    // The element's centre lies in this node and its bounds size is below the node's size.
    bool fits(const Element& element) const;
    bool findNodeOf(const Element* element, QuadTree*& node);

    void collectEntities(std::vector<std::shared_ptr<ElementEntity>>& entities) const;
    void gatherAll(std::vector<Element*>& gathered) const;
    // Elements whose bounds overlap the rectangle (shared edges do not overlap).
    void gatherIn(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<Element*>& gathered) const;
    void collectIn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                   std::vector<std::shared_ptr<Element>>& collected) const;
    // Every element of every node whose loose bounds overlap the rectangle, node before children,
    // in each node's order; the elements themselves are not tested against the rectangle.
    template <class Visit>
    void visitNodesIn(int32_t left, int32_t top, int32_t right, int32_t bottom, Visit& visit) const
    {
        if (!looseOverlaps(left, top, right, bottom))
            return;
        for (const std::shared_ptr<Element>& element : m_elements)
            visit(element);
        for (const std::unique_ptr<QuadTree>& child : m_children) {
            if (child)
                child->visitNodesIn(left, top, right, bottom, visit);
        }
    }
    void drawElements(LayerView& view, int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    void drawDebug(LayerView& view, int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // Takes out every element marked removed, telling it onRemoved; the node is appended to nodes
    // once for each element it lost.
    void removeDead(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<QuadTree*>& nodes);

    // Over the whole subtree, node before children.
    void refreshSprites() const;
    void startElements() const;
    void finishLoading(bool editing) const;
    bool setNeededSounds() const;

    QuadTree* getParent() const { return m_parent; }
    QuadTree* getChild(int index) const;
    QuadTree* getRoot();
    int32_t getSize() const { return m_size; }
    int32_t getLeft() const { return m_left; }
    int32_t getTop() const { return m_top; }
    const std::vector<std::shared_ptr<Element>>& getElements() const { return m_elements; }

private:
    bool looseOverlaps(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    int32_t m_size;
    int32_t m_left;
    int32_t m_right;
    int32_t m_top;
    int32_t m_bottom;
    int32_t m_centreX;
    int32_t m_centreY;
    int32_t m_looseBottom;
    int32_t m_looseTop;
    int32_t m_looseLeft;
    int32_t m_looseRight;
    QuadTree* m_parent;
    std::unique_ptr<QuadTree> m_children[kChildCount];
    std::vector<std::shared_ptr<Element>> m_elements;
};
