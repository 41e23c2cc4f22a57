// Minimal for now; completed with the shapes.
#include "pzui/Shapes.h"

#include "KEngine.h"
#include "KGraphic.h"

Shapes* Shapes::s_instance = nullptr;

Shapes* Shapes::getInstance()
{
    if (!s_instance) {
        s_instance = new Shapes();
    }
    return s_instance;
}

// Frees the owned picture too, through the destructor; the next getInstance starts with a new one.
void Shapes::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Shapes::Shapes() { m_picture = KEngine::createKGraphic(); }

Shapes::~Shapes()
{
    delete m_picture;
    m_picture = nullptr;
}

// Tries again whenever the constructor got no picture, so the object may be created early and
// starts drawing once the engine can supply one. The result can still be null, and callers must
// check it.
KGraphic* Shapes::picture()
{
    if (!m_picture) {
        m_picture = KEngine::createKGraphic();
    }
    return m_picture;
}

void Shapes::drawLine(LayerView* view, double x1, double y1, double x2, double y2,
                      double r, double g, double b, double a)
{
    // Layer views arrive with the level world; until then only screen drawing is served.
    KGraphic* graphic = picture();
    if (view || !graphic) {
        return;
    }
    graphic->drawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                      static_cast<float>(y2), static_cast<float>(r), static_cast<float>(g),
                      static_cast<float>(b), static_cast<float>(a));
}

void Shapes::fillRect(LayerView* view, double x1, double y1, double x2, double y2,
                      double r, double g, double b, double a)
{
    KGraphic* graphic = picture();
    if (view || !graphic) {
        return;
    }
    graphic->drawRect(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                      static_cast<float>(y2), static_cast<float>(r), static_cast<float>(g),
                      static_cast<float>(b), static_cast<float>(a));
}

// Goes through drawLine four times, so a missing picture or a non-null view leaves the whole
// outline undrawn.
void Shapes::drawRect(LayerView* view, double x1, double y1, double x2, double y2,
                      double r, double g, double b, double a)
{
    drawLine(view, x1, y1, x2, y1, r, g, b, a);
    drawLine(view, x1, y2, x2, y2, r, g, b, a);
    drawLine(view, x1, y1, x1, y2, r, g, b, a);
    drawLine(view, x2, y1, x2, y2, r, g, b, a);
}

// Expects the inner rectangle to lie within the outer one; when the two are equal, all four pieces
// have no area.
void Shapes::fillFrame(LayerView* view, double outerX1, double outerY1, double outerX2,
                       double outerY2, double innerX1, double innerY1, double innerX2,
                       double innerY2, double r, double g, double b, double a)
{
    // The side pieces take the full outer height, and the top and bottom pieces only the inner
    // width, so no corner is filled twice, which would show with a translucent colour. For outer
    // (0, 0)-(100, 80) and inner (10, 10)-(90, 70), the sides cover x 0..10 and 90..100 over y
    // 0..80, and the other two cover x 10..90 over y 0..10 and 70..80.
    fillRect(view, outerX1, outerY1, innerX1, outerY2, r, g, b, a);
    fillRect(view, innerX2, outerY1, outerX2, outerY2, r, g, b, a);
    fillRect(view, innerX1, outerY1, innerX2, innerY1, r, g, b, a);
    fillRect(view, innerX1, innerY2, innerX2, outerY2, r, g, b, a);
}
