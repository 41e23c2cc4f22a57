// Minimal for now; completed with the shapes.
#pragma once

class KGraphic;
class LayerView;

// Draws untextured primitives in a colour of four doubles (0..1). Coordinates are screen pixels
// when the view is null, else world coordinates of that level layer.
class Shapes {
public:
    // Created on first use.
    static Shapes* getInstance();
    static void deleteInstance();

    void drawLine(LayerView* view, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a);
    void fillRect(LayerView* view, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a);
    // The outline as four lines: top, bottom, left, right.
    void drawRect(LayerView* view, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a);
    // Fills the band between the outer and the inner rectangle with four rectangles.
    void fillFrame(LayerView* view, double outerX1, double outerY1, double outerX2, double outerY2,
                   double innerX1, double innerY1, double innerX2, double innerY2,
                   double r, double g, double b, double a);

    Shapes(const Shapes&) = delete;
    Shapes& operator=(const Shapes&) = delete;

private:
    Shapes();
    ~Shapes();

    // The picture whose primitives draw; null until the game window exists.
    KGraphic* picture();

    KGraphic* m_picture = nullptr;

    static Shapes* s_instance;
};
