#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefs.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/SubLevelFilesTest.h"
#include "tests/tools/SurfaceBand.h"
#include "tools/contentgen/LevelScripts.h"
#include "tools/contentgen/ListedLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Nothing stands on the water's surface but what floats: a figure on its feet that a level lays at the
// surface with its feet just under it (a fisherman in a raincoat at sea) stands on the waves. At sea a
// fisherman stands in his boat; by the piers, where the tip says so, fishermen wade.
namespace {

// Whether the figure stands on its feet, its shins hanging below its body as it is drawn at rest; a
// swimmer lies, its legs trailing behind, and a figure in a boat shows none.
bool standsOnItsFeet(const ElementEntity& figure)
{
    if (!figure.getSkeleton())
        return false;
    SkeletonInstance posed(figure.getSkeleton());
    posed.poseRest();
    const BoneInstance* body = posed.findBone("body");
    const BoneInstance* shin = posed.findBone("shin_near");
    if (!body || !shin)
        return false;
    float bodyX = 0.0f;
    float bodyY = 0.0f;
    float shinX = 0.0f;
    float shinY = 0.0f;
    body->getWorldTransform().getTranslation(bodyX, bodyY);
    shin->getWorldTransform().getTranslation(shinX, shinY);
    return shinY - bodyY > std::fabs(shinX - bodyX);
}

// How far above and below its middle the figure reaches, as it lies in the level.
void verticalReach(const ElementEntity& figure, double& above, double& below)
{
    above = below = 0.5 * figure.getHeight();
    const std::shared_ptr<ShapeDefs>& outline = figure.getOutlineShapes();
    if (!outline || outline->getShapes().empty())
        return;
    Vector2 top;
    Vector2 bottom;
    double forward = 0.0;
    outline->getExtentsAlong(-figure.getAngle(), figure.getFlipY(), top, bottom, forward);
    top = top * figure.getWidth();
    bottom = bottom * figure.getWidth();
    top.rotate(figure.getAngle());
    bottom.rotate(figure.getAngle());
    above = -top.y;
    below = bottom.y;
}

// Whether the level's tip sends its figures wading at the surface.
bool tipSendsWading(const std::string& level)
{
    for (const contentgen::LevelTip& tip : contentgen::levelTips()) {
        if (level == tip.level)
            return std::string(tip.text).find("wade") != std::string::npos;
    }
    return false;
}

class StandingContentTest : public contenttest::SubLevelFilesTest {};

TEST_F(StandingContentTest, NoFigureOnItsFeetStandsOnTheWatersSurface)
{
    // A figure whose feet dip no further under the surface than this share of its height stands on it;
    // one in the water to its waist or more wades or treads water.
    constexpr double kStandingDepth = 1.0 / 3.0;
    ASSERT_TRUE(m_window.isOpen());
    int onTheirFeet = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        if (tipSendsWading(name))
            continue;
        for (const contenttest::SubLevelEntry& entry :
             contenttest::subLevelsOf(contenttest::multiLevelPath(kLevels, name))) {
            std::unique_ptr<Level> level = loadSubLevel(entry.name);
            ASSERT_NE(level, nullptr) << entry.name;
            if (!level->isSideScroll())
                continue;
            std::vector<std::shared_ptr<ElementEntity>> entities;
            level->getElementEngine()->collectEntities(entities);
            for (const auto& figure : entities) {
                const Vector2 at = figure->getPosition();
                const WaterArea* water = contenttest::surfaceAreaUnder(*level, at.x);
                if (!water || figure->isPlayer() || !standsOnItsFeet(*figure))
                    continue;
                ++onTheirFeet;
                double above = 0.0;
                double below = 0.0;
                verticalReach(*figure, above, below);
                const double under = at.y + below - water->getRestSurfaceY();
                EXPECT_FALSE(under > 0.0 && under < kStandingDepth * (above + below))
                    << name << " " << entry.name << ": " << figure->getName() << " stands on the water at (" << at.x
                    << ", " << at.y << "), its feet " << under << " units under the surface";
            }
        }
    }
    // The fishermen of the piers, the kid of the sink, the biologists of the coasts, the lifeguards.
    EXPECT_GT(onTheirFeet, 10);
}

} // namespace
