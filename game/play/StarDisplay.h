#pragma once

// The row of three stars that shows a medal, drawn by the menus. Created on first use, deleted at
// shutdown. Main thread only.
class StarDisplay {
public:
    static StarDisplay* getInstance();
    // Frees the display; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Gold (0) three stars, silver (1) two, bronze (2) one, any other medal none; centred on x.
    void drawMedal(int medal, int x, int y, double alpha);
    // The width callers reserve for the row, in pixels.
    int getWidth() const;

    StarDisplay(const StarDisplay&) = delete;
    StarDisplay& operator=(const StarDisplay&) = delete;

private:
    StarDisplay() = default;
    ~StarDisplay() = default;

    static StarDisplay* s_instance;
};
