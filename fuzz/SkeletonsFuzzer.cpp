#include "fuzz/FuzzEnvironment.h"

#include "game/entities/AnimKinds.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/ImageMaps.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The input is "skeletons.bin". Each skeleton read is copied, posed at rest and through every
// animation kind, and its pictures are sorted in drawing order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    static const bool ready = [&environment] {
        // No image map: every picture's cell is unknown, which the reader must take.
        ImageMaps::setFolder(environment.makeFolder("no-graphics"));
        return true;
    }();
    (void)ready;
    const std::string path = environment.writeFile("skeletons.bin", data, size);

    std::vector<std::unique_ptr<Skeleton>> skeletons;
    if (!SkeletonManager::readFile(path, skeletons)) {
        fuzzCheck(skeletons.empty(), "a refused file yields no skeleton");
        ImageMaps::deleteInstance();
        return 0;
    }
    for (const std::unique_ptr<Skeleton>& skeleton : skeletons) {
        Skeleton copy(*skeleton);
        std::vector<Bone*> bones;
        std::vector<Bone*> copiedBones;
        skeleton->collectBones(bones);
        copy.collectBones(copiedBones);
        fuzzCheck(bones.size() == copiedBones.size(), "a copy has every bone");
        SkeletonInstance instance(&copy);
        instance.poseRest();
        for (int kind = 0; kind < kAnimKindCount; ++kind) {
            for (float t : {0.0f, 0.3f, 0.999f, 1.0f, 2.5f})
                instance.poseAnimated(kind, t, t - 0.25f, true);
        }
        std::vector<BoneImage*> images;
        instance.collectSortedImages(images);
    }
    SkeletonManager* manager = SkeletonManager::getInstance();
    for (std::unique_ptr<Skeleton>& skeleton : skeletons)
        manager->add(std::move(skeleton));
    SkeletonManager::deleteInstance();
    ImageMaps::deleteInstance();
    return 0;
}
