#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/app/input/LevelsUnlockedListener.h"
#include "game/screens/LevelButtonRecord.h"
#include "pzui/Colour.h"
#include "pzui/Listener.h"
#include "pzui/Window.h"

class ChunkedImage;
class DrawAtPositionA;
class FlashingLevelReminder;
class ImageMapCellRef;
struct LevelDefinition;
class PlayLevelWindow;
struct lua_State;

namespace PZUI {
class FancyWindow;
class GraphicButton;
class Path;
class TextButton;
} // namespace PZUI

// The level select, in pages of regular and bonus levels laid out as a map in the 1024 x 768
// layout frame of the menus. Named "levelselect"; start-up creates it hidden and adds it to the
// root window. A caller sets the players and the page, refreshes, updates the highlight and fades
// it in; the page is freed again when the screen has faded away. The levels cheat refreshes it at
// once while it exists.
class LevelSelect : public PZUI::Window, public PZUI::Listener, public LevelsUnlockedListener {
public:
    static constexpr int kRegularPage = 0;
    static constexpr int kBonusPage = 1;
    static constexpr int kTrailSamples = 1000;

    // The page picture is read from the graphics folder given (empty: the game's graphics folder).
    explicit LevelSelect(const std::string& graphicsFolder = std::string());
    ~LevelSelect() override;

    // Rebuilds the page and decides every level's medal and whether it is open.
    void refresh();
    void onLevelsUnlocked() override { refresh(); }
    // The player count (1 or 2) of the levels shown from the next refresh on.
    void setPlayers(int players) { m_players = players; }
    int getPlayers() const { return m_players; }
    // 0 the regular levels, 1 the bonus levels, from the next refresh on.
    void setPage(int page) { m_page = page; }
    int getPage() const { return m_page; }
    // Chooses the level that glows and pulses (the next one to play) and the bonus button's glow.
    void updateHighlight();

    // Hands the level to the game window and fades from `leaving` to the game (or to its start
    // comic) through black. Uses nothing of the level select's own state.
    static void startLevel(PZUI::Window& leaving, const std::string& levelName, int players, bool deadly);
    // Script function "loadLevel" (level name, optional deadly flag): starts the level while the
    // screen is shown. Returns no results.
    int loadLevel(lua_State* state);

    // Menu-frame coordinates to the window's pixels, in place.
    static void toLayout(int& x, int& y);
    // 0.78125 on a small screen, else 1.
    static double layoutScale();
    // How far the 1024-wide frame is shifted into a wider window; 0 on a small screen.
    static int layoutOffset();
    // The trail of a page in menu-frame coordinates, sampled.
    static std::unique_ptr<PZUI::Path> makePagePath(int page);

    struct TrailVertex {
        double x = 0.0;
        double y = 0.0;
        Colour colour;
    };
    // The strip along the trail as drawn: two vertices per sample, in screen pixels.
    std::vector<TrailVertex> buildTrail(double width, double alphaFactor) const;
    // The trail colour toward the highlighted level: the trail colour blended toward white by the pulse.
    Colour getPulseColour() const;

    // The map above the page: trail, glow, level buttons with their medals, bonus button, frame.
    void drawMap();

    const std::vector<std::unique_ptr<LevelButtonRecord>>& getRecords() const { return m_records; }
    int getNextLevel() const { return m_nextLevel; }
    int getHighlightedLevel() const { return m_highlightedLevel; }
    bool isBonusGlowing() const { return m_bonusGlow; }
    double getPulse() const { return m_pulse; }
    PlayLevelWindow* getPlayDialog() const { return m_playDialog.get(); }
    FlashingLevelReminder* getReminder() const { return m_reminder.get(); }
    PZUI::TextButton* getBackButton() const { return m_backButton.get(); }
    PZUI::GraphicButton* getBonusButton() const { return m_bonusButton.get(); }
    PZUI::Window* getButtonContainer() const { return m_buttonContainer.get(); }
    PZUI::FancyWindow* getBackingFrame() const { return m_backingFrame.get(); }
    const PZUI::Path* getPagePath() const { return m_pagePath.get(); }

    void update() override;
    void draw() override;
    void mouseDown(int x, int y, int button) override;
    void onShow() override;
    void onFocus() override {}
    void onUnfocus() override {}
    void transitionFinished(bool endsVisible) override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    void clearPage();
    void buildPage();
    void createBonusButton();
    void createLevelButtons(const std::vector<const LevelDefinition*>& definitions);
    void createLevelButton(const LevelDefinition& definition, double x, double y, double fraction);
    void levelButtonClicked(PZUI::Window* button);
    // A level that does not start leaves the player where levels are chosen, not on a black screen.
    static void returnToLevelSelect(PZUI::Window& leaving);
    bool isBonusOffered() const;
    // Removed from the tree now, deleted at the start of the next update: a page may be cleared
    // while the tree is being walked.
    void discard(std::unique_ptr<PZUI::Window> window);
    void drawPage(double alpha);
    void drawTrail(double width, double alphaFactor);
    void drawConnector(double width, double alphaFactor);
    void drawGlow();
    void drawLevelButton(const LevelButtonRecord& record);

    std::string m_graphicsFolder;
    std::unique_ptr<PlayLevelWindow> m_playDialog;
    std::unique_ptr<FlashingLevelReminder> m_reminder;
    std::unique_ptr<DrawAtPositionA> m_overlay;
    std::unique_ptr<PZUI::TextButton> m_backButton;
    std::unique_ptr<PZUI::GraphicButton> m_bonusButton;
    int m_bonusX = 0;
    int m_bonusY = 0;
    bool m_bonusGlow = false;
    std::unique_ptr<PZUI::Window> m_buttonContainer;
    std::unique_ptr<ChunkedImage> m_pagePicture;
    std::unique_ptr<PZUI::FancyWindow> m_backingFrame;
    const ImageMapCellRef* m_medalCells[3] = {nullptr, nullptr, nullptr};
    int m_players = 1;
    int m_page = kRegularPage;
    int m_nextLevel = -1;
    int m_highlightedLevel = -1;
    const ImageMapCellRef* m_glowCell = nullptr;
    bool m_pulseRising = true;
    double m_pulse = 0.0;
    bool m_pageSwitchPending = false;
    std::vector<std::unique_ptr<LevelButtonRecord>> m_records;
    std::unique_ptr<PZUI::Path> m_pagePath;
    Colour m_trailColour;
    Colour m_lockedColour;
    std::vector<std::unique_ptr<PZUI::Window>> m_discarded;
};
