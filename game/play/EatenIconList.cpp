/*
 * Keeps a tally of the kinds eaten in a level. A meal either raises the count of its kind's entry
 * or appends a new entry with its own picture.
 */
#include "game/play/EatenIconList.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"

void EatenIconList::add(const std::shared_ptr<ElementEntity>& entity)
{
    if (!entity)
        return;
    const int32_t kind = entity->getEatenDefIndex();
    // Kinds are matched by index, not by name: eating A, B, A leaves A with 2 and B with 1, in
    // that order.
    for (const auto& icon : m_icons) {
        if (icon->kindIndex == kind) {
            ++icon->count;
            return;
        }
    }
    auto icon = std::make_unique<EatenIcon>();
    icon->kindIndex = kind;
    icon->count = 1;
    icon->wobble.randomise();
    // A fresh copy of the kind's definition: the eaten creature itself is mid-swallow, tinted and
    // about to leave the level.
    if (const std::shared_ptr<ElementEntity> definition =
            ElementEntityDefs::getInstance()->getDefinition(entity->getName())) {
        icon->entity = definition->cloneShared();
        icon->entity->initSkeleton();
    }
    // Appended even without a definition, so the kind is still counted.
    m_icons.push_back(std::move(icon));
}

EatenIcon* EatenIconList::getAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_icons.size()))
        return nullptr;
    // The list keeps ownership; the pointer survives later additions but not clear().
    return m_icons[static_cast<size_t>(index)].get();
}
