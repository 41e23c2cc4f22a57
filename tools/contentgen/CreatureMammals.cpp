#include "tools/contentgen/Creatures.h"

namespace contentgen {

void addSeaMammals(RigList& rigs)
{
    (void)rigs;
}

} // namespace contentgen
