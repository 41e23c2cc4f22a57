/*
 * Builds a three-bone skeleton in memory, for tests that need something to write, read back or
 * copy. Each part is made on its own, filled in and then moved into its parent, so the returned
 * skeleton owns the whole tree. Children therefore go into their bone before that bone goes into
 * the root.
 */
#include "tests/game/entities/SampleSkeleton.h"

#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/ColourKey.h"
#include "game/entities/Skeleton.h"

namespace skeletontest {

BoneKey boneKey(float time, float angle, float x, float y)
{
    BoneKey made;
    made.time = time;
    made.angle = angle;
    made.x = x;
    made.y = y;
    return made;
}

std::unique_ptr<Skeleton> makeSampleSkeleton(const std::string& name, const std::string& rootCell,
                                             const std::string& bodyCell)
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName(name);
    Bone* root = skeleton->getRoot();
    auto rootPicture = std::make_unique<BoneImageDef>();
    rootPicture->setCellName(rootCell);
    root->addImage(std::move(rootPicture));

    auto body = std::make_unique<Bone>();
    body->setName("body");
    body->setAngle(30.0f);
    body->setLength(12.0f);
    // Track 2, keyed from 0 to 0.998, holds its ends; track 0 below, keyed from 0.25 to 0.99, does
    // not.
    body->getTrack(2)->addKey(boneKey(0.0f, 5.0f));
    body->getTrack(2)->addKey(boneKey(0.998f, -5.0f));
    body->getTrack(0)->addKey(boneKey(0.25f, 10.0f));
    body->getTrack(0)->addKey(boneKey(0.99f, 20.0f));
    auto picture = std::make_unique<BoneImageDef>();
    picture->setCellName(bodyCell);
    picture->setPlacement(90.0f, 3.0f, -2.0f);
    picture->setDrawOrder(4);
    ColourKey tinted;
    tinted.time = 0.5f;
    tinted.tint = Colour(1.0f, 0.5f, 0.25f, 1.0f);
    tinted.corners[ColourKey::kTopRight] = Colour(0.0f, 0.0f, 1.0f, 0.5f);
    tinted.scaleX = 2.0f;
    picture->getColourTracks().getTrack(9)->addKey(tinted);
    // The move leaves picture null, so its colour key had to be added first.
    body->addImage(std::move(picture));

    auto fin = std::make_unique<Bone>();
    fin->setName("fin");
    fin->setPositioned(true);
    fin->setOffsetX(4.0f);
    fin->setOffsetY(-3.0f);
    fin->setFiresEvents(true);
    fin->getTrack(1)->addKey(boneKey(0.5f, 0.0f, 1.0f, 2.0f));
    body->addChild(std::move(fin));
    root->addChild(std::move(body));
    return skeleton;
}

} // namespace skeletontest
