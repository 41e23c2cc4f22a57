/*
 * Stores one edible kind's shared entity and its name, both fixed at construction.
 */
#include "game/catalogue/EatenEntityDef.h"

#include "game/entities/ElementEntity.h"

EatenEntityDef::EatenEntityDef(std::shared_ptr<ElementEntity> entity, const std::string& name)
    : m_entity(std::move(entity)), m_name(name)
{
}

EatenEntityDef::~EatenEntityDef() = default;
