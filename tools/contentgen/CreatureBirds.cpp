#include "tools/contentgen/Creatures.h"

namespace contentgen {

void addBirds(RigList& rigs)
{
    (void)rigs;
}

} // namespace contentgen
