#pragma once

#include "pzui/Window.h"

class EatenIcon;
class ImageMapCellRef;

// One cell of the creature gallery: an eaten kind as its creature, rocking and growing while the
// pointer rests on it, with its name and count; a kind never eaten as a question mark.
class GalleryItem : public PZUI::Window {
public:
    // The record belongs to the eaten totals and outlives the cell.
    explicit GalleryItem(const EatenIcon* record);

    const EatenIcon* getRecord() const { return m_record; }
    double getHighlight() const { return m_highlight; }
    double getAngle() const { return m_angle; }

    void update() override;
    void draw() override;

private:
    void updateRocking();
    void drawEaten(double centreX, double centreY, double size, double bodyAlpha);
    void drawUneaten(double centreX, double centreY, double size, double bodyAlpha);
    void drawLine(const std::string& text, double centreX, double y);

    const EatenIcon* m_record;
    double m_highlight = 0.0;
    double m_angle = 0.0;
    double m_angularSpeed = 0.0;
    double m_angularAcceleration = 0.0;
    bool m_animationStarted = false;
    const ImageMapCellRef* m_questionMark = nullptr;
};
