#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

struct GuiEvent;

namespace PZUI {
class Label;
class TextButton;
class TextInput;
} // namespace PZUI

// Asks for a profile name: for a new profile, or as the new name of an existing one. A name that a
// profile or its save files already have is refused. Opened only by the player selection dialog,
// to which it hands back. Named "enternamewindow"; start-up creates it hidden and adds it to the
// root window.
class EnterNameWindow : public FramedDialog {
public:
    static constexpr int kModeNew = 0;
    static constexpr int kModeRename = 1;

    EnterNameWindow();
    ~EnterNameWindow() override;

    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    void setOldName(const std::string& name) { m_oldName = name; }
    // The field's text replaced, the caret at its end, the error hidden.
    void setNameText(const std::string& text);
    // The field is not empty (spaces count).
    bool hasName() const;
    // Refuses a taken name with the error label; otherwise the work is done in the update after
    // the loading text has been drawn.
    void submit();
    bool isPending() const { return m_pendingChange || m_pendingCreate; }

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::TextButton* getCancelButton() const { return m_cancelButton.get(); }
    PZUI::TextInput* getNameInput() const { return m_nameInput.get(); }
    PZUI::Label* getErrorLabel() const { return m_errorLabel.get(); }

    void draw() override;
    void update() override;
    void handleEvent(const GuiEvent& event) override;
    void transitionFinished(bool endsVisible) override;
    void buttonClicked(PZUI::Window* sender) override;
    void textChanged(PZUI::Window* sender) override;

private:
    // Fades and slides away; the selection dialog gets the focus lock.
    void closeToSelection();

    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextButton> m_cancelButton;
    std::unique_ptr<PZUI::TextInput> m_nameInput;
    std::unique_ptr<PZUI::Label> m_promptLabel;
    std::unique_ptr<PZUI::Label> m_errorLabel;
    int m_mode = kModeNew;
    std::string m_oldName;
    bool m_pendingChange = false;
    bool m_pendingCreate = false;
    bool m_loadingDrawn = false;
};
