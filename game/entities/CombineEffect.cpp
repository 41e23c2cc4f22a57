/*
 * Maps a mode number to two answers: whether the bodies overlap, and what the entities do to each
 * other. The two switches are separate, so a new mode has to be considered in both.
 */
#include "game/entities/CombineEffect.h"

#include "game/entities/ElementEntity.h"

bool CombineEffect::passesThrough() const
{
    switch (m_mode) {
    case kNothing:
    case kFirstEats:
    case kSecondEats:
    case kBothWantToEat:
    case kFirstDies:
    case kSecondDies:
    case kFirstDamagesAndDies:
    case kSecondDamagesAndDies:
    case kBothDie:
        return true;
    // Spinning and the damage modes without a death stay solid, as does an unknown mode.
    default:
        return false;
    }
}

void CombineEffect::apply(std::shared_ptr<ElementEntity> a, std::shared_ptr<ElementEntity> b) const
{
    if (!a || !b)
        return;
    switch (m_mode) {
    case kFirstEats:
        // The eater also receives its own shared pointer.
        a->eat(b, a);
        break;
    case kSecondEats:
        b->eat(a, b);
        break;
    case kBothSpin:
        a->randomSpinOnHit(b);
        b->randomSpinOnHit(a);
        break;
    case kFirstDamages:
        a->inflictDamage(*b);
        break;
    case kSecondDamages:
        b->inflictDamage(*a);
        break;
    case kBothDamage:
        a->inflictDamage(*b);
        b->inflictDamage(*a);
        break;
    case kFirstDies:
        a->die();
        break;
    case kSecondDies:
        b->die();
        break;
    case kFirstDamagesAndDies:
        // Damage is dealt before the attacker dies.
        a->inflictDamage(*b);
        a->die();
        break;
    case kSecondDamagesAndDies:
        b->inflictDamage(*a);
        b->die();
        break;
    case kBothDie:
        a->die();
        b->die();
        break;
    // Two entities that both want to eat end up here: they overlap and nothing else happens.
    default:
        break;
    }
}
