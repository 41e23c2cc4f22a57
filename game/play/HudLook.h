#pragma once

#include <string>

class ImageMapCellRef;

// What the heads-up display shares: the one colour of its texts and of the growth bar's fill, and
// the font of its texts.
constexpr float kHudTextRed = 0.36036f;
constexpr float kHudTextGreen = 0.42133f;
constexpr float kHudTextBlue = 0.53192f;
constexpr int kHudFontIndex = 3;

// The registry's cell of that name; null, with one log line naming the cell and its user, when the
// content has none. Callers draw nothing for a null cell.
const ImageMapCellRef* findHudCell(const std::string& cellName, const char* user);
