/*
 * Holds one comic page and paints it in layers: picture, white blocks, texts, then the caption of
 * the area under the pointer. Loading and the add calls fill the page. updateMouseOver records an
 * index into the mouse-over list and the next draw reads it, so the caption follows the pointer
 * position last reported. Boxes meant for translations are stored in every language and left out
 * only while drawing.
 */
#include "game/play/Comic.h"

#include "KEngine.h"
#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/play/ComicMouseOver.h"
#include "pzui/ChunkedImage.h"
#include "pzui/ImageMaps.h"
#include "pzui/Languages.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

namespace {

// 800 / 1024 = 600 / 768: the small layout against the large one.
constexpr double kSmallScreenScale = 0.78125;
constexpr double kWhiteBlockAlpha = 0.6;

// True just for a translation-only box while the game runs in English; other boxes show in both
// cases.
bool hiddenInThisLanguage(bool translationOnly)
{
    return translationOnly && !Languages::getInstance()->isNotEnglish();
}

} // namespace

Comic::Comic() = default;

Comic::~Comic() = default;

bool Comic::loadChunked(const std::string& name)
{
    // The image object is replaced before the file is looked for, so a failed load also drops the
    // picture held before, and getImage is not null afterwards.
    m_image = std::make_unique<ChunkedImage>();
    const std::string folder = ImageMaps::getFolder();
    if (!fileExists(folder + name + ".xml")) {
        KEngine::logMessage("comic '%s': no picture %s%s.xml", name.c_str(), folder.c_str(), name.c_str());
        return false;
    }
    return m_image->load(folder, name);
}

bool Comic::loadPlain(const std::string& file)
{
    m_image = std::make_unique<ChunkedImage>();
    return m_image->loadSingle(ImageMaps::getFolder(), file);
}

void Comic::scaleForSmallScreen(int& a, int& b, int& c, int& d)
{
    if (!Options::getInstance()->isSmallScreen())
        return;
    // The pointers let the caller's own variables change: 1024 becomes 800, and 100 becomes 78
    // (78.125 rounded).
    for (int* value : {&a, &b, &c, &d})
        *value = roundToInt(*value * kSmallScreenScale);
}

void Comic::addText(const std::string& text, int x1, int y1, int x2, int y2, bool translationOnly)
{
    // The parameters are copies, so they can be scaled in place before the box is built from them.
    scaleForSmallScreen(x1, y1, x2, y2);
    m_texts.push_back(std::make_unique<ComicText>(text, x1, y1, x2, y2, translationOnly));
}

void Comic::addWhiteBlock(int x1, int y1, int x2, int y2, bool translationOnly)
{
    scaleForSmallScreen(x1, y1, x2, y2);
    m_whiteBlocks.push_back(std::make_unique<WhiteBlock>(WhiteBlock{x1, y1, x2, y2, translationOnly}));
}

void Comic::addMouseOver(const std::string& key, int x1, int y1, int x2, int y2, int boxX, int boxY)
{
    m_mouseOvers.push_back(std::make_unique<ComicMouseOverArea>(key, x1, y1, x2, y2, boxX, boxY));
}

void Comic::draw(int x, int y, ComicMouseOver& caption, double alpha)
{
    const float pictureAlpha = static_cast<float>(alpha);
    if (m_image) {
        const Options* options = Options::getInstance();
        if (options->isSmallScreen())
            m_image->drawScaled(x, y, options->getLayoutWidth(), options->getLayoutHeight(), pictureAlpha);
        else
            m_image->draw(x, y, pictureAlpha);
    }
    Shapes* shapes = Shapes::getInstance();
    for (const std::unique_ptr<WhiteBlock>& block : m_whiteBlocks) {
        if (hiddenInThisLanguage(block->translationOnly))
            continue;
        // The block fades with the page: at a page alpha of 0.5 it is drawn at 0.3, leaving the
        // picture visible beneath. Texts come later so that they stand on top of it.
        shapes->fillRect(nullptr, x + block->x1, y + block->y1, x + block->x2, y + block->y2, 1.0, 1.0, 1.0,
                         alpha * kWhiteBlockAlpha);
    }
    // The developer sees where every box and the area under the pointer lie, shown or not.
    const bool outline = Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug;
    for (const std::unique_ptr<ComicText>& text : m_texts) {
        if (!hiddenInThisLanguage(text->isTranslationOnly())) {
            text->getBlock().setAlpha(static_cast<float>(alpha));
            text->getBlock().draw(x + text->getX1(), y + text->getY1());
        }
        if (outline)
            shapes->drawRect(nullptr, x + text->getX1(), y + text->getY1(), x + text->getX2(), y + text->getY2(), 1.0,
                             0.4, 0.0, 1.0);
    }
    // -1 means no area is under the pointer. The bounds test also covers the upper end before the
    // index is used.
    if (m_currentMouseOver < 0 || m_currentMouseOver >= static_cast<int>(m_mouseOvers.size()))
        return;
    const ComicMouseOverArea& area = *m_mouseOvers[static_cast<std::size_t>(m_currentMouseOver)];
    area.draw(x, y, caption, alpha);
    if (outline)
        shapes->drawRect(nullptr, x + area.getX1(), y + area.getY1(), x + area.getX2(), y + area.getY2(), 1.0, 0.0,
                         0.0, 1.0);
}

void Comic::updateMouseOver(int x, int y, bool suppress)
{
    // Cleared first, so a pointer that has left every area, or a suppressed update, leaves no
    // caption behind.
    m_currentMouseOver = -1;
    if (suppress)
        return;
    // The area added last lies on top where areas overlap.
    for (int i = static_cast<int>(m_mouseOvers.size()) - 1; i >= 0; --i) {
        if (m_mouseOvers[static_cast<std::size_t>(i)]->contains(x, y)) {
            m_currentMouseOver = i;
            return;
        }
    }
}
