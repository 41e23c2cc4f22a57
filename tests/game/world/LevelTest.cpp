/*
 * Checks two small parts of the level code without any files: which scales a level accepts, and
 * how a search by name picks from a list of shared pointers that may contain null.
 */
#include "game/world/Level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(LevelTest, OnlyAScaleAboveTheLimitIsStored)
{
    struct Case {
        double scale;
        double stored;
    };
    // A refused scale shows as the earlier 3.0 still in place. 1e-19 is refused and 2e-19 is
    // stored, so the comparison at the limit is strict.
    const Case cases[] = {{0.0, 3.0}, {1e-20, 3.0}, {-2.0, 3.0}, {1e-19, 3.0}, {2e-19, 2e-19}, {0.25, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Level level;
        level.setScale(3.0);
        level.setScale(c.scale);
        EXPECT_EQ(level.getScale(), c.stored);
    }
}

struct NamedElement {
    std::string name;
    std::string getName() const { return name; }
};

TEST(LevelTest, FindDefinedAreaTakesTheFirstExactName)
{
    // The two "nest" entries differ only by address, so comparing pointers shows which one was
    // taken. The null in front must be skipped.
    const std::vector<std::shared_ptr<NamedElement>> areas = {
        nullptr,
        std::make_shared<NamedElement>(NamedElement{"Nest"}),
        std::make_shared<NamedElement>(NamedElement{"nest"}),
        std::make_shared<NamedElement>(NamedElement{"nest"}),
    };
    EXPECT_EQ(findDefinedArea(areas, "nest"), areas[2]);
    EXPECT_EQ(findDefinedArea(areas, "Nest"), areas[1]);
    EXPECT_EQ(findDefinedArea(areas, "nest "), nullptr);
    EXPECT_EQ(findDefinedArea(areas, ""), nullptr);
    EXPECT_EQ(findDefinedArea(std::vector<std::shared_ptr<NamedElement>>(), "nest"), nullptr);
}

} // namespace
