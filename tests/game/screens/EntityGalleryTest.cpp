#include "game/screens/EntityGallery.h"

#include <gtest/gtest.h>

#include <map>

#include "game/app/player/EatenIcon.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/SubWindow.h"
#include "pzui/GraphicButton.h"
#include "pzui/ImageMaps.h"
#include "pzui/Label.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

class EntityGalleryTest : public screentest::ScreenFixture {
protected:
    EntityGalleryTest() { useScreen(1024, 768); }
    ~EntityGalleryTest() override
    {
        removeScreens();
        ImageMaps::deleteInstance();
    }

    // Kinds whose picture names are given by index; a missing name is a kind without definition.
    void makeKinds(int count)
    {
        m_kinds.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            m_kinds[static_cast<size_t>(i)].kindIndex = i;
    }

    std::vector<const EatenIcon*> records() const
    {
        std::vector<const EatenIcon*> list;
        for (const EatenIcon& kind : m_kinds)
            list.push_back(&kind);
        return list;
    }

    struct Key {
        std::string imageName;
        std::string kindName;
    };

    // A kind missing from the keys has no definition.
    EntityGallery::SortKeyOf keysFrom(const std::map<int, Key>& keys) const
    {
        return [keys](const EatenIcon* record, std::string& imageName, std::string& kindName) {
            const auto found = keys.find(record->kindIndex);
            if (found == keys.end())
                return false;
            imageName = found->second.imageName;
            kindName = found->second.kindName;
            return true;
        };
    }

    std::vector<EatenIcon> m_kinds;
};

// Enough kinds for the sort to move ties about: twenty share the empty picture name (as a kind
// without a sprite or a given name has) and are listed against the order of their names; four have
// picture names of their own ("Zebra" sorts before "apple" bytewise, "fish" before "fishy"); the
// last two have no definition.
TEST_F(EntityGalleryTest, KindsSortByPictureNameThenKindNameWithUnknownOnesLast)
{
    makeKinds(26);
    std::map<int, Key> keys;
    for (int i = 0; i < 20; ++i)
        keys[i] = {"", std::string("kind_") + static_cast<char>('t' - i)};
    keys[20] = {"fishy", "kind_u"};
    keys[21] = {"apple", "kind_v"};
    keys[22] = {"Zebra", "kind_w"};
    keys[23] = {"fish", "kind_x"};
    std::vector<const EatenIcon*> list = records();
    EntityGallery::sortRecords(list, keysFrom(keys));

    std::vector<int> expected;
    for (int i = 19; i >= 0; --i)
        expected.push_back(i);
    for (int i : {22, 21, 23, 20, 24, 25})
        expected.push_back(i);
    std::vector<int> order;
    for (const EatenIcon* record : list)
        order.push_back(record->kindIndex);
    EXPECT_EQ(order, expected);
}

// 37 kinds make three pages, the last with one cell; the arrows go round, and do nothing while a
// page slides.
TEST_F(EntityGalleryTest, ArrowsTurnThePagesRound)
{
    makeKinds(37);
    auto* gallery = addScreen(new EntityGallery(records(), keysFrom({})));
    ASSERT_EQ(gallery->getPageCount(), 3);
    EXPECT_EQ(gallery->getCells().size(), 37u);
    EXPECT_EQ(gallery->getPage(2)->getChildren().size(), 1u);
    EXPECT_TRUE(gallery->getPage(0)->isVisible());
    EXPECT_FALSE(gallery->getPage(1)->isVisible());

    gallery->setVisible(true);
    gallery->setFocusLock(true);
    step();
    gallery->buttonClicked(gallery->getLeftArrow());
    EXPECT_EQ(gallery->getCurrentPage(), 2) << "left from the first page goes to the last";
    EXPECT_TRUE(gallery->isPaging());
    gallery->buttonClicked(gallery->getRightArrow());
    EXPECT_EQ(gallery->getCurrentPage(), 2) << "arrows are idle while paging";
    for (int i = 0; i < 80 && gallery->isPaging(); ++i)
        step();
    EXPECT_FALSE(gallery->isPaging());
    EXPECT_TRUE(gallery->getPage(2)->isVisible());
    EXPECT_FALSE(gallery->getPage(0)->isVisible());
    EXPECT_EQ(gallery->getPageLabel()->getText(), "#####") << "the string table has no such text";

    gallery->buttonClicked(gallery->getRightArrow());
    EXPECT_EQ(gallery->getCurrentPage(), 0) << "right from the last page goes to the first";
}

TEST_F(EntityGalleryTest, ACellRocksAndGrowsWhileHoveredAndSettlesAfterwards)
{
    makeKinds(1);
    auto* gallery = addScreen(new EntityGallery(records(), keysFrom({})));
    gallery->setVisible(true);
    step();
    GalleryItem* cell = gallery->getCells().front().get();
    cell->mouseEnter(0, 0, false);
    double largest = 0.0;
    for (int i = 0; i < 200; ++i) {
        step();
        double folded = cell->getAngle() > 180.0 ? cell->getAngle() - 360.0 : cell->getAngle();
        largest = std::max(largest, std::abs(folded));
    }
    EXPECT_DOUBLE_EQ(cell->getHighlight(), 1.0);
    // It turns back once past 10 degrees, overshooting while the speed reverses.
    EXPECT_GT(largest, 10.0);
    EXPECT_LT(largest, 20.0);

    cell->mouseLeave(0, 0, false);
    step(5);
    EXPECT_NEAR(cell->getHighlight(), 0.5, 1e-9) << "0.1 per update";
    step(100);
    EXPECT_DOUBLE_EQ(cell->getHighlight(), 0.0);
    EXPECT_DOUBLE_EQ(cell->getAngle(), 0.0);
}

} // namespace
