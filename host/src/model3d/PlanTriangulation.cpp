#include "model3d/PlanTriangulation.hpp"

#include "model3d/SpatialOrder.hpp"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <new>
#include <utility>
#include <vector>

namespace {
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
// A vertex keeps its number alone (a million vertices are 8 MB smaller for it): an outline point's ring and place
// follow from its number, as OutlinePlaces tells.
struct VertexInfo {
    int32_t id = -1;  // the input point's number; -1 for a point where two constraints cross
};
// A face keeps only whether it lies inside, in the byte its base leaves unused: a face with an info of its own is
// eight bytes longer, 16 MB over a million points' two million faces, all live beside the triangles taken out.
template <typename Gt, typename Fb0 = CGAL::Constrained_triangulation_face_base_2<Gt>>
class SidedFace : public Fb0 {
public:
    template <typename Tds2>
    struct Rebind_TDS {
        using Other = SidedFace<Gt, typename Fb0::template Rebind_TDS<Tds2>::Other>;
    };
    using Fb0::Fb0;
    // -1 until marked, then the nesting's parity: 1 inside.
    int8_t side = -1;
};
using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, K>;
using Fb = SidedFace<K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Exact predicates: crossing constraints are split at their crossing instead of failing.
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
using Point = CDT::Point;
using VH = CDT::Vertex_handle;

// The outline's points are numbered behind the level points, ring by ring: a number tells the ring and the place in
// it of the outline point that carries it.
struct OutlinePlaces {
    std::vector<int32_t> starts;  // each ring's first number, then the number behind the last ring
    // The ring of the point numbered `id`; -1 when it is no outline point.
    int32_t Ring(int32_t id) const {
        if (starts.empty() || id < starts.front()) return -1;
        for (size_t r = 0; r + 1 < starts.size(); ++r)
            if (id < starts[r + 1]) return int32_t(r);
        return -1;
    }
    int32_t Pos(int32_t id, int32_t ring) const { return id - starts[size_t(ring)]; }
};

// Faces get their side: outside everything, then the other side past each border edge; returns the number of
// faces inside. Every face of the triangulation is unmarked as CGAL makes it, and nothing marks one before: no walk
// over them clears it.
template <typename IsBorder>
size_t MarkDomains(CDT& cdt, IsBorder&& isBorder) {
    std::deque<CDT::Edge> borders;
    // A flood takes the whole region of unmarked faces that `start` reaches without crossing a border, in whatever
    // order it walks them. A face's neighbours are asked for when it leaves the queue, long after it entered:
    // fetched into the cache as it enters, they are there by then.
    std::deque<CDT::Face_handle> queue;
    size_t inside = 0;
    const auto enqueue = [&](CDT::Face_handle f, int8_t side) {
        f->side = side;
        inside += size_t(side);
        for (int i = 0; i < 3; ++i) __builtin_prefetch(&f->neighbor(i)->side);
        queue.push_back(f);
    };
    const auto flood = [&](CDT::Face_handle start, int8_t side) {
        if (start->side != -1) return;
        enqueue(start, side);
        while (!queue.empty()) {
            CDT::Face_handle f = queue.front();
            queue.pop_front();
            for (int i = 0; i < 3; ++i) {
                CDT::Face_handle n = f->neighbor(i);
                if (n->side != -1) continue;
                if (isBorder(CDT::Edge(f, i)))
                    borders.push_back(CDT::Edge(f, i));
                else
                    enqueue(n, side);
            }
        }
    };
    flood(cdt.infinite_face(), 0);
    while (!borders.empty()) {
        const CDT::Edge e = borders.front();
        borders.pop_front();
        flood(e.first->neighbor(e.second), int8_t(1 - e.first->side));
    }
    return inside;
}

bool Inside(CDT::Face_handle f) { return f->side == 1; }

std::pair<VH, VH> Ends(const CDT& cdt, const CDT::Edge& e) {
    return {e.first->vertex(cdt.cw(e.second)), e.first->vertex(cdt.ccw(e.second))};
}

// A point where constraints cross takes its height between two of its constrained neighbours that lie on
// opposite sides of it; a pair that is not an outline edge pair (a level line) is preferred.
void HeightsAtCrossings(CDT& cdt, const OutlinePlaces& places, std::vector<ModelPoint>* points) {
    std::vector<VH> open;
    for (VH v : cdt.finite_vertex_handles())
        if (v->info().id < 0) open.push_back(v);
    const auto onOutline = [&](VH a, VH b) { return places.Ring(a->info().id) >= 0 && places.Ring(b->info().id) >= 0; };
    for (int round = 0; round < 8 && !open.empty(); ++round) {
        std::vector<VH> left;
        for (VH v : open) {
            std::vector<VH> known;
            CDT::Edge_circulator ec = cdt.incident_edges(v), done = ec;
            do {
                if (!cdt.is_infinite(*ec) && cdt.is_constrained(*ec)) {
                    const auto ends = Ends(cdt, *ec);
                    const VH other = ends.first == v ? ends.second : ends.first;
                    if (other->info().id >= 0) known.push_back(other);
                }
            } while (++ec != done);
            bool found = false;
            double best = 0.0;
            bool bestIsLine = false;
            for (size_t i = 0; i < known.size(); ++i)
                for (size_t j = i + 1; j < known.size(); ++j) {
                    const Point& p = v->point();
                    const Point& a = known[i]->point();
                    const Point& b = known[j]->point();
                    const double da = std::hypot(p.x() - a.x(), p.y() - a.y());
                    const double db = std::hypot(p.x() - b.x(), p.y() - b.y());
                    const double dab = std::hypot(a.x() - b.x(), a.y() - b.y());
                    if (dab <= 0.0 || std::abs(da + db - dab) > 1e-9 * dab) continue;
                    const bool isLine = !onOutline(known[i], known[j]);
                    if (found && bestIsLine && !isLine) continue;
                    const double z = (*points)[size_t(known[i]->info().id)].z * (db / dab) +
                        (*points)[size_t(known[j]->info().id)].z * (da / dab);
                    found = true;
                    best = z;
                    bestIsLine = isLine;
                }
            if (!found) {
                left.push_back(v);
                continue;
            }
            points->push_back({v->point().x(), v->point().y(), best});
            v->info().id = int32_t(points->size() - 1);
        }
        if (left.size() == open.size()) break;
        open.swap(left);
    }
}
// The surface's points from the input points (level points, outline, level lines and crossings by number), outline
// first, then level points and lines, only those `usedPoint` marks (`used` of them); the triangles' input numbers
// renumbered to them.
void NumberCorners(std::vector<ModelPoint>&& points, size_t levelCount, size_t outlineCount,
                   const std::vector<uint8_t>& usedPoint, size_t used, Surface* surface) {
    const size_t linesFrom = levelCount + outlineCount;
    if (used == points.size()) {
        // Every point is a corner (a survey's points inside their outline): the outline's block moves before the
        // level points in place, and a number's new place follows from its block.
        std::rotate(points.begin(), points.begin() + std::ptrdiff_t(levelCount),
                    points.begin() + std::ptrdiff_t(linesFrom));
        surface->points = std::move(points);
        const int32_t levels = int32_t(levelCount), outlines = int32_t(outlineCount), lines = int32_t(linesFrom);
        for (std::array<int32_t, 3>& t : surface->triangles)
            for (int32_t& id : t) id = id < levels ? id + outlines : id < lines ? id - levels : id;
        return;
    }
    std::vector<int32_t> newIndex(points.size(), -1);
    surface->points.reserve(used);
    const auto take = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (usedPoint[i] != 0) {
                newIndex[i] = int32_t(surface->points.size());
                surface->points.push_back(points[i]);
            }
    };
    take(levelCount, linesFrom);
    take(0, levelCount);
    take(linesFrom, points.size());
    for (std::array<int32_t, 3>& t : surface->triangles)
        for (int32_t& id : t) id = newIndex[size_t(id)];
}

using Numbered = std::pair<Point, std::size_t>;
using Triangle = std::array<int32_t, 3>;

// The level points' places beside their numbers, for their insertion; once they are in, the same block takes the
// inside triangles as the walk reads them out (two to a place's room). A block of their own, taken while the
// triangulation lives, would not fit where the places' block was freed (a point has two triangles and a little more)
// and would grow the heap by its size at the peak.
class PlacesThenTriangles {
public:
    // Room for `points` places: every point given, so that the triangles, about two a point, fit where they were.
    explicit PlacesThenTriangles(size_t points) { places_.reserve(points); }
    std::vector<Numbered>& Places() { return places_; }
    // The places are done with: room for `n` triangles, in their block where it holds them.
    void MakeTriangleRoom(size_t n) {
        places_.clear();
        inPlaces_ = n * sizeof(Triangle) <= places_.capacity() * sizeof(Numbered);
        if (!inPlaces_) own_.resize(n);
    }
    void Put(size_t k, const Triangle& t) {
        if (inPlaces_)
            new (Bytes() + k * sizeof(Triangle)) Triangle(t);
        else
            own_[k] = t;
    }
    // The first `count` triangles put, as the surface's; the places' block goes once they are copied out of it.
    void Hand(size_t count, std::vector<Triangle>* out) {
        if (inPlaces_) {
            const Triangle* first = std::launder(reinterpret_cast<const Triangle*>(Bytes()));
            out->assign(first, first + count);
        } else {
            own_.resize(count);
            *out = std::move(own_);
        }
        std::vector<Numbered>().swap(places_);
    }

private:
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(places_.data()); }
    std::vector<Numbered> places_;
    std::vector<Triangle> own_;
    bool inPlaces_ = false;
};

// The level points in one go, spatially sorted as CGAL sorts a range with its infos, without its three copies of the
// range. Each place is sorted beside its number, so the sort reads the place it compares where it moves it: the order
// is that of sorting the numbers by their places, found without a look elsewhere per comparison. The sort's
// independent parts run at once on the usable cores, and the sorted points go in from the front as soon as they hold
// their order, while the rest is sorted.
void InsertLevelPoints(const std::vector<ModelPoint>& points, size_t levelCount, std::vector<Numbered>* plan,
                       CDT* cdt) {
    for (size_t i = 0; i < levelCount; ++i) plan->emplace_back(Point(points[i].x, points[i].y), i);
    CDT::Face_handle hint;
    const auto insert = [&](std::vector<Numbered>::const_iterator from, std::vector<Numbered>::const_iterator to) {
        for (; from != to; ++from) {
            const VH v = cdt->insert(from->first, hint);
            if (v == VH()) continue;
            VertexInfo info;
            info.id = int32_t(from->second);
            v->info() = info;
            hint = v->face();
        }
    };
    SpatialSortAhead(
        plan->begin(), plan->end(), [](const Numbered& n) -> const Point& { return n.first; }, insert);
}

// One walk over the faces: the inside triangles (`inside` of them marked) by input number into `triangles`, `count`
// of them, and which points they use (`used` of them). False when a corner is a crossing without a height.
bool ReadInsideTriangles(const CDT& cdt, size_t inside, PlacesThenTriangles* triangles, size_t* count,
                         std::vector<uint8_t>* usedPoint, size_t* used) {
    // Each face marked inside is counted once: the walk puts no more than that.
    triangles->MakeTriangleRoom(inside);
    // The corners' numbers lie in the vertices' blocks, in an order of their own: each face's are asked for some
    // faces ahead of it, so that the walk does not wait for memory once a corner.
    constexpr int kAhead = 8;
    const CDT::All_faces_iterator end = cdt.all_faces_end();
    CDT::All_faces_iterator ahead = cdt.all_faces_begin();
    for (int k = 0; k < kAhead && ahead != end; ++k) ++ahead;
    for (CDT::All_faces_iterator f = cdt.all_faces_begin(); f != end; ++f) {
        if (ahead != end) {
            for (int i = 0; i < 3; ++i) __builtin_prefetch(&ahead->vertex(i)->info());
            ++ahead;
        }
        if (cdt.is_infinite(f) || !Inside(f)) continue;
        Triangle t;
        for (int i = 0; i < 3; ++i) {
            const int32_t id = f->vertex(i)->info().id;
            if (id < 0) return false;
            *used += (*usedPoint)[size_t(id)] == 0 ? 1 : 0;
            (*usedPoint)[size_t(id)] = 1;
            t[size_t(i)] = id;
        }
        triangles->Put((*count)++, t);
    }
    return true;
}
}  // namespace

bool TriangulateMeshSurface(const std::vector<PlanRing>& outline, std::vector<ModelPoint> levelPoints,
                            const std::vector<std::vector<ModelPoint>>& levelLines, Surface* surface,
                            std::string* why) {
    *surface = Surface();
    if (outline.empty() || outline[0].points.size() < 3) {
        *why = "the outline has fewer than three points";
        return false;
    }
    // Every input point by number, the level points first; crossings are added behind. A survey's million level
    // points are neither copied nor grown into place.
    const size_t levelCount = levelPoints.size();
    size_t more = 0;
    for (const PlanRing& r : outline) more += r.points.size();
    for (const std::vector<ModelPoint>& line : levelLines) more += line.size();
    std::vector<ModelPoint> points = std::move(levelPoints);
    points.reserve(levelCount + more);
    CDT cdt;
    // The level points first; the outline and level lines one by one after, so their vertices can be linked by
    // constraints.
    PlacesThenTriangles plan(levelCount + more);
    InsertLevelPoints(points, levelCount, &plan.Places(), &cdt);
    OutlinePlaces places;
    places.starts.push_back(int32_t(points.size()));
    for (const PlanRing& r : outline) places.starts.push_back(places.starts.back() + int32_t(r.points.size()));
    std::vector<std::vector<VH>> ringVertices(outline.size());
    for (size_t r = 0; r < outline.size(); ++r) {
        VH hint;
        for (size_t k = 0; k < outline[r].points.size(); ++k) {
            const ModelPoint& p = outline[r].points[k];
            VH v = cdt.insert(Point(p.x, p.y), hint == VH() ? CDT::Face_handle() : hint->face());
            // An outline point wins over a level point at the same place.
            v->info().id = int32_t(points.size());
            points.push_back(p);
            ringVertices[r].push_back(v);
            hint = v;
        }
    }
    for (const std::vector<ModelPoint>& line : levelLines) {
        VH previous;
        for (const ModelPoint& p : line) {
            VH v = cdt.insert(Point(p.x, p.y), previous == VH() ? CDT::Face_handle() : previous->face());
            if (v->info().id < 0) {
                v->info().id = int32_t(points.size());
                points.push_back(p);
            }
            if (previous != VH() && previous != v) cdt.insert_constraint(previous, v);
            previous = v;
        }
    }
    for (const std::vector<VH>& ring : ringVertices)
        for (size_t k = 0; k < ring.size(); ++k)
            if (ring[k] != ring[(k + 1) % ring.size()]) cdt.insert_constraint(ring[k], ring[(k + 1) % ring.size()]);
    HeightsAtCrossings(cdt, places, &points);

    // An outline edge joins two points that follow each other in a ring, or lies on such a stretch (a level point
    // or a crossing on the outline splits it).
    const auto onOutlineSegment = [&](const Point& m) {
        for (const PlanRing& ring : outline)
            for (size_t k = 0; k < ring.points.size(); ++k) {
                const ModelPoint& a = ring.points[k];
                const ModelPoint& b = ring.points[(k + 1) % ring.points.size()];
                if (m.x() < std::min(a.x, b.x) || m.x() > std::max(a.x, b.x) || m.y() < std::min(a.y, b.y) ||
                    m.y() > std::max(a.y, b.y))
                    continue;
                const double cross = (b.x - a.x) * (m.y() - a.y) - (b.y - a.y) * (m.x() - a.x);
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                if (std::abs(cross) <= 1e-9 * len * std::max(len, 1.0)) return true;
            }
        return false;
    };
    const size_t inside = MarkDomains(cdt, [&](const CDT::Edge& e) {
        if (!cdt.is_constrained(e)) return false;
        const auto ends = Ends(cdt, e);
        const int32_t a = ends.first->info().id, b = ends.second->info().id;
        const int32_t ra = places.Ring(a), rb = places.Ring(b);
        if (ra >= 0 && ra == rb) {
            const int32_t n = int32_t(outline[size_t(ra)].points.size());
            const int32_t d = std::abs(places.Pos(a, ra) - places.Pos(b, rb));
            if (d == 1 || d == n - 1) return true;
        }
        if (ra >= 0 && rb >= 0) return false;
        const Point& p = ends.first->point();
        const Point& q = ends.second->point();
        return onOutlineSegment(Point((p.x() + q.x()) / 2, (p.y() + q.y()) / 2));
    });

    // The inside triangles by input number, then renumbered to the vertices in the order of the input points
    // (outline, level points and lines as the caller numbers them through `points`), only those that a triangle uses.
    std::vector<uint8_t> usedPoint(points.size(), 0);
    size_t used = 0, count = 0;
    if (!ReadInsideTriangles(cdt, inside, &plan, &count, &usedPoint, &used)) {
        *why = "a crossing of level lines has no height";
        return false;
    }
    // The triangulation is done with: its blocks go back to the heap before the surface's triangles and points take
    // theirs.
    cdt.clear();
    plan.Hand(count, &surface->triangles);
    // Outline points first (they were numbered after the level points), then level points and lines.
    size_t outlineCount = 0;
    for (const PlanRing& r : outline) outlineCount += r.points.size();
    NumberCorners(std::move(points), levelCount, outlineCount, usedPoint, used, surface);
    if (surface->triangles.empty()) {
        *why = "the outline encloses no area";
        return false;
    }
    return true;
}

bool TriangulateRegion(const std::vector<PlanRing>& rings, const std::vector<std::vector<int32_t>>& ids,
                       std::vector<std::array<int32_t, 3>>* triangles, std::string* why) {
    triangles->clear();
    CDT cdt;
    for (size_t r = 0; r < rings.size(); ++r) {
        std::vector<VH> vs;
        for (size_t k = 0; k < rings[r].points.size(); ++k) {
            const ModelPoint& p = rings[r].points[k];
            VH v = cdt.insert(Point(p.x, p.y), vs.empty() ? CDT::Face_handle() : vs.back()->face());
            if (v->info().id < 0) v->info().id = ids[r][k];
            vs.push_back(v);
        }
        for (size_t k = 0; k < vs.size(); ++k)
            if (vs[k] != vs[(k + 1) % vs.size()]) cdt.insert_constraint(vs[k], vs[(k + 1) % vs.size()]);
    }
    for (VH v : cdt.finite_vertex_handles())
        if (v->info().id < 0) {
            *why = "the outline crosses itself";
            return false;
        }
    // No rings, or rings on one line: no region to mark, and no triangle.
    if (cdt.dimension() < 2) return true;
    MarkDomains(cdt, [&](const CDT::Edge& e) { return cdt.is_constrained(e); });
    for (CDT::Face_handle f : cdt.finite_face_handles())
        if (Inside(f))
            triangles->push_back({f->vertex(0)->info().id, f->vertex(1)->info().id, f->vertex(2)->info().id});
    return true;
}

void TriangulateSegments(const std::vector<std::pair<ModelPoint, ModelPoint>>& segments,
                         std::vector<std::array<ModelPoint, 3>>* triangles) {
    // Crossings constructed exactly: a crossing rounded as it is made can land on a corner a hair away (a wall's
    // sample square beside a terrain edge far from the origin) and leave the constraint it crosses out of the
    // triangulation. Only the corners given back are rounded; one that rounds onto another leaves its sliver out.
    using EK = CGAL::Exact_predicates_exact_constructions_kernel;
    using ExactCDT = CGAL::Constrained_triangulation_plus_2<
        CGAL::Constrained_Delaunay_triangulation_2<EK, CGAL::Default, CGAL::Exact_intersections_tag>>;
    triangles->clear();
    ExactCDT cdt;
    for (const auto& s : segments) {
        const EK::Point_2 a(s.first.x, s.first.y), b(s.second.x, s.second.y);
        if (a != b) cdt.insert_constraint(a, b);
    }
    for (ExactCDT::Face_handle f : cdt.finite_face_handles()) {
        std::array<ModelPoint, 3> t;
        for (int i = 0; i < 3; ++i) {
            const EK::Point_2& p = f->vertex(i)->point();
            t[size_t(i)] = {CGAL::to_double(p.x()), CGAL::to_double(p.y()), 0.0};
        }
        const auto same = [](const ModelPoint& p, const ModelPoint& q) { return p.x == q.x && p.y == q.y; };
        if (same(t[0], t[1]) || same(t[1], t[2]) || same(t[2], t[0])) continue;
        triangles->push_back(t);
    }
}
