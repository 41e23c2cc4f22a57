/*
 * Stores a level's elements by place and size so that drawing, searching and clean-up can skip
 * distant parts. insertAt walks down from the node it is called on and makes missing children as
 * it goes; queries recurse the same way and stop at nodes whose loose bounds miss the rectangle.
 * Each element is told its node through setTreeNode, which insertion and every way out of the tree
 * keep in step with the lists. Nothing here moves an element or prunes nodes by itself: callers
 * combine fits, remove and insert for the first, isEmpty and removeChild for the second.
 */
#include "game/world/QuadTree.h"

#include "game/entities/ElementEntity.h"
#include "game/world/Element.h"
#include "game/world/LayerView.h"
#include "pzui/Shapes.h"

// The root, size 65536 at corner -32768, has its centre at 0 and loose bounds from -98304 to
// 98304. Halving it gives powers of two, so the integer divisions lose nothing.
QuadTree::QuadTree(QuadTree* parent, int32_t size, int32_t left, int32_t top)
    : m_size(size)
    , m_left(left)
    , m_right(left + size)
    , m_top(top)
    , m_bottom(top + size)
    , m_centreX(left + size / 2)
    , m_centreY(top + size / 2)
    , m_looseBottom(top + 2 * size)
    , m_looseTop(top - size)
    , m_looseLeft(left - size)
    , m_looseRight(left + 2 * size)
    , m_parent(parent)
{
}

QuadTree::~QuadTree()
{
    // An element leaves the list before its callbacks run, and the local pointer keeps it alive
    // until they return.
    while (!m_elements.empty()) {
        std::shared_ptr<Element> element = std::move(m_elements.back());
        m_elements.pop_back();
        element->setTreeNode(nullptr);
        element->onRemoved();
    }
    // Resetting here destroys the children in index order while this node is still whole, so their
    // parent pointers stay valid meanwhile.
    for (std::unique_ptr<QuadTree>& child : m_children)
        child.reset();
}

// An earlier node is not looked up: an element already in the tree must be removed first, or two
// lists would hold it.
void QuadTree::insert(const std::shared_ptr<Element>& element)
{
    insertAt(element, element->getX(), element->getY(), element->getBoundsSize());
}

void QuadTree::insertAt(const std::shared_ptr<Element>& element, double x, double y, double boundsSize)
{
    QuadTree* node = this;
    // The walk stops at the first size not above twice the bounds size, or not above 400. From the
    // root, bounds of 300 stop at 512, and bounds of 100 go on to 256. Since the parent was more
    // than twice the bounds size, the node reached by a split is always larger than the bounds, as
    // fits demands.
    while (node->m_size > 2.0 * boundsSize && node->m_size > kLeafSize) {
        // A point exactly on a centre line goes to the bottom or right child, matching the
        // half-open square that fits tests.
        const bool bottom = !(y < node->m_centreY);
        const bool right = !(x < node->m_centreX);
        const int index = (bottom ? 2 : 0) + (right ? 1 : 0);
        std::unique_ptr<QuadTree>& child = node->m_children[index];
        if (!child) {
            const int32_t half = node->m_size / 2;
            child = std::make_unique<QuadTree>(node, half, right ? node->m_centreX : node->m_left,
                                               bottom ? node->m_centreY : node->m_top);
        }
        node = child.get();
    }
    node->m_elements.push_back(element);
    element->setTreeNode(node);
}

// Unlike removeDead and the destructor, this does not call onRemoved, so the returned element can
// be put back elsewhere. Erasing in place keeps the order of the rest, which is also their drawing
// order.
std::shared_ptr<Element> QuadTree::remove(const Element* element)
{
    for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
        if (it->get() == element) {
            std::shared_ptr<Element> removed = std::move(*it);
            m_elements.erase(it);
            removed->setTreeNode(nullptr);
            return removed;
        }
    }
    return nullptr;
}

// Looks at direct children only. The whole subtree goes with the child, elements still in it are
// told onRemoved, and the caller's pointer is dead afterwards.
void QuadTree::removeChild(QuadTree* child)
{
    if (!child)
        return;
    for (std::unique_ptr<QuadTree>& slot : m_children) {
        if (slot.get() == child) {
            slot.reset();
            return;
        }
    }
}

// A child counts even when it holds nothing, so pruning has to work from the deepest node upwards.
bool QuadTree::isEmpty() const
{
    if (!m_elements.empty())
        return false;
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            return false;
    }
    return true;
}

// This does not ask for the deepest possible node: an element in a 512 node that shrinks from 300
// to 100 still fits, though a fresh insert from the root would choose 256.
bool QuadTree::fits(const Element& element) const
{
    const double x = element.getX();
    const double y = element.getY();
    return m_left <= x && x < m_right && m_top <= y && y < m_bottom && m_size > element.getBoundsSize();
}

// Follows the element's present position, so one that has left its node's square since insertion
// may not be found. Both edges are included here, so a centre on a shared edge is looked for on
// both sides. On false, node is left as it was.
bool QuadTree::findNodeOf(const Element* element, QuadTree*& node)
{
    const double x = element->getX();
    const double y = element->getY();
    if (x < m_left || x > m_right || y < m_top || y > m_bottom)
        return false;
    for (const std::shared_ptr<Element>& held : m_elements) {
        if (held.get() == element) {
            node = this;
            return true;
        }
    }
    for (std::unique_ptr<QuadTree>& child : m_children) {
        if (child && child->findNodeOf(element, node))
            return true;
    }
    return false;
}

QuadTree* QuadTree::getChild(int index) const
{
    if (index < 0 || index >= kChildCount)
        return nullptr;
    return m_children[index].get();
}

QuadTree* QuadTree::getRoot()
{
    QuadTree* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return node;
}

// A child's square grows by only half as much as its parent's, so its loose bounds lie inside the
// parent's and a miss here rules out the whole subtree. A node at 0 of size 256 reaches from -256
// to 512; a rectangle starting at 512 misses it.
bool QuadTree::looseOverlaps(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    return m_looseBottom > top && m_looseTop < bottom && m_looseRight > left && m_looseLeft < right;
}

namespace {

bool overlaps(const Element& element, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return element.getBottom() > top && element.getTop() < bottom && element.getRight() > left &&
           element.getLeft() < right;
}

} // namespace

void QuadTree::collectEntities(std::vector<std::shared_ptr<ElementEntity>>& entities) const
{
    for (const std::shared_ptr<Element>& element : m_elements) {
        // The cast is unchecked and relies on kEntity being reported by ElementEntity objects
        // only.
        if (element->getElementType() == Element::kEntity)
            entities.push_back(std::static_pointer_cast<ElementEntity>(element));
    }
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->collectEntities(entities);
    }
}

// Appends without clearing the vector. The raw pointers last only while the tree or another owner
// holds the elements.
void QuadTree::gatherAll(std::vector<Element*>& gathered) const
{
    for (const std::shared_ptr<Element>& element : m_elements)
        gathered.push_back(element.get());
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->gatherAll(gathered);
    }
}

void QuadTree::gatherIn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                        std::vector<Element*>& gathered) const
{
    if (!looseOverlaps(left, top, right, bottom))
        return;
    for (const std::shared_ptr<Element>& element : m_elements) {
        if (overlaps(*element, left, top, right, bottom))
            gathered.push_back(element.get());
    }
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->gatherIn(left, top, right, bottom, gathered);
    }
}

// Selects as gatherIn does but shares ownership, so the results outlive a removal from the tree.
void QuadTree::collectIn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         std::vector<std::shared_ptr<Element>>& collected) const
{
    if (!looseOverlaps(left, top, right, bottom))
        return;
    for (const std::shared_ptr<Element>& element : m_elements) {
        if (overlaps(*element, left, top, right, bottom))
            collected.push_back(element);
    }
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->collectIn(left, top, right, bottom, collected);
    }
}

void QuadTree::drawElements(LayerView& view, int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    if (!looseOverlaps(left, top, right, bottom))
        return;
    // Elements in a larger node are drawn before those in its children. drawWhole must not add to
    // or take from this list while it is being walked.
    for (const std::shared_ptr<Element>& element : m_elements) {
        if (overlaps(*element, left, top, right, bottom))
            element->drawWhole(view);
    }
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->drawElements(view, left, top, right, bottom);
    }
}

void QuadTree::drawDebug(LayerView& view, int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    if (!looseOverlaps(left, top, right, bottom))
        return;
    // Marks the node's own square, although the loose bounds decided the visit.
    Shapes::getInstance()->drawRect(&view, m_left, m_top, m_right, m_bottom, 1.0, 0.0, 0.0, 0.3);
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->drawDebug(view, left, top, right, bottom);
    }
}

void QuadTree::removeDead(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<QuadTree*>& nodes)
{
    if (!looseOverlaps(left, top, right, bottom))
        return;
    // After an erase the next element has moved into slot i, so i advances only past elements that
    // stay. Dead elements in nodes the rectangle misses wait for a later call.
    for (std::size_t i = 0; i < m_elements.size();) {
        if (!m_elements[i]->isRemoved()) {
            ++i;
            continue;
        }
        std::shared_ptr<Element> removed = std::move(m_elements[i]);
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(i));
        // Emptied nodes are not deleted here because the recursion is still walking them. A node
        // that lost three elements is listed three times, so a caller that deletes nodes must not
        // touch a repeated entry again.
        nodes.push_back(this);
        removed->setTreeNode(nullptr);
        removed->onRemoved();
    }
    for (std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->removeDead(left, top, right, bottom, nodes);
    }
}

void QuadTree::refreshSprites() const
{
    for (const std::shared_ptr<Element>& element : m_elements) {
        if (element->getElementType() == Element::kEntity)
            element->refreshSprite();
    }
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->refreshSprites();
    }
}

void QuadTree::startElements() const
{
    // The callback must leave this node's list alone, since a change could invalidate the running
    // iteration; the same holds in finishLoading.
    for (const std::shared_ptr<Element>& element : m_elements)
        element->onLevelStarted();
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->startElements();
    }
}

void QuadTree::finishLoading(bool editing) const
{
    for (const std::shared_ptr<Element>& element : m_elements)
        element->onLevelLoaded(editing);
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            child->finishLoading(editing);
    }
}

bool QuadTree::setNeededSounds() const
{
    bool changed = false;
    for (const std::shared_ptr<Element>& element : m_elements)
        changed = element->setNeededSounds() || changed;
    for (const std::unique_ptr<QuadTree>& child : m_children) {
        if (child)
            changed = child->setNeededSounds() || changed;
    }
    return changed;
}
