#include "game/app/player/EatenTable.h"

#include "game/catalogue/EatenEntityDef.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"

EatenTable::EatenTable()
{
    const EatenEntityDefs* registry = EatenEntityDefs::getInstance();
    for (int i = 0; i < registry->getDefinitionCount(); ++i) {
        const std::shared_ptr<EatenEntityDef> definition = registry->getDefinition(i);
        const std::shared_ptr<ElementEntity> entity = definition->getEntity();
        auto icon = std::make_unique<EatenIcon>();
        icon->kindIndex = entity ? entity->getEatenDefIndex() : -1;
        if (const std::shared_ptr<EatenEntityDef> kind = registry->getDefinition(icon->kindIndex))
            icon->entity = kind->getEntity();
        m_entries[definition->getName()] = std::move(icon);
    }
}

EatenIcon* EatenTable::find(const std::string& kindName) const
{
    auto found = m_entries.find(kindName);
    return found == m_entries.end() ? nullptr : found->second.get();
}
