#include "game/entities/CombineEffects.h"

#include "game/entities/CombineEffect.h"

CombineEffects* CombineEffects::s_instance = nullptr;

namespace {

// Row: a's code toward b; column: b's code toward a.
constexpr int kModes[CombineEffects::kCodeCount][CombineEffects::kCodeCount] = {
    {0, 0, 2, 0, 0, 0},
    {0, 4, 2, 6, 9, 11},
    {1, 1, 3, 1, 1, 1},
    {0, 5, 2, 7, 9, 11},
    {0, 8, 2, 8, 12, 12},
    {0, 10, 2, 10, 12, 12},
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
