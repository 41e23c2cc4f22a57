#include "tools/contentgen/Creatures.h"

namespace contentgen {

void addReptilesAndLegends(RigList& rigs)
{
    (void)rigs;
}

} // namespace contentgen
