#pragma once

class ImageMapCellRef;

// The picture of one mouse-cursor kind: an image-map cell and the point of it that sits on the pointer.
class CursorImage {
public:
    // Looks the cell up once; a missing cell draws nothing.
    CursorImage(const char* cellName, int hotSpotX, int hotSpotY);

    // Draws only while the custom-cursor option is on (otherwise the system pointer shows).
    void draw(int x, int y, float alpha) const;

private:
    int m_hotSpotX;
    int m_hotSpotY;
    ImageMapCellRef* m_cell;
};
