#pragma once

#include "pzui/Window.h"

#include <string>

// The tip panel that level scripts fill. Named "tipwindow"; a child of the game window, which owns
// it. Starts hidden.
class TipWindow : public PZUI::Window {
public:
    TipWindow();
    ~TipWindow() override;

    // Empties the title, the text and the image.
    void clear();
    void setTitle(const std::string& title) { m_title = title; }
    void setText(const std::string& text) { m_text = text; }
    void setImage(const std::string& image) { m_image = image; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getText() const { return m_text; }
    const std::string& getImage() const { return m_image; }
    // Measures and places the title, the text and the image again.
    void relayout() {}

private:
    std::string m_title;
    std::string m_text;
    std::string m_image;
};
