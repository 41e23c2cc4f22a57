#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

namespace PZUI {
class TextBox;
class TextButton;
} // namespace PZUI

// Asks whether a profile, with all its progress, is to be deleted. Opened only by the player
// selection dialog, which names the profile first; either answer hands back to it. Named
// "deleteplayerwindow"; start-up creates it hidden and adds it to the root window.
class DeletePlayerWindow : public FramedDialog {
public:
    DeletePlayerWindow();
    ~DeletePlayerWindow() override;

    // The question and the yes button's tooltip name the profile.
    void setPlayerName(const std::string& name);
    const std::string& getPlayerName() const { return m_playerName; }
    bool isDeleting() const { return m_deleting; }

    PZUI::TextButton* getYesButton() const { return m_yesButton.get(); }
    PZUI::TextButton* getNoButton() const { return m_noButton.get(); }
    std::string getQuestion() const;

    void draw() override;
    void update() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    void close();

    std::unique_ptr<PZUI::TextButton> m_yesButton;
    std::unique_ptr<PZUI::TextButton> m_noButton;
    std::unique_ptr<PZUI::TextBox> m_question;
    std::string m_playerName;
    bool m_deleting = false;
    bool m_loadingDrawn = false;
};
