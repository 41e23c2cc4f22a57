#pragma once

class GameWindow;

// The comics that level scripts build, page by page. Owned by the game window.
class ComicManager {
public:
    explicit ComicManager(GameWindow* owner) : m_owner(owner) {}
    virtual ~ComicManager() = default;
    ComicManager(const ComicManager&) = delete;
    ComicManager& operator=(const ComicManager&) = delete;

    // Starts showing the comic the scripts built; nothing when none was built.
    virtual void startComic() {}
    // A comic was built and waits to be shown.
    virtual bool isComicPending() const { return false; }
    GameWindow* getOwner() const { return m_owner; }

private:
    GameWindow* m_owner = nullptr;
};
