#include "model3d/GroundReads.hpp"

#include "model3d/PlanRings.hpp"

#include <algorithm>
#include <cstring>

namespace {
std::vector<EarthworkReach> OthersMeeting(const ReadRegion& read, const std::vector<EarthworkReach>& others) {
    std::vector<EarthworkReach> met;
    for (const EarthworkReach& o : others)
        if (read.Meets(o.box)) met.push_back(o);
    return met;
}

bool SameLink(const EarlierLink& a, const EarlierLink& b) {
    return std::memcmp(&a.op, &b.op, sizeof a.op) == 0 && a.operation == b.operation && a.model == b.model;
}

// Whether a body of `link` comes within `spread` of the region.
bool Touches(const EarlierLink& link, const ReadRegion& read, double spread) {
    for (const ModelBody& b : link.model->bodies) {
        if (b.vertices.empty()) continue;
        const PlanBox box = BoxOf(b.vertices);
        if (read.Meets({box.xMin - spread, box.yMin - spread, box.xMax + spread, box.yMax + spread})) return true;
    }
    return false;
}

// The links of one list that the other lacks (the same operator and model), touching the region.
bool ChangedTouch(const std::vector<EarlierLink>& from, const std::vector<EarlierLink>& other, const ReadRegion& read,
                  double spread) {
    for (const EarlierLink& l : from) {
        const bool kept = std::any_of(other.begin(), other.end(), [&](const EarlierLink& o) { return SameLink(l, o); });
        if (!kept && Touches(l, read, spread)) return true;
    }
    return false;
}
}  // namespace

void NoteOthers(const EarthworkGround& ground, GroundReads* reads) {
    reads->reachCut = EarthworkReachHeight(ground, true);
    reads->reachFill = EarthworkReachHeight(ground, false);
    reads->othersMet = OthersMeeting(reads->othersRead, ground.others);
}

bool LinksNear(const std::vector<PlanBox>& boxes, const std::vector<EarlierLink>& links) {
    for (const PlanBox& own : boxes)
        for (const EarlierLink& link : links)
            for (const ModelBody& b : link.model->bodies)
                if (!b.vertices.empty() && BoxOf(b.vertices).Meets(own)) return true;
    return false;
}

double TriangleSpread(const Surface& surface) {
    double spread = 0.0;
    for (const auto& t : surface.triangles) {
        const ModelPoint &a = surface.points[size_t(t[0])], &b = surface.points[size_t(t[1])],
                         &c = surface.points[size_t(t[2])];
        spread = std::max({spread, std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x}),
                           std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y})});
    }
    return spread;
}

bool ReadsHold(const GroundReads& kept, const EarthworkGround& ground, const std::vector<EarlierLink>& earlier) {
    if (EarthworkReachHeight(ground, true) != kept.reachCut || EarthworkReachHeight(ground, false) != kept.reachFill)
        return false;
    if (!(OthersMeeting(kept.othersRead, ground.others) == kept.othersMet)) return false;
    if (LinksNear(kept.ownBoxes, earlier) != kept.near) return false;
    // Built on the mesh's own surface, the bodies read no earlier link; built again, they read the ground the links
    // leave where they visited it, which a link changes only on the triangles under its bodies.
    return !kept.near ||
        (!ChangedTouch(kept.earlier, earlier, kept.metRead, kept.spread) &&
         !ChangedTouch(earlier, kept.earlier, kept.metRead, kept.spread));
}
