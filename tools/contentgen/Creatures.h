#pragma once

#include "tools/contentgen/CreatureKit.h"
#include "tools/contentgen/Sheets.h"

#include <string>
#include <vector>

// Every skeleton the catalogue draws creatures, people, craft and shore things with, each with the
// cells cut for it.
namespace contentgen {

void addPlayerCreatures(RigList& rigs);
void addFishes(RigList& rigs);
void addSeaMammals(RigList& rigs);
void addReptilesAndLegends(RigList& rigs);
void addPeople(RigList& rigs);
void addInvertebrates(RigList& rigs);
void addBirds(RigList& rigs);
void addCraft(RigList& rigs);
void addShoreThings(RigList& rigs);

// All of them, in the order their cells are packed.
RigList buildCreatures();

// The pictures that are not skeletons: the catalogue's objects, the swaying plants and the frames
// of the flip-book animations.
void drawObjectCells(std::vector<SheetCell>& cells);
void drawPlantCells(std::vector<SheetCell>& cells);
void drawEffectCells(std::vector<SheetCell>& cells);
// Adds the distant picture of each named cell, made from it by one rule: pale, flat and soft edged,
// with no ink, as what lies behind the creatures shows through the water. False, with a message, where
// a cell is missing.
bool addDistantPictures(std::vector<SheetCell>& cells, const std::vector<std::string>& names);
// "animationdefs.xml": the flip-books made of the effect cells.
std::string animationDefsText();

// The widget skins of the first sheet.
void drawGuiCells(std::vector<SheetCell>& cells);
// The heads-up display and the markers drawn over a level.
void drawHudCells(std::vector<SheetCell>& cells);

} // namespace contentgen
