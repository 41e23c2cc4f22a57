#pragma once

#include <memory>
#include <string>

#include "game/screens/FramedDialog.h"

// A small question whether the game is played on a touch screen or with a mouse. It changes no
// setting: it records the first answer given, which the window that owns it (and shows and hides it
// directly, without transitions) reads in its own update.
class TabletQuestionDialog : public FramedDialog {
public:
    ~TabletQuestionDialog() override;

    bool choseTablet() const { return m_choseTablet; }
    bool choseMouse() const { return m_choseMouse; }

    void buttonClicked(PZUI::Window* sender) override;
    // Every showing asks afresh.
    void onShow() override;

    PZUI::TextButton* getTabletButton() const { return m_tabletButton.get(); }
    PZUI::TextButton* getMouseButton() const { return m_mouseButton.get(); }
    PZUI::TextBox* getMessage() const { return m_message.get(); }

protected:
    TabletQuestionDialog(const std::string& name, const std::string& messageKey);

    // Whether a press counts yet; always, unless the dialog guards its first moments.
    virtual bool acceptsAnswers() const { return true; }

private:
    std::unique_ptr<PZUI::TextButton> m_tabletButton;
    std::unique_ptr<PZUI::TextButton> m_mouseButton;
    std::unique_ptr<PZUI::TextBox> m_message;
    bool m_choseTablet = false;
    bool m_choseMouse = false;
};
