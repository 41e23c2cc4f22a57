#include "game/catalogue/CatalogueRecipe.h"
#include "game/catalogue/ElementEntityDefs.h"

void ElementEntityDefs::addCreatureDefinitions() {}
