/*
 * Turns recent meals into one tint. onEat() appends a step with the meal's colour and relative
 * size; update() ages the steps, drops the old ones and mixes the rest into the values that the
 * getters return.
 */
#include "game/entities/EntityColourModifier.h"

#include "game/entities/ElementEntity.h"
#include "pzui/Timer.h"

#include <algorithm>

void EntityColourModifier::copyFrom(const EntityColourModifier& other)
{
    // Without this, assigning an object to itself would clear the very steps it is about to copy.
    if (&other == this)
        return;
    m_r = other.m_r;
    m_g = other.m_g;
    m_b = other.m_b;
    m_a = other.m_a;
    m_steps.clear();
    for (const std::unique_ptr<ColourStep>& step : other.m_steps)
        m_steps.push_back(std::make_unique<ColourStep>(*step));
}

void EntityColourModifier::onEat(const ElementEntity& eater, const ElementEntity& eaten)
{
    const Colour colour = eaten.getEffectiveColour();
    auto step = std::make_unique<ColourStep>();
    step->r = colour.r;
    step->g = colour.g;
    step->b = colour.b;
    // An eater without area gives the meal no weight rather than an infinite one.
    const double eaterArea = eater.getArea();
    // A meal of 100 eaten at an area of 600 weighs 3 * 100 / 600 = 0.5.
    step->weight = eaterArea > 0.0 ? kWeightPerArea * eaten.getArea() / eaterArea : 0.0;
    m_steps.push_back(std::move(step));
}

void EntityColourModifier::update(ElementEntity&)
{
    // Starts from white, so the tint vanishes once no meal is left.
    m_r = m_g = m_b = 1.0;
    if (m_steps.empty())
        return;
    const double frameStep = Timer::getFrameStep();
    double total = 0.0;
    double sumR = 0.0;
    double sumG = 0.0;
    double sumB = 0.0;
    for (auto it = m_steps.begin(); it != m_steps.end();) {
        ColourStep& step = **it;
        step.age += frameStep;
        if (step.age > kLifetime) {
            it = m_steps.erase(it);
            continue;
        }
        // Rises to 1 over the fade-in, holds, then falls over the last second: an age of 2.0 gives
        // 0.5.
        double intensity = 0.0;
        if (step.age < kFadeIn)
            intensity = step.age / kFadeIn;
        else if (step.age < kFadeOutStart)
            intensity = 1.0;
        else if (step.age < kLifetime)
            intensity = 1.0 - (step.age - kFadeOutStart);
        intensity = std::clamp(intensity, 0.0, 1.0);
        total += intensity * step.weight;
        sumR += intensity * step.r * step.weight;
        sumG += intensity * step.g * step.weight;
        sumB += intensity * step.b * step.weight;
        ++it;
    }
    if (total <= 0.0)
        return;
    // Dividing by total gives the mean colour, and strength blends it with white: a lone pure red
    // meal at 0.5 leaves green at 0.5.
    const double strength = std::min(total, 1.0);
    m_r = (1.0 - strength) + strength * sumR / total;
    m_g = (1.0 - strength) + strength * sumG / total;
    m_b = (1.0 - strength) + strength * sumB / total;
}
