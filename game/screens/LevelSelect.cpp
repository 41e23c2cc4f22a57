#include "game/screens/LevelSelect.h"

LevelSelect::LevelSelect()
{
    setName("levelselect");
}

LevelSelect::~LevelSelect() = default;

void LevelSelect::refresh() {}

void LevelSelect::updateHighlight() {}
