#pragma once

#include "pzui/Listener.h"
#include "pzui/Window.h"

class ComicManager;
class ImageMapCellRef;

namespace PZUI {
class TextButton;
}

// The screen that shows the comics of level scripts, one page at a time, centred in the layout
// size and surrounded by white, with a button that passes to the next page. After the last page
// it hands over to what its mode names. Named "comicwindow"; start-up creates it hidden and adds
// it to the root window; the level start panel and the game window open it.
class ComicWindow : public PZUI::Window, public PZUI::Listener {
public:
    static constexpr int kNextGame = 0;
    static constexpr int kNextVictory = 1;
    static constexpr int kNextCredits = 2;

    ComicWindow();
    ~ComicWindow() override;
    ComicWindow(const ComicWindow&) = delete;
    ComicWindow& operator=(const ComicWindow&) = delete;

    void update() override;
    void draw() override;
    void mouseMove(int x, int y, int button, bool moved) override;
    void mouseDrag(int x, int y, int button, bool moved) override;
    void mouseDown(int x, int y, int button) override;
    void onFocus() override;
    void onHide() override;
    // Keys never reach the button: only a click or a game controller passes a page.
    void handleEvent(const GuiEvent& event) override;
    void buttonClicked(PZUI::Window* sender) override;

    // Not owned; openers set it before they show the window.
    void setComicManager(ComicManager* comics) { m_comicManager = comics; }
    ComicManager* getComicManager() const { return m_comicManager; }
    // What follows the last page: kNextGame, kNextVictory or kNextCredits.
    void setNextMode(int mode) { m_nextMode = mode; }
    int getNextMode() const { return m_nextMode; }

    // Passes a page; after the last one, the hand-over.
    void onNextPressed();
    // Hands over to the game, the victory window or the credits by the mode.
    void finish();

    PZUI::TextButton* getNextButton() const { return m_nextButton; }
    int getClicksOutside() const { return m_clicksOutside; }
    double getArrowAlpha() const { return m_arrowAlpha; }

private:
    void updateHintArrow();
    void drawHintArrow(double alpha);
    void handOverToGame();
    void handOverTo(const char* windowName, double fadeInSeconds, bool slideIn);

    PZUI::TextButton* m_nextButton = nullptr;
    ComicManager* m_comicManager = nullptr;
    int m_nextMode = kNextGame;
    int m_clicksOutside = 0;
    bool m_arrowRising = true;
    double m_arrowAlpha = 0.0;
    // Null when the image maps have no "tutorial_arrow" cell: then no hint is drawn.
    ImageMapCellRef* m_arrowCell = nullptr;
};
