#include "pzui/AnimationDefs.h"

#include "pzui/AnimationDef.h"

AnimationDefs* AnimationDefs::s_instance = nullptr;

AnimationDefs* AnimationDefs::getInstance()
{
    if (!s_instance)
        s_instance = new AnimationDefs();
    return s_instance;
}

void AnimationDefs::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

AnimationDef* AnimationDefs::find(const std::string& name) const
{
    auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second.get();
}

std::string AnimationDefs::nameOf(const AnimationDef* definition) const
{
    if (!definition)
        return std::string();
    for (const auto& entry : m_definitions) {
        if (entry.second.get() == definition)
            return entry.first;
    }
    return std::string();
}
