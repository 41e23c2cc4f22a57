#pragma once

#include "tools/contentgen/Forms.h"
#include "tools/contentgen/Rig.h"
#include "tools/contentgen/Sketch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The pieces every creature is made of: feathered cuts of one drawing, fins, jaws with their
// blood bones, and the standard swimming and mouth animations.
namespace contentgen {

using RigList = std::vector<std::unique_ptr<Rig>>;
using Mask = std::function<double(double, double)>;

// 0 at `from`, 1 at `to` along x (either way round).
Mask rampX(double from, double to);
Mask rampY(double from, double to);
Mask bothMasks(const Mask& a, const Mask& b);
// The side of the line a -> b on the left when walking from a to b (above, when b lies right of a).
Form leftOf(double ax, double ay, double bx, double by);
// The plane with x below / above a value.
Form beforeX(double x);
Form afterX(double x);

// Scaled ink and bevel: the edge line stays visible when a big picture is drawn small.
double inkFor(double size);
Material skin(const Paint& colour, double size, double gloss = 0.35);
// A thin, slightly see-through fin membrane with rays fanning from `root`.
void drawFin(Sketch& sketch, const Form& fin, const Rgba& colour, double rootX, double rootY, double size,
             double opacity = 0.92);

struct FishDesign {
    std::string name;
    // Profile stations (x, top, bottom) from the tail end of the body to the nose (+x).
    std::vector<double> body;
    double tailCut = 0.0;
    Paint skinColour;
    double gloss = 0.35;
    Rgba finColour{1, 1, 1, 1};
    Points tailFin;
    Point tailFinRoot;
    // Drawn behind the body; the first on the body, the rest on the tail piece when they lie behind
    // the cut.
    std::vector<Points> backFins;
    Points pectoral;
    Point pectoralRoot;
    bool farPectoral = true;
    // Jaws: the mouth line runs from the hinge to the lips.
    bool jaws = false;
    Point hinge;
    Point lip;
    double upperShare = 0.35;
    double gape = 1.0;
    Rgba mouthColour{0.45f, 0.08f, 0.12f, 1.0f};
    bool teeth = false;
    std::string jawUpperPart = "jawupper";
    std::string jawLowerPart = "jawlower";
    // A painted eye; radius 0 for none.
    Point eye;
    double eyeRadius = 0.0;
    Rgba iris{0.15f, 0.2f, 0.25f, 1.0f};
    double eyeLook = 0.25;
    // Markings drawn on every body piece after its shading.
    std::function<void(Sketch&, const Form& body)> decorate;
    double swimTail = 14.0;
    double swimFin = 18.0;
    // Extra bones for air-breathers.
    bool airBubble = false;
    Point blowhole;
};

struct FishRig {
    std::unique_ptr<Rig> rig;
    Form bodyForm;
    RigBone* body = nullptr;
    RigBone* tail = nullptr;
    RigBone* tailFin = nullptr;
    RigBone* jawTop = nullptr;
    RigBone* jawBottom = nullptr;
    RigBone* pectoral = nullptr;
    // The jaw pictures as cut, for pictures that must lie exactly over them.
    Sketch jawUpperArt;
    Sketch jawLowerArt;
};

FishRig buildFish(const FishDesign& design);

// Designs are written at a round size and scaled: every number times k.
std::vector<double> scaledList(std::initializer_list<double> values, double k);
Points scaledPoints(std::initializer_list<Point> points, double k);

// Jaw tracks for the five mouth openings and a snapping attack; `share` of each opening goes to
// the upper jaw (lifted), the rest to the lower (dropped).
void addMouthTracks(Rig& rig, RigBone* top, RigBone* bottom, double share, double gape = 1.0);
// The four bones the jaw blood runs from, two on each jaw between the hinge and the lips.
void addJawBloodBones(Rig& rig, RigBone* top, RigBone* bottom, const Point& hinge, const Point& lip);
// Blood smeared along the lips of a jaw picture, on a picture of the same size and place.
Sketch bloodOver(const Sketch& jaw, const Form& lipEdge, uint32_t seed);

} // namespace contentgen

namespace contentgen {

// Draws the form lit with the look (then `extra` over it) and hangs it on the bone as
// "<rig>_<part>".
RigImage& litPart(Rig& rig, RigBone* bone, const std::string& part, const Form& form, const Material& look, int order,
                  const std::function<void(Sketch&)>& extra = nullptr);
// A tapered limb from creature point a to b that turns about a: its bone, with the picture on it.
RigBone* limbPart(Rig& rig, RigBone* parent, const std::string& name, const Point& a, const Point& b, double ra,
                  double rb, const Material& look, int order);
// Flukes seen from the side: a thin crescent reaching back from the root.
Points flukes(const Point& root, double length, double spread);

} // namespace contentgen
