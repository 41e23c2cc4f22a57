#pragma once

#include <string>

// The blood drawn around a creature's mouth after a meal, on its jaw bones. So far it keeps the
// joints and images it stains and the blood it holds, and draws nothing.
class BloodyMouth {
public:
    BloodyMouth() = default;
    BloodyMouth(const BloodyMouth&) = default;
    BloodyMouth& operator=(const BloodyMouth&) = default;
    virtual ~BloodyMouth() = default;

    void setJointNames(const std::string& upperJaw, const std::string& lowerJaw, const std::string& upperImage,
                       const std::string& lowerImage)
    {
        m_upperJaw = upperJaw;
        m_lowerJaw = lowerJaw;
        m_upperImage = upperImage;
        m_lowerImage = lowerImage;
    }
    void addBlood(double amount) { m_blood += amount; }
    double getBlood() const { return m_blood; }
    const std::string& getUpperJaw() const { return m_upperJaw; }

private:
    std::string m_upperJaw;
    std::string m_lowerJaw;
    std::string m_upperImage;
    std::string m_lowerImage;
    double m_blood = 0.0;
};
