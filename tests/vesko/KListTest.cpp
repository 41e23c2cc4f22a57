/*
 * Builds short lists and reads each from the head and from the tail, so a link broken in one
 * direction shows even when the other is sound. The items carry their own links and live in the
 * test, declared before the list so that they outlive it.
 */
#include "KList.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

class Item : public KObjectListable {
public:
    explicit Item(int id) : m_id(id) {}
    int m_id;
};

std::vector<int> forward(const KList<Item>& list)
{
    std::vector<int> ids;
    for (Item* item = list.getHead(); item; item = KList<Item>::next(item))
        ids.push_back(item->m_id);
    return ids;
}

std::vector<int> backward(const KList<Item>& list)
{
    std::vector<int> ids;
    for (Item* item = list.getTail(); item; item = KList<Item>::previous(item))
        ids.push_back(item->m_id);
    return ids;
}

TEST(KListTest, RemovingJoinsNeighboursAndMovesTheEnds)
{
    struct Case {
        int removedIndex;
        std::vector<int> remaining;
    };
    // Index 0 is the head, 1 a middle item and 3 the tail: removing index 1 takes out id 2 and
    // leaves 1, 3, 4.
    const Case cases[] = {
        {0, {2, 3, 4}},
        {1, {1, 3, 4}},
        {3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Item items[] = {Item(1), Item(2), Item(3), Item(4)};
        KList<Item> list;
        for (Item& item : items)
            list.addToTail(&item);
        ASSERT_EQ(list.getCount(), 4);

        EXPECT_TRUE(list.remove(&items[c.removedIndex]));
        EXPECT_EQ(list.getCount(), 3);
        EXPECT_EQ(forward(list), c.remaining);
        std::vector<int> reversed(c.remaining.rbegin(), c.remaining.rend());
        EXPECT_EQ(backward(list), reversed);
        EXPECT_EQ(items[c.removedIndex].getNext(), nullptr);
        EXPECT_EQ(items[c.removedIndex].getPrevious(), nullptr);
    }
}

TEST(KListTest, AnElementOutsideTheListIsNotCounted)
{
    Item a(1), b(2), stranger(3);
    KList<Item> list;
    list.addToHead(&b);
    list.addToHead(&a);
    EXPECT_EQ(forward(list), (std::vector<int>{1, 2}));

    EXPECT_FALSE(list.remove(&stranger));
    EXPECT_EQ(list.getCount(), 2);

    EXPECT_TRUE(list.remove(&a));
    EXPECT_TRUE(list.remove(&b));
    // b has already left the list, so a second removal must fail and leave the count at 0, not -1.
    EXPECT_FALSE(list.remove(&b));
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(list.getHead(), nullptr);
    EXPECT_EQ(list.getTail(), nullptr);
}

} // namespace
