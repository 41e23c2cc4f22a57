// Minimal for now; completed with the fonts.
#include "pzui/Font.h"

void Font::drawCentred(const std::string&, int, int, int) {}

int Font::getTextWidth(const std::string&) { return 1; }

int Font::getLineHeight() { return 1; }

void Font::setColour(double, double, double, double) {}
