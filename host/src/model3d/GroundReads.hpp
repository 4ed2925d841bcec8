#pragma once
// What an earthwork object's bodies read of the ground besides its own terrain and parameters: how high or low
// slopes run past the other earthworks, those others' reaches where it asked the ground's extremes, and the ground
// the earthworks linked before it leave, where it visited that ground. Bodies kept with what they read stay true
// while the other earthworks change only elsewhere: a new corridor rebuilds the bodies near it, not every other.
#include "APIDefs.hpp"
#include "model3d/ElementModels.hpp"
#include "model3d/ObjectBodies.hpp"

#include <cstdint>
#include <memory>
#include <vector>

// A link that shapes the ground before an earthwork's own: its operator, what it does, and the operator's model.
struct EarlierLink {
    API_Guid op = {};
    uint32_t operation = 0;
    std::shared_ptr<const Model3D> model;
};

struct GroundReads {
    double reachCut = 0.0, reachFill = 0.0;  // EarthworkReachHeight of each role
    ReadRegion othersRead;
    std::vector<EarthworkReach> othersMet;  // the others whose box meets othersRead, in their order
    std::vector<PlanBox> ownBoxes;          // of the bodies built on the terrain's own surface
    std::vector<EarlierLink> earlier;
    bool near = false;  // an earlier link's body came near those: the bodies were built again on the ground it left
    ReadRegion metRead;
    // How far a triangle of the terrain reaches in plan at most: a link changes the ground it leaves only on the
    // triangles its bodies' boxes meet.
    double spread = 0.0;
};

// Sets what the build over `ground` read of its others (after the build, its othersRead filled).
void NoteOthers(const EarthworkGround& ground, GroundReads* reads);

// Whether a body of one of `links` has a plan box that meets one of `boxes`.
bool LinksNear(const std::vector<PlanBox>& boxes, const std::vector<EarlierLink>& links);

// How far a triangle of `surface` reaches in plan at most (its box's longer side).
double TriangleSpread(const Surface& surface);

// Whether bodies built with `kept` are those a build over the same terrain and parameters would give with the
// other earthworks `ground.others` and the earlier links `earlier` as they are now.
bool ReadsHold(const GroundReads& kept, const EarthworkGround& ground, const std::vector<EarlierLink>& earlier);
