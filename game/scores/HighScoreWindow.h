#pragma once

#include "game/play/LevelScoreBoard.h"
#include "game/scores/HighScoreRow.h"
#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>
#include <vector>

class ConnectHighScoreWindow;
class HighScoreChangeLevelWindow;
class HttpRequest;

namespace PZUI {
class GraphicButton;
class Label;
class TextButton;
} // namespace PZUI

// One page of an online score table: fourteen ranks around the player's own, with names and best
// times. Opening asks the server for the player's rank in the current table, then for the page
// around it; the player pages, picks another table, renames the online profile or goes back to the
// options menu. Named "highscorewindow"; start-up creates it hidden and adds it to the root window.
class HighScoreWindow : public FramedDialog, public LevelScoreBoard {
public:
    static constexpr int kRowsPerPage = 14;
    static constexpr int kHighestFirstRank = 100000;
    static constexpr int kLastPageStart = 10000000;

    // The request states: idle, rank to send, waiting for the rank, page to send, waiting for it.
    enum RequestState { kIdle = 0, kSendRank = 1, kAwaitRank = 2, kSendScores = 3, kAwaitScores = 4 };

    HighScoreWindow();
    ~HighScoreWindow() override;

    // Run by the opener between giving it the focus lock and showing it: starts over at the rank.
    void open();
    // The table of that level at the current difficulty is shown the next time the window opens.
    // A level without a table keeps the current one.
    void selectLevel(const std::string& levelName, int players, bool deadly) override;
    // Shows "connectionerror" with the code and stops the requests until the window is left.
    void reportError(int code);

    int getTableIndex() const { return m_tableIndex; }
    int getStartRank() const { return m_startRank; }
    int getEndRank() const { return m_endRank; }
    int getRequestState() const { return m_requestState; }
    bool isErrorShown() const { return m_errorShown; }
    const std::vector<HighScoreRow>& getRows() const { return m_rows; }
    ConnectHighScoreWindow* getConnectWindow() const { return m_connectWindow.get(); }
    HighScoreChangeLevelWindow* getTablePicker() const { return m_tablePicker.get(); }
    PZUI::TextButton* getBackButton() const { return m_backButton.get(); }
    PZUI::TextButton* getRenameButton() const { return m_renameButton.get(); }
    PZUI::TextButton* getTableButton() const { return m_tableButton.get(); }
    PZUI::GraphicButton* getTopButton() const { return m_topButton.get(); }
    PZUI::GraphicButton* getUpButton() const { return m_upButton.get(); }
    PZUI::GraphicButton* getDownButton() const { return m_downButton.get(); }
    PZUI::Label* getDifficultyLabel() const { return m_difficultyLabel.get(); }

    void buttonClicked(PZUI::Window* sender) override;
    void update() override;
    void draw() override;
    void onFocus() override {}

private:
    void startOver();
    void dropRequest();
    void post(const char* page, const std::string& body, int awaitState);
    void runRequestStates();
    void takeRank(const std::string& answer);
    void takeScores(const std::string& answer);
    void turnPage(int startRank);
    void leaveToOptions();
    std::unique_ptr<PZUI::GraphicButton> makeArrowButton(const char* picture, const char* tooltipKey, int marginY);

    std::unique_ptr<PZUI::Label> m_difficultyLabel;
    std::unique_ptr<PZUI::TextButton> m_backButton;
    std::unique_ptr<PZUI::TextButton> m_renameButton;
    std::unique_ptr<PZUI::TextButton> m_tableButton;
    std::unique_ptr<PZUI::GraphicButton> m_topButton;
    std::unique_ptr<PZUI::GraphicButton> m_upButton;
    std::unique_ptr<PZUI::GraphicButton> m_downButton;
    std::vector<HighScoreRow> m_rows;
    std::unique_ptr<HttpRequest> m_request;
    std::unique_ptr<ConnectHighScoreWindow> m_connectWindow;
    std::unique_ptr<HighScoreChangeLevelWindow> m_tablePicker;
    int m_tableIndex = -1;
    int m_startRank = 1;
    int m_endRank = 1 + kRowsPerPage;
    int m_requestState = kIdle;
    bool m_errorShown = false;
};
