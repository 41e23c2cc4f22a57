/*
 * Builds the rigs of the jump hoop and of a closed and an open chest, and appends them in that
 * order. Each hangs its artwork on a body bone, with order numbers deciding what covers what. Both
 * chests come from one function whose flag picks the name, the contents and whether the lid can
 * move.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <cmath>

// Things with a skeleton that are not creatures: the jump hoop and the treasure chests.
namespace contentgen {

namespace {

void addJumpHoop(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("jump_hoop");
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    // Seen a little from the side: the far half behind whatever jumps through, the near half over it.
    const Form ring = rim(oval(0, 0, 36, 90), 9.0);
    // Adding 1000 keeps the argument of fmod positive over the ring's height, so the bands stay
    // even above the centre. At y -10, 990 leaves 30 and gives the pale colour; without the shift,
    // -10 would count as below 20 and come out red.
    const Paint bands = [](double, double y) {
        return std::fmod(y + 1000.0, 40.0) < 20.0 ? hexColour(0xE8402E) : hexColour(0xF6F2E8);
    };
    const Material look = skin(bands, 60.0, 0.5);
    litPart(*rig, body, "back", ring & beforeX(0.0), skin(bands, 60.0, 0.2), 2);
    // The near half reaches half a unit past the cut, so no gap opens between the halves.
    litPart(*rig, body, "front", ring & afterX(-0.5), look, 12);
    rig->wave(body, kIdle, 3.0);
    rig->bob(rig->root(), kIdle, 0.0, 3.0);
    rigs.push_back(std::move(rig));
}

void addChest(RigList& rigs, bool open)
{
    auto rig = std::make_unique<Rig>(open ? "treasurechest_open" : "treasurechest_close");
    const Material wood = skin(
        stripes(solid(hexColour(0x8A5A2E)), withAlpha(hexColour(0x5A3418), 0.5), 14.0, 0.12, 0.0, 0.0), 120.0, 0.25);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    if (open) {
        Material gold = skin(solid(hexColour(0xF2C83A)), 40.0, 0.8);
        // Order 6 places the gold in front of the thrown lid at 4 and behind the box at 10, so it
        // seems to lie inside.
        litPart(*rig, body, "gold", blob({{-56, -14}, {-30, -32}, {0, -36}, {30, -34}, {56, -14}}, 5), gold, 6,
                [](Sketch& s) {
                    for (int i = 0; i < 9; ++i)
                        s.fill(rim(disc(-44 + i * 11, -20 - (i % 3) * 5, 5), 1.0), hexColour(0xA07818), 0.8);
                    s.fill(disc(8, -30, 4), hexColour(0xE02040));
                    s.fill(disc(-20, -26, 3.5), hexColour(0x20A0E0));
                });
    }
    const Form box = rect(-64, -16, 64, 40, 4);
    litPart(*rig, body, "box", box, wood, 10, [](Sketch& s) {
        s.fill(rect(-64, -16, 64, -8) | rect(-50, -16, -40, 40) | rect(40, -16, 50, 40), hexColour(0xC89A34), 0.9);
        s.fill(rect(-7, -6, 7, 10, 2), hexColour(0xE0B040));
        s.fill(disc(0, 2, 2.2), hexColour(0x2A1A0A));
    });
    const Form lidForm = blob({{-64, -16}, {-62, -40}, {0, -52}, {62, -40}, {64, -16}}, 6);
    if (open) {
        // Thrown back on its hinge and left there, in every pose.
        const Form thrown = turned(lidForm, -64, -16, -105);
        litPart(*rig, body, "lid", thrown, wood, 4, [thrown](Sketch& s) {
            // The straps are turned about the same corner and by the same angle as the lid; all
            // three numbers must match those above.
            s.fill(turned(rect(-50, -60, -40, -14) | rect(40, -60, 50, -14), -64, -16, -105) & thrown,
                   hexColour(0xC89A34), 0.9);
        });
    } else {
        // The hinge is the box's upper left corner, the point the open lid is turned about.
        RigBone* lid = rig->pivot(body, "jaw_top", -64.0, -16.0);
        litPart(*rig, lid, "lid", lidForm, wood, 12, [lidForm](Sketch& s) {
            s.fill((rect(-50, -60, -40, -14) | rect(40, -60, 50, -14)) & lidForm, hexColour(0xC89A34), 0.9);
        });
        // Lifts a crack and drops back, as if something inside breathed.
        rig->swing(lid, kIdle, {{0.0f, 0.0f}, {0.8f, 0.0f}, {0.85f, -6.0f}, {0.95f, 0.0f}, {1.0f, 0.0f}});
    }
    rigs.push_back(std::move(rig));
}

} // namespace

void addShoreThings(RigList& rigs)
{
    addJumpHoop(rigs);
    addChest(rigs, false);
    addChest(rigs, true);
}

} // namespace contentgen
