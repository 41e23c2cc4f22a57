#pragma once

#include "tools/contentgen/Output.h"

#include "pzui/XmlElement.h"

// The sounds the creatures and things of the catalogue make, the engines' loops, and the player
// creatures' voices: their files, and their entries added to the sound table's root.
namespace contentgen {

bool writeCatalogueSounds(Output& output, XmlElement& root);

} // namespace contentgen
