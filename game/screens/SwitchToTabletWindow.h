#pragma once

#include "game/play/TabletOffer.h"
#include "game/screens/TabletQuestionDialog.h"

// The offer, during play, to switch the controls to touch. Named "switchtotabletwindow"; the game
// window owns it as a hidden child, shows it when the pointer moves like a finger, keeps the level
// paused while it shows and reads the answer every update: "tablet" sets the control method to
// touch, either answer hides it. A press in its first 0.75 s (meant for the screen behind) does not
// count.
class SwitchToTabletWindow : public TabletQuestionDialog, public TabletOffer {
public:
    static constexpr double kGuardSeconds = 0.75;

    SwitchToTabletWindow();
    ~SwitchToTabletWindow() override;

    void onShow() override;
    void update() override;
    bool choseTablet() const override { return TabletQuestionDialog::choseTablet(); }
    bool choseMouse() const override { return TabletQuestionDialog::choseMouse(); }

    double getShownTime() const { return m_shownTime; }

protected:
    bool acceptsAnswers() const override { return m_shownTime > kGuardSeconds; }

private:
    double m_shownTime = 0.0;
};
