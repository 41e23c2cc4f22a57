#include "tools/contentgen/Creatures.h"

namespace contentgen {

void addInvertebrates(RigList& rigs)
{
    (void)rigs;
}

} // namespace contentgen
