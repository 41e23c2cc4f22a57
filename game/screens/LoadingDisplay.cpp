/*
 * Draws a text in two passes through a singleton; getInstance after deleteInstance creates a new
 * display.
 */
#include "game/screens/LoadingDisplay.h"

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/StringTable.h"

LoadingDisplay* LoadingDisplay::s_instance = nullptr;

LoadingDisplay* LoadingDisplay::getInstance()
{
    if (!s_instance)
        s_instance = new LoadingDisplay();
    return s_instance;
}

void LoadingDisplay::deleteInstance()
{
    delete s_instance;
    // Cleared so that hasInstance turns false and a later getInstance does not return the freed
    // object.
    s_instance = nullptr;
}

void LoadingDisplay::draw()
{
    Font* font = Fonts::getInstance()->getFont(6);
    if (!font)
        return;
    const std::string text = StringTable::getInstance()->getText("ingameloading");
    font->setColour(0.2, 0.2, 0.0, 1.0);
    // Offset by 2 both ways and drawn first, so the yellow pass covers it.
    font->drawLeft(text, 22, 22);
    font->setColour(1.0, 235.0 / 255.0, 0.0, 1.0);
    font->drawLeft(text, 20, 20);
}
