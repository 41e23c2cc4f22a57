#pragma once

#include <string>

class Font;

// The "startgameloading" text of the loading screen shown while the game starts. The GUI
// manager's loading screen makes it on first use and deletes it when start-up is complete.
class StartupLoadingText {
public:
    static StartupLoadingText* getInstance();
    static void deleteInstance();

    // Centred across the screen, its top 80 pixels above the bottom, in that colour at alpha 1.
    void draw(float r, float g, float b);

    const std::string& getText() const { return m_text; }

    StartupLoadingText(const StartupLoadingText&) = delete;
    StartupLoadingText& operator=(const StartupLoadingText&) = delete;

private:
    StartupLoadingText();
    ~StartupLoadingText();

    std::string m_text;
    Font* m_font = nullptr;

    static StartupLoadingText* s_instance;
};
