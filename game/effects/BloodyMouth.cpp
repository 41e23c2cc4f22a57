/*
 * Keeps the amount of blood on a creature's mouth and paints it over the skeleton's pictures.
 * addBlood raises the amount, update washes it off in water and moves the shown strength towards
 * it, and draw uses that strength as alpha on the jaws and on the extra bone pairs. The amount is
 * measured against the entity's area, so the same meal shows less on a larger creature.
 */
#include "game/effects/BloodyMouth.h"

#include "game/app/player/Options.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImage.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"

#include <algorithm>

namespace {

// Blood of this share of the entity's area shows in full.
constexpr double kFullShare = 0.2;
constexpr double kMostShare = 0.5;
constexpr double kShowPerSecond = 5.0;
constexpr double kWashSpeed = 500.0;
constexpr double kMostBlood = 1.0e10;

const std::string& boneNameOf(const BoneImage& image)
{
    // A static empty name lets the function return a reference even for a picture without a bone;
    // draw takes it as nothing to do.
    static const std::string kNone;
    const BoneInstance* bone = image.getOwner();
    return bone ? bone->getBone().getName() : kNone;
}

} // namespace

void BloodyMouth::setJointNames(const std::string& upperJaw, const std::string& lowerJaw,
                                const std::string& upperImage, const std::string& lowerImage)
{
    m_upperJaw = upperJaw;
    m_lowerJaw = lowerJaw;
    m_upperImage = upperImage;
    m_lowerImage = lowerImage;
    m_upperCell = ImageMaps::getInstance()->findCell(upperImage);
    m_lowerCell = ImageMaps::getInstance()->findCell(lowerImage);
}

void BloodyMouth::addBloodImage(const std::string& boneName1, const std::string& boneName2, const std::string& cellName)
{
    BloodImage entry;
    entry.boneName1 = boneName1;
    entry.boneName2 = boneName2;
    entry.image = ImageMaps::getInstance()->findCell(cellName);
    m_bloodImages.push_back(entry);
}

void BloodyMouth::update(ElementEntity& entity)
{
    const double area = entity.getArea();
    // An entity without area holds no blood; dividing by it would poison the amount.
    const bool hasArea = area > 0.0;
    const double ratio = hasArea ? m_blood / area : 0.0;
    // The blood is capped at half the area: an area of 1000 shows in full from 200 and holds at
    // most 500.
    m_blood = std::clamp(m_blood, 0.0, hasArea ? kMostShare * area : 0.0);

    const double timeStep = Timer::getInstance()->getStep();
    const double target = std::clamp(ratio / kFullShare, 0.0, 1.0);
    const double reach = kShowPerSecond * timeStep;
    // The shown strength moves by at most 5 per second, so going from clean to full takes at least
    // 0.2 s.
    m_shown += std::clamp(target - m_shown, -reach, reach);
    m_shown = std::clamp(m_shown, 0.0, 1.0);

    if (entity.isInWater() && hasArea) {
        const double swim = std::clamp(entity.getVelocity().length() / kWashSpeed, 0.0, 1.0);
        // Washing takes 4 percent of the area per second at rest and 40 percent at speed 500 or
        // more. For an area of 1000, 200 of blood lasts 5 s at rest or 0.5 s at full speed.
        m_blood -= (1.8 * swim + 0.2) * kFullShare * area * timeStep;
        m_blood = std::clamp(m_blood, 0.0, kMostBlood);
    }
}

void BloodyMouth::draw(const std::vector<BoneImage*>& images, const Matrix2x3f& transform, const BoneImage& current,
                       float alpha)
{
    if (!Options::getInstance()->getBlood())
        return;
    const float shownAlpha = static_cast<float>(m_shown) * alpha;
    const std::string& name = boneNameOf(current);
    if (name.empty())
        return;
    if (name == m_upperJaw)
        current.draw(transform, m_upperCell, shownAlpha);
    else if (name == m_lowerJaw)
        current.draw(transform, m_lowerCell, shownAlpha);
    for (const BloodImage& record : m_bloodImages) {
        if (record.boneName1 != name)
            continue;
        // A pair naming one bone twice belongs on the current picture alone; searching the list
        // would repaint all pictures of that bone on each call.
        if (record.boneName1 == record.boneName2) {
            current.draw(transform, record.image, shownAlpha);
            continue;
        }
        for (const BoneImage* other : images) {
            if (other && boneNameOf(*other) == record.boneName2)
                other->draw(transform, record.image, shownAlpha);
        }
    }
}
