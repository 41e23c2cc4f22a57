/*
 * Fills the table from the kind registry once, at construction; later lookups only read it.
 */
#include "game/app/player/EatenTable.h"

#include "game/app/player/EdibleKinds.h"

EatenTable::EatenTable()
{
    const EdibleKinds* registry = EdibleKinds::getRegistry();
    const int count = registry ? registry->getKindCount() : 0;
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<ElementEntity> entity = registry->getKindEntity(i);
        auto icon = std::make_unique<EatenIcon>();
        // Index and entity are both taken from this answer, so they agree with each other.
        icon->kindIndex = registry->getKindOf(entity.get());
        icon->entity = registry->getKindEntity(icon->kindIndex);
        m_entries[registry->getKindName(i)] = std::move(icon);
    }
}

EatenIcon* EatenTable::find(const std::string& kindName) const
{
    auto found = m_entries.find(kindName);
    // The table keeps ownership of the record.
    return found == m_entries.end() ? nullptr : found->second.get();
}
