#pragma once

#include <string>
#include <vector>

class BoneImage;
class ElementEntity;
class ImageMapCellRef;
class Matrix2x3f;

// A blood picture drawn between two named bones, for mouths whose teeth bleed too.
struct BloodImage {
    std::string boneName1;
    std::string boneName2;
    // Not owned; null when the cell is unknown.
    ImageMapCellRef* image = nullptr;
};

// The blood drawn around a creature's mouth after a meal, on its jaw bones. It shows in full from a
// fifth of the entity's area of blood and washes off while the entity swims.
class BloodyMouth {
public:
    BloodyMouth() = default;
    BloodyMouth(const BloodyMouth&) = default;
    BloodyMouth& operator=(const BloodyMouth&) = default;
    virtual ~BloodyMouth() = default;

    // The cells are looked up by name now; an unknown one draws nothing.
    void setJointNames(const std::string& upperJaw, const std::string& lowerJaw, const std::string& upperImage,
                       const std::string& lowerImage);
    // The cell is looked up by name now; an unknown one keeps the entry without a picture.
    void addBloodImage(const std::string& boneName1, const std::string& boneName2, const std::string& cellName);
    const std::vector<BloodImage>& getBloodImages() const { return m_bloodImages; }
    void addBlood(double amount) { m_blood += amount; }
    double getBlood() const { return m_blood; }
    const std::string& getUpperJaw() const { return m_upperJaw; }

    // 0 to 1: how strongly the blood is drawn.
    double getShown() const { return m_shown; }

    // Once per update of its entity, by the timer's step.
    virtual void update(ElementEntity& entity);
    // Called after each picture of the skeleton is drawn: the blood that belongs on that picture,
    // through the entity's draw transform, at the view's alpha. Nothing while blood is switched off.
    virtual void draw(const std::vector<BoneImage*>& images, const Matrix2x3f& transform, const BoneImage& current,
                      float alpha);

private:
    std::string m_upperJaw;
    std::string m_lowerJaw;
    std::string m_upperImage;
    std::string m_lowerImage;
    // Not owned; null when the cell is unknown.
    ImageMapCellRef* m_upperCell = nullptr;
    ImageMapCellRef* m_lowerCell = nullptr;
    std::vector<BloodImage> m_bloodImages;
    double m_blood = 0.0;
    double m_shown = 0.0;
};
