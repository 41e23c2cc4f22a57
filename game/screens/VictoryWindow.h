#pragma once

#include "game/play/VictoryNotice.h"
#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

class EatenIconList;
class ElementEntity;
class SoundEffect;

namespace PZUI {
class GraphicGroupBox;
class Label;
class TextButton;
} // namespace PZUI

// The dialog that closes a won level: the time and the medal it earned, a blinking note for a new
// record, and a count-up of every creature eaten, one rocking icon per kind. Continue leads to the
// level select and writes the eaten totals and the level progress on the way. It records nothing
// itself: the game window has entered the result when it fills the window. Named "victorywindow";
// start-up creates it hidden and adds it to the root window.
class VictoryWindow : public FramedDialog, public VictoryNotice {
public:
    static constexpr double kBlinkSeconds = 0.3;

    VictoryWindow();
    ~VictoryWindow() override;

    // The kinds eaten in the level; not owned, kept by the game window.
    void setEatenIcons(EatenIconList* icons) override { m_eatenIcons = icons; }
    EatenIconList* getEatenIcons() const { return m_eatenIcons; }
    // The time text and the medal of the level's definition at the running difficulty.
    void setup(int milliseconds, const std::string& levelName, int playerCount, bool deadly) override;
    void setNewRecord(bool newRecord) override { m_newRecord = newRecord; }
    bool isNewRecord() const { return m_newRecord; }
    int getMilliseconds() const { return m_milliseconds; }
    const std::string& getMultiLevelName() const { return m_levelName; }
    int getPlayerCount() const { return m_playerCount; }
    bool isDeadly() const { return m_deadly; }
    // 0 gold, 1 silver, 2 bronze, 3 none.
    int getMedal() const { return m_medal; }

    // To the level select, writing both of the profile's files.
    void continueToLevelSelect();
    // A few particles into the GUI's particle engine, rising from a point in the entity's colour.
    void burstParticles(int count, const ElementEntity& entity, double x, double y);
    // Columns of the icon grid for that many kinds; 6 to start with when a coconut is listed.
    static int gridColumns(int entries, bool coconut);

    bool isCounting() const { return m_counting; }
    bool isCountDone() const { return m_countDone; }
    int getShownTotal() const { return m_shownTotal; }
    int getEntryIndex() const { return m_entryIndex; }
    int getEntryCounted() const { return m_entryCounted; }
    double getEntryDelay() const { return m_entryDelay; }
    int getLastStep() const { return m_lastStep; }
    bool isBlinkOn() const { return m_blinkOn; }
    PZUI::TextButton* getContinueButton() const { return m_continueButton.get(); }
    PZUI::Label* getTimeLabel() const { return m_timeLabel.get(); }
    PZUI::Label* getTotalLabel() const { return m_totalLabel.get(); }
    PZUI::GraphicGroupBox* getIconBox() const { return m_iconBox.get(); }

    void update() override;
    void drawAfterChildren() override;
    void onFocus() override;
    void mouseDown(int x, int y, int button) override;
    void transitionFinished(bool endsVisible) override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    void countStep();
    void refreshTotal();
    void drawEntries();

    std::unique_ptr<PZUI::TextButton> m_continueButton;
    std::unique_ptr<PZUI::Label> m_timeLabel;
    std::unique_ptr<PZUI::Label> m_totalLabel;
    std::unique_ptr<PZUI::GraphicGroupBox> m_iconBox;
    double m_blinkTimer = 0.0;
    bool m_blinkOn = true;
    bool m_newRecord = true;
    int m_medal = 3;
    int m_shownTotal = 0;
    bool m_fastCount = false;
    EatenIconList* m_eatenIcons = nullptr;
    SoundEffect* m_clickSound = nullptr;
    bool m_counting = false;
    bool m_countDone = false;
    double m_countRate = 1.0;
    double m_countCarry = 0.0;
    double m_entryTime = 0.0;
    double m_entryDelay = 0.2;
    int m_entryIndex = 0;
    int m_entryCounted = 0;
    std::string m_levelName;
    int m_playerCount = 1;
    bool m_deadly = false;
    int m_lastStep = 0;
    int m_lastStepKind = -1;
    int m_milliseconds = 0;
};
