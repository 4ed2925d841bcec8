#include "model3d/EarthworkChain.hpp"

#include "APIInteraction.hpp"
#include "model3d/BodyShape.hpp"
#include "model3d/ClosedTriangles.hpp"
#include "model3d/ExactSolid.hpp"
#include "model3d/PlanRings.hpp"
#include "model3d/PlanStrips.hpp"
#include "model3d/PolygonHeight.hpp"
#include "model3d/SolidBooleans.hpp"
#include "model3d/Surface.hpp"
#include "model3d/SurfaceSolid.hpp"
#include "model3d/TerrainColumns.hpp"
#include "ParallelRanges.hpp"
#include "project/Guids.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace {
using ET = ExactKernel::FT::ET;
using SolidPtr = std::shared_ptr<const ExactSolid>;

bool SameBodies(const std::vector<ModelBody>& a, const std::vector<ModelBody>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameBody(a[i], b[i])) return false;
    return true;
}

bool SameStep(const LinkStep& a, const LinkStep& b) {
    return a.operation == b.operation && SameBodies(a.bodies, b.bodies) && SameBodies(a.clips, b.clips);
}

// The shapes of a step's bodies and clips after its operation, with their counts; false when a body has none.
bool StepShape(const LinkStep& step, std::vector<double>* out) {
    out->assign({double(step.operation), double(step.bodies.size()), double(step.clips.size())});
    std::vector<double> shape;
    for (const std::vector<ModelBody>* list : {&step.bodies, &step.clips})
        for (const ModelBody& b : *list) {
            if (!ShapeOf(b, &shape)) return false;
            out->push_back(double(shape.size()));
            out->insert(out->end(), shape.begin(), shape.end());
        }
    return true;
}

bool SameShape(const LinkStep& a, const LinkStep& b) {
    if (SameStep(a, b)) return true;
    std::vector<double> sa, sb;
    return a.operation == b.operation && StepShape(a, &sa) && StepShape(b, &sb) && sa == sb;
}

// The level past both solids' extent that an extrusion reaches, above or below.
double LevelPast(const ExactSolid& a, const ExactSolid& b, Extrusion direction) {
    double aMin, aMax, bMin, bMax;
    SolidZRange(a, &aMin, &aMax);
    SolidZRange(b, &bMin, &bMax);
    return direction == Extrusion::Upward ? std::max(aMax, bMax) + 10.0 : std::min(aMin, bMin) - 10.0;
}

// How far a body is moved into the ground when its exact join would leave a pinch: a nanometre.
constexpr double kNudge = 1e-9;

// The solid after one link: each of the operator's bodies added, or taken away with all above or below it.
// `bodyFault` tells a body that is no solid from an operation that cannot be computed. An empty solid (an island
// whose bodies meet no column) takes a body added as it is.
GSErrCode ApplyStep(const LinkStep& step, ExactSolid* solid, std::string* why, bool* bodyFault) {
    *bodyFault = false;
    const auto notClosed = [&] {
        *why = "a body of " + GuidText(step.operatorGuid) + " is not closed";
        *bodyFault = true;
        return APIERR_GENERAL;
    };
    const auto crossing = [&] {
        *why = "a body of " + GuidText(step.operatorGuid) + " crosses itself";
        *bodyFault = true;
        return APIERR_GENERAL;
    };
    for (const ModelBody& b : step.bodies) {
        ExactSolid body;
        if (!SolidFromBody(b, &body)) return notClosed();
        // The operations take only solids whose boundary meets itself nowhere; others would corrupt the result.
        if (SelfIntersects(body)) return crossing();
        // The result replaces the solid in place: only the faces the body meets are rebuilt.
        bool ok = true;
        if (step.operation == APISolid_Add) {
            for (const ModelBody& c : step.clips) {
                ExactSolid clip, below;
                if (!SolidFromBody(c, &clip)) return notClosed();
                if (Extruded(clip, Extrusion::Downward, LevelPast(body, clip, Extrusion::Downward), &below)) {
                    if (SelfIntersects(below)) return crossing();
                    ok = ok && Combine(body, below, SolidOperation::Difference, body);
                }
            }
            if (ok && solid->number_of_faces() == 0)
                *solid = std::move(body);
            else
                ok = ok && Combine(*solid, body, SolidOperation::Union, *solid, -kNudge);
        } else {
            const Extrusion direction =
                step.operation == APISolid_SubtractUpwards ? Extrusion::Upward : Extrusion::Downward;
            ExactSolid swept;
            ok = Extruded(body, direction, LevelPast(*solid, body, direction), &swept);
            // A body that overhangs itself sweeps a boundary that crosses itself.
            if (ok && SelfIntersects(swept)) return crossing();
            ok = ok &&
                (solid->number_of_faces() == 0 ||
                 Combine(*solid, swept, SolidOperation::Difference, *solid,
                         direction == Extrusion::Upward ? -kNudge : kNudge));
        }
        if (!ok) {
            *why = "the solid operation with " + GuidText(step.operatorGuid) + " cannot be computed";
            return APIERR_GENERAL;
        }
    }
    return NoError;
}

}  // namespace

bool StepTakeable(const LinkStep& step) {
    for (const ModelBody& b : step.bodies) {
        ExactSolid body;
        if (!SolidFromBody(b, &body) || SelfIntersects(body)) return false;
        if (step.operation == APISolid_Add) {
            for (const ModelBody& c : step.clips) {
                ExactSolid clip, below;
                if (!SolidFromBody(c, &clip)) return false;
                if (Extruded(clip, Extrusion::Downward, LevelPast(body, clip, Extrusion::Downward), &below) &&
                    SelfIntersects(below))
                    return false;
            }
        } else {
            const Extrusion direction =
                step.operation == APISolid_SubtractUpwards ? Extrusion::Upward : Extrusion::Downward;
            ExactSolid swept;
            if (!Extruded(body, direction, LevelPast(body, body, direction), &swept) || SelfIntersects(swept))
                return false;
        }
    }
    return true;
}

namespace {
// The solid of a part of a terrain's columns. Its boundary is closed, oriented outward, and meets itself nowhere
// by construction, so it goes into the mesh as it is, its quads cut in two; false if it does not.
bool SolidOfPart(const TerrainColumns::Part& part, ExactSolid* out) {
    ExactSolid solid;
    solid.reserve(ExactSolid::size_type(part.points.size()), ExactSolid::size_type(part.polygons.size() * 5),
                  ExactSolid::size_type(part.polygons.size() * 2));
    for (const ModelPoint& p : part.points) solid.add_vertex(ExactPoint(p.x, p.y, p.z));
    std::vector<std::array<uint32_t, 3>> triangles;
    triangles.reserve(part.polygons.size() * 2);
    for (const std::vector<size_t>& ring : part.polygons)
        for (size_t k = 1; k + 1 < ring.size(); ++k)
            triangles.push_back({uint32_t(ring[0]), uint32_t(ring[k]), uint32_t(ring[k + 1])});
    if (!AddClosedTriangles(triangles, solid)) {
        const auto v = [](uint32_t i) { return ExactSolid::Vertex_index(i); };
        for (const std::array<uint32_t, 3>& t : triangles)
            if (solid.add_face(v(t[0]), v(t[1]), v(t[2])) == ExactSolid::null_face()) return false;
        if (!CGAL::is_closed(solid)) return false;
    }
    *out = std::move(solid);
    return true;
}

// The plan box of each face of each body a step brings (of the whole body when its faces cannot be read): what a
// body or its extrusion takes lies over its faces, and a road's body over one box would take most of a terrain.
std::vector<PlanBox> BoxesOf(const LinkStep& step) {
    std::vector<PlanBox> boxes;
    for (const ModelBody& b : step.bodies) {
        if (b.vertices.empty()) continue;
        const size_t first = boxes.size();
        bool read = !b.pgons.empty();
        std::vector<ModelPoint> ring;
        for (const auto& pg : b.pgons) {
            if (!read) break;
            ring.clear();
            for (int32_t e = pg.first; e <= pg.second && read; ++e) {
                read = e >= 1 && size_t(e) <= b.pedges.size();
                const int32_t edge = read ? b.pedges[size_t(e - 1)] : 0;
                read = read && edge != 0 && size_t(std::abs(edge)) <= b.edges.size();
                if (!read) break;
                const auto& ends = b.edges[size_t(std::abs(edge) - 1)];
                const int32_t v = edge > 0 ? ends.first : ends.second;
                read = v >= 1 && size_t(v) <= b.vertices.size();
                if (read) ring.push_back(b.vertices[size_t(v - 1)]);
            }
            read = read && !ring.empty();
            if (read) StripBoxes(ring, &boxes);
        }
        if (!read) {
            boxes.resize(first);
            boxes.push_back(BoxOf(b.vertices));
        }
    }
    return boxes;
}

using PointKey = std::array<double, 3>;

// A point of a solid as a double triple, and whether the doubles are its exact coordinates.
bool AsDoubles(const ExactPoint& p, PointKey* out) {
    const auto approx = CGAL::approx(p);
    bool exact = true;
    for (int k = 0; k < 3; ++k) {
        exact = exact && approx[k].inf() == approx[k].sup();
        (*out)[size_t(k)] = CGAL::to_double(approx[k]);
    }
    return exact;
}

// Of one solid, once asked: close bounds of its volume (its exact volume once the bounds could not tell).
struct Measure {
    std::optional<VolumeBounds> bounds;
};

// The rounded volume of the solids and `rest` together: from their bounds when all the numbers between round
// alike, else exactly (each solid's bounds then become its volume). The same number as the volume of one solid
// holding them all.
double SumRounded(const std::vector<std::pair<const ExactSolid*, Measure*>>& terms, const ET& rest) {
    ET low = rest, high = rest;
    for (const auto& [solid, m] : terms) {
        if (!m->bounds) m->bounds = VolumeBoundsOf(*solid);
        low += m->bounds->low;
        high += m->bounds->high;
    }
    if (const std::optional<double> v = SharedRounding(low, high)) return *v;
    ET exact = rest;
    for (const auto& [solid, m] : terms) {
        if (m->bounds->low != m->bounds->high) {
            const ET e = ExactVolume(*solid);
            m->bounds = VolumeBounds{e, e};
        }
        exact += m->bounds->low;
    }
    return RoundedVolume(exact);
}

double FloorOf(const SurfaceSolid* surface, const ModelBody* body, int32_t surfaceVertices) {
    double floorZ = -1e300;
    if (surface != nullptr) {
        // Every vertex after the surface's is the floor's, at its level.
        if (surface->VertexCount() > size_t(std::max(surfaceVertices, 0))) floorZ = surface->FloorZ();
        return floorZ;
    }
    const std::vector<ModelPoint>& vertices = body->vertices;
    for (size_t v = size_t(std::max(surfaceVertices, 0)); v < vertices.size(); ++v)
        floorZ = v == size_t(surfaceVertices) ? vertices[v].z : std::min(floorZ, vertices[v].z);
    return floorZ;
}
}  // namespace

// What a link reaches of a terrain's columns: its bodies' face boxes, their extent, and the columns near them.
struct EarthworkChain::Reach {
    std::vector<PlanBox> boxes;
    PlanBox bound = {0, 0, 0, 0};
    bool any = false;                     // a box with a finite extent
    bool unbounded = false;               // a box without one: it may meet anything
    std::vector<int32_t> columns;         // the top triangles near the boxes, ascending
    std::shared_ptr<PlanBoxCells> cells;  // the boxes filed, once asked

    // The reach of a step's bodies over `columns`.
    static Reach Of(const TerrainColumns& columns, const LinkStep& step) {
        Reach r;
        r.boxes = BoxesOf(step);
        for (const PlanBox& b : r.boxes) {
            if (!(b.xMin <= b.xMax && b.yMin <= b.yMax)) continue;
            if (!std::isfinite(b.xMin) || !std::isfinite(b.xMax) || !std::isfinite(b.yMin) || !std::isfinite(b.yMax)) {
                r.unbounded = true;
                continue;
            }
            r.bound = r.any ? PlanBox{std::min(r.bound.xMin, b.xMin), std::min(r.bound.yMin, b.yMin),
                                      std::max(r.bound.xMax, b.xMax), std::max(r.bound.yMax, b.yMax)}
                            : b;
            r.any = true;
        }
        std::vector<char> held;
        if (columns.HeldNear(r.boxes, &held))
            for (size_t t = 0; t < held.size(); ++t)
                if (held[t] != 0) r.columns.push_back(int32_t(t));
        return r;
    }
    // Whether a box of one meets a box of the other (what lies beyond the terrain's columns meets so).
    bool Meets(Reach& other) {
        if (unbounded || other.unbounded) return true;
        if (!any || !other.any || !bound.Meets(other.bound)) return false;
        if (!cells) cells = std::make_shared<PlanBoxCells>(boxes);
        for (const PlanBox& b : other.boxes)
            if (cells->Meets(b)) return true;
        return false;
    }
};

// A group of links whose columns lie apart from every other group's: their part of the columns (closed, and
// touching no other island's part) and the solids after each of their steps.
struct EarthworkChain::Island {
    std::vector<char> held;  // its part: per top triangle (all clear when its bodies meet no column; whole: none)
    std::vector<LinkStep> steps;
    std::vector<Reach> reaches;         // per step (on a part)
    std::vector<SolidPtr> solids;       // [0] the part, [k] after steps[k - 1]
    std::vector<std::string> failures;  // per step: why the operations could not take it (empty: taken)
    std::vector<Measure> volumes;       // per solid
};

// The solids are either whole (the base and what each link made of it: one island) or, when the base is a
// terrain's columns, islands of the columns near the links' bodies: the bodies meet no other column, so the
// volume is that of the islands' parts plus, exactly, that of the columns left out.
struct EarthworkChain::Chain {
    BaseSolid base;
    double floorZ = -1e300;  // the base's floor: what lies there and looks no way up is no surface
    bool partial = false;
    std::vector<Island> islands;
    // Each kept link in link order: its island and its place there.
    std::vector<std::pair<uint32_t, uint32_t>> order;
    size_t active = 0;             // the links the latest run asked for: the first of `order`
    std::vector<char> held;        // partial: the union of the islands' parts
    ET restVolume = 0;             // partial: of the columns in no part, exact
    std::optional<double> volume;  // of the active links, once asked

    const LinkStep& StepAt(size_t i) const { return islands[order[i].first].steps[order[i].second]; }
    // Per island, how many of its steps the first m links hold.
    std::vector<size_t> UpTo(size_t m) const {
        std::vector<size_t> upTo(islands.size(), 0);
        for (size_t i = 0; i < m && i < order.size(); ++i) upTo[order[i].first] = order[i].second + 1;
        return upTo;
    }
    // The rounded volume with each island at its solid upTo[i]; `instead` replaces one island's solid.
    double VolumeWith(const std::vector<size_t>& upTo, size_t island = SIZE_MAX, const ExactSolid* instead = nullptr,
                      Measure* insteadMeasure = nullptr) {
        std::vector<std::pair<const ExactSolid*, Measure*>> terms;
        for (size_t i = 0; i < islands.size(); ++i) {
            if (i == island)
                terms.emplace_back(instead, insteadMeasure);
            else
                terms.emplace_back(islands[i].solids[upTo[i]].get(), &islands[i].volumes[upTo[i]]);
        }
        return SumRounded(terms, partial ? restVolume : ET(0));
    }
    double ActiveVolume() {
        if (!volume) volume = VolumeWith(UpTo(active));
        return *volume;
    }
};

EarthworkChain::EarthworkChain() = default;
EarthworkChain::~EarthworkChain() = default;

const void* EarthworkChain::BaseSolid::Key() const {
    return surface ? static_cast<const void*>(surface.get()) : static_cast<const void*>(body.get());
}

bool EarthworkChain::BaseSolid::Same(const BaseSolid& other) const {
    if (Key() == other.Key()) return Key() != nullptr;
    if (surface && other.surface) return SurfaceSolid::Same(*surface, *other.surface);
    return body && other.body && SameBody(*body, *other.body);
}

namespace {
// A step applied to a copy of `from`: the solid it leaves, or `from` itself with `failure` said when the operations
// cannot take its bodies. False (nothing kept) when the operation cannot be computed on what it is given, for a
// caller that can try otherwise.
bool Applied(const LinkStep& step, const SolidPtr& from, bool skipFailures, SolidPtr* out, std::string* failure) {
    ExactSolid solid = *from;
    bool bodyFault = false;
    std::string why;
    GSErrCode err = NoError;
    try {
        err = ApplyStep(step, &solid, &why, &bodyFault);
    } catch (const std::exception& ex) {
        if (!skipFailures) throw;
        err = APIERR_GENERAL;
        why = "the solid operation with " + GuidText(step.operatorGuid) + " cannot be computed: " + ex.what();
    }
    failure->clear();
    if (err == NoError) {
        *out = std::make_shared<const ExactSolid>(std::move(solid));
        return true;
    }
    if (!bodyFault && !skipFailures) return false;
    *failure = why;
    *out = from;
    return true;
}
}  // namespace

GSErrCode EarthworkChain::ComputeWhole(const BaseSolid& base, std::vector<LinkStep> steps, std::string* why) {
    if (!chain_ || chain_->partial || !chain_->base.Same(base)) {
        chain_.reset();
        body_.reset();
        volumesAside_.clear();
        const std::shared_ptr<const ModelBody> body = base.surface ? base.surface->Body(why) : base.body;
        if (!body) return APIERR_GENERAL;
        ExactSolid solid;
        if (!SolidFromBody(*body, &solid)) {
            *why = "the mesh's solid is not closed";
            return APIERR_GENERAL;
        }
        auto chain = std::make_unique<Chain>();
        chain->floorZ = FloorOf(base.surface.get(), body.get(), base.surfaceVertices);
        Island island;
        island.solids.push_back(std::make_shared<const ExactSolid>(std::move(solid)));
        island.volumes.emplace_back();
        chain->islands.push_back(std::move(island));
        chain_ = std::move(chain);
    }
    Chain& chain = *chain_;
    chain.base = base;
    Island& island = chain.islands[0];
    size_t common = 0;
    while (common < steps.size() && common < island.steps.size() && SameStep(island.steps[common], steps[common]))
        ++common;
    applied_ = steps.size() - std::min(common, steps.size());
    if (common < steps.size()) {
        island.steps.resize(common);
        island.solids.resize(common + 1);
        island.failures.resize(common);
        island.volumes.resize(common + 1);
        chain.order.resize(common);
        // A step the operations cannot take on the whole solid is left out.
        for (size_t k = common; k < steps.size(); ++k) {
            SolidPtr next;
            std::string failure;
            Applied(steps[k], island.solids.back(), true, &next, &failure);
            island.steps.push_back(std::move(steps[k]));
            island.solids.push_back(std::move(next));
            island.failures.push_back(std::move(failure));
            island.volumes.emplace_back();
            chain.order.emplace_back(0u, uint32_t(k));
        }
    }
    if (chain.active != steps.size() || common < steps.size()) {
        chain.active = steps.size();
        chain.volume.reset();
        body_.reset();
    }
    return NoError;
}

// Links that share a corner of their columns, or whose boxes meet (beyond the terrain), are one island; a kept
// island goes on where it can; islands whose parts touch are joined. In order of their first link.
std::vector<EarthworkChain::IslandGroup>
EarthworkChain::GroupLinks(const TerrainColumns& columns, std::vector<Reach>& reach,
                           const std::vector<std::pair<int64_t, int64_t>>& keptAs, const Chain* old) {
    const size_t n = reach.size(), nT = columns.TopCount();
    // Links that share a corner of their columns, or whose boxes meet (beyond the terrain), are one island.
    std::vector<size_t> parent(n);
    std::iota(parent.begin(), parent.end(), size_t(0));
    const auto find = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    const auto unite = [&](size_t a, size_t b) {
        a = find(a), b = find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    };
    const std::vector<std::array<int32_t, 3>>& triangles = *columns.TopTriangles();
    {
        std::vector<int32_t> owner(columns.VertexCount(), -1);
        for (size_t i = 0; i < n; ++i)
            for (int32_t t : reach[i].columns)
                for (int32_t v : triangles[size_t(t)]) {
                    int32_t& o = owner[size_t(v)];
                    if (o < 0)
                        o = int32_t(i);
                    else
                        unite(size_t(o), i);
                }
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (find(i) != find(j) && reach[i].Meets(reach[j])) unite(i, j);
    std::vector<IslandGroup> groups;
    {
        std::map<size_t, size_t> groupOf;
        for (size_t i = 0; i < n; ++i) {
            const auto [it, made] = groupOf.emplace(find(i), groups.size());
            if (made) groups.emplace_back();
            groups[it->second].members.push_back(i);
        }
    }
    const auto heldOf = [&](const IslandGroup& g) {
        std::vector<char> held(nT, 0);
        for (size_t m : g.members)
            for (int32_t t : reach[m].columns) held[size_t(t)] = 1;
        columns.ClosePinches(&held);
        return held;
    };
    for (IslandGroup& g : groups) g.held = heldOf(g);
    // A kept island goes on when its first steps are a group's first and its part holds the group's columns.
    if (old) {
        std::vector<char> taken(old->islands.size(), 0);
        for (IslandGroup& g : groups) {
            const auto [island, place] = keptAs[g.members[0]];
            if (island < 0 || place != 0 || taken[size_t(island)]) continue;
            const Island& k = old->islands[size_t(island)];
            size_t prefix = 0;
            while (prefix < g.members.size() && prefix < k.steps.size() &&
                   keptAs[g.members[prefix]] == std::make_pair(island, int64_t(prefix)))
                ++prefix;
            bool holds = true;
            for (size_t t = 0; t < nT && holds; ++t) holds = g.held[t] == 0 || k.held[t] != 0;
            if (!holds) continue;
            g.reuse = island;
            g.prefix = prefix;
            g.held = k.held;
            taken[size_t(island)] = 1;
        }
    }
    // Parts keep apart: groups whose parts share a corner are one island, computed anew on their parts together.
    for (bool joined = true; joined;) {
        joined = false;
        std::vector<int32_t> owner(columns.VertexCount(), -1);
        for (size_t g = 0; g < groups.size() && !joined; ++g)
            for (size_t t = 0; t < nT && !joined; ++t) {
                if (groups[g].held[t] == 0) continue;
                for (int32_t v : triangles[t]) {
                    int32_t& o = owner[size_t(v)];
                    if (o < 0 || size_t(o) == g) {
                        o = int32_t(g);
                        continue;
                    }
                    IslandGroup& a = groups[size_t(o)];
                    IslandGroup& b = groups[g];
                    a.members.insert(a.members.end(), b.members.begin(), b.members.end());
                    std::sort(a.members.begin(), a.members.end());
                    for (size_t u = 0; u < nT; ++u) a.held[u] = char(a.held[u] | b.held[u]);
                    columns.ClosePinches(&a.held);
                    a.reuse = -1;
                    a.prefix = 0;
                    groups.erase(groups.begin() + std::ptrdiff_t(g));
                    joined = true;
                    break;
                }
            }
    }
    std::sort(groups.begin(), groups.end(),
              [](const IslandGroup& a, const IslandGroup& b) { return a.members[0] < b.members[0]; });
    return groups;
}

GSErrCode EarthworkChain::ComputeIslands(const BaseSolid& base, std::vector<LinkStep> steps, std::string* why) {
    if (!columns_ || !columnsBase_.Same(base)) {
        columns_.reset();
        columns_ =
            base.surface ? TerrainColumns::Of(base.surface) : TerrainColumns::Of(base.body, base.surfaceVertices);
        columnsBase_ = base;
    }
    if (!columns_) return kRetryWhole;
    const TerrainColumns& columns = *columns_;
    std::unique_ptr<Chain> old;
    if (chain_ && chain_->partial && chain_->base.Same(base)) {
        // The same links, or the first of them: the kept islands serve as they are.
        Chain& kept = *chain_;
        kept.base = base;
        size_t common = 0;
        while (common < steps.size() && common < kept.order.size() && SameStep(kept.StepAt(common), steps[common]))
            ++common;
        if (common == steps.size()) {
            if (kept.active != common) {
                kept.active = common;
                kept.volume.reset();
                body_.reset();
            }
            applied_ = 0;
            return NoError;
        }
        old = std::move(chain_);
    } else {
        chain_.reset();
        volumesAside_.clear();
    }
    body_.reset();
    const size_t n = steps.size(), nT = columns.TopCount();
    // Each link's reach, and the kept step it is (its island and place), kept links looked for near their place.
    std::vector<Reach> reach(n);
    std::vector<std::pair<int64_t, int64_t>> keptAs(n, {-1, -1});
    for (size_t i = 0; i < n; ++i) {
        bool found = false;
        for (int64_t d : {0, -1, 1, -2, 2}) {
            const int64_t j = int64_t(i) + d;
            if (!old || j < 0 || j >= int64_t(old->order.size())) continue;
            const auto [island, place] = old->order[size_t(j)];
            const Island& k = old->islands[island];
            if (!SameStep(k.steps[place], steps[i])) continue;
            reach[i] = k.reaches[place];
            keptAs[i] = {island, place};
            found = true;
            break;
        }
        if (!found) reach[i] = Reach::Of(columns, steps[i]);
    }
    std::vector<IslandGroup> groups = GroupLinks(columns, reach, keptAs, old.get());
    // The islands: a kept one's first solids, or the part's columns anew.
    auto chain = std::make_unique<Chain>();
    chain->base = base;
    chain->floorZ = FloorOf(base.surface.get(), base.body.get(), base.surfaceVertices);
    chain->partial = true;
    chain->order.resize(n);
    chain->held.assign(nT, 0);
    std::vector<size_t> applied;  // per island: the steps it already has solids for
    for (IslandGroup& g : groups) {
        Island island;
        if (g.reuse >= 0) {
            Island& k = old->islands[size_t(g.reuse)];
            island.held = std::move(k.held);
            for (size_t p = 0; p < g.prefix; ++p) {
                island.steps.push_back(std::move(k.steps[p]));
                island.reaches.push_back(std::move(k.reaches[p]));
                island.failures.push_back(std::move(k.failures[p]));
            }
            island.solids.assign(k.solids.begin(), k.solids.begin() + std::ptrdiff_t(g.prefix + 1));
            island.volumes.assign(k.volumes.begin(), k.volumes.begin() + std::ptrdiff_t(g.prefix + 1));
        } else {
            island.held = std::move(g.held);
            ExactSolid solid;
            if (std::count(island.held.begin(), island.held.end(), char(1)) != 0) {
                TerrainColumns::Part part;
                if (!(columns.Boundary(island.held, 1, true, TerrainColumns::Floor::Flat, &part) &&
                      SolidOfPart(part, &solid)) &&
                    !(columns.Boundary(island.held, 1, true, TerrainColumns::Floor::Copies, &part) &&
                      SolidOfPart(part, &solid)))
                    return kRetryWhole;
            }
            island.solids.push_back(std::make_shared<const ExactSolid>(std::move(solid)));
            island.volumes.emplace_back();
        }
        applied.push_back(island.steps.size());
        for (size_t p = island.steps.size(); p < g.members.size(); ++p) {
            island.steps.push_back(std::move(steps[g.members[p]]));
            island.reaches.push_back(std::move(reach[g.members[p]]));
        }
        for (size_t p = 0; p < g.members.size(); ++p)
            chain->order[g.members[p]] = {uint32_t(chain->islands.size()), uint32_t(p)};
        for (size_t t = 0; t < nT; ++t) chain->held[t] = char(chain->held[t] | island.held[t]);
        chain->islands.push_back(std::move(island));
    }
    // The steps past the kept solids, island by island; the columns left out summed on another core meanwhile when
    // they are not those kept (CGAL keeps to one thread). Both have ended when the run returns.
    GSErrCode err = NoError;
    const auto applySteps = [&] {
        for (size_t i = 0; i < chain->islands.size() && err == NoError; ++i) {
            Island& island = chain->islands[i];
            for (size_t k = applied[i]; k < island.steps.size(); ++k) {
                SolidPtr next;
                std::string failure;
                // An operation that cannot be computed on a part is tried again on the whole solid.
                if (!Applied(island.steps[k], island.solids.back(), false, &next, &failure)) {
                    *why = failure;
                    err = kRetryWhole;
                    return;
                }
                island.solids.push_back(std::move(next));
                island.failures.push_back(std::move(failure));
                island.volumes.emplace_back();
            }
        }
    };
    if (old && old->held == chain->held) {
        chain->restVolume = old->restVolume;
        applySteps();
    } else {
        std::exception_ptr thrown;
        ForEachRange(2, 2, [&](size_t range, size_t, size_t) {
            if (range == 1) {
                chain->restVolume = columns.RestVolume(chain->held, true);
                return;
            }
            try {
                applySteps();
            } catch (...) {
                thrown = std::current_exception();
            }
        });
        if (thrown) std::rethrow_exception(thrown);
    }
    if (err != NoError) return err;
    applied_ = 0;
    for (size_t i = 0; i < chain->islands.size(); ++i) applied_ += chain->islands[i].steps.size() - applied[i];
    chain->active = n;
    chain_ = std::move(chain);
    return NoError;
}

GSErrCode EarthworkChain::Run(const std::shared_ptr<const ModelBody>& base, int32_t surfaceVertices,
                              std::vector<LinkStep> steps, bool whole, std::string* why) {
    return RunFrom(BaseSolid{base, nullptr, surfaceVertices}, std::move(steps), whole, why);
}

GSErrCode EarthworkChain::Run(const std::shared_ptr<const SurfaceSolid>& base, std::vector<LinkStep> steps, bool whole,
                              std::string* why) {
    return RunFrom(BaseSolid{nullptr, base, base->SurfaceVertices()}, std::move(steps), whole, why);
}

GSErrCode EarthworkChain::RunFrom(const BaseSolid& base, std::vector<LinkStep> steps, bool whole, std::string* why) {
    // A chain that fell back to the whole solid stays there for the same base.
    if (chain_ && !chain_->partial && chain_->base.Same(base)) whole = true;
    GSErrCode err = kRetryWhole;
    if (!whole) {
        // The polyhedron library refuses what it cannot take on a part by throwing: the whole is tried then.
        try {
            err = ComputeIslands(base, steps, why);
        } catch (const std::exception&) {
            err = kRetryWhole;
        }
        if (err == kRetryWhole) chain_.reset();
    }
    if (err != kRetryWhole) return err;
    why->clear();
    body_.reset();
    try {
        return ComputeWhole(base, std::move(steps), why);
    } catch (const std::exception& ex) {
        chain_.reset();
        *why = std::string("the solid operations cannot be computed: ") + ex.what();
        return APIERR_GENERAL;
    }
}

bool EarthworkChain::Partial() const { return chain_ && chain_->partial; }

size_t EarthworkChain::Islands() const {
    if (!chain_) return 0;
    if (!chain_->partial) return 1;
    std::set<uint32_t> met;
    for (size_t i = 0; i < chain_->active; ++i) met.insert(chain_->order[i].first);
    return met.size();
}

std::vector<EarthworkChain::Failure> EarthworkChain::Failures() const {
    std::vector<Failure> out;
    if (!chain_) return out;
    for (size_t i = 0; i < chain_->active; ++i) {
        const auto [island, place] = chain_->order[i];
        const Island& isl = chain_->islands[island];
        if (!isl.failures[place].empty()) out.push_back({isl.steps[place].operatorGuid, isl.failures[place]});
    }
    return out;
}

const void* EarthworkChain::Base() const { return chain_ ? chain_->base.Key() : nullptr; }

double EarthworkChain::Volume() { return chain_ ? chain_->ActiveVolume() : 0.0; }

size_t EarthworkChain::StepsApplied() const { return applied_; }

bool EarthworkChain::VolumeFromKept(const BaseSolid& base, const std::vector<LinkStep>& steps, double* volume) {
    if (!chain_ || !chain_->base.Same(base)) return false;
    Chain& chain = *chain_;
    const size_t kept = chain.order.size();
    size_t common = 0;
    while (common < steps.size() && common < kept && SameShape(chain.StepAt(common), steps[common])) ++common;
    // The first kept links: each island at its solid after the last of them it holds.
    if (common == steps.size()) {
        *volume = common == chain.active ? chain.ActiveVolume() : chain.VolumeWith(chain.UpTo(common));
        return true;
    }
    std::vector<double> key, shape;
    const auto aside = [&] {
        key.clear();
        for (const LinkStep& step : steps) {
            if (!StepShape(step, &shape)) return false;
            key.push_back(double(shape.size()));
            key.insert(key.end(), shape.begin(), shape.end());
        }
        for (const auto& [k, v] : volumesAside_)
            if (k == key) {
                *volume = v;
                return true;
            }
        return false;
    };
    const auto keep = [&](double v) {
        constexpr size_t kAside = 16;
        if (volumesAside_.size() == kAside) volumesAside_.erase(volumesAside_.begin());
        volumesAside_.emplace_back(key, v);
        *volume = v;
        return true;
    };
    // The steps of one island from its solid `from` on, aside; false when one cannot be computed there.
    const auto computed = [&](const Island& island, size_t from, const std::vector<const LinkStep*>& more,
                              SolidPtr* out) {
        SolidPtr solid = island.solids[from];
        for (const LinkStep* step : more) {
            std::string failure;
            if (!Applied(*step, solid, !chain.partial, &solid, &failure)) return false;
        }
        *out = solid;
        return true;
    };
    // One kept link taken out (the calculation takes a feature's cut away before its fill): the other islands stay
    // as they are, and its own goes on from its solid before it.
    if (steps.size() + 1 <= kept) {
        bool rest = true;
        for (size_t i = common; i < steps.size() && rest; ++i) rest = SameShape(chain.StepAt(i + 1), steps[i]);
        if (rest) {
            std::vector<size_t> upTo = chain.UpTo(steps.size() + 1);
            const auto [island, place] = chain.order[common];
            const Island& isl = chain.islands[island];
            if (upTo[island] == place + 1) {
                upTo[island] = place;
                *volume = chain.VolumeWith(upTo);
                return true;
            }
            if (aside()) return true;
            std::vector<const LinkStep*> later;
            for (size_t k = place + 1; k < upTo[island]; ++k) later.push_back(&isl.steps[k]);
            SolidPtr solid;
            if (!computed(isl, place, later, &solid)) return false;
            Measure m;
            return keep(chain.VolumeWith(upTo, island, solid.get(), &m));
        }
    }
    // Links past the kept ones: each must lie within one island's part, its boxes clear of the other islands' links
    // (on the whole solid, all of them go on its one island).
    std::vector<size_t> upTo = chain.UpTo(common);
    std::vector<std::vector<const LinkStep*>> more(chain.islands.size());
    std::vector<Reach> reaches;
    reaches.reserve(steps.size() - common);
    for (size_t i = common; i < steps.size(); ++i) {
        if (!chain.partial) {
            more[0].push_back(&steps[i]);
            continue;
        }
        reaches.push_back(Reach::Of(*columns_, steps[i]));
        Reach& r = reaches.back();
        size_t in = SIZE_MAX;
        for (size_t k = 0; k < chain.islands.size() && !r.columns.empty(); ++k) {
            const std::vector<char>& held = chain.islands[k].held;
            bool all = true;
            for (int32_t t : r.columns) all = all && held[size_t(t)] != 0;
            if (all) in = k;
        }
        if (in == SIZE_MAX) return false;
        for (size_t k = 0; k < chain.islands.size(); ++k) {
            if (k == in) continue;
            Island& other = chain.islands[k];
            for (size_t p = 0; p < upTo[k]; ++p)
                if (r.Meets(other.reaches[p])) return false;
        }
        for (size_t j = 0; j + 1 < reaches.size(); ++j)
            if (reaches[j].Meets(r) &&
                std::find(more[in].begin(), more[in].end(), &steps[common + j]) == more[in].end())
                return false;
        more[in].push_back(&steps[i]);
    }
    if (aside()) return true;
    std::vector<SolidPtr> solids(chain.islands.size());
    std::vector<Measure> measures(chain.islands.size());
    std::vector<std::pair<const ExactSolid*, Measure*>> terms;
    for (size_t k = 0; k < chain.islands.size(); ++k) {
        Island& island = chain.islands[k];
        if (more[k].empty()) {
            terms.emplace_back(island.solids[upTo[k]].get(), &island.volumes[upTo[k]]);
            continue;
        }
        if (!computed(island, upTo[k], more[k], &solids[k])) return false;
        terms.emplace_back(solids[k].get(), &measures[k]);
    }
    return keep(SumRounded(terms, chain.partial ? chain.restVolume : ET(0)));
}

GSErrCode EarthworkChain::VolumeOf(const std::shared_ptr<const ModelBody>& base, int32_t surfaceVertices,
                                   std::vector<LinkStep> steps, double* volume, bool* partial, std::string* why) {
    return VolumeFrom(BaseSolid{base, nullptr, surfaceVertices}, std::move(steps), volume, partial, why);
}

GSErrCode EarthworkChain::VolumeOf(const std::shared_ptr<const SurfaceSolid>& base, std::vector<LinkStep> steps,
                                   double* volume, bool* partial, std::string* why) {
    return VolumeFrom(BaseSolid{nullptr, base, base->SurfaceVertices()}, std::move(steps), volume, partial, why);
}

GSErrCode EarthworkChain::VolumeFrom(const BaseSolid& base, std::vector<LinkStep> steps, double* volume, bool* partial,
                                     std::string* why) {
    bool served = false;
    // The polyhedron library refuses what it cannot take by throwing; a run then meets it as it always has.
    try {
        served = VolumeFromKept(base, steps, volume);
    } catch (const std::exception&) {
        served = false;
    }
    if (served) {
        *partial = chain_->partial;
        return NoError;
    }
    const GSErrCode err = RunFrom(base, std::move(steps), false, why);
    if (err != NoError) return err;
    *volume = Volume();
    *partial = Partial();
    return NoError;
}

namespace {
// A solid's vertex among those of several (the islands' solids), with its point as doubles.
struct IslandVertex {
    uint32_t island;
    ExactSolid::Vertex_index v;
    PointKey key;
    bool exact;
};

// Whether `p` comes before `q` in the order of VerticesInOrder.
bool VertexBefore(const std::vector<const ExactSolid*>& solids, const IslandVertex& p, const IslandVertex& q) {
    if (p.exact && q.exact && p.key != q.key) return p.key < q.key;
    if (!(p.exact && q.exact)) {
        const CGAL::Comparison_result c = CGAL::compare_xyz(solids[p.island]->point(p.v), solids[q.island]->point(q.v));
        if (c != CGAL::EQUAL) return c == CGAL::SMALLER;
    }
    return p.island != q.island ? p.island < q.island : p.v < q.v;
}

// The islands' vertices in the order one solid holding them all would have them (see SolidBooleans: by their
// points, equal ones by their numbers): a part whose faces are the islands' together reads back alike however
// its links fell into islands.
std::vector<IslandVertex> VerticesInOrder(const std::vector<const ExactSolid*>& solids) {
    std::vector<IslandVertex> all;
    for (size_t i = 0; i < solids.size(); ++i)
        for (ExactSolid::Vertex_index v : solids[i]->vertices()) {
            IslandVertex x{uint32_t(i), v, {}, false};
            x.exact = AsDoubles(solids[i]->point(v), &x.key);
            all.push_back(x);
        }
    if (solids.size() <= 1) return all;
    std::sort(all.begin(), all.end(),
              [&](const IslandVertex& p, const IslandVertex& q) { return VertexBefore(solids, p, q); });
    return all;
}

// The islands' faces, each a ring of indexes into `order`: in the solid's own order for one island, else ordered
// as one solid holding them all would have them (its triangles by their least vertex first, in the order of their
// vertices).
std::vector<std::vector<uint32_t>> FacesInOrder(const std::vector<const ExactSolid*>& solids,
                                                const std::vector<IslandVertex>& order) {
    std::vector<std::vector<uint32_t>> rank(solids.size());
    for (size_t i = 0; i < solids.size(); ++i)
        rank[i].assign(solids[i]->number_of_vertices() + solids[i]->number_of_removed_vertices(), 0);
    for (size_t k = 0; k < order.size(); ++k) rank[order[k].island][size_t(order[k].v)] = uint32_t(k);
    std::vector<std::vector<uint32_t>> faces;
    for (size_t i = 0; i < solids.size(); ++i)
        for (ExactSolid::Face_index f : solids[i]->faces()) {
            std::vector<uint32_t> ring;
            for (ExactSolid::Vertex_index v : CGAL::vertices_around_face(solids[i]->halfedge(f), *solids[i]))
                ring.push_back(rank[i][size_t(v)]);
            faces.push_back(std::move(ring));
        }
    if (solids.size() <= 1) return faces;
    for (std::vector<uint32_t>& ring : faces)
        std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
    std::sort(faces.begin(), faces.end());
    return faces;
}

int FaceUpSignOf(const std::vector<const ExactSolid*>& solids, const std::vector<IslandVertex>& order,
                 const std::vector<uint32_t>& ring) {
    if (ring.size() == 3) {
        const ExactSolid& s = *solids[order[ring[0]].island];
        return PlanTurnSign(s.point(order[ring[0]].v), s.point(order[ring[1]].v), s.point(order[ring[2]].v));
    }
    // A polygon of more corners (none after an operation): its normal's z from Newell's sums, exactly.
    ExactKernel::FT z = 0;
    const ExactSolid& s = *solids[order[ring[0]].island];
    for (size_t k = 0; k < ring.size(); ++k) {
        const ExactPoint &p = s.point(order[ring[k]].v), &q = s.point(order[ring[(k + 1) % ring.size()]].v);
        z += (p.x() - q.x()) * (p.y() + q.y());
    }
    return z > 0 ? 1 : z < 0 ? -1 : 0;
}

// Whether a face of the parts (its corners read) is a wall between them and the columns left out (`held` flags the
// parts' columns), which the body leaves out: upright over a side between a held column and one left out.
bool WallBetween(const Surface& surface, const SurfaceIndex& index, const std::vector<char>& held,
                 const std::vector<IslandVertex>& ring, const std::vector<const ExactSolid*>& solids, double floorZ) {
    std::vector<uint32_t> indexes(ring.size());
    std::iota(indexes.begin(), indexes.end(), 0u);
    if (FaceUpSignOf(solids, ring, indexes) != 0) return false;
    // A corner the columns left out share: a point of the surface at a corner of both held columns and others,
    // or the floor's point under it.
    std::set<int32_t> over;
    for (const IslandVertex& c : ring) {
        int32_t shared = -1;
        if (c.exact)
            index.ForTrianglesNear({c.key[0], c.key[1], c.key[0], c.key[1]}, [&](size_t t) {
                for (int32_t v : surface.triangles[t]) {
                    const ModelPoint& p = surface.points[size_t(v)];
                    if (p.x != c.key[0] || p.y != c.key[1] || (p.z != c.key[2] && floorZ != c.key[2])) continue;
                    bool heldBeside = false, restBeside = false;
                    index.ForTrianglesNear({p.x, p.y, p.x, p.y}, [&](size_t u) {
                        const std::array<int32_t, 3>& tri = surface.triangles[u];
                        if (tri[0] != v && tri[1] != v && tri[2] != v) return;
                        (held[u] != 0 ? heldBeside : restBeside) = true;
                    });
                    if (heldBeside && restBeside) shared = v;
                }
            });
        over.insert(shared);
    }
    if (over.size() != 2 || *over.begin() < 0) return false;
    // Over a side between a held column and one left out.
    const int32_t a = *over.begin(), b = *over.rbegin();
    bool heldSide = false, restSide = false;
    const ModelPoint& p = surface.points[size_t(a)];
    index.ForTrianglesNear({p.x, p.y, p.x, p.y}, [&](size_t u) {
        const std::array<int32_t, 3>& tri = surface.triangles[u];
        const bool hasA = tri[0] == a || tri[1] == a || tri[2] == a, hasB = tri[0] == b || tri[1] == b || tri[2] == b;
        if (hasA && hasB) (held[u] != 0 ? heldSide : restSide) = true;
    });
    return heldSide && restSide;
}
}  // namespace

bool EarthworkChain::SurfaceCounts(int64_t* points, int64_t* triangles) const {
    if (!chain_) return false;
    const Chain& chain = *chain_;
    *points = *triangles = 0;
    const std::vector<size_t> upTo = chain.UpTo(chain.active);
    std::vector<const ExactSolid*> solids;
    for (size_t i = 0; i < chain.islands.size(); ++i) solids.push_back(chain.islands[i].solids[upTo[i]].get());
    // The columns left out keep their top; the parts' points round their borders are theirs.
    std::set<PointKey> shared;
    if (chain.partial) {
        std::vector<char> restUsed;
        *triangles += columns_->RestTop(chain.held, &restUsed);
        const std::vector<char> corner = columns_->Corners(chain.held);
        for (size_t v = 0; v < restUsed.size(); ++v) {
            if (restUsed[v] == 0) continue;
            ++*points;
            const ModelPoint& p = columns_->TopPoint(int32_t(v));
            if (corner[v] != 0) shared.insert(PointKey{p.x, p.y, p.z});
        }
    }
    // As the body read back numbers them: the parts' own points on the surface (above the floor, or on a face that
    // looks up), and their triangles of such points but the walls where they meet the columns left out.
    for (const ExactSolid* solid : solids) {
        const size_t nV = solid->number_of_vertices() + solid->number_of_removed_vertices();
        std::vector<char> onSurface(nV, 0), sharedPoint(nV, 0);
        for (ExactSolid::Vertex_index v : solid->vertices()) {
            PointKey key;
            const bool exact = AsDoubles(solid->point(v), &key);
            sharedPoint[size_t(v)] = exact && shared.count(key) != 0 ? 1 : 0;
            onSurface[size_t(v)] = key[2] > chain.floorZ ? 1 : 0;
        }
        std::vector<int> up(solid->number_of_faces() + solid->number_of_removed_faces(), 0);
        for (ExactSolid::Face_index f : solid->faces()) {
            up[size_t(f)] = FaceUpSign(*solid, f);
            if (up[size_t(f)] > 0)
                for (ExactSolid::Vertex_index v : CGAL::vertices_around_face(solid->halfedge(f), *solid))
                    onSurface[size_t(v)] = 1;
        }
        for (ExactSolid::Vertex_index v : solid->vertices())
            if (onSurface[size_t(v)] != 0 && sharedPoint[size_t(v)] == 0) ++*points;
        for (ExactSolid::Face_index f : solid->faces()) {
            size_t corners = 0, sharedCorners = 0;
            bool surface = true;
            for (ExactSolid::Vertex_index v : CGAL::vertices_around_face(solid->halfedge(f), *solid)) {
                ++corners;
                surface = surface && onSurface[size_t(v)] != 0;
                sharedCorners += sharedPoint[size_t(v)];
            }
            if (corners != 3 || !surface) continue;
            // A vertical face whose corners all lie round the border is a wall between a part and the columns
            // left out, which the body read back leaves out.
            if (chain.partial && sharedCorners == corners && up[size_t(f)] == 0) continue;
            ++*triangles;
        }
    }
    return true;
}

void EarthworkChain::TopFaces(std::vector<std::array<ModelPoint, 3>>* faces) const {
    faces->clear();
    std::vector<std::vector<ModelPoint>> rings;
    TopRings(&rings);
    for (const std::vector<ModelPoint>& ring : rings)
        for (size_t k = 1; k + 1 < ring.size(); ++k) faces->push_back({ring[0], ring[k], ring[k + 1]});
}

void EarthworkChain::TopRings(std::vector<std::vector<ModelPoint>>* rings) const {
    rings->clear();
    if (!chain_) return;
    const auto less = [](const ModelPoint& a, const ModelPoint& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    const std::vector<size_t> upTo = chain_->UpTo(chain_->active);
    for (size_t i = 0; i < chain_->islands.size(); ++i) {
        const ExactSolid& solid = *chain_->islands[i].solids[upTo[i]];
        for (ExactSolid::Face_index f : solid.faces()) {
            if (!FacesUp(solid, f)) continue;
            std::vector<ModelPoint> ring;
            for (ExactSolid::Vertex_index v : CGAL::vertices_around_face(solid.halfedge(f), solid)) {
                const ExactPoint& p = solid.point(v);
                ring.push_back({CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())});
            }
            std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end(), less), ring.end());
            rings->push_back(std::move(ring));
        }
    }
    std::sort(rings->begin(), rings->end(), [&](const std::vector<ModelPoint>& a, const std::vector<ModelPoint>& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less);
    });
}

bool EarthworkChain::Body(ModelBody* out, int32_t* surfaceVertices, std::string* why) const {
    if (!chain_) {
        *why = "no solid has been computed";
        return false;
    }
    // The same solid asked again (a model rebuilt for a link that changed nothing) is read back once.
    if (!body_) {
        auto body = std::make_shared<ModelBody>();
        // The polyhedron library refuses a face it cannot take by throwing.
        try {
            if (!ReadBack(body.get(), &bodySurfaceVertices_, why)) return false;
        } catch (const std::exception& ex) {
            *why = std::string("the solid cannot be read back: ") + ex.what();
            return false;
        }
        body_ = std::move(body);
    }
    *out = *body_;
    *surfaceVertices = bodySurfaceVertices_;
    return true;
}

bool EarthworkChain::HeightAt(const Surface& surface, const SurfaceIndex& index, double x, double y, double* z,
                              bool* found) const {
    *found = false;
    if (!chain_ || !chain_->partial || !columns_ || columns_->TopTriangles().get() != &surface.triangles) return false;
    const Chain& chain = *chain_;
    const double floorZ = chain.floorZ;
    const auto take = [&](double h) {
        *z = *found ? std::max(*z, h) : h;
        *found = true;
    };
    // The columns left out: their top triangles as the body has them (their skirt stands upright, their floor lies
    // under them).
    const PlanBox at = {x, y, x, y};
    index.ForTrianglesNear(at, [&](size_t t) {
        if (chain.held[t] != 0) return;
        const std::array<int32_t, 3>& tri = surface.triangles[t];
        double h = 0.0;
        if (PolygonHeightAt(
                3, [&](size_t k) -> const ModelPoint& { return surface.points[size_t(tri[k])]; }, x, y, &h))
            take(h);
    });
    // The parts: each face whose corners' plan may hold the point, its ring as the body reads it back.
    const std::vector<size_t> upTo = chain.UpTo(chain.active);
    std::vector<const ExactSolid*> solids;
    for (size_t i = 0; i < chain.islands.size(); ++i) solids.push_back(chain.islands[i].solids[upTo[i]].get());
    std::vector<std::vector<IslandVertex>> rings;
    for (size_t i = 0; i < solids.size(); ++i)
        for (ExactSolid::Face_index f : solids[i]->faces()) {
            bool left = true, right = true, below = true, above = true;
            std::vector<IslandVertex> ring;
            for (ExactSolid::Vertex_index v : CGAL::vertices_around_face(solids[i]->halfedge(f), *solids[i])) {
                const auto approx = CGAL::approx(solids[i]->point(v));
                left = left && approx[0].sup() < x, right = right && approx[0].inf() > x;
                below = below && approx[1].sup() < y, above = above && approx[1].inf() > y;
                ring.push_back({uint32_t(i), v, {}, false});
            }
            if (!(left || right || below || above)) rings.push_back(std::move(ring));
        }
    // Every corner read as the body reads them, before any exact test refines a point.
    for (std::vector<IslandVertex>& ring : rings)
        for (IslandVertex& c : ring) c.exact = AsDoubles(solids[c.island]->point(c.v), &c.key);
    for (std::vector<IslandVertex>& ring : rings) {
        if (solids.size() > 1)
            std::rotate(ring.begin(),
                        std::min_element(
                            ring.begin(), ring.end(),
                            [&](const IslandVertex& p, const IslandVertex& q) { return VertexBefore(solids, p, q); }),
                        ring.end());
        std::vector<ModelPoint> corners;
        corners.reserve(ring.size());
        for (const IslandVertex& c : ring) corners.push_back({c.key[0], c.key[1], c.key[2]});
        double h = 0.0;
        if (!PolygonHeightAt(
                corners.size(), [&](size_t k) -> const ModelPoint& { return corners[k]; }, x, y, &h))
            continue;
        if (!WallBetween(surface, index, chain.held, ring, solids, floorZ)) take(h);
    }
    return true;
}

bool EarthworkChain::ReadBack(ModelBody* out, int32_t* surfaceVertices, std::string* why) const {
    const Chain& chain = *chain_;
    const std::vector<size_t> upTo = chain.UpTo(chain.active);
    std::vector<const ExactSolid*> solids;
    for (size_t i = 0; i < chain.islands.size(); ++i) solids.push_back(chain.islands[i].solids[upTo[i]].get());
    // The columns left out, without walls where they meet the parts.
    TerrainColumns::Part rest;
    if (chain.partial && !columns_->Boundary(chain.held, 0, false, TerrainColumns::Floor::Flat, &rest) &&
        !columns_->Boundary(chain.held, 0, false, TerrainColumns::Floor::Copies, &rest)) {
        *why = "the terrain's columns left out have no floor";
        return false;
    }
    const double floorZ = chain.floorZ;
    // Points the parts share with them: those round the parts' borders.
    std::map<PointKey, size_t> shared;
    std::set<std::pair<int32_t, int32_t>> innerSides;
    if (chain.partial) {
        for (const auto& side : columns_->InnerSides(chain.held)) innerSides.insert(side);
        const std::vector<char> corner = columns_->Corners(chain.held);
        for (size_t i = 0; i < rest.points.size(); ++i) {
            const int32_t from = rest.from[i];
            if (corner[size_t(from >= 0 ? from : -1 - from)] != 0)
                shared.emplace(PointKey{rest.points[i].x, rest.points[i].y, rest.points[i].z}, i);
        }
    }
    // The parts' points, in one order: shared, or their own, on the surface (above the floor or on a face that
    // looks up).
    const std::vector<IslandVertex> order = VerticesInOrder(solids);
    const std::vector<std::vector<uint32_t>> faces = FacesInOrder(solids, order);
    const size_t nV = order.size();
    std::vector<int64_t> restOf(nV, -1);
    std::vector<char> onSurface(nV, 0);
    for (size_t k = 0; k < nV; ++k) {
        if (order[k].exact) {
            const auto found = shared.find(order[k].key);
            if (found != shared.end()) restOf[k] = int64_t(found->second);
        }
        onSurface[k] = order[k].key[2] > floorZ ? 1 : 0;
    }
    std::vector<char> wall(faces.size(), 0);
    for (size_t f = 0; f < faces.size(); ++f) {
        // A vertical face over a side between a part and the columns left out is a wall between them (the part's
        // skirt stays).
        std::set<int32_t> over;
        for (uint32_t k : faces[f]) {
            const int64_t r = restOf[k];
            over.insert(r < 0 ? -1 : rest.from[size_t(r)] >= 0 ? rest.from[size_t(r)] : -1 - rest.from[size_t(r)]);
        }
        const int nz = FaceUpSignOf(solids, order, faces[f]);
        if (nz == 0 && over.size() == 2 && *over.begin() >= 0 && innerSides.count({*over.begin(), *over.rbegin()}) != 0)
            wall[f] = 1;
        if (nz > 0)
            for (uint32_t k : faces[f]) onSurface[k] = 1;
    }
    // Numbers: the surface's points (the columns' then the parts' own), then the floor's.
    BodyBuilder b;
    std::vector<int32_t> restId(rest.points.size(), 0), ownId(nV, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < rest.points.size(); ++i)
            if ((rest.from[i] >= 0) == (pass == 0)) restId[i] = b.AddVertex(rest.points[i]);
        for (size_t k = 0; k < nV; ++k)
            if (restOf[k] < 0 && (onSurface[k] != 0) == (pass == 0))
                ownId[k] = b.AddVertex({order[k].key[0], order[k].key[1], order[k].key[2]});
        if (pass == 0) *surfaceVertices = b.VertexCount();
    }
    for (const std::vector<size_t>& ring : rest.polygons) {
        std::vector<int32_t> ids;
        ids.reserve(ring.size());
        for (size_t i : ring) ids.push_back(restId[i]);
        b.AddPolygon(ids);
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        if (wall[f]) continue;
        std::vector<int32_t> ids;
        for (uint32_t k : faces[f]) ids.push_back(restOf[k] >= 0 ? restId[size_t(restOf[k])] : ownId[k]);
        b.AddPolygon(ids);
    }
    *out = b.Finish();
    return true;
}
