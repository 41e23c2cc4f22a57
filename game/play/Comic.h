#pragma once

#include "game/play/ComicMouseOverArea.h"
#include "game/play/ComicText.h"
#include "game/play/WhiteBlock.h"

#include <memory>
#include <string>
#include <vector>

class ChunkedImage;
class ComicMouseOver;

// One comic page: a picture with text boxes, translucent white blocks and mouse-over areas placed
// on it by a level script, in page pixels of the 1024 x 768 layout.
class Comic {
public:
    struct SnapPoint {
        int x = 0;
        int y = 0;
    };

    Comic();
    ~Comic();
    Comic(const Comic&) = delete;
    Comic& operator=(const Comic&) = delete;

    // The picture described by name + ".xml" in the graphics folder, cut into chunks. False, with
    // one log line, when it cannot be loaded: the page then draws without a picture.
    bool loadChunked(const std::string& name);
    // One picture file of the graphics folder; the same on failure.
    bool loadPlain(const std::string& file);

    // Text and white blocks shrink with the layout on a small screen; the others keep the
    // numbers as given.
    void addText(const std::string& text, int x1, int y1, int x2, int y2, bool translationOnly);
    void addWhiteBlock(int x1, int y1, int x2, int y2, bool translationOnly);
    void addMouseOver(const std::string& key, int x1, int y1, int x2, int y2, int boxX, int boxY);
    void addSnapPoint(int x, int y) { m_snapPoints.push_back(SnapPoint{x, y}); }
    void setNumScrollPanels(int count) { m_numScrollPanels = count; }

    // The page's top-left corner at (x, y) in screen pixels.
    void draw(int x, int y, ComicMouseOver& caption, double alpha);
    // (x, y) relative to the page's top-left corner; suppress clears the current area.
    void updateMouseOver(int x, int y, bool suppress);

    // Each of the four values x 0.78125 (800 / 1024), rounded, on a small screen.
    static void scaleForSmallScreen(int& a, int& b, int& c, int& d);

    ChunkedImage* getImage() const { return m_image.get(); }
    int getCurrentMouseOver() const { return m_currentMouseOver; }
    const std::vector<std::unique_ptr<ComicText>>& getTexts() const { return m_texts; }
    const std::vector<std::unique_ptr<WhiteBlock>>& getWhiteBlocks() const { return m_whiteBlocks; }
    const std::vector<std::unique_ptr<ComicMouseOverArea>>& getMouseOvers() const { return m_mouseOvers; }
    const std::vector<SnapPoint>& getSnapPoints() const { return m_snapPoints; }
    int getNumScrollPanels() const { return m_numScrollPanels; }

private:
    std::unique_ptr<ChunkedImage> m_image;
    int m_currentMouseOver = -1;
    std::vector<std::unique_ptr<ComicText>> m_texts;
    std::vector<std::unique_ptr<WhiteBlock>> m_whiteBlocks;
    std::vector<std::unique_ptr<ComicMouseOverArea>> m_mouseOvers;
    std::vector<SnapPoint> m_snapPoints;
    int m_numScrollPanels = -1;
};
