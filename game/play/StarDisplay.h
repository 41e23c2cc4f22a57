#pragma once

class ImageMapCellRef;

// The row of three stars that shows a medal, drawn by the menus. Created on first use, deleted at
// shutdown. Main thread only.
class StarDisplay {
public:
    // The width callers reserve for the row, in pixels.
    static constexpr int kWidth = 52;

    // Looks both star cells up when it creates the display.
    static StarDisplay* getInstance();
    // Frees the display; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The first `stars` of the three stars full, the others empty; the middle star is centred on x
    // and stands 4 pixels higher than the outer two. A missing cell is not drawn.
    void drawStars(int stars, int x, int y, double alpha);
    // Gold (0) three stars, silver (1) two, bronze (2) one, any other medal none.
    void drawMedal(int medal, int x, int y, double alpha);
    int getWidth() const { return kWidth; }

    StarDisplay(const StarDisplay&) = delete;
    StarDisplay& operator=(const StarDisplay&) = delete;

private:
    StarDisplay();
    ~StarDisplay() = default;

    const ImageMapCellRef* m_emptyStar = nullptr;
    const ImageMapCellRef* m_fullStar = nullptr;

    static StarDisplay* s_instance;
};
