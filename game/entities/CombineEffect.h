#pragma once

#include <memory>

class ElementEntity;

// What happens when two touching entities have a given pair of interaction codes: one of thirteen
// modes, from nothing through eating, spinning and damage to death.
class CombineEffect {
public:
    static constexpr int kNothing = 0;
    static constexpr int kFirstEats = 1;
    static constexpr int kSecondEats = 2;
    static constexpr int kBothWantToEat = 3;
    static constexpr int kBothSpin = 4;
    static constexpr int kFirstDamages = 5;
    static constexpr int kSecondDamages = 6;
    static constexpr int kBothDamage = 7;
    static constexpr int kFirstDies = 8;
    static constexpr int kSecondDies = 9;
    static constexpr int kFirstDamagesAndDies = 10;
    static constexpr int kSecondDamagesAndDies = 11;
    static constexpr int kBothDie = 12;

    explicit CombineEffect(int mode) : m_mode(mode) {}
    virtual ~CombineEffect() = default;

    // The pair does not touch at all (when the other rule list agrees).
    virtual bool isNone() const { return m_mode == kNothing; }
    // The bodies overlap instead of pushing each other apart.
    virtual bool passesThrough() const;
    // Carries out the mode; holding both entities keeps them alive until it is done. A mode
    // outside 0..12 does nothing.
    virtual void apply(std::shared_ptr<ElementEntity> a, std::shared_ptr<ElementEntity> b) const;

    int getMode() const { return m_mode; }

private:
    int m_mode;
};
