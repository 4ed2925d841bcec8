#include "model3d/ObjectBodies.hpp"

#include "model3d/ObjectParams.hpp"
#include "model3d/PlatformBody.hpp"
#include "model3d/StripBody.hpp"
#include "model3d/SurfaceHeight.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFar = 1e4;  // a platform this far above or below every ground is a typing slip

enum class Role { Cut, Fill, None };

// Plan coordinates relative to an origin near the object: projected coordinates (10^5 to 10^7 m) leave a double
// a few nanometres, which the planes through them and the tests between them would lose. The origin is the object's
// position in whole metres, so that a coordinate less it is exact; bodies are moved back as they leave.
struct Frame {
    double x = 0.0, y = 0.0;
    API_ObjectType placement = {};  // the object's, its position relative to the origin
    static Frame Of(const API_ObjectType& o, bool local) {
        Frame f;
        f.placement = o;
        if (!local) return f;
        f.x = std::round(o.pos.x), f.y = std::round(o.pos.y);
        f.placement.pos.x -= f.x, f.placement.pos.y -= f.y;
        return f;
    }
    std::vector<PlanRing> Local(const std::vector<PlanRing>& rings) const {
        std::vector<PlanRing> out = rings;
        for (PlanRing& r : out)
            for (ModelPoint& p : r.points) p.x -= x, p.y -= y;
        return out;
    }
};

// What every earthwork body reads: the object, its level in the model, the body it carries, the ground (its outline
// in the frame's coordinates), the part's lines (the words that go with a body) and the obstacles that stop it.
struct Earthwork {
    const StoredElement& object;
    double base = 0.0;
    Role role = Role::Cut;
    const EarthworkGround& ground;
    const std::vector<LibBodyItem>& items;
    Frame frame;
    std::vector<PlanRing> outline;
    std::vector<std::vector<ModelPoint>> obstacles;
};

// The ground's extreme over a region (in the frame's coordinates): the terrain's, past what another earthwork whose
// reach meets it may leave.
GroundExtreme ExtremeOf(const EarthworkGround& ground, const Frame& frame) {
    return [&ground, &frame](std::vector<std::pair<double, double>> region, bool highest, double* z) {
        for (auto& p : region) p.first += frame.x, p.second += frame.y;
        if (!ground.mesh->extremes.Over(ground.mesh->surface, *ground.mesh->index, region, highest, z)) return false;
        PlanBox box = {region[0].first, region[0].second, region[0].first, region[0].second};
        for (const auto& p : region)
            box = {std::min(box.xMin, p.first), std::min(box.yMin, p.second), std::max(box.xMax, p.first),
                   std::max(box.yMax, p.second)};
        if (ground.othersRead != nullptr) ground.othersRead->Add(box);
        for (const EarthworkReach& o : ground.others)
            if (o.box.Meets(box) && o.adds == highest) *z = highest ? std::max(*z, o.high) : std::min(*z, o.low);
        return true;
    };
}

// The terrain (in the frame's coordinates) that the slopes meet, as the earlier earthworks leave it: where a slope
// first meets it, it ends, and the body ends at its outline.
EnvelopeGround TrianglesOf(const EarthworkGround& ground, const Earthwork& e) {
    const Frame& frame = e.frame;
    EnvelopeGround g;
    g.outline = e.outline;
    // The grid the body's points are rounded to: one for every body on the terrain (a cut's deck and a fill's are one
    // surface to the bit), coarse enough for the model's coordinates wherever on the terrain a body reaches.
    g.origin = std::max(std::abs(frame.x), std::abs(frame.y));
    for (const PlanRing& r : e.outline)
        for (const ModelPoint& p : r.points)
            g.origin = std::max({g.origin, std::abs(p.x + frame.x), std::abs(p.y + frame.y)});
    const MeshSurfaceModel& met = ground.met != nullptr ? *ground.met : *ground.mesh;
    ReadRegion* read = ground.met != nullptr ? ground.metRead : nullptr;
    g.near = [&met, &frame, read](double x0, double y0, double x1, double y1, const EnvelopeGround::Visit& visit) {
        const Surface& s = met.surface;
        const PlanBox box = {x0 + frame.x, y0 + frame.y, x1 + frame.x, y1 + frame.y};
        if (read != nullptr) read->Add(box);
        met.index->ForTrianglesNear(box, [&](size_t t) {
            std::array<ModelPoint, 3> corners;
            for (size_t k = 0; k < 3; ++k) {
                corners[k] = s.points[size_t(s.triangles[t][k])];
                corners[k].x -= frame.x, corners[k].y -= frame.y;
            }
            visit(corners);
        });
    };
    return g;
}

// The tangent of a slope angle strictly between 0 and 90 degrees.
bool SlopeTangent(const StoredElement& object, const std::string& name, double* tangent, std::string* why) {
    double a = 0.0;
    if (!ObjectNumber(object, name, &a, why)) return false;
    if (!(a > 1e-6 && a < kPi / 2 - 1e-6)) {
        *why = "the slope angle " + name + " is not between 0 and 90 degrees";
        return false;
    }
    *tangent = std::tan(a);
    return true;
}

// A platform's plane from its `platform` line and, for a sloped one, its `incline` line.
bool ReadPlatform(const StoredElement& object, const API_ObjectType& o, double base, const LibBodyItem& item,
                  const LibBodyItem* incline, PlatformPlane* plane, std::string* why) {
    std::vector<std::vector<double>> rows;
    if (!ObjectRows(object, item.params[0], 2, &rows, why)) return false;
    plane->outline = ObjectPoints(o, rows, 0, rows.size());
    if (plane->outline.size() < 3) {
        *why = "the outline " + item.params[0] + " has fewer than three points";
        return false;
    }
    double level = 0.0;
    if (!ObjectNumber(object, item.params[1], &level, why)) return false;
    plane->level = base + level;
    plane->x0 = plane->outline[0].x, plane->y0 = plane->outline[0].y;
    if (incline == nullptr) return true;
    double x = 0.0, y = 0.0, slope = 0.0, direction = 0.0;
    if (!ObjectNumber(object, incline->params[0], &x, why) || !ObjectNumber(object, incline->params[1], &y, why) ||
        !ObjectNumber(object, incline->params[2], &slope, why) ||
        !ObjectNumber(object, incline->params[3], &direction, why))
        return false;
    if (!(slope >= 0.0 && slope < kPi / 2 - 1e-6)) {
        *why = "the platform's slope " + incline->params[2] + " is not from 0 up to 90 degrees";
        return false;
    }
    const ModelPoint origin = PlaceObjectPoint(o, x, y, 0.0);
    plane->x0 = origin.x, plane->y0 = origin.y;
    // The direction turns with the object and mirrors with it; the platform falls towards it.
    const double d = (o.reflected ? kPi - direction : direction) + o.angle, g = std::tan(slope);
    plane->gx = -g * std::cos(d), plane->gy = -g * std::sin(d);
    return true;
}

bool PlatformBodies(const Earthwork& e, const LibBodyItem& item, std::vector<ModelBody>* bodies, std::string* why) {
    const EarthworkGround& ground = e.ground;
    PlatformPlane plane;
    double rise = 0.0;
    if (!ReadPlatform(e.object, e.frame.placement, e.base, item, BodyItemOf(e.items, LibBodyItem::Kind::Incline),
                      &plane, why) ||
        !SlopeTangent(e.object, item.params[e.role == Role::Cut ? 2 : 3], &rise, why))
        return false;
    if (std::hypot(plane.gx, plane.gy) >= rise) {
        *why = "the platform is as steep as its side slopes or steeper";
        return false;
    }
    for (const ModelPoint& p : plane.outline)
        if (!InsideRings(e.outline, p.x, p.y)) {
            *why = "the outline " + item.params[0] + " reaches off the terrain";
            return false;
        }
    const double zMin = ground.mesh->zMin, zMax = ground.mesh->zMax;
    double low = 1e300, high = -1e300;
    for (const ModelPoint& p : plane.outline) {
        low = std::min(low, plane.At(p.x, p.y));
        high = std::max(high, plane.At(p.x, p.y));
    }
    if (!(high > zMin - kFar && low < zMax + kFar)) {
        *why = "the platform lies more than 10 km off the terrain's heights";
        return false;
    }
    const bool cut = e.role == Role::Cut;
    const double reach = EarthworkReachHeight(ground, cut);
    if (cut ? low >= reach - 1.0 : high <= reach + 1.0) return true;  // nothing to cut or fill
    ModelBody body;
    const EnvelopeGround meets = TrianglesOf(ground, e);
    if (!BuildPlatformBody(plane, rise, cut, reach, ExtremeOf(ground, e.frame), &meets, e.obstacles, &body, why))
        return false;
    if (!body.vertices.empty()) bodies->push_back(std::move(body));
    return true;
}
// An edge of a strip: its rows placed, a height of 0 being no height known (the ground's is taken there).
bool ReadEdge(const StoredElement& object, const Frame& frame, double base, const std::string& name,
              const EarthworkGround& ground, std::vector<ModelPoint>* edge, std::string* why) {
    std::vector<std::vector<double>> rows;
    if (!ObjectRows(object, name, 3, &rows, why)) return false;
    const API_ObjectType& o = frame.placement;
    edge->clear();
    for (const std::vector<double>& r : rows) {
        if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2])) {
            *why = "the edge " + name + " holds a value that is not a number";
            return false;
        }
        ModelPoint p = PlaceObjectPoint(o, r[0], r[1], base + r[2]);
        if (r[2] == 0.0 &&
            !SurfaceHeightAt(ground.mesh->surface, *ground.mesh->index, p.x + frame.x, p.y + frame.y, &p.z)) {
            *why = "the edge " + name + " reaches off the terrain";
            return false;
        }
        edge->push_back(p);
    }
    return true;
}

// A strip's sides: its edges and, for a `strip` item, its slopes; a `walk` has upright sides and its cut's
// surface lies its thickness under the edges.
bool ReadSides(const StoredElement& object, const Frame& frame, double base, const LibBodyItem& item, bool cut,
               const EarthworkGround& ground, StripSides* sides, std::string* why) {
    if (!ReadEdge(object, frame, base, item.params[0], ground, &sides->left, why) ||
        !ReadEdge(object, frame, base, item.params[1], ground, &sides->right, why))
        return false;
    if (item.kind == LibBodyItem::Kind::Strip)
        return SlopeTangent(object, item.params[cut ? 2 : 4], &sides->leftRise, why) &&
            SlopeTangent(object, item.params[cut ? 3 : 5], &sides->rightRise, why);
    double thickness = 0.0;
    if (!ObjectNumber(object, item.params[2], &thickness, why)) return false;
    if (!(thickness > 0.0 && thickness < kFar)) {
        *why = "the thickness " + item.params[2] + " is not above 0 and below 10 km";
        return false;
    }
    sides->upright = true;
    for (std::vector<ModelPoint>* edge : {&sides->left, &sides->right})
        for (ModelPoint& p : *edge) p.z -= cut ? thickness : 0.0;
    return true;
}

bool StripBodies(const Earthwork& e, const LibBodyItem& item, std::vector<ModelBody>* bodies, std::string* why) {
    const EarthworkGround& ground = e.ground;
    const bool cut = e.role == Role::Cut;
    StripSides sides;
    if (!ReadSides(e.object, e.frame, e.base, item, cut, ground, &sides, why)) return false;
    // A mirrored object's left edge runs on the right.
    if (e.object.record.Get().object.reflected)
        std::swap(sides.left, sides.right), std::swap(sides.leftRise, sides.rightRise);
    for (const std::vector<ModelPoint>* edge : {&sides.left, &sides.right})
        for (const ModelPoint& p : *edge)
            if (!InsideRings(e.outline, p.x, p.y)) {
                *why = "the strip reaches off the terrain";
                return false;
            }
    ModelBody body;
    const EnvelopeGround meets = TrianglesOf(ground, e);
    if (!BuildStripBody(sides, EarthworkReachHeight(ground, cut), ExtremeOf(ground, e.frame), &meets, cut, e.obstacles,
                        &body, why))
        return false;
    if (!body.vertices.empty()) bodies->push_back(std::move(body));
    return true;
}
// The obstacles' paths: several polylines in one array, row j holding path j's points as x, y, z triples. A path
// is open (a wall's line); one that ends where it starts runs round.
bool ReadObstacles(const StoredElement& object, const API_ObjectType& o, const LibBodyItem& item,
                   std::vector<std::vector<ModelPoint>>* paths, std::string* why) {
    std::vector<std::vector<double>> counts, rows;
    if (!ObjectRows(object, item.params[0], 1, &counts, why) || !ObjectRows(object, item.params[1], 3, &rows, why))
        return false;
    for (size_t j = 0; j < counts.size() && j < rows.size(); ++j) {
        const double c = counts[j][0];
        if (!(c >= 0.0) || c * 3 > double(rows[j].size())) {
            *why = "obstacle " + std::to_string(j + 1) + " counts more points than its row holds";
            return false;
        }
        std::vector<std::vector<double>> triples;
        for (size_t k = 0; k < size_t(c); ++k) {
            if (!std::isfinite(rows[j][3 * k]) || !std::isfinite(rows[j][3 * k + 1])) {
                *why = "obstacle " + std::to_string(j + 1) + " holds a value that is not a number";
                return false;
            }
            triples.push_back({rows[j][3 * k], rows[j][3 * k + 1], 0.0});
        }
        std::vector<ModelPoint> path;
        for (const ModelPoint& p : ObjectPoints(o, triples, 0, triples.size()))
            if (path.empty() || p.x != path.back().x || p.y != path.back().y) path.push_back(p);
        if (path.size() >= 2) paths->push_back(std::move(path));
    }
    return true;
}

using EarthworkBuilder = bool (*)(const Earthwork&, const LibBodyItem&, std::vector<ModelBody>*, std::string*);

// The builder of an earthwork's word (library/BodyWords.hpp), null for the others.
// A strip and a walk share their builder: their two cases are alike by design.
LODRAVIX_BODY_BUILDERS(Earthwork, EarthworkBuilder)  // NOLINT(bugprone-branch-clone)
}  // namespace

double EarthworkReachHeight(const EarthworkGround& ground, bool cut) {
    double zMin = ground.mesh->zMin, zMax = ground.mesh->zMax;
    for (const EarthworkReach& o : ground.others) {
        if (cut && o.adds) zMax = std::max(zMax, o.high);
        if (!cut && !o.adds) zMin = std::min(zMin, o.low);
    }
    return cut ? zMax + 1.0 : zMin - 1.0;
}

bool EarthworkReachOf(const StoredElement& object, double storyLevel, const std::vector<LibBodyItem>& items,
                      const EarthworkGround& ground, bool adds, EarthworkReach* reach) {
    const LibBodyItem *platform = nullptr, *incline = nullptr, *strip = nullptr;
    for (const LibBodyItem& item : items) {
        if (item.kind == LibBodyItem::Kind::Platform) platform = &item;
        if (item.kind == LibBodyItem::Kind::Incline) incline = &item;
        if (item.kind == LibBodyItem::Kind::Strip || item.kind == LibBodyItem::Kind::Walk) strip = &item;
    }
    if ((platform == nullptr && strip == nullptr) || ground.mesh == nullptr) return false;
    std::string why;
    const double base = storyLevel + object.record.Get().object.level;
    const Frame frame = Frame::Of(object.record.Get().object, false);
    std::vector<ModelPoint> points;
    double tangent = 0.0, depth = 0.0;  // the gentlest slope; how far a walk's cut lies under its edges
    if (platform != nullptr) {
        PlatformPlane plane;
        if (!ReadPlatform(object, frame.placement, base, *platform, incline, &plane, &why) ||
            !SlopeTangent(object, platform->params[adds ? 3 : 2], &tangent, &why))
            return false;
        for (const ModelPoint& p : plane.outline) points.push_back({p.x, p.y, plane.At(p.x, p.y)});
    } else {
        std::vector<ModelPoint> left, right;
        if (!ReadEdge(object, frame, base, strip->params[0], ground, &left, &why) ||
            !ReadEdge(object, frame, base, strip->params[1], ground, &right, &why))
            return false;
        points = left;
        points.insert(points.end(), right.begin(), right.end());
        double t2 = 0.0;
        if (strip->kind == LibBodyItem::Kind::Strip) {
            if (!SlopeTangent(object, strip->params[adds ? 4 : 2], &tangent, &why) ||
                !SlopeTangent(object, strip->params[adds ? 5 : 3], &t2, &why))
                return false;
            tangent = std::min(tangent, t2);
        } else if (!adds && !ObjectNumber(object, strip->params[2], &depth, &why)) {
            return false;
        }
    }
    if (points.empty()) return false;
    reach->low = reach->high = points[0].z;
    for (const ModelPoint& p : points) reach->low = std::min(reach->low, p.z), reach->high = std::max(reach->high, p.z);
    reach->low -= std::max(depth, 0.0);
    reach->adds = adds;
    const double zMin = ground.mesh->zMin, zMax = ground.mesh->zMax;
    // As far as its slopes can run before they are clear of the terrain's heights.
    const double d =
        tangent > 0.0 ? std::max(0.0, adds ? reach->high - zMin + 1.0 : zMax + 1.0 - reach->low) / tangent : 0.0;
    const PlanBox box = BoxOf(points);
    reach->box = {box.xMin - d, box.yMin - d, box.xMax + d, box.yMax + d};
    return std::isfinite(reach->low) && std::isfinite(reach->high) && std::isfinite(d);
}

bool BuildObjectBodies(const StoredElement& object, double storyLevel, const std::vector<LibBodyItem>& items,
                       const EarthworkGround& ground, std::vector<ModelBody>* bodies, std::string* why,
                       const std::u16string* asRole) {
    bodies->clear();
    Role role = Role::Cut;
    const LibBodyItem* body = nullptr;
    for (const LibBodyItem& item : items) {
        if (item.kind == LibBodyItem::Kind::Role) {
            std::u16string text;
            if (asRole != nullptr)
                text = *asRole;
            else if (!ObjectText(object, item.params[0], &text, why))
                return false;
            role = text == u"fill" ? Role::Fill : text == u"result" ? Role::None : Role::Cut;
        }
        if (body == nullptr && BuilderOf(item.kind) != nullptr) body = &item;
    }
    if (role == Role::None || body == nullptr) return true;
    if (ground.mesh == nullptr || ground.outline.empty() || ground.mesh->surface.points.empty()) {
        *why = "no terrain is linked to it, so its slopes meet no ground";
        return false;
    }
    const Frame frame = Frame::Of(object.record.Get().object, true);
    Earthwork e{
        object, storyLevel + object.record.Get().object.level, role, ground, items, frame, frame.Local(ground.outline),
        {}};
    const LibBodyItem* obstacle = BodyItemOf(items, LibBodyItem::Kind::Obstacle);
    if ((obstacle != nullptr && !ReadObstacles(object, frame.placement, *obstacle, &e.obstacles, why)) ||
        !BuilderOf(body->kind)(e, *body, bodies, why))
        return false;
    for (ModelBody& b : *bodies)
        for (ModelPoint& p : b.vertices) p.x += frame.x, p.y += frame.y;
    return true;
}

bool DeckOutlineOf(const StoredElement& object, const std::vector<LibBodyItem>& items,
                   std::vector<std::pair<double, double>>* ring) {
    ring->clear();
    const LibBodyItem* strip = BodyItemOf(items, LibBodyItem::Kind::Strip);
    if (strip == nullptr) strip = BodyItemOf(items, LibBodyItem::Kind::Walk);
    if (strip == nullptr) return false;
    const API_ObjectType& o = object.record.Get().object;
    for (int side = 0; side < 2; ++side) {
        std::vector<std::vector<double>> rows;
        std::string why;
        if (!ObjectRows(object, strip->params[size_t(side)], 3, &rows, &why)) return false;
        std::vector<std::pair<double, double>> edge;
        for (const std::vector<double>& r : rows) {
            const ModelPoint p = PlaceObjectPoint(o, r[0], r[1], 0.0);
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            edge.push_back({p.x, p.y});
        }
        if (side == 1) std::reverse(edge.begin(), edge.end());
        ring->insert(ring->end(), edge.begin(), edge.end());
    }
    return ring->size() >= 3;
}
