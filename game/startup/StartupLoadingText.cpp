/*
 * Draws one line of loading text from a font and a string that are fetched once, when the single
 * instance is first asked for, and released by deleteInstance.
 */
#include "game/startup/StartupLoadingText.h"

#include "game/app/player/Options.h"

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/StringTable.h"

StartupLoadingText* StartupLoadingText::s_instance = nullptr;

namespace {
constexpr int kDistanceFromBottom = 80;
}

StartupLoadingText* StartupLoadingText::getInstance()
{
    if (!s_instance)
        s_instance = new StartupLoadingText();
    return s_instance;
}

void StartupLoadingText::deleteInstance()
{
    // Deleting null does nothing, so this may be called twice or before first use.
    delete s_instance;
    s_instance = nullptr;
}

StartupLoadingText::StartupLoadingText()
{
    m_text = StringTable::getInstance()->getText("startgameloading");
    m_font = Font::createTitleFont(Fonts::getFontsFolder());
}

StartupLoadingText::~StartupLoadingText()
{
    delete m_font;
}

void StartupLoadingText::draw(float r, float g, float b)
{
    if (!m_font)
        return;
    const Options* options = Options::getInstance();
    const int width = options->getScreenWidth();
    const int height = options->getScreenHeight();
    m_font->setColour(r, g, b, 1.0);
    // On a screen 768 pixels high the text is placed at 688.
    m_font->drawCentred(m_text, 0, width, height - kDistanceFromBottom);
}
