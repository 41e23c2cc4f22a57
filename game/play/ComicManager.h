#pragma once

#include "game/play/ScriptManager.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>

struct lua_State;
class Comic;
class ComicMouseOver;
class GameWindow;

// The comics waiting to be shown, in order; the front one is on show. Level scripts build them
// through the script functions below; the comic window pages through them. The game window owns
// one for the whole run. Main thread only.
class ComicManager {
public:
    // What scripts may have waiting: our levels show one page with a few captions of at most a few
    // hundred characters, and every caption is laid out as the page is drawn.
    static constexpr int kMaxComics = 16;
    static constexpr std::size_t kMaxPartsPerComic = 100;
    static constexpr std::size_t kMaxTextBytes = 2000;

    // owner: the game window (not owned); may be null.
    explicit ComicManager(GameWindow* owner);
    ~ComicManager();
    ComicManager(const ComicManager&) = delete;
    ComicManager& operator=(const ComicManager&) = delete;

    // Script functions; see the script interface of the comics. Bad arguments add nothing. The
    // comics, their pictures and their parts count against the scripts' memory; a call past its
    // bound, or past the counts and lengths above, adds nothing and is refused
    // (ScriptManager::refuseCall).
    int createComic(lua_State* state);
    int createComicNonChunked(lua_State* state);
    int setNumScrollPanels(lua_State* state);
    int addSnapPoint(lua_State* state);
    int addText(lua_State* state);
    int addWhiteBlock(lua_State* state);
    int addMouseOver(lua_State* state);

    // Deletes every comic; nothing is pending after it.
    void clear();
    bool isComicPending() const { return !m_done; }
    // Called once the comic-start script has run; the comics need nothing from it.
    void startComic() {}
    // Passes the front comic: the last one is kept (the window still draws it while it fades)
    // and nothing is pending after it.
    void next();
    // The front comic at (x, y) in screen pixels; nothing without one.
    void draw(int x, int y, double alpha);
    void updateMouseOver(int x, int y, bool suppress);

    int getComicCount() const { return static_cast<int>(m_comics.size()); }
    // The comic of a script's index: 0 or less the front one; null past the end.
    Comic* findComic(int index) const;
    ComicMouseOver& getCaption() { return *m_caption; }
    GameWindow* getOwner() const { return m_owner; }

private:
    // Appends a comic loaded from the name and returns its index; -1 when it is refused.
    int appendComic(const std::string& name, bool chunked, const char* function);
    // The comic of a script's index whose parts of that count may take one more of those bytes;
    // null when there is none, or, refused, when there is no room.
    Comic* comicForPart(int index, std::size_t parts, std::size_t bytes, const char* function);
    void dropFront();

    GameWindow* m_owner;
    std::list<std::unique_ptr<Comic>> m_comics;
    // What each comic holds of the scripts' memory, in the comics' order.
    std::list<std::size_t> m_comicBytes;
    ScriptManager::KeptBytes m_keptBytes;
    bool m_done = true;
    std::unique_ptr<ComicMouseOver> m_caption;
};
