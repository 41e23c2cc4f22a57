#include "tools/contentgen/Creatures.h"

namespace contentgen {

void addShoreThings(RigList& rigs)
{
    (void)rigs;
}

} // namespace contentgen
