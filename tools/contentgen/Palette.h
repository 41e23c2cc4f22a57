#pragma once

#include "tools/contentgen/Canvas.h"

// One underwater palette for every picture the generator draws: deep blues, teals and sand, plus
// the dialog colours that the game's frame code paints itself and the art has to meet exactly.
namespace contentgen::palette {

const Rgba kAbyss = hexColour(0x071A2E);
const Rgba kDeep = hexColour(0x0B2545);
const Rgba kOcean = hexColour(0x13496B);
const Rgba kSea = hexColour(0x1B6F8A);
const Rgba kTeal = hexColour(0x1F9E9A);
const Rgba kAqua = hexColour(0x5FD3C8);
const Rgba kFoam = hexColour(0xCDF5F0);
const Rgba kSand = hexColour(0xE9C46A);
const Rgba kSandLight = hexColour(0xF6E3B0);
const Rgba kSandDark = hexColour(0xB8892F);
const Rgba kPearl = hexColour(0xFAF5E8);
const Rgba kCoral = hexColour(0xF07F5E);
const Rgba kWhite = hexColour(0xFFFFFF);

// Painted by the game itself: the dialog border and fill, and the plain group-box fill.
const Rgba kDialogBorder = hexColour(0x65768B);
const Rgba kDialogFill = hexColour(0xDBC400);
const Rgba kGroupFill = hexColour(0xBCA800);

} // namespace contentgen::palette
