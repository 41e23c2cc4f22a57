#pragma once

#include "tools/contentgen/Canvas.h"

#include <vector>

// Shapes that know the box they fit in, so that drawing one touches only the pixels near it. The
// distance functions are those of Canvas.h (negative inside, in pixels); the boxes are in the same
// coordinates and may be larger than the shape, never smaller.
namespace contentgen {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    double centreX() const { return (x0 + x1) * 0.5; }
    double centreY() const { return (y0 + y1) * 0.5; }
    Box grown(double amount) const { return {x0 - amount, y0 - amount, x1 + amount, y1 + amount}; }
    Box united(const Box& other) const;
    Box intersected(const Box& other) const;
};

struct Form {
    Shape sdf;
    Box box;
    double operator()(double x, double y) const { return sdf(x, y); }
};

struct Point {
    double x = 0, y = 0;
};
using Points = std::vector<Point>;

Form disc(double cx, double cy, double radius);
// An ellipse (distance approximated; exact on the axes).
Form oval(double cx, double cy, double rx, double ry);
Form stick(double ax, double ay, double bx, double by, double radius);
// A capsule whose radius changes from ra at a to rb at b.
Form taper(double ax, double ay, double ra, double bx, double by, double rb);
Form rect(double x0, double y0, double x1, double y1, double radius = 0.0);
Form poly(const Points& points);
// A closed curve through the control points (Catmull-Rom), as a polygon.
Form blob(const Points& controls, int stepsPerSpan = 6);
// An open curve through the points, drawn with a radius that runs from r0 to r1 along it.
Form strand(const Points& controls, double r0, double r1, int stepsPerSpan = 5);
// A body from stations along x: each station gives x, its upper edge and its lower edge; the
// outline runs over the tops forward and back under the bottoms.
Form profile(const std::vector<double>& stations, int stepsPerSpan = 5);

Form operator|(const Form& a, const Form& b);
Form operator&(const Form& a, const Form& b);
Form operator-(const Form& a, const Form& b);
// A union that melts the two shapes together over `radius` pixels.
Form melt(const Form& a, const Form& b, double radius);
Form grow(const Form& form, double amount);
Form shifted(const Form& form, double dx, double dy);
// Turned by `degrees` about (cx, cy) (y down, so positive turns clockwise on screen).
Form turned(const Form& form, double cx, double cy, double degrees);
Form mirroredY(const Form& form, double axisY);
Form mirroredX(const Form& form, double axisX);
// A band of `width` along the edge.
Form rim(const Form& form, double width);
// The whole plane inside the box (for clipping with &).
Form region(const Box& box);

// Catmull-Rom samples through the points; closed or open.
Points smoothPoints(const Points& controls, int stepsPerSpan, bool closed);
Points turnedPoints(const Points& points, double cx, double cy, double degrees);

} // namespace contentgen
