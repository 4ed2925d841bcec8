#pragma once
// An earthwork's design surface as the lowest (a cut's) or the highest (a fill's) of plane pieces, each over a convex
// region of the plan: a deck's or a platform's triangles and the side slopes beside them. Where pieces overlap, the
// lowest (highest) wins, so slopes that run into each other on the inside of a bend meet where they cross. The body is
// the space between that surface and a level lid (a cut) or floor (a fill) over the plan the pieces cover; it stands
// upright where the pieces end. Given the ground, the slopes end at their first daylight: a part of the surface
// where a cut's lies under the ground (a fill's over it) that does not join the deck or platform, beyond a line where
// the surface meets the ground, is left out, and so is a part its steepest line reaches only across ground clear of
// it, so that the ground there keeps its height.
#include "model3d/ModelBody.hpp"
#include "model3d/PlanRings.hpp"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct PlanePiece {
    std::vector<std::pair<double, double>> region;  // convex, counter-clockwise, the first corner not repeated
    double a = 0.0, b = 0.0, c = 0.0;               // z = a x + b y + c
    bool base = false;                              // the deck or platform, which the slopes join
    // A slope's steepest lines start on its chord, from `from` to `to` (a facet of an end's cone: at its apex, both
    // one point); a point whose line falls past an end of the chord lies in the mitre there, reached from that
    // corner. None for the deck or platform.
    bool sourced = false;
    std::pair<double, double> from, to;
    double At(double x, double y) const { return a * x + b * y + c; }
};

// The ground the design surface meets, in the pieces' coordinates (relative to an origin near them): `near` visits
// each of its triangles (plan corners with their heights, each planar) whose plan box meets the box x0 .. x1,
// y0 .. y1; `outline` is where it ends in plan (the first ring outer, the others holes), and `origin` how far from
// the model's origin its points may lie, which decides the grid the body's points are rounded to.
struct EnvelopeGround {
    using Visit = std::function<void(const std::array<ModelPoint, 3>&)>;
    std::function<void(double x0, double y0, double x1, double y1, const Visit& visit)> near;
    std::vector<PlanRing> outline;
    double origin = 0.0;
};

// The plane through three points; false when they stand on one upright plane.
bool PlaneThrough(const ModelPoint& p, const ModelPoint& q, const ModelPoint& r, PlanePiece* plane);

// The part of a convex counter-clockwise region where A x + B y + C >= 0.
std::vector<std::pair<double, double>> ClipRegion(const std::vector<std::pair<double, double>>& region, double A,
                                                  double B, double C);

// The body over the pieces (oriented outward), its lid `clear` metres above the surface's highest point (a cut) or
// its floor that far below its lowest and below the ground under it (a fill); with `ground`, ended at its outline
// and less what lies beyond the slopes' first daylight, its plan points on a grid that adding `origin` back keeps
// exact. An empty body when no piece covers any area. False with `why` when the surface cannot be made into a
// solid.
bool BuildEnvelopeBody(const std::vector<PlanePiece>& pieces, bool cut, double clear, const EnvelopeGround* ground,
                       ModelBody* body, std::string* why);
