#include "tools/contentgen/Creatures.h"

namespace contentgen {

void addPeople(RigList& rigs)
{
    (void)rigs;
}

} // namespace contentgen
