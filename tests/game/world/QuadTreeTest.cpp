/*
 * Checks a quadtree that files elements by centre and size. Elements are inserted at a root of
 * fixed size, range queries are compared with a plain scan, and then elements are moved or marked
 * as removed and the emptied nodes pruned. The tree tells an element its node through setTreeNode,
 * and the tests read that pointer to see where the element landed. Sweeping takes two calls in a
 * fixed order: removeDead takes the marked elements out and lists the nodes they left, then
 * processRemovals prunes from that list.
 */
#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/QuadTree.h"
#include "game/world/RectangleElement.h"
#include "pzui/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// A square element that counts how often it is told it left its tree.
class Marker : public RectangleElement {
public:
    Marker(double x, double y, double size, std::vector<const Marker*>* removals = nullptr) : m_removals(removals)
    {
        m_centre.set(x, y);
        m_width = size;
        m_height = size;
    }

    int getElementType() const override { return kWall; }
    bool isRemoved() const override { return m_removed; }
    void onRemoved() override
    {
        ++removedCalls;
        if (m_removals)
            m_removals->push_back(this);
    }
    void setTreeNode(QuadTree* node) override { treeNode = node; }
    void drawWhole(LayerView&) override {}
    std::shared_ptr<Element> clone() const override { return std::make_shared<Marker>(*this); }

    // Changes the centre without telling the tree, so the caller must check whether the marker
    // still fits its node and file it again if not.
    void moveTo(double x, double y) { m_centre.set(x, y); }

    // Setting this changes nothing in the tree until the next removeDead call reads it through
    // isRemoved.
    bool m_removed = false;
    int removedCalls = 0;
    QuadTree* treeNode = nullptr;

private:
    // Not owned, and shared by the markers of a test. It must outlive the tree, whose destruction
    // still appends to it.
    std::vector<const Marker*>* m_removals;
};

std::unique_ptr<QuadTree> makeRoot()
{
    return std::make_unique<QuadTree>(nullptr, QuadTree::kRootSize, QuadTree::kRootCorner, QuadTree::kRootCorner);
}

// The comparisons are strict, so an element that only touches an edge of the area is outside it.
// The tree's own query must follow the same rule for the scan to agree.
bool overlaps(const Element& e, int left, int top, int right, int bottom)
{
    return e.getBottom() > top && e.getTop() < bottom && e.getRight() > left && e.getLeft() < right;
}

// A missing child counts as 0, so a root without children gives 1.
int nodeCount(const QuadTree* node)
{
    if (!node)
        return 0;
    int count = 1;
    for (int i = 0; i < QuadTree::kChildCount; ++i)
        count += nodeCount(node->getChild(i));
    return count;
}

TEST(QuadTreeTest, AnElementLandsInTheDeepestNodeAtMostTwiceItsSize)
{
    struct Case {
        double x;
        double y;
        double size;
        int nodeSize;
    };
    // Size 300 is too big for a 256 node and stops at 512. Sizes 10 and 0 also stop at 256, where
    // the splitting ends. Size 40000 exceeds 32768, so it stays in the root, which is 65536 wide.
    const Case cases[] = {{100, 100, 300, 512}, {100, 100, 10, 256}, {100, 100, 40000, 65536}, {-5000, 7000, 0, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto root = makeRoot();
        auto marker = std::make_shared<Marker>(c.x, c.y, c.size);
        root->insert(marker);
        ASSERT_NE(marker->treeNode, nullptr);
        EXPECT_EQ(marker->treeNode->getSize(), c.nodeSize);
        EXPECT_LE(marker->treeNode->getLeft(), c.x);
        EXPECT_LT(c.x, marker->treeNode->getLeft() + marker->treeNode->getSize());
    }

    // On the centre lines an element goes right and down.
    auto root = makeRoot();
    // Size 20000 fits a child of the root, 32768 wide, but not a grandchild of 16384, so it stops
    // one level down.
    auto centre = std::make_shared<Marker>(0, 0, 20000);
    root->insert(centre);
    EXPECT_EQ(centre->treeNode, root->getChild(3));
}

TEST(QuadTreeTest, FitsNeedsTheCentreInsideAndABoundsSizeBelowTheNodes)
{
    QuadTree node(nullptr, 256, 0, 0);
    // The bounds reach from -127.5 to 127.5 and stick out of the node, which is allowed: only the
    // centre must lie inside.
    EXPECT_TRUE(node.fits(Marker(0, 0, 255)));
    EXPECT_FALSE(node.fits(Marker(0, 0, 256)));
    // The right edge belongs to the next node, so a centre at exactly 256 is outside, while one at
    // 0 is inside.
    EXPECT_FALSE(node.fits(Marker(256, 10, 1)));
    EXPECT_FALSE(node.fits(Marker(10, -0.5, 1)));
}

TEST(QuadTreeTest, QueriesAgreeWithABruteForceScanOnRandomData)
{
    // The fixed seed makes a failure repeatable. The checks do not depend on particular values,
    // since the scan runs over the same markers.
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> position(-30000.0, 30000.0);
    std::uniform_real_distribution<double> size(0.0, 3000.0);
    auto root = makeRoot();
    std::vector<std::shared_ptr<Marker>> markers;
    for (int i = 0; i < 3000; ++i) {
        markers.push_back(std::make_shared<Marker>(position(random), position(random), size(random)));
        root->insert(markers.back());
    }
    auto check = [&]() {
        for (int query = 0; query < 200; ++query) {
            const int left = static_cast<int>(position(random));
            const int top = static_cast<int>(position(random));
            const int right = left + static_cast<int>(size(random) * 3);
            const int bottom = top + static_cast<int>(size(random) * 3);
            std::vector<Element*> gathered;
            root->gatherIn(left, top, right, bottom, gathered);
            std::set<Element*> expected;
            for (const std::shared_ptr<Marker>& marker : markers) {
                if (overlaps(*marker, left, top, right, bottom))
                    expected.insert(marker.get());
            }
            // Comparing the counts first catches an element gathered twice, which the set built on
            // the next line would hide.
            ASSERT_EQ(gathered.size(), expected.size());
            EXPECT_EQ(std::set<Element*>(gathered.begin(), gathered.end()), expected);
        }
        for (const std::shared_ptr<Marker>& marker : markers) {
            QuadTree* found = nullptr;
            // The node found by searching must be the one the marker was told about, so the two
            // records cannot drift apart.
            ASSERT_TRUE(root->findNodeOf(marker.get(), found));
            EXPECT_EQ(found, marker->treeNode);
        }
    };
    check();

    // Moving re-files what no longer fits, as entities do when they swim.
    for (const std::shared_ptr<Marker>& marker : markers) {
        marker->moveTo(position(random), position(random));
        QuadTree* node = marker->treeNode;
        if (node->fits(*marker))
            continue;
        // The returned pointer holds the element while it is in no node, until it is inserted
        // again below.
        std::shared_ptr<Element> held = node->remove(marker.get());
        ASSERT_NE(held, nullptr);
        // Pruning may delete this node along with its empty ancestors, so the pointer must not be
        // used afterwards; insertion starts again at the root.
        ElementEngine::pruneTreeUpward(node);
        root->insert(held);
    }
    check();
}

TEST(QuadTreeTest, AnEntityRefilesItselfWhenItMovesOutOfItsNode)
{
    auto root = makeRoot();
    auto entity = std::make_shared<ElementEntity>();
    entity->setWidth(50.0);
    entity->onSizeChanged();
    entity->setPosition(Vector2(100, 100));
    root->insert(entity);
    QuadTree* first = entity->getQuadTreeNode();
    ASSERT_NE(first, nullptr);

    // A move inside the same node leaves the entity where it is filed.
    entity->setPosition(Vector2(101, 100));
    EXPECT_EQ(entity->getQuadTreeNode(), first);
    entity->setPosition(Vector2(20000, -15000));
    // The first node has been pruned by now, so the new one is tested by itself and not compared
    // with the old pointer.
    QuadTree* second = entity->getQuadTreeNode();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->fits(*entity));
    std::vector<Element*> gathered;
    root->gatherIn(19990, -15010, 20010, -14990, gathered);
    EXPECT_EQ(gathered, std::vector<Element*>{entity.get()});
    // The node it left held nothing else, so it and its empty ancestors are gone.
    EXPECT_EQ(nodeCount(root.get()), 1 + 8);
}

TEST(QuadTreeTest, SweepTakesRemovedElementsOutAndPrunesEmptyNodes)
{
    std::vector<const Marker*> removals;
    auto root = makeRoot();
    auto lonely = std::make_shared<Marker>(20000, 20000, 10, &removals);
    auto staying = std::make_shared<Marker>(-20000, -20000, 10, &removals);
    auto leaving = std::make_shared<Marker>(-20001, -20001, 10, &removals);
    root->insert(lonely);
    root->insert(staying);
    root->insert(leaving);
    // From 65536 down to 256 takes eight halvings, so each separate branch adds 8 nodes. The two
    // markers near -20000 share a leaf, so the count is 1 + 8 + 8 = 17.
    const int before = nodeCount(root.get());

    lonely->m_removed = true;
    leaving->m_removed = true;
    std::vector<QuadTree*> nodes;
    root->removeDead(-1000000, -1000000, 1000000, 1000000, nodes);
    // One entry for each of the two leaves that lost an element.
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(lonely->removedCalls, 1);
    EXPECT_EQ(leaving->removedCalls, 1);
    EXPECT_EQ(staying->removedCalls, 0);
    EXPECT_EQ(lonely->treeNode, nullptr);
    // This also empties the list, so the second sweep can use it again.
    ElementEngine::processRemovals(nodes);
    EXPECT_TRUE(nodes.empty());
    // Only the lonely element's branch went (8 nodes below the root); the other leaf still holds one.
    EXPECT_EQ(nodeCount(root.get()), before - 8);
    std::vector<Element*> all;
    root->gatherAll(all);
    EXPECT_EQ(all, std::vector<Element*>{staying.get()});

    staying->m_removed = true;
    root->removeDead(-1000000, -1000000, 1000000, 1000000, nodes);
    ElementEngine::processRemovals(nodes);
    // The root stays even when it holds nothing.
    EXPECT_EQ(nodeCount(root.get()), 1);
    EXPECT_TRUE(root->isEmpty());
}

TEST(QuadTreeTest, DeletingATreeTellsEveryElementLastInsertedFirst)
{
    std::vector<const Marker*> removals;
    // These two share a leaf, so their order can be checked. The far one lies in another node, and
    // its place in the order is left open.
    auto first = std::make_shared<Marker>(5, 5, 10, &removals);
    auto second = std::make_shared<Marker>(6, 6, 10, &removals);
    auto far = std::make_shared<Marker>(9000, 9000, 10, &removals);
    {
        // The tree is destroyed at the end of this block, while the pointers outside keep the
        // markers alive to be inspected.
        auto root = makeRoot();
        root->insert(first);
        root->insert(second);
        root->insert(far);
    }
    ASSERT_EQ(removals.size(), 3u);
    const auto firstAt = std::find(removals.begin(), removals.end(), first.get());
    const auto secondAt = std::find(removals.begin(), removals.end(), second.get());
    EXPECT_LT(secondAt, firstAt);
    EXPECT_EQ(far->removedCalls, 1);
}

} // namespace
