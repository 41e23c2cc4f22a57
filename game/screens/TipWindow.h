#pragma once

#include "game/play/TipPanel.h"
#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

struct GuiEvent;

namespace PZUI {
class ChunkedImageWindow;
class TextBox;
class TextButton;
} // namespace PZUI

// The tip that level scripts show during play: a text, perhaps with a picture beside it, and a
// Continue button back to the game, which waits behind it. A child of the game window, which owns
// it. Named "tipwindow"; starts hidden.
class TipWindow : public FramedDialog, public TipPanel {
public:
    TipWindow();
    ~TipWindow() override;

    // Empties the title, the text and the image.
    void clear() override;
    // Stored for the next relayout. A title is kept but never shown.
    void setTitle(const std::string& title) override { m_title = title; }
    void setText(const std::string& text) override { m_text = text; }
    void setImage(const std::string& image) override { m_image = image; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getText() const { return m_text; }
    const std::string& getImage() const { return m_image; }
    // Applies the text and the picture and sizes the window about the screen centre.
    void relayout() override;
    // Back to the game.
    virtual void close();

    PZUI::TextButton* getContinueButton() const { return m_continueButton.get(); }
    PZUI::TextBox* getTextBox() const { return m_textBox.get(); }
    PZUI::ChunkedImageWindow* getPicture() const { return m_picture.get(); }

    void draw() override;
    void update() override;
    void handleEvent(const GuiEvent& event) override;
    void onFocus() override;
    void onHide() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    void loadImage();

    std::unique_ptr<PZUI::TextButton> m_continueButton;
    std::unique_ptr<PZUI::TextBox> m_textBox;
    std::unique_ptr<PZUI::ChunkedImageWindow> m_picture;
    std::string m_title;
    std::string m_text;
    std::string m_image;
};
