/*
 * Keeps a queue of comics that Lua scripts fill and the game pages through from the front. A
 * script call reads its arguments from the Lua stack, finds its comic by index, and has the count
 * and memory checked before anything is added. The comics and their byte charges sit in two
 * parallel lists that must grow and shrink together, since dropping a comic gives back exactly the
 * bytes noted for it. Whether something is pending is a separate flag, because the last comic
 * stays in the queue after it has been passed.
 */
#include "game/play/ComicManager.h"

#include <lua.hpp>

#include "game/play/Comic.h"
#include "game/play/ComicMouseOver.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptArguments.h"
#include "game/play/ScriptManager.h"
#include "pzui/ChunkedImage.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr float kCaptionAlphaFactor = 0.9f;

// What a comic and each of its parts hold besides the picture and the texts.
constexpr std::size_t kComicBytes = 1024;
constexpr std::size_t kPartBytes = 128;

// Page coordinates lie far inside this; beyond it a script's number would overflow the sums and
// widths worked out from it.
constexpr int kCoordinateLimit = 1 << 20;

// A missing or non-numeric argument reads as 0.
int integerArgument(lua_State* state, int index) { return roundToInt(lua_tonumberx(state, index, nullptr)); }

// The clamp keeps later sums and differences within int: two limits added together come to about
// two million.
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
    // Goes through dropFront, so the scripts' memory is given back comic by comic before the lists
    // are destroyed.
    clear();
    m_caption.reset();
}

void ComicManager::clear()
{
    m_done = true;
    while (!m_comics.empty())
        dropFront();
}

// The charge is released before its entry is popped, as the entry is the only record of the
// amount. The queue must not be empty here.
void ComicManager::dropFront()
{
    m_comics.pop_front();
    m_keptBytes.release(m_comicBytes.front());
    m_comicBytes.pop_front();
}

void ComicManager::next()
{
    if (m_comics.empty())
        return;
    // With three comics waiting, two calls drop two of them; the third call only sets the flag and
    // leaves the last comic drawable.
    if (m_comics.size() == 1) {
        m_done = true;
        return;
    }
    dropFront();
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

// Indices count from the current front, not from creation: once next has dropped one comic, the
// comic that was index 2 is found at 1.
Comic* ComicManager::findComic(int index) const
{
    if (index <= 0)
        return m_comics.empty() ? nullptr : m_comics.front().get();
    if (index >= static_cast<int>(m_comics.size()))
        return nullptr;
    return std::next(m_comics.begin(), index)->get();
}

// A picture that fails to load is not a refusal: the result of the load is ignored and the page is
// queued all the same.
int ComicManager::appendComic(const std::string& name, bool chunked, const char* function)
{
    // Checked before loading, so a refused call reads no picture.
    if (static_cast<int>(m_comics.size()) >= kMaxComics) {
        ScriptManager::refuseCall(std::string(function) + ": " + std::to_string(kMaxComics) + " comics wait already");
        return -1;
    }
    auto comic = std::make_unique<Comic>();
    if (chunked)
        comic->loadChunked(name);
    else
        comic->loadPlain(name);
    const ChunkedImage* picture = comic->getImage();
    // Four bytes are counted per pixel: a 1024 x 768 picture with a five-letter name costs 3145728
    // + 1024 + 5 = 3146757 bytes. Negative sizes are raised to 0, since converting them to size_t
    // would give a huge number.
    const std::size_t bytes = kComicBytes + name.size() +
                              (picture ? std::size_t(std::max(0, picture->getWidth())) *
                                             std::size_t(std::max(0, picture->getHeight())) * 4
                                       : 0);
    // The size is known only after loading. On refusal the comic is still owned by the local
    // pointer, so returning frees it and the queue stays unchanged.
    if (!m_keptBytes.charge(bytes)) {
        ScriptManager::refuseCall(ScriptManager::memoryFullMessage(function));
        return -1;
    }
    // A new comic makes the queue pending again, even when a passed one is still at the front.
    m_done = false;
    m_comics.push_back(std::move(comic));
    m_comicBytes.push_back(bytes);
    return static_cast<int>(m_comics.size()) - 1;
}

// Every part goes through here before it is added. The cost is also put on the comic's own entry,
// so dropFront later returns it; an index below 0 is raised to 0 there to match the front comic
// that findComic chose.
Comic* ComicManager::comicForPart(int index, std::size_t parts, std::size_t bytes, const char* function)
{
    Comic* comic = findComic(index);
    if (!comic)
        return nullptr;
    // parts is the count already held: with 99 the hundredth is accepted, with 100 the call is
    // refused. This comes before the charge, so a refusal here costs no memory.
    if (parts >= kMaxPartsPerComic) {
        ScriptManager::refuseCall(std::string(function) + ": a comic takes at most " +
                                  std::to_string(kMaxPartsPerComic) + " of these");
        return nullptr;
    }
    if (!m_keptBytes.charge(bytes)) {
        ScriptManager::refuseCall(ScriptManager::memoryFullMessage(function));
        return nullptr;
    }
    *std::next(m_comicBytes.begin(), std::max(index, 0)) += bytes;
    return comic;
}

// The return value is the number of results handed to Lua: 1 with the new index pushed, 0 when
// there is nothing to return.
int ComicManager::createComic(lua_State* state)
{
    const char* name = stringArgument(state, 1, "createComic");
    if (!name)
        return 0;
    const int index = appendComic(name, true, "createComic");
    if (index < 0)
        return 0;
    lua_pushinteger(state, index);
    return 1;
}

int ComicManager::createComicNonChunked(lua_State* state)
{
    const char* file = stringArgument(state, 1, "createComicNonChunked");
    if (!file)
        return 0;
    const int index = appendComic(file, false, "createComicNonChunked");
    if (index < 0)
        return 0;
    lua_pushinteger(state, index);
    return 1;
}

int ComicManager::setNumScrollPanels(lua_State* state)
{
    // Only overwrites a number in the comic, so it needs no charge and no part count.
    if (Comic* comic = findComic(integerArgument(state, 1)))
        comic->setNumScrollPanels(integerArgument(state, 2));
    return 0;
}

int ComicManager::addSnapPoint(lua_State* state)
{
    const int index = integerArgument(state, 1);
    // Looked up first because the count passed to comicForPart is read from the comic itself.
    const Comic* existing = findComic(index);
    if (!existing)
        return 0;
    if (Comic* comic = comicForPart(index, existing->getSnapPoints().size(), kPartBytes, "addSnapPoint"))
        comic->addSnapPoint(coordinateArgument(state, 2), coordinateArgument(state, 3));
    return 0;
}

int ComicManager::addText(lua_State* state)
{
    const int index = integerArgument(state, 1);
    const Comic* existing = findComic(index);
    if (!existing)
        return 0;
    size_t length = 0;
    // Lua turns a number into a string here, so numbers are accepted as text. The length is taken
    // along because a Lua string may contain zero bytes.
    const char* text = lua_tolstring(state, 2, &length);
    if (!text) {
        // Called only for its console line; the result is null again.
        stringArgument(state, 2, "addText");
        return 0;
    }
    if (length > kMaxTextBytes) {
        ScriptManager::refuseCall("addText: a caption takes at most " + std::to_string(kMaxTextBytes) + " bytes");
        return 0;
    }
    if (Comic* comic = comicForPart(index, existing->getTexts().size(), kPartBytes + length, "addText")) {
        // A missing seventh argument reads as false, so the text then shows in every language.
        comic->addText(std::string(text, length), coordinateArgument(state, 3), coordinateArgument(state, 4),
                       coordinateArgument(state, 5), coordinateArgument(state, 6), booleanArgument(state, 7));
    }
    return 0;
}

int ComicManager::addWhiteBlock(lua_State* state)
{
    const int index = integerArgument(state, 1);
    const Comic* existing = findComic(index);
    if (!existing)
        return 0;
    if (Comic* comic = comicForPart(index, existing->getWhiteBlocks().size(), kPartBytes, "addWhiteBlock")) {
        comic->addWhiteBlock(coordinateArgument(state, 2), coordinateArgument(state, 3),
                             coordinateArgument(state, 4), coordinateArgument(state, 5), booleanArgument(state, 6));
    }
    return 0;
}

int ComicManager::addMouseOver(lua_State* state)
{
    const int index = integerArgument(state, 1);
    const Comic* existing = findComic(index);
    if (!existing)
        return 0;
    size_t length = 0;
    const char* key = lua_tolstring(state, 2, &length);
    if (!key) {
        stringArgument(state, 2, "addMouseOver");
        return 0;
    }
    if (length > kMaxTextBytes) {
        ScriptManager::refuseCall("addMouseOver: a key takes at most " + std::to_string(kMaxTextBytes) + " bytes");
        return 0;
    }
    // The key's length is charged on top of the fixed part cost, as the area keeps its own copy of
    // the key.
    if (Comic* comic = comicForPart(index, existing->getMouseOvers().size(), kPartBytes + length, "addMouseOver")) {
        comic->addMouseOver(std::string(key, length), coordinateArgument(state, 3), coordinateArgument(state, 4),
                            coordinateArgument(state, 5), coordinateArgument(state, 6), coordinateArgument(state, 7),
                            coordinateArgument(state, 8));
    }
    return 0;
}
