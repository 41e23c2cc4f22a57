/*
 * Maps type names to integer ids by linear search over one lazily created table.
 */
#include "game/entities/EntityAICategories.h"

EntityAICategories* EntityAICategories::s_instance = nullptr;

EntityAICategories* EntityAICategories::getInstance()
{
    if (!s_instance)
        s_instance = new EntityAICategories();
    return s_instance;
}

void EntityAICategories::deleteInstance()
{
    delete s_instance;
    // Clearing the pointer lets a later getInstance() build a new, empty table; ids handed out
    // before then no longer refer to it.
    s_instance = nullptr;
}

int EntityAICategories::add(const std::string& name)
{
    m_typeNames.push_back(name);
    return static_cast<int>(m_typeNames.size()) - 1;
}

int EntityAICategories::addUnique(const std::string& name)
{
    const int found = find(name);
    return found >= 0 ? found : add(name);
}

int EntityAICategories::find(const std::string& name) const
{
    for (std::size_t i = 0; i < m_typeNames.size(); ++i) {
        if (m_typeNames[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}
