#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Forms.h"

#include <functional>

namespace contentgen {

// How a lit shape looks: its colour at each point, and how its edge rounds off, darkens and shines
// under the light that falls from above left through the water.
struct Material {
    Paint colour;
    double bevel = 10.0;  // pixels over which the edge rounds off
    double relief = 1.0;  // how steeply the rounded edge turns away
    double ink = 1.5;     // width of the dark edge line; 0 for none
    double gloss = 0.3;   // strength of the highlight
    double bounce = 0.3;  // aqua light thrown back from below onto lower edges
};

Material material(const Rgba& colour, double bevel = 10.0, double gloss = 0.3);
Material material(const Paint& colour, double bevel = 10.0, double gloss = 0.3);
// Dark back to light belly across the box, blended over the middle `soft` fraction.
Paint countershade(const Box& box, const Rgba& back, const Rgba& belly, double split = 0.55, double soft = 0.35);
// Bands across x (stripes), `period` apart, `width` fraction dark, drawn over the base paint.
Paint stripes(const Paint& base, const Rgba& band, double period, double width, double slant = 0.0,
              double phase = 0.0);
// Seeded soft spots over the base paint.
Paint spots(const Paint& base, const Rgba& spot, double cell, double radius, uint32_t seed, double amount = 1.0);
// Seeded value noise that darkens and lightens the base by up to `amount`.
Paint mottle(const Paint& base, double scale, double amount, uint32_t seed);

// A picture of one part, drawn in the creature's (or object's) own coordinates: the canvas covers
// a box of those coordinates and every draw takes shapes in them.
class Sketch {
public:
    // Clear pixels round the area that a picture is drawn in.
    static constexpr double kMargin = 3.0;

    Sketch() = default;
    explicit Sketch(const Box& area, double margin = kMargin);

    // Every later draw is limited to the clip form and faded by the mask (0..1 at a point); a
    // part cut from a larger drawing keeps only its own piece that way.
    void setClip(const Form& clip, const std::function<double(double, double)>& mask = nullptr);
    void clearClip();

    void fill(const Form& form, const Paint& paint, double opacity = 1.0);
    void fill(const Form& form, const Rgba& colour, double opacity = 1.0);
    // Shaded as a rounded solid with an ink edge.
    void lit(const Form& form, const Material& look, double opacity = 1.0);
    // A soft shadow of the form, blurred, under what is drawn later.
    void shadow(const Form& form, const Rgba& colour, double opacity, int blurRadius);
    // A round eye looking forward (+x): white, iris, pupil and a catch-light.
    void eye(double cx, double cy, double radius, const Rgba& iris, double look = 0.25);

    const Canvas& canvas() const { return m_canvas; }
    Canvas& canvas() { return m_canvas; }
    // Creature coordinates of the canvas' top-left corner and of its centre.
    double originX() const { return m_originX; }
    double originY() const { return m_originY; }
    double centreX() const { return m_originX + m_canvas.width() * 0.5; }
    double centreY() const { return m_originY + m_canvas.height() * 0.5; }
    // Straight-alpha colour of the picture at a point of creature coordinates.
    Rgba colourAt(double x, double y) const;
    // The box of every pixel drawn on so far that keeps some opacity as the picture is stored, in
    // creature coordinates; empty while there is none.
    Box drawnBox() const;

private:
    double clipCoverage(double x, double y) const;

    Canvas m_canvas;
    bool m_clipped = false;
    Form m_clip;
    std::function<double(double, double)> m_mask;
    double m_originX = 0.0;
    double m_originY = 0.0;
};

// Whether what is drawn reaches the outermost pixels of the sketch, which the game draws cut off
// straight along its cell's side; with a foot in the box, its lower edge may be reached.
bool reachesSide(const Sketch& s, bool footInBox = false);
// The box grown to hold all that the drawing lays down: a rounded outline swells past the points it
// is drawn through, a softened edge spreads past the outline, and a part's details may reach past
// its form. A foot in the box keeps the box's lower edge.
Box areaHolding(const Box& box, const std::function<void(Sketch&)>& draw, bool footInBox = false);
// The drawing in a sketch of the box, or where it would not be whole there, of the area that holds it.
Sketch sketchedWhole(const Box& box, const std::function<void(Sketch&)>& draw, bool footInBox = false);

} // namespace contentgen
