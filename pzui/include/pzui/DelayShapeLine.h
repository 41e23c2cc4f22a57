#pragma once

#include "pzui/DelayShape.h"

namespace PZUI {

// A queued line.
class DelayShapeLine : public DelayShape {
public:
    DelayShapeLine(bool useView, double x1, double y1, double x2, double y2, double r, double g,
                   double b, double a);

    // Through the view only when the shape was queued to use one, else in screen pixels.
    void draw(ViewMapping* view) override;

private:
    bool m_useView;
    double m_x1;
    double m_y1;
    double m_x2;
    double m_y2;
    double m_r;
    double m_g;
    double m_b;
    double m_a;
};

} // namespace PZUI
