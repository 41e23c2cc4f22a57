#include "game/entities/CombineEffects.h"

#include "game/entities/CombineEffect.h"
#include "game/entities/InteractionRule.h"

CombineEffects* CombineEffects::s_instance = nullptr;

namespace {

using Effect = CombineEffect;

// The rows and the columns stand in the order of the interaction codes.
static_assert(InteractionRule::kIgnore == 0 && InteractionRule::kBump == 1 && InteractionRule::kEat == 2 &&
              InteractionRule::kDamage == 3 && InteractionRule::kDie == 4 && InteractionRule::kDamageAndDie == 5 &&
              CombineEffects::kCodeCount == 6);

// Row: a's code toward b; column: b's code toward a; both in the order of the codes (ignore, bump, eat,
// damage, die, damage and die).
constexpr int kModes[CombineEffects::kCodeCount][CombineEffects::kCodeCount] = {
    // a ignores b
    {Effect::kNothing, Effect::kNothing, Effect::kSecondEats, Effect::kNothing, Effect::kNothing, Effect::kNothing},
    // a bumps b
    {Effect::kNothing, Effect::kBothSpin, Effect::kSecondEats, Effect::kSecondDamages, Effect::kSecondDies,
     Effect::kSecondDamagesAndDies},
    // a eats b
    {Effect::kFirstEats, Effect::kFirstEats, Effect::kBothWantToEat, Effect::kFirstEats, Effect::kFirstEats,
     Effect::kFirstEats},
    // a damages b
    {Effect::kNothing, Effect::kFirstDamages, Effect::kSecondEats, Effect::kBothDamage, Effect::kSecondDies,
     Effect::kSecondDamagesAndDies},
    // a dies
    {Effect::kNothing, Effect::kFirstDies, Effect::kSecondEats, Effect::kFirstDies, Effect::kBothDie, Effect::kBothDie},
    // a damages b and dies
    {Effect::kNothing, Effect::kFirstDamagesAndDies, Effect::kSecondEats, Effect::kFirstDamagesAndDies,
     Effect::kBothDie, Effect::kBothDie},
};

const CombineEffect kDoNothing(CombineEffect::kNothing);

} // namespace

CombineEffects* CombineEffects::getInstance()
{
    if (!s_instance)
        s_instance = new CombineEffects();
    return s_instance;
}

void CombineEffects::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CombineEffects::CombineEffects()
{
    build();
}

CombineEffects::~CombineEffects()
{
    for (CombineEffect*& effect : m_effects) {
        delete effect;
        effect = nullptr;
    }
}

void CombineEffects::build()
{
    for (int row = 0; row < kCodeCount; ++row) {
        for (int column = 0; column < kCodeCount; ++column)
            m_effects[row * kCodeCount + column] = new CombineEffect(kModes[row][column]);
    }
}

const CombineEffect& CombineEffects::get(int codeA, int codeB) const
{
    if (codeA < 0 || codeA >= kCodeCount || codeB < 0 || codeB >= kCodeCount)
        return kDoNothing;
    return *m_effects[codeA * kCodeCount + codeB];
}
