/*
 * Checks that GraphicRef keeps its cell name and animation name separately, with the kind
 * following the last one set, and that clear empties both names but not the kind.
 */
#include "pzui/GraphicRef.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicRefTest, EachNameOutlivesAChangeOfKindAndClearKeepsTheKind)
{
    GraphicRef ref;
    EXPECT_EQ(ref.getKind(), GraphicRef::kNone);
    ref.setCell("fish_a");
    ref.setAnimation("fish_swim");
    EXPECT_EQ(ref.getKind(), GraphicRef::kAnimation);
    EXPECT_EQ(ref.getCellName(), "fish_a");
    EXPECT_EQ(ref.getAnimationName(), "fish_swim");

    ref.clear();
    EXPECT_EQ(ref.getKind(), GraphicRef::kAnimation);
    EXPECT_TRUE(ref.getCellName().empty());
    EXPECT_TRUE(ref.getAnimationName().empty());
}

} // namespace
