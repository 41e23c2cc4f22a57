#include "game/play/ComicManager.h"

#include <lua.hpp>

#include "game/play/Comic.h"
#include "game/play/ComicMouseOver.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptArguments.h"
#include "game/play/ScriptManager.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr float kCaptionAlphaFactor = 0.9f;

// Page coordinates lie far inside this; beyond it a script's number would overflow the sums and
// widths worked out from it.
constexpr int kCoordinateLimit = 1 << 20;

// A missing or non-numeric argument reads as 0.
int integerArgument(lua_State* state, int index) { return roundToInt(lua_tonumberx(state, index, nullptr)); }

int coordinateArgument(lua_State* state, int index)
{
    return std::clamp(integerArgument(state, index), -kCoordinateLimit, kCoordinateLimit);
}

bool booleanArgument(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }

// Null, with a console line naming the script function, when the argument is neither a string
// nor a number.
const char* stringArgument(lua_State* state, int index, const char* function)
{
    const char* text = lua_tolstring(state, index, nullptr);
    if (!text)
        ScriptArguments::tellConsole(function, "argument " + std::to_string(index) + " is not a string");
    return text;
}

} // namespace

ComicManager::ComicManager(GameWindow* owner)
    : m_owner(owner)
    , m_caption(std::make_unique<ComicMouseOver>(owner))
{
    m_caption->setAlphaFactor(kCaptionAlphaFactor);
    m_caption->setVisible(true);
}

ComicManager::~ComicManager()
{
    // Scripts may outlive the manager: its script functions answer nothing from now on.
    if (ScriptManager::hasInstance())
        ScriptManager::getInstance()->releaseObject(this);
    clear();
    m_caption.reset();
}

void ComicManager::clear()
{
    m_done = true;
    while (!m_comics.empty())
        m_comics.pop_front();
}

void ComicManager::next()
{
    if (m_comics.empty())
        return;
    if (m_comics.size() == 1) {
        m_done = true;
        return;
    }
    m_comics.pop_front();
}

void ComicManager::draw(int x, int y, double alpha)
{
    if (!m_comics.empty())
        m_comics.front()->draw(x, y, *m_caption, alpha);
}

void ComicManager::updateMouseOver(int x, int y, bool suppress)
{
    if (!m_comics.empty())
        m_comics.front()->updateMouseOver(x, y, suppress);
}

Comic* ComicManager::findComic(int index) const
{
    if (index <= 0)
        return m_comics.empty() ? nullptr : m_comics.front().get();
    if (index >= static_cast<int>(m_comics.size()))
        return nullptr;
    return std::next(m_comics.begin(), index)->get();
}

int ComicManager::appendComic(const std::string& name, bool chunked)
{
    m_done = false;
    auto comic = std::make_unique<Comic>();
    if (chunked)
        comic->loadChunked(name);
    else
        comic->loadPlain(name);
    m_comics.push_back(std::move(comic));
    return static_cast<int>(m_comics.size()) - 1;
}

int ComicManager::createComic(lua_State* state)
{
    const char* name = stringArgument(state, 1, "createComic");
    if (!name)
        return 0;
    lua_pushinteger(state, appendComic(name, true));
    return 1;
}

int ComicManager::createComicNonChunked(lua_State* state)
{
    const char* file = stringArgument(state, 1, "createComicNonChunked");
    if (!file)
        return 0;
    lua_pushinteger(state, appendComic(file, false));
    return 1;
}

int ComicManager::setNumScrollPanels(lua_State* state)
{
    if (Comic* comic = findComic(integerArgument(state, 1)))
        comic->setNumScrollPanels(integerArgument(state, 2));
    return 0;
}

int ComicManager::addSnapPoint(lua_State* state)
{
    if (Comic* comic = findComic(integerArgument(state, 1)))
        comic->addSnapPoint(coordinateArgument(state, 2), coordinateArgument(state, 3));
    return 0;
}

int ComicManager::addText(lua_State* state)
{
    Comic* comic = findComic(integerArgument(state, 1));
    if (!comic)
        return 0;
    const char* text = stringArgument(state, 2, "addText");
    if (!text)
        return 0;
    comic->addText(text, coordinateArgument(state, 3), coordinateArgument(state, 4), coordinateArgument(state, 5),
                   coordinateArgument(state, 6), booleanArgument(state, 7));
    return 0;
}

int ComicManager::addWhiteBlock(lua_State* state)
{
    if (Comic* comic = findComic(integerArgument(state, 1))) {
        comic->addWhiteBlock(coordinateArgument(state, 2), coordinateArgument(state, 3),
                             coordinateArgument(state, 4), coordinateArgument(state, 5), booleanArgument(state, 6));
    }
    return 0;
}

int ComicManager::addMouseOver(lua_State* state)
{
    Comic* comic = findComic(integerArgument(state, 1));
    if (!comic)
        return 0;
    const char* key = stringArgument(state, 2, "addMouseOver");
    if (!key)
        return 0;
    comic->addMouseOver(key, coordinateArgument(state, 3), coordinateArgument(state, 4),
                        coordinateArgument(state, 5), coordinateArgument(state, 6), coordinateArgument(state, 7),
                        coordinateArgument(state, 8));
    return 0;
}
