#pragma once

#include "pzui/FancyWindow.h"

// The options menu. Named "optionswindow"; start-up creates it hidden and adds it to the root
// window.
class OptionsWindow : public PZUI::FancyWindow {
public:
    static constexpr int kOpenedFromGame = 0;
    static constexpr int kOpenedFromMainMenu = 1;

    OptionsWindow();
    ~OptionsWindow() override;

    // While a sub-dialog covers it, the menu draws nothing at all (neither frame nor children).
    void setCoveredByDialog(bool covered) { m_coveredByDialog = covered; }
    bool isCoveredByDialog() const { return m_coveredByDialog; }
    // Where the menu returns to when closed: kOpenedFromMainMenu or kOpenedFromGame.
    void setOpenedFrom(int openedFrom) { m_openedFrom = openedFrom; }
    int getOpenedFrom() const { return m_openedFrom; }

    void draw() override;

private:
    bool m_coveredByDialog = false;
    int m_openedFrom = kOpenedFromMainMenu;
};
