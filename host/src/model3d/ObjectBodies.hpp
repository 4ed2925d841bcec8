#pragma once
// The bodies an object's library part builds from the object's own parameters, as its `body` lines say
// (library/LibraryBody.hpp): an earthwork's cut or fill over the terrain it operates on. Slopes reach out until
// they have met the ground wherever it lies (a cut's up to above the terrain's highest point, a fill's down to below
// its lowest), and every body ends at the terrain's outline and above its floor.
#include "library/LibraryBody.hpp"
#include "model3d/ElementModels.hpp"

#include <algorithm>
#include <string>
#include <vector>

// How far another earthwork on the same terrain may move its ground: over `box` (its deck or platform and as far as
// its slopes may reach), down to `low` where it cuts, up to `high` where it adds.
struct EarthworkReach {
    PlanBox box = {0, 0, 0, 0};
    double low = 0.0, high = 0.0;
    bool adds = false;
    bool operator==(const EarthworkReach& o) const {
        return box.xMin == o.box.xMin && box.yMin == o.box.yMin && box.xMax == o.box.xMax && box.yMax == o.box.yMax &&
            low == o.low && high == o.high && adds == o.adds;
    }
};

// The plan region a build read, grown box by box (none while nothing is read).
struct ReadRegion {
    bool any = false;
    PlanBox box = {0, 0, 0, 0};
    void Add(const PlanBox& b) {
        box = any ? PlanBox{std::min(box.xMin, b.xMin), std::min(box.yMin, b.yMin), std::max(box.xMax, b.xMax),
                            std::max(box.yMax, b.yMax)}
                  : b;
        any = true;
    }
    bool Meets(const PlanBox& b) const { return any && box.Meets(b); }
};

// The terrain an earthwork meets: its surface before any link, its outline in plan, and the other earthworks linked
// to it, whose ground a slope may meet where they come first; `met` (optional) is that surface as the earthworks
// linked before this one leave it, where its slopes end at their first daylight.
struct EarthworkGround {
    const MeshSurfaceModel* mesh = nullptr;
    const MeshSurfaceModel* met = nullptr;
    std::vector<PlanRing> outline;
    std::vector<EarthworkReach> others;
    // Where a build read `others` (the regions whose extremes it asked) and `met` (the plan boxes whose triangles it
    // visited), when given: what changes elsewhere leaves its bodies as they are.
    ReadRegion* othersRead = nullptr;
    ReadRegion* metRead = nullptr;
};

// The height a cut's slopes reach up to (`cut`), or a fill's down to: a metre past every ground they may meet, the
// terrain's and what the other earthworks on it leave.
double EarthworkReachHeight(const EarthworkGround& ground, bool cut);

// How far an earthwork object's cut (`adds` false) or fill may move the ground of `ground` (itself not among its
// others); false when its parameters build no platform or strip.
bool EarthworkReachOf(const StoredElement& object, double storyLevel, const std::vector<LibBodyItem>& items,
                      const EarthworkGround& ground, bool adds, EarthworkReach* reach);

// Which body the object carries by its role (none for a result), built over `ground`. True with no body when
// its role carries none or there is nothing to cut or fill; false with `why` for parameters that give no sound
// body (an angle of 0 or 90 degrees or beyond, a level far off the ground, an outline that crosses itself or
// reaches off the terrain, ...).
// `role` (optional) builds the body of that role instead of the object's own ("cut" or "fill").
bool BuildObjectBodies(const StoredElement& object, double storyLevel, const std::vector<LibBodyItem>& items,
                       const EarthworkGround& ground, std::vector<ModelBody>* bodies, std::string* why,
                       const std::u16string* role = nullptr);

// The plan of a strip's deck (its left edge, then its right edge back) in the model's coordinates; false (and no
// ring) when the object carries no strip or its edges cannot be read.
bool DeckOutlineOf(const StoredElement& object, const std::vector<LibBodyItem>& items,
                   std::vector<std::pair<double, double>>* ring);
