/*
 * Checks that entities drawn by a skeleton get their natural size and coverage from the skeleton's
 * picture while the catalogue is being built, and that variants copied from them carry the same
 * figures. The test loads the fish image, registers a one-picture skeleton with the manager and
 * then asks for the catalogue; that order matters, because the measuring happens as the
 * definitions are made. Skeleton instances are a separate, later step, run by
 * createSkeletonInstances().
 */
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/ImageMaps.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ElementEntityDefsNaturalSizeTest : public imagemaptest::ImageMapDrawFixture {
protected:
    void TearDown() override
    {
        // These singletons outlive a single test, so they are dropped here to make the next test
        // build its own from its own images and skeletons.
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        SkeletonManager::deleteInstance();
        ImageMapDrawFixture::TearDown();
    }
};

TEST_F(ElementEntityDefsNaturalSizeTest, SkeletonDrawnKindsAreMeasuredWhenDefinedAndTheirCopiesInheritIt)
{
    ASSERT_NE(loadFish(), nullptr);
    // A "fish" skeleton showing one cell at its root.
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("fish");
    auto picture = std::make_unique<BoneImageDef>();
    picture->setCellName("fish_c");
    // The picture needs the cell itself as well as its name, so the image map has to be loaded by
    // now.
    picture->setCell(ImageMaps::getInstance()->findCell("fish_c"));
    picture->setPlacement(0.0f, 0.0f, 0.0f);
    skeleton->getRoot()->addImage(std::move(picture));
    SkeletonManager::getInstance()->add(std::move(skeleton));

    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    const ElementEntity& fish = *catalogue->getDefinition("fish_base");
    // The cell's 16 x 16 opaque square.
    EXPECT_NEAR(fish.getNaturalWidth(), 16, 1);
    EXPECT_EQ(fish.getNaturalHeight(), fish.getNaturalWidth());
    EXPECT_NE(fish.getCoverage(), 0.6);
    // The diagonal of a 16 by 16 square is about 22.6, hence more than its width.
    EXPECT_GT(fish.getNaturalDiameter(), fish.getNaturalWidth());
    // It is measured for the definition, not kept as an instance.
    EXPECT_EQ(fish.getSkeletonInstance(), nullptr);

    for (const char* name : {"fish_slider", "fish_grass2", "fish_slideeasy2b"}) {
        SCOPED_TRACE(name);
        const ElementEntity& same = *catalogue->getDefinition(name);
        EXPECT_EQ(same.getNaturalWidth(), fish.getNaturalWidth());
        EXPECT_EQ(same.getCoverage(), fish.getCoverage());
    }
    // Kinds drawn by a skeleton the manager lacks keep the default size.
    EXPECT_EQ(catalogue->getDefinition("clownfish_base")->getNaturalWidth(), 50);

    // The instances are made on request, once.
    catalogue->createSkeletonInstances();
    const SkeletonInstance* instance = fish.getSkeletonInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getSkeleton(), fish.getSkeleton());
    catalogue->createSkeletonInstances();
    // The same pointer after a second call shows that an existing instance is kept, so pointers to
    // it stay valid.
    EXPECT_EQ(fish.getSkeletonInstance(), instance);
    EXPECT_EQ(catalogue->getDefinition("clownfish_base")->getSkeletonInstance(), nullptr);
}

} // namespace
