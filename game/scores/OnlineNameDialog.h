#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

class ConnectHighScoreWindow;
class HttpRequest;
struct GuiEvent;

namespace PZUI {
class Label;
class TextBox;
class TextButton;
class TextInput;
} // namespace PZUI

// What the two online-name dialogs (creating the online profile, renaming it) share: a prompt, a
// name field of letters, digits and spaces, an ok button shown only while the field holds a name,
// a cancel button, the taken-name label, and one request to the score server at a time with the
// connect dialog over it. The dialog that derives says where the name goes and what the answer does.
class OnlineNameDialog : public FramedDialog {
public:
    static constexpr int kNameLimit = 12;

    ~OnlineNameDialog() override;

    // Posts the name once; nothing while a request is waiting.
    void sendRequest();
    bool isBusy() const { return m_busy; }

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::TextButton* getCancelButton() const { return m_cancelButton.get(); }
    PZUI::TextInput* getNameField() const { return m_nameField.get(); }
    PZUI::Label* getTakenLabel() const { return m_takenLabel.get(); }
    ConnectHighScoreWindow* getConnectWindow() const { return m_connectWindow.get(); }

    void buttonClicked(PZUI::Window* sender) override;
    void textChanged(PZUI::Window* sender) override;
    // Return sends while the field holds a name; every event then goes on to the focused children.
    void handleEvent(const GuiEvent& event) override;
    void update() override;
    void onFocus() override {}
    void onUnfocus() override {}

protected:
    OnlineNameDialog(const std::string& name, const std::string& promptKey);

    // The field gets the name, cut to what it takes, with the caret at its end.
    void prepare(const std::string& name);
    std::string getEnteredName() const;
    void showTakenLabel();

    virtual const char* requestPage() const = 0;
    virtual std::string requestDocument() const = 0;
    // The whole answer of a completed request.
    virtual void handleAnswer(const std::string& answer) = 0;
    // The dialog's own cancel button while no request waits.
    virtual void cancel() = 0;

private:
    void dropRequest();

    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextButton> m_cancelButton;
    std::unique_ptr<PZUI::TextBox> m_prompt;
    std::unique_ptr<PZUI::TextInput> m_nameField;
    std::unique_ptr<PZUI::Label> m_takenLabel;
    std::unique_ptr<ConnectHighScoreWindow> m_connectWindow;
    bool m_busy = false;
    std::unique_ptr<HttpRequest> m_request;
};
