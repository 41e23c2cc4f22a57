#include "tools/contentgen/Creatures.h"

namespace contentgen {

void addCraft(RigList& rigs)
{
    (void)rigs;
}

} // namespace contentgen
