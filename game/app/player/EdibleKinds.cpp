/*
 * Tracks which registry is current and whether one was taken back, a flag that repeated nulls
 * keep.
 */
#include "game/app/player/EdibleKinds.h"

EdibleKinds* EdibleKinds::s_registry = nullptr;
bool EdibleKinds::s_withdrawn = false;

void EdibleKinds::setRegistry(EdibleKinds* registry)
{
    s_withdrawn = !registry && (s_registry || s_withdrawn);
    s_registry = registry;
}

void EdibleKinds::reset()
{
    s_registry = nullptr;
    s_withdrawn = false;
}
