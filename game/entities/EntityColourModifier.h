#pragma once

#include <memory>
#include <vector>

class ElementEntity;

// Tints a creature for a moment with the colour of what it has just eaten: each meal fades in over
// 0.15 s, holds, and fades out until it is 2.5 s old; meals mix by weight, bigger ones weigh more.
class EntityColourModifier {
public:
    // One meal's colour and weight (3 x eaten area / eater area), with its age in seconds.
    struct ColourStep {
        double r = 1.0;
        double g = 1.0;
        double b = 1.0;
        double weight = 0.0;
        double age = 0.0;
    };

    static constexpr double kFadeIn = 0.15;
    static constexpr double kFadeOutStart = 1.5;
    static constexpr double kLifetime = 2.5;
    static constexpr double kWeightPerArea = 3.0;

    EntityColourModifier() = default;
    EntityColourModifier(const EntityColourModifier& other) { copyFrom(other); }
    EntityColourModifier& operator=(const EntityColourModifier& other)
    {
        copyFrom(other);
        return *this;
    }
    virtual ~EntityColourModifier() = default;

    // Carries a creature's tint over to its replacement in the next sub-level.
    void copyFrom(const EntityColourModifier& other);
    virtual void onEat(const ElementEntity& eater, const ElementEntity& eaten);
    // Ages the meals and mixes the tint; the entity copies r, g and b into its colour afterwards.
    virtual void update(ElementEntity& entity);

    double getR() const { return m_r; }
    double getG() const { return m_g; }
    double getB() const { return m_b; }
    double getA() const { return m_a; }
    const std::vector<std::unique_ptr<ColourStep>>& getSteps() const { return m_steps; }

private:
    double m_r = 1.0;
    double m_g = 1.0;
    double m_b = 1.0;
    double m_a = 1.0;
    std::vector<std::unique_ptr<ColourStep>> m_steps;
};
