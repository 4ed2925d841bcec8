#include "model3d/SlopeEnvelope.hpp"

#include "model3d/SurfaceHeight.hpp"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Snap_rounding_2.h>
#include <CGAL/Snap_rounding_traits_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <list>
#include <map>
#include <numeric>
#include <set>

namespace {
// Exact constructions: the pieces' sides run along one line where a strip's end meets its slopes, and only exact
// points tell a sliver between them from the pieces beside it.
using K = CGAL::Exact_predicates_exact_constructions_kernel;
// Where the ground lies against the surface over a face: a cut's surface under it (a fill's over it), `Wet`; on it
// within the rounding of the heights, `On`; clear of it or no ground there, `Air`.
enum class Meets : int8_t { Air, On, Wet };
struct FaceInfo {
    int32_t piece = -1;  // the piece whose plane the surface follows here; -1 outside every piece
    Meets meets = Meets::Air;
    bool joined = false;  // wet or on the ground, in one piece with a base piece
    bool gap = false;     // a sliver between pieces that takes the piece beside it
    int32_t region = -1;  // the part of the plan between the terrain's outline's sides that it lies in
};
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<FaceInfo, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// The regions' sides and the lines where two planes meet cross each other freely, at exact points.
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_intersections_tag>;
using XY = std::pair<double, double>;

// The points of a snap rounding lie on a grid and its sides meet only at them: their triangulation needs no
// constructions.
using Grid2 = CGAL::Exact_predicates_inexact_constructions_kernel;
using GridInfo = CGAL::Triangulation_face_base_with_info_2<int32_t, Grid2>;
using GridCDT = CGAL::Constrained_Delaunay_triangulation_2<
    Grid2,
    CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<Grid2>,
                                         CGAL::Constrained_triangulation_face_base_2<Grid2, GridInfo>>,
    CGAL::Exact_predicates_tag>;

struct Box {
    double x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

Box BoxOf(const std::vector<XY>& region) {
    Box b = {region[0].first, region[0].second, region[0].first, region[0].second};
    for (const XY& p : region)
        b = {std::min(b.x0, p.first), std::min(b.y0, p.second), std::max(b.x1, p.first), std::max(b.y1, p.second)};
    return b;
}

double Area(const std::vector<XY>& region) { return TwiceSignedArea(region) / 2.0; }

XY Plan(const K::Point_2& p) { return {CGAL::to_double(p.x()), CGAL::to_double(p.y())}; }

// Inside or on a convex counter-clockwise region (exact orientation tests).
bool Holds(const std::vector<XY>& region, const K::Point_2& p) {
    for (size_t i = 0; i < region.size(); ++i) {
        const XY& a = region[i];
        const XY& b = region[(i + 1) % region.size()];
        if (CGAL::orientation(K::Point_2(a.first, a.second), K::Point_2(b.first, b.second), p) == CGAL::RIGHT_TURN)
            return false;
    }
    return true;
}

// The part of the line p + s d inside a convex counter-clockwise region, as [s0, s1]; false when it misses it.
bool ClipLine(const std::vector<XY>& region, const XY& p, const XY& d, double* s0, double* s1) {
    for (size_t i = 0; i < region.size(); ++i) {
        const XY& a = region[i];
        const XY& b = region[(i + 1) % region.size()];
        const double ex = b.first - a.first, ey = b.second - a.second;
        // Inside: on the left of a-b.
        const double f0 = ex * (p.second - a.second) - ey * (p.first - a.first);
        const double fd = ex * d.second - ey * d.first;
        if (fd == 0.0) {
            if (f0 < 0.0) return false;
        } else if (fd > 0.0) {
            *s0 = std::max(*s0, -f0 / fd);
        } else {
            *s1 = std::min(*s1, -f0 / fd);
        }
        if (!(*s0 < *s1)) return false;
    }
    return true;
}

// A grid over boxes, to find those at a point.
class BoxGrid {
public:
    explicit BoxGrid(const std::vector<Box>& boxes) {
        Box all = boxes.empty() ? Box{0, 0, 0, 0} : boxes[0];
        for (const Box& b : boxes)
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
        all_ = all;
        const double side = std::max(all.x1 - all.x0, all.y1 - all.y0);
        const double n = std::clamp(std::ceil(std::sqrt(double(boxes.size()))), 1.0, 512.0);
        cell_ = side > 0.0 ? side / n : 1.0;
        nx_ = std::max(1, int(std::ceil((all.x1 - all.x0) / cell_)));
        ny_ = std::max(1, int(std::ceil((all.y1 - all.y0) / cell_)));
        cells_.resize(size_t(nx_) * size_t(ny_));
        for (size_t i = 0; i < boxes.size(); ++i)
            for (int cy = Cy(boxes[i].y0); cy <= Cy(boxes[i].y1); ++cy)
                for (int cx = Cx(boxes[i].x0); cx <= Cx(boxes[i].x1); ++cx)
                    cells_[size_t(cy) * size_t(nx_) + size_t(cx)].push_back(int32_t(i));
    }
    // A point a rounding outside every box (a corner rounded to the body's grid) is looked for in the nearest cell.
    const std::vector<int32_t>& At(double x, double y) const {
        static const std::vector<int32_t> none;
        const double slack =
            1e-9 * std::max({1.0, std::abs(all_.x0), std::abs(all_.x1), std::abs(all_.y0), std::abs(all_.y1)});
        if (x < all_.x0 - slack || x > all_.x1 + slack || y < all_.y0 - slack || y > all_.y1 + slack) return none;
        return cells_[size_t(Cy(y)) * size_t(nx_) + size_t(Cx(x))];
    }

private:
    int Cx(double x) const { return std::clamp(int((x - all_.x0) / cell_), 0, nx_ - 1); }
    int Cy(double y) const { return std::clamp(int((y - all_.y0) / cell_), 0, ny_ - 1); }
    Box all_ = {0, 0, 0, 0};
    double cell_ = 1.0;
    int nx_ = 1, ny_ = 1;
    std::vector<std::vector<int32_t>> cells_;
};

// How many of the grid's steps apart the body's points are made one.
constexpr double kWeldSteps = 8.0;

// The grid the body's plan points are rounded to: multiples of a power of two so coarse that adding the origin of the
// pieces' coordinates back (a whole number of metres, up to `magnitude` with them) leaves them exact, and that
// points the planes' roundings put apart (where lines meet at one point, each computed on its own) are one: a few
// parts in 10^11 of the pieces' `span`, far below a survey's millimetre.
struct PlanGrid {
    double step = 1.0;
    PlanGrid(double magnitude, double span) {
        int e = 0, f = 0;
        std::frexp(std::max(magnitude, 1.0), &e);  // magnitude < 2^e
        std::frexp(std::max(span, 1.0) * 1e-11, &f);
        step = std::max(std::ldexp(1.0, e - 52), std::ldexp(1.0, f - 1));
    }
    double Round(double v) const { return std::round(v / step) * step; }
};
}  // namespace

bool PlaneThrough(const ModelPoint& p, const ModelPoint& q, const ModelPoint& r, PlanePiece* plane) {
    const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z, vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (std::abs(nz) <= 1e-12 * (std::abs(nx) + std::abs(ny) + std::abs(nz)) || nz == 0.0) return false;
    plane->a = -nx / nz, plane->b = -ny / nz;
    plane->c = p.z - plane->a * p.x - plane->b * p.y;
    return true;
}

std::vector<XY> ClipRegion(const std::vector<XY>& region, double A, double B, double C) {
    std::vector<XY> out;
    const auto f = [&](const XY& p) { return A * p.first + B * p.second + C; };
    for (size_t i = 0; i < region.size(); ++i) {
        const XY& p = region[i];
        const XY& q = region[(i + 1) % region.size()];
        const double fp = f(p), fq = f(q);
        if (fp >= 0.0) out.push_back(p);
        if ((fp >= 0.0) != (fq >= 0.0)) {
            const double t = fp / (fp - fq);
            out.push_back({p.first + (q.first - p.first) * t, p.second + (q.second - p.second) * t});
        }
    }
    // Corners that came out twice where the line passes a corner, the crossing a rounding off the corner: a side
    // that short points any way, and a point tested against it (a right turn off it) fell out of the whole region.
    double scale = 1.0;
    for (const XY& p : region) scale = std::max({scale, std::abs(p.first), std::abs(p.second)});
    const double hair = 1e-12 * scale;
    const auto same = [&](const XY& p, const XY& q) {
        return std::abs(p.first - q.first) <= hair && std::abs(p.second - q.second) <= hair;
    };
    std::vector<XY> unique;
    for (const XY& p : out)
        if (unique.empty() || !same(p, unique.back())) unique.push_back(p);
    while (unique.size() > 1 && same(unique.front(), unique.back())) unique.pop_back();
    return unique.size() >= 3 ? unique : std::vector<XY>();
}

namespace {
// The sides of the terrain's outline that meet `box`, none when the box lies wholly inside a convex outline.
std::vector<std::array<XY, 2>> OutlineSides(const std::vector<PlanRing>& outline, const Box& box) {
    std::vector<std::array<XY, 2>> sides;
    if (outline.empty()) return sides;
    bool convexInside = outline.size() == 1;
    if (convexInside) {
        const std::vector<ModelPoint>& p = outline[0].points;
        int sign = 0;
        for (size_t i = 0; i < p.size() && convexInside; ++i) {
            const ModelPoint &a = p[i], &b = p[(i + 1) % p.size()], &c = p[(i + 2) % p.size()];
            const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
            if (s != 0 && sign != 0 && s != sign) convexInside = false;
            if (s != 0) sign = s;
        }
        for (const double x : {box.x0, box.x1})
            for (const double y : {box.y0, box.y1}) convexInside = convexInside && InsideRings(outline, x, y);
    }
    if (convexInside) return sides;
    for (const PlanRing& ring : outline)
        for (size_t i = 0; i < ring.points.size(); ++i) {
            const ModelPoint &a = ring.points[i], &b = ring.points[(i + 1) % ring.points.size()];
            const Box side = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            if (side.Meets(box)) sides.push_back({XY{a.x, a.y}, XY{b.x, b.y}});
        }
    return sides;
}

// The pieces' sides, where two overlapping pieces' planes meet within both (the surface bends there), and the
// terrain outline's `sides`.
bool TriangulatePieces(const std::vector<PlanePiece>& pieces, const std::vector<Box>& boxes,
                       const std::vector<std::array<XY, 2>>& sides, double near, CDT* out, std::string* why) {
    CDT& cdt = *out;
    try {
        const auto point = [](const XY& p) { return K::Point_2(p.first, p.second); };
        for (const PlanePiece& p : pieces)
            for (size_t i = 0; i < p.region.size(); ++i)
                cdt.insert_constraint(point(p.region[i]), point(p.region[(i + 1) % p.region.size()]));
        for (const std::array<XY, 2>& s : sides) cdt.insert_constraint(point(s[0]), point(s[1]));
        std::vector<size_t> order(pieces.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t l, size_t r) { return boxes[l].x0 < boxes[r].x0; });
        for (size_t oi = 0; oi < order.size(); ++oi) {
            const size_t i = order[oi];
            for (size_t oj = oi + 1; oj < order.size() && boxes[order[oj]].x0 <= boxes[i].x1; ++oj) {
                const size_t j = order[oj];
                if (!boxes[i].Meets(boxes[j])) continue;
                const double da = pieces[i].a - pieces[j].a, db = pieces[i].b - pieces[j].b,
                             dc = pieces[i].c - pieces[j].c;
                const double n2 = da * da + db * db;
                if (!(n2 > 0.0)) continue;  // parallel planes never cross
                // Pieces that only touch along a side share it already.
                std::vector<XY> both = pieces[i].region;
                const std::vector<XY>& other = pieces[j].region;
                for (size_t k = 0; k < other.size() && !both.empty(); ++k) {
                    const XY& e0 = other[k];
                    const XY& e1 = other[(k + 1) % other.size()];
                    both = ClipRegion(both, e0.second - e1.second, e1.first - e0.first,
                                      e0.first * e1.second - e1.first * e0.second);
                }
                if (both.empty() || Area(both) <= 1e-9 * (boxes[i].x1 - boxes[i].x0 + boxes[i].y1 - boxes[i].y0))
                    continue;
                // The point of the line nearest the first corner of the common part, then along the line.
                const XY& c0 = both[0];
                const double f = (da * c0.first + db * c0.second + dc) / n2;
                const XY p0 = {c0.first - f * da, c0.second - f * db};
                const XY d = {-db, da};
                double s0 = -std::numeric_limits<double>::infinity(), s1 = std::numeric_limits<double>::infinity();
                if (!ClipLine(both, p0, d, &s0, &s1)) continue;
                // The line ends where the common part's sides do: at one of the pieces' corners, as a rule, which
                // its ends computed in doubles miss by a rounding.
                XY a = {p0.first + s0 * d.first, p0.second + s0 * d.second};
                XY b = {p0.first + s1 * d.first, p0.second + s1 * d.second};
                for (XY* end : {&a, &b})
                    for (const std::vector<XY>* region : {&pieces[i].region, &other})
                        for (const XY& c : *region)
                            if (std::hypot(end->first - c.first, end->second - c.second) < near) *end = c;
                if (a != b) cdt.insert_constraint(point(a), point(b));
            }
        }
    } catch (const std::exception&) {
        *why = "the slopes' plan cannot be triangulated";
        return false;
    }
    return true;
}

K::Point_2 Centroid(const CDT::Face_handle& f) {
    return CGAL::centroid(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
}

// Whether a face is thinner than `thin` across its longest side.
bool Thin(const CDT::Face_handle& f, double thin) {
    const XY p[3] = {Plan(f->vertex(0)->point()), Plan(f->vertex(1)->point()), Plan(f->vertex(2)->point())};
    double longest = 0.0;
    for (int i = 0; i < 3; ++i)
        longest = std::max(longest, std::hypot(p[(i + 1) % 3].first - p[i].first, p[(i + 1) % 3].second - p[i].second));
    return std::abs(TwiceSignedArea({p[0], p[1], p[2]})) < thin * longest;
}

// Whether the pieces of the face's neighbours (those in one) all lie on one plane.
bool OfOnePlane(const CDT& cdt, const CDT::Face_handle& f, const std::vector<PlanePiece>& pieces) {
    const PlanePiece* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        const CDT::Face_handle n = f->neighbor(i);
        if (cdt.is_infinite(n) || n->info().piece < 0) continue;
        const PlanePiece& p = pieces[size_t(n->info().piece)];
        if (first == nullptr) first = &p;
        if (p.a != first->a || p.b != first->b || p.c != first->c) return false;
    }
    return true;
}

// Each face takes the lowest (highest) plane of the pieces it lies in: no side of a piece and no line where two
// planes meet runs through a face, so that plane holds over the whole face. Pieces that meet along a side, each
// clipped in doubles, leave slivers between them that no piece holds (where a corner of one is a rounding off the
// other's side): a face in no piece thinner than `thin` takes the piece beside it, across its longest side first, so
// that what lies on either side is seen joined wherever the site lies. With `onePlane` (the body's own faces) only a
// sliver whose neighbours in pieces are all of one plane is filled, so that no face spans two planes: pieces of one
// slope that a shadow's side parts leave such slivers, a hair wide or none as the rounding of the site's position
// falls, and the top must not come apart along them. False when no face lies in a piece.
bool AssignPieces(const std::vector<PlanePiece>& pieces, const BoxGrid& grid, bool cut, double thin, CDT* cdt,
                  bool onePlane = false) {
    bool any = false;
    std::vector<CDT::Face_handle> gaps;
    for (CDT::Face_handle f : cdt->finite_face_handles()) {
        const K::Point_2 c = Centroid(f);
        const XY at = Plan(c);
        int32_t best = -1;
        double z = 0.0;
        for (int32_t k : grid.At(at.first, at.second)) {
            if (!Holds(pieces[size_t(k)].region, c)) continue;
            const double h = pieces[size_t(k)].At(at.first, at.second);
            if (best < 0 || (cut ? h < z : h > z)) best = k, z = h;
        }
        f->info().piece = best;
        f->info().gap = false;
        any = any || best >= 0;
        if (best < 0 && Thin(f, thin)) gaps.push_back(f);
    }
    for (bool filled = any; filled;) {
        filled = false;
        for (CDT::Face_handle f : gaps) {
            if (f->info().piece >= 0 || (onePlane && !OfOnePlane(*cdt, f, pieces))) continue;
            std::array<std::pair<double, int>, 3> sides;
            for (int i = 0; i < 3; ++i)
                sides[size_t(i)] = {CGAL::to_double(CGAL::squared_distance(f->vertex(CDT::cw(i))->point(),
                                                                           f->vertex(CDT::ccw(i))->point())),
                                    i};
            std::sort(sides.begin(), sides.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& side : sides) {
                const CDT::Face_handle n = f->neighbor(side.second);
                if (cdt->is_infinite(n) || n->info().piece < 0) continue;
                f->info().piece = n->info().piece;
                f->info().gap = true;
                filled = true;
                break;
            }
        }
    }
    return any;
}

// Leaves out the faces beyond the terrain's outline: the plan falls into parts between the outline's sides, each
// wholly inside or outside it, told by its widest face.
void EndAtOutline(const std::vector<PlanRing>& outline, const std::vector<std::array<XY, 2>>& sides, CDT* cdt) {
    if (sides.empty()) return;
    std::vector<std::array<K::Point_2, 2>> lines;
    std::vector<Box> boxes;
    for (const std::array<XY, 2>& s : sides) {
        lines.push_back({K::Point_2(s[0].first, s[0].second), K::Point_2(s[1].first, s[1].second)});
        boxes.push_back(BoxOf({s[0], s[1]}));
    }
    const BoxGrid grid(boxes);
    // A side of the triangulation that lies on a side of the outline.
    const auto onOutline = [&](const CDT::Face_handle& f, int i) {
        if (!f->is_constrained(i)) return false;
        const K::Point_2 &p = f->vertex(CDT::cw(i))->point(), &q = f->vertex(CDT::ccw(i))->point();
        const XY mid = Plan(CGAL::midpoint(p, q));
        for (int32_t k : grid.At(mid.first, mid.second)) {
            const std::array<K::Point_2, 2>& l = lines[size_t(k)];
            if (CGAL::collinear(l[0], l[1], p) && CGAL::collinear(l[0], l[1], q)) return true;
        }
        return false;
    };
    for (CDT::Face_handle f : cdt->all_face_handles()) f->info().region = -1;
    int32_t regions = 0;
    std::vector<CDT::Face_handle> widest;
    std::vector<double> widestArea;
    for (CDT::Face_handle start : cdt->finite_face_handles()) {
        if (start->info().region >= 0) continue;
        start->info().region = regions;
        widest.push_back(start);
        widestArea.push_back(-1.0);
        std::vector<CDT::Face_handle> stack = {start};
        while (!stack.empty()) {
            const CDT::Face_handle f = stack.back();
            stack.pop_back();
            const double area =
                Area({Plan(f->vertex(0)->point()), Plan(f->vertex(1)->point()), Plan(f->vertex(2)->point())});
            if (area > widestArea.back()) widestArea.back() = area, widest.back() = f;
            for (int i = 0; i < 3; ++i) {
                const CDT::Face_handle n = f->neighbor(i);
                if (cdt->is_infinite(n) || n->info().region >= 0 || onOutline(f, i)) continue;
                n->info().region = regions;
                stack.push_back(n);
            }
        }
        ++regions;
    }
    std::vector<bool> inside(size_t(regions), false);
    for (int32_t r = 0; r < regions; ++r) {
        const XY c = Plan(Centroid(widest[size_t(r)]));
        inside[size_t(r)] = InsideRings(outline, c.first, c.second);
    }
    for (CDT::Face_handle f : cdt->finite_face_handles())
        if (!inside[size_t(f->info().region)]) f->info().piece = -1;
}

// How far a cut's surface lies under the ground (a fill's over it) at a point of the plan: the ground's height less
// the surface's (the other way for a fill).
double Under(const PlanePiece& surface, const PlanePiece& groundPlane, const XY& at, bool cut) {
    const double d = groundPlane.At(at.first, at.second) - surface.At(at.first, at.second);
    return cut ? d : -d;
}

// The part of a convex polygon (exact corners, counter-clockwise) on the left of a-b, or on it.
std::vector<K::Point_2> ExactLeftOf(const std::vector<K::Point_2>& polygon, const K::Point_2& a, const K::Point_2& b) {
    std::vector<K::Point_2> out;
    const auto f = [&](const K::Point_2& p) {
        return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const K::Point_2 &p = polygon[i], &q = polygon[(i + 1) % polygon.size()];
        const K::FT fp = f(p), fq = f(q);
        if (fp >= 0) out.push_back(p);
        if ((fp > 0 && fq < 0) || (fp < 0 && fq > 0)) out.push_back(p + (q - p) * (fp / (fp - fq)));
    }
    return out;
}

// The segment where the ground's plane meets the surface's over the common part of a face and a ground triangle,
// exactly: its ends lie on the face's sides (or the triangle's), so that inserted into the triangulation they split
// those sides and leave no sliver between the line and a side.
bool ExactMeeting(const std::array<K::Point_2, 3>& face, const std::array<ModelPoint, 3>& triangle,
                  const PlanePiece& surface, const PlanePiece& groundPlane, bool cut, std::array<K::Point_2, 2>* line) {
    std::vector<K::Point_2> part;
    part.reserve(triangle.size());
    for (const ModelPoint& p : triangle) part.emplace_back(p.x, p.y);
    if (CGAL::orientation(part[0], part[1], part[2]) == CGAL::RIGHT_TURN) std::swap(part[1], part[2]);
    for (size_t i = 0; i < 3 && part.size() >= 3; ++i) part = ExactLeftOf(part, face[i], face[(i + 1) % 3]);
    if (part.size() < 3) return false;
    const K::FT sign = cut ? 1 : -1;
    const K::FT A = sign * (K::FT(groundPlane.a) - K::FT(surface.a)),
                B = sign * (K::FT(groundPlane.b) - K::FT(surface.b)),
                C = sign * (K::FT(groundPlane.c) - K::FT(surface.c));
    const auto s = [&](const K::Point_2& p) { return A * p.x() + B * p.y() + C; };
    std::vector<K::Point_2> zero;
    for (size_t i = 0; i < part.size(); ++i) {
        const K::Point_2 &p = part[i], &q = part[(i + 1) % part.size()];
        const K::FT sp = s(p), sq = s(q);
        if (sp == 0) zero.push_back(p);
        if ((sp > 0 && sq < 0) || (sp < 0 && sq > 0)) zero.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    double longest = 0.0;
    for (size_t i = 0; i < zero.size(); ++i)
        for (size_t j = i + 1; j < zero.size(); ++j) {
            const double l = CGAL::to_double(CGAL::squared_distance(zero[i], zero[j]));
            if (l > longest) longest = l, *line = {zero[i], zero[j]};
        }
    return longest > 0.0;
}

// The ends of the lines where the ground meets the surface, as one: the planes in doubles put a line's end a rounding
// off the corner or side of the face where the surface truly meets the ground, or off the end of the next line, and
// the sliver between would part the earth on either side. An end within `near` of a corner of its face is that
// corner, within it of a side lies on the side, and within it of an end found before is that end.
class MeetingEnds {
public:
    explicit MeetingEnds(double near) : near_(near) {}
    K::Point_2 Settle(const std::array<K::Point_2, 3>& face, const K::Point_2& p) {
        const XY at = Plan(p);
        K::Point_2 q = p;
        bool settled = false;
        for (const K::Point_2& c : face)
            if (!settled && Distance(at, Plan(c)) < near_) q = c, settled = true;
        for (size_t i = 0; i < 3 && !settled; ++i) {
            const K::Segment_2 side(face[i], face[(i + 1) % 3]);
            if (side.has_on(p) || std::sqrt(CGAL::to_double(CGAL::squared_distance(side, p))) >= near_) continue;
            const K::Vector_2 d = side.target() - side.source();
            q = side.source() + d * (((p - side.source()) * d) / d.squared_length());
            settled = true;
        }
        const XY was = Plan(q);
        const std::pair<long long, long long> cell = {std::llround(was.first / near_),
                                                      std::llround(was.second / near_)};
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = ends_.find({cell.first + dx, cell.second + dy});
                if (found == ends_.end()) continue;
                for (const K::Point_2& e : found->second)
                    if (Distance(was, Plan(e)) < near_) return e;
            }
        ends_[cell].push_back(q);
        return q;
    }

private:
    static double Distance(const XY& a, const XY& b) { return std::hypot(a.first - b.first, a.second - b.second); }
    double near_;
    std::map<std::pair<long long, long long>, std::vector<K::Point_2>> ends_;
};

// The part of [0, 1] where v0 + (v1 - v0) s exceeds c, as [*lo, *hi]; false when none.
bool Exceeds(double v0, double v1, double c, double* lo, double* hi) {
    const bool a = v0 > c, b = v1 > c;
    if (!a && !b) return false;
    const double s = a == b ? 0.0 : (c - v0) / (v1 - v0);
    *lo = a ? 0.0 : s, *hi = b ? 1.0 : s;
    return *lo < *hi;
}

// Where the ground steps: an earlier earthwork's end, its top and the ground below meeting on one line in plan at
// heights apart, with no upright face between. No triangle of the ground holds a meeting with the surface there, so
// a face across the step would be judged by its centroid alone: where one side lies over the surface and the other
// under it, the step's line is where they meet. Only such a step: sides of two triangles along one line in plan at
// one height are the ground running on.
void StepMeetings(const std::array<K::Point_2, 3>& exact, const PlanePiece& surface,
                  const std::vector<std::array<ModelPoint, 2>>& edges, bool cut, double tolerance, double near,
                  MeetingEnds* ends, std::vector<std::array<K::Point_2, 2>>* lines) {
    std::vector<XY> face = {Plan(exact[0]), Plan(exact[1]), Plan(exact[2])};
    if (TwiceSignedArea(face) < 0.0) std::reverse(face.begin(), face.end());
    const double sign = cut ? 1.0 : -1.0;
    const auto compare = [&](const std::array<ModelPoint, 2>& e, const std::array<ModelPoint, 2>& f) {
        const double length = std::hypot(e[1].x - e[0].x, e[1].y - e[0].y);
        const double ux = (e[1].x - e[0].x) / length, uy = (e[1].y - e[0].y) / length;
        const auto off = [&](const ModelPoint& q) { return ux * (q.y - e[0].y) - uy * (q.x - e[0].x); };
        if (std::abs(off(f[0])) >= near || std::abs(off(f[1])) >= near) return;
        const double fa = ux * (f[0].x - e[0].x) + uy * (f[0].y - e[0].y);
        const double fb = ux * (f[1].x - e[0].x) + uy * (f[1].y - e[0].y);
        const double t0 = std::max(0.0, std::min(fa, fb)), t1 = std::min(length, std::max(fa, fb));
        if (!(t1 - t0 > near)) return;
        // Along the common part: each side's height over the surface's (under it for a fill).
        const auto over = [&](const std::array<ModelPoint, 2>& side, double from, double to, double t) {
            const double z = side[0].z + (side[1].z - side[0].z) * (t - from) / (to - from);
            return sign * (z - surface.At(e[0].x + ux * t, e[0].y + uy * t));
        };
        const double e0 = over(e, 0.0, length, t0), e1 = over(e, 0.0, length, t1);
        const double f0 = over(f, fa, fb, t0), f1 = over(f, fa, fb, t1);
        for (const double way : {1.0, -1.0}) {
            double lo = 0.0, hi = 1.0, lo2 = 0.0, hi2 = 1.0;
            if (!Exceeds(way * e0, way * e1, tolerance, &lo, &hi) ||
                !Exceeds(-way * f0, -way * f1, tolerance, &lo2, &hi2))
                continue;
            lo = std::max(lo, lo2), hi = std::min(hi, hi2);
            if (!(hi > lo)) continue;
            const XY p = {e[0].x + ux * (t0 + (t1 - t0) * lo), e[0].y + uy * (t0 + (t1 - t0) * lo)};
            const XY d = {ux * (t1 - t0) * (hi - lo), uy * (t1 - t0) * (hi - lo)};
            double s0 = 0.0, s1 = 1.0;
            if (!ClipLine(face, p, d, &s0, &s1)) continue;
            const std::array<K::Point_2, 2> line = {
                ends->Settle(exact, K::Point_2(p.first + s0 * d.first, p.second + s0 * d.second)),
                ends->Settle(exact, K::Point_2(p.first + s1 * d.first, p.second + s1 * d.second))};
            if (line[0] != line[1]) lines->push_back(line);
        }
    };
    // Only sides along one line are compared, and of those only the ones that overlap: the sides by direction (those
    // a rounding short of a half turn beside the first), then each run of one direction by its line and along it. A
    // grid's many parallel sides cost their number, not its square.
    constexpr double kHalfTurn = 3.14159265358979323846, kTurn = 1e-6;
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < edges.size(); ++i) {
        const double dx = edges[i][1].x - edges[i][0].x, dy = edges[i][1].y - edges[i][0].y;
        if (!(std::hypot(dx, dy) > near)) continue;
        double angle = std::atan2(dy, dx);
        if (angle < 0.0) angle += kHalfTurn;
        if (angle > kHalfTurn - kTurn) angle -= kHalfTurn;
        order.push_back({angle, i});
    }
    std::sort(order.begin(), order.end());
    struct Placed {
        double offset, from, to;
        size_t edge;
    };
    for (size_t start = 0, end = 0; start < order.size(); start = end) {
        for (end = start + 1; end < order.size() && order[end].first - order[end - 1].first <= kTurn;) ++end;
        const double ux = std::cos(order[start].first), uy = std::sin(order[start].first);
        std::vector<Placed> run;
        for (size_t k = start; k < end; ++k) {
            const std::array<ModelPoint, 2>& e = edges[order[k].second];
            const double a = ux * e[0].x + uy * e[0].y, b = ux * e[1].x + uy * e[1].y;
            run.push_back({ux * e[0].y - uy * e[0].x, std::min(a, b), std::max(a, b), order[k].second});
        }
        std::sort(run.begin(), run.end(), [](const Placed& l, const Placed& r) { return l.offset < r.offset; });
        for (size_t line = 0, next = 0; line < run.size(); line = next) {
            for (next = line + 1; next < run.size() && run[next].offset - run[next - 1].offset < near;) ++next;
            std::sort(run.begin() + std::ptrdiff_t(line), run.begin() + std::ptrdiff_t(next),
                      [](const Placed& l, const Placed& r) { return l.from < r.from; });
            for (size_t i = line; i < next; ++i)
                for (size_t j = i + 1; j < next && run[j].from < run[i].to - near; ++j)
                    compare(edges[run[i].edge], edges[run[j].edge]);
        }
    }
}

// The lines where the ground meets the surface: over each face the surface is one plane and over each of the
// ground's triangles the ground is another, so over their common part the two meet along a segment, where their
// difference passes from beyond `tolerance` one way to beyond it the other (found in doubles, then made exact).
std::vector<std::array<K::Point_2, 2>> MeetingLines(const CDT& cdt, const std::vector<PlanePiece>& pieces,
                                                    const EnvelopeGround& ground, bool cut, double tolerance,
                                                    double near) {
    std::vector<std::array<K::Point_2, 2>> lines;
    MeetingEnds ends(near);
    for (CDT::Face_handle f : cdt.finite_face_handles()) {
        if (f->info().piece < 0) continue;
        const PlanePiece& surface = pieces[size_t(f->info().piece)];
        const std::array<K::Point_2, 3> exact = {f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point()};
        const std::array<XY, 3> corner = {Plan(exact[0]), Plan(exact[1]), Plan(exact[2])};
        const Box box = BoxOf({corner[0], corner[1], corner[2]});
        std::vector<std::array<ModelPoint, 2>> edges;  // of the ground's triangles over the face
        ground.near(box.x0, box.y0, box.x1, box.y1, [&](const std::array<ModelPoint, 3>& t) {
            PlanePiece plane;
            if (!PlaneThrough(t[0], t[1], t[2], &plane)) return;
            std::vector<XY> part = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
            if (TwiceSignedArea(part) < 0.0) std::swap(part[1], part[2]);
            // The face's corners run counter-clockwise: its inside lies on the left of each side.
            for (size_t i = 0; i < 3 && !part.empty(); ++i) {
                const XY &a = corner[i], &b = corner[(i + 1) % 3];
                part =
                    ClipRegion(part, a.second - b.second, b.first - a.first, a.first * b.second - b.first * a.second);
            }
            if (part.empty()) return;
            for (size_t i = 0; i < 3; ++i) edges.push_back({t[i], t[(i + 1) % 3]});
            bool above = false, below = false;
            for (const XY& p : part) {
                const double v = Under(surface, plane, p, cut);
                above = above || v > tolerance, below = below || v < -tolerance;
            }
            std::array<K::Point_2, 2> line;
            if (!above || !below || !ExactMeeting(exact, t, surface, plane, cut, &line)) return;
            line = {ends.Settle(exact, line[0]), ends.Settle(exact, line[1])};
            if (line[0] != line[1]) lines.push_back(line);
        });
        StepMeetings(exact, surface, edges, cut, tolerance, near, &ends, &lines);
    }
    return lines;
}

// Heights the rounding of the pieces' planes cannot tell apart.
double HeightTolerance(const std::vector<PlanePiece>& pieces) {
    double extent = 1.0;
    for (const PlanePiece& p : pieces)
        for (const XY& q : p.region) extent = std::max(extent, std::abs(p.At(q.first, q.second)));
    return 1e-9 * extent;
}

// Where the ground lies against the surface over a face, at its centroid: no line where they meet runs through it.
// `dry` (optional) tells whether the ground stands a millimetre or more clear of it there.
Meets MeetsAt(const EnvelopeGround& ground, const PlanePiece& surface, const XY& at, bool cut, double tolerance,
              bool* dry = nullptr) {
    bool found = false;
    double under = 0.0;
    ground.near(at.first, at.second, at.first, at.second, [&](const std::array<ModelPoint, 3>& t) {
        if (found) return;
        const double area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
        if (area == 0.0) return;
        // Barycentric weights, a hair's breadth of slack: on a side either triangle gives the same height.
        const auto w = [&](const ModelPoint& p, const ModelPoint& q) {
            return ((q.x - p.x) * (at.second - p.y) - (q.y - p.y) * (at.first - p.x)) / area;
        };
        const double w0 = w(t[1], t[2]), w1 = w(t[2], t[0]), w2 = w(t[0], t[1]);
        if (w0 < -1e-12 || w1 < -1e-12 || w2 < -1e-12) return;
        const double z = w0 * t[0].z + w1 * t[1].z + w2 * t[2].z;
        under = cut ? z - surface.At(at.first, at.second) : surface.At(at.first, at.second) - z;
        found = true;
    });
    if (dry != nullptr) *dry = found && under <= -1e-3;
    if (!found || under < -tolerance) return Meets::Air;
    return under > tolerance ? Meets::Wet : Meets::On;
}

// Where the steepest line through `at` starts: its foot on the piece's chord, or the chord's end it falls past (a
// mitre's points are reached straight from its corner, a cone's from its apex); `corner` tells which. A piece of
// no chord: `at`.
XY SteepestOrigin(const PlanePiece& piece, bool cut, const XY& at, bool* corner) {
    *corner = false;
    if (!piece.sourced) return at;
    // Outward, up a cut's slope (down a fill's).
    const double gx = cut ? piece.a : -piece.a, gy = cut ? piece.b : -piece.b;
    const double ex = piece.to.first - piece.from.first, ey = piece.to.second - piece.from.second;
    const double den = ex * gy - ey * gx;
    *corner = true;
    if (den == 0.0) return piece.from;
    // at = from + s e + r g
    const double s = ((at.first - piece.from.first) * gy - (at.second - piece.from.second) * gx) / den;
    if (s <= 0.0) return piece.from;
    if (s >= 1.0) return piece.to;
    *corner = false;
    return {piece.from.first + s * ex, piece.from.second + s * ey};
}

// Whether the earth over a face is joined to the earthwork along its piece's steepest line: walked back to where
// that line starts (down a cut's slope, up a fill's), the piece's plane meets no dry ground, whichever piece holds
// the plan there (a neighbour's plane a rounding apart, a slope lower (higher) than its own). A slope runs straight
// from its edge, or from its corner in a mitre: a part it reaches only round ground that stands in its way (an
// earlier earthwork's, or a knoll past its daylight) lies past its first daylight. Ground within a millimetre of
// the slope does not stop it: where the two run alike, the rounding of where the site lies would decide.
bool SteepestLineJoins(const CDT& probe, CDT::Face_handle f, const std::vector<PlanePiece>& pieces,
                       const EnvelopeGround& ground, bool cut) {
    const PlanePiece& piece = pieces[size_t(f->info().piece)];
    const double gx = cut ? -piece.a : piece.a, gy = cut ? -piece.b : piece.b, g = std::hypot(gx, gy);
    if (!(g > 0.0)) return true;
    const K::Point_2 from = Centroid(f);
    const XY at = Plan(from);
    XY d;
    if (piece.sourced) {
        bool corner = false;
        const XY origin = SteepestOrigin(piece, cut, at, &corner);
        d = {origin.first - at.first, origin.second - at.second};
        if (d.first == 0.0 && d.second == 0.0) return true;
    } else {
        double far = 1.0;
        for (const XY& q : piece.region)
            far = std::max(far, 2.0 * std::hypot(q.first - at.first, q.second - at.second));
        d = {far * gx / g, far * gy / g};
    }
    const K::Point_2 to(at.first + d.first, at.second + d.second);
    CDT::Line_face_circulator walk = probe.line_walk(from, to, f), start = walk;
    if (walk == nullptr) return true;
    do {
        const CDT::Face_handle n = walk;
        // Past every piece the line says nothing: the earth stays as its side joins it.
        if (probe.is_infinite(n) || n->info().piece < 0 || pieces[size_t(n->info().piece)].base) return true;
        // The ground where the line crosses the face, halfway across it: a face's centroid may lie off the line.
        std::vector<XY> corners = {Plan(n->vertex(0)->point()), Plan(n->vertex(1)->point()),
                                   Plan(n->vertex(2)->point())};
        if (TwiceSignedArea(corners) < 0.0) std::reverse(corners.begin(), corners.end());
        double s0 = 0.0, s1 = std::numeric_limits<double>::infinity();
        if (!ClipLine(corners, at, d, &s0, &s1)) continue;
        // Past where the line starts: joined.
        if (s0 >= 1.0) return true;
        const double s = (s0 + std::min(s1, 1.0)) / 2;
        bool dry = false;
        MeetsAt(ground, piece, {at.first + s * d.first, at.second + s * d.second}, cut, 0.0, &dry);
        if (dry) return false;
    } while (++walk != start);
    return true;
}

// Marks the earth joined to the earthwork: what is wet or on the ground in one piece with a base piece, whose own
// faces join whatever they touch (a wet face beside a base one in the air only touches it at a rounding).
void JoinEarth(CDT& probe, const std::vector<PlanePiece>& pieces, const EnvelopeGround& ground, bool cut,
               double tolerance) {
    const auto inside = [&](CDT::Face_handle f) {
        return f->info().piece >= 0 && (f->info().meets != Meets::Air || pieces[size_t(f->info().piece)].base);
    };
    std::vector<CDT::Face_handle> reached;
    for (CDT::Face_handle f : probe.finite_face_handles()) {
        f->info().joined = false;
        if (f->info().piece < 0) continue;
        const PlanePiece& piece = pieces[size_t(f->info().piece)];
        f->info().meets = MeetsAt(ground, piece, Plan(Centroid(f)), cut, tolerance);
        if (!piece.base) continue;
        f->info().joined = true;
        reached.push_back(f);
    }
    while (!reached.empty()) {
        const CDT::Face_handle f = reached.back();
        reached.pop_back();
        for (int i = 0; i < 3; ++i) {
            const CDT::Face_handle n = f->neighbor(i);
            if (probe.is_infinite(n) || !inside(n) || n->info().joined) continue;
            n->info().joined = true;
            reached.push_back(n);
        }
    }
}

// The faces clear of the ground that may shade earth joined to the earthwork: those of a slope that reach nearer its
// edge than a wet face of it that is joined.
std::vector<CDT::Face_handle> ShadowCasters(const CDT& probe, const std::vector<PlanePiece>& pieces, bool cut) {
    const auto away = [&](int32_t piece, const CDT::Vertex_handle& v) {
        const PlanePiece& p = pieces[size_t(piece)];
        const XY at = Plan(v->point());
        return cut ? p.a * at.first + p.b * at.second : -(p.a * at.first + p.b * at.second);
    };
    std::map<int32_t, double> farthest;  // of a slope's joined wet corners, from its edge
    for (CDT::Face_handle f : probe.finite_face_handles()) {
        const int32_t piece = f->info().piece;
        if (!f->info().joined || f->info().meets != Meets::Wet || pieces[size_t(piece)].base) continue;
        const auto it = farthest.emplace(piece, -std::numeric_limits<double>::infinity()).first;
        for (int i = 0; i < 3; ++i) it->second = std::max(it->second, away(piece, f->vertex(i)));
    }
    std::vector<CDT::Face_handle> casters;
    for (CDT::Face_handle f : probe.finite_face_handles()) {
        const auto it = f->info().meets == Meets::Air ? farthest.find(f->info().piece) : farthest.end();
        if (it == farthest.end()) continue;
        double nearest = std::numeric_limits<double>::infinity();
        for (int i = 0; i < 3; ++i) nearest = std::min(nearest, away(it->first, f->vertex(i)));
        if (nearest < it->second) casters.push_back(f);
    }
    return casters;
}

// The sides of the shadows the `casters` cast on their slopes: from each of their corners, along the slope's
// steepest line away from its edge (from its corner, in a mitre), to where the slope ends.
bool InsertShadows(const std::vector<PlanePiece>& pieces, bool cut, const std::vector<CDT::Face_handle>& casters,
                   CDT* probe) {
    std::vector<std::array<K::Point_2, 2>> sides;
    std::set<std::pair<CDT::Vertex_handle, int32_t>> cast;
    for (CDT::Face_handle f : casters) {
        const PlanePiece& piece = pieces[size_t(f->info().piece)];
        const XY steepest = {cut ? piece.a : -piece.a, cut ? piece.b : -piece.b};
        for (int i = 0; i < 3; ++i) {
            if (!cast.insert({f->vertex(i), f->info().piece}).second) continue;
            const XY from = Plan(f->vertex(i)->point());
            // In a mitre the lines run out from its corner.
            bool corner = false;
            const XY origin = SteepestOrigin(piece, cut, from, &corner);
            XY away = steepest;
            if (corner && from != origin) away = {from.first - origin.first, from.second - origin.second};
            double s0 = 0.0, s1 = std::numeric_limits<double>::infinity();
            if (!ClipLine(piece.region, from, away, &s0, &s1) || !std::isfinite(s1) || s1 <= 0.0) continue;
            const K::Point_2 to(from.first + s1 * away.first, from.second + s1 * away.second);
            if (to != f->vertex(i)->point()) sides.push_back({f->vertex(i)->point(), to});
        }
    }
    try {
        for (const std::array<K::Point_2, 2>& side : sides) probe->insert_constraint(side[0], side[1]);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Leaves out (piece -1) the faces past the slopes' first daylight: the parts of the plan where a cut's surface lies
// under the ground (a fill's over it) that do not join a base piece, wet or on the ground, across a side, or that
// their steepest line reaches only round ground in its way. They are found on a copy of the triangulation that takes
// every line where the ground meets the surface; only the lines round the parts left out go into the body's own, so
// that a body whose slopes all join it stays as it was.
bool LeaveOutPastDaylight(const std::vector<PlanePiece>& pieces, const BoxGrid& grid, const EnvelopeGround& ground,
                          bool cut, double thin, CDT* cdt, std::string* why) {
    bool slopes = false;
    for (const PlanePiece& p : pieces) slopes = slopes || !p.base;
    if (!slopes || !ground.near) return true;
    // Points the meeting lines' rounding cannot tell apart.
    double reach = 1.0;
    for (const PlanePiece& p : pieces)
        for (const XY& q : p.region) reach = std::max({reach, std::abs(q.first), std::abs(q.second)});
    const double tolerance = HeightTolerance(pieces);
    const std::vector<std::array<K::Point_2, 2>> lines =
        MeetingLines(*cdt, pieces, ground, cut, tolerance, 1e-9 * reach);
    if (lines.empty()) return true;
    CDT probe = *cdt;
    try {
        for (const std::array<K::Point_2, 2>& l : lines) probe.insert_constraint(l[0], l[1]);
    } catch (const std::exception&) {
        *why = "the lines where the slopes meet the ground cannot be triangulated";
        return false;
    }
    AssignPieces(pieces, grid, cut, thin, &probe);
    JoinEarth(probe, pieces, ground, cut, tolerance);
    const std::vector<CDT::Face_handle> casters = ShadowCasters(probe, pieces, cut);
    std::set<int32_t> shading;
    for (CDT::Face_handle f : casters) shading.insert(f->info().piece);
    // Only where some earth lies in a shadow: the shadows' sides split the plan into slivers otherwise not there.
    bool shades = false;
    for (CDT::Face_handle f : probe.finite_face_handles())
        shades = shades ||
            (f->info().joined && f->info().meets == Meets::Wet && shading.count(f->info().piece) != 0 &&
             !SteepestLineJoins(probe, f, pieces, ground, cut));
    if (shades) {
        // Split along the shadows' sides, each face lies in a shadow or out of it as a whole.
        if (!InsertShadows(pieces, cut, casters, &probe)) {
            *why = "the shadows of the ground in the slopes' way cannot be triangulated";
            return false;
        }
        AssignPieces(pieces, grid, cut, thin, &probe);
        JoinEarth(probe, pieces, ground, cut, tolerance);
        std::vector<CDT::Face_handle> shaded;
        for (CDT::Face_handle f : probe.finite_face_handles())
            if (f->info().joined && f->info().meets == Meets::Wet && shading.count(f->info().piece) != 0 &&
                !SteepestLineJoins(probe, f, pieces, ground, cut))
                shaded.push_back(f);
        for (CDT::Face_handle f : shaded) f->info().joined = false;
    }
    // A sliver only joins what lies beside it: it is never left out itself.
    const auto past = [&](CDT::Face_handle f) {
        return !probe.is_infinite(f) && f->info().piece >= 0 && !f->info().gap && f->info().meets == Meets::Wet &&
            !f->info().joined;
    };
    std::vector<std::array<K::Point_2, 2>> rims;
    for (CDT::Face_handle f : probe.finite_face_handles()) {
        if (!past(f)) continue;
        for (int i = 0; i < 3; ++i)
            if (!past(f->neighbor(i)))
                rims.push_back({f->vertex(CDT::cw(i))->point(), f->vertex(CDT::ccw(i))->point()});
    }
    if (rims.empty()) return true;
    try {
        for (const std::array<K::Point_2, 2>& r : rims) cdt->insert_constraint(r[0], r[1]);
    } catch (const std::exception&) {
        *why = "the lines where the slopes meet the ground cannot be triangulated";
        return false;
    }
    AssignPieces(pieces, grid, cut, thin, cdt, true);
    for (CDT::Face_handle f : cdt->finite_face_handles())
        if (f->info().piece >= 0 && past(probe.locate(Centroid(f)))) f->info().piece = -1;
    return true;
}

// The body's plan: points on the grid, and the triangles over them (counter-clockwise), each with its piece (-1
// where the body does not reach).
struct PlanMesh {
    std::vector<XY> places;
    std::vector<K::Point_2> exact;  // a point of the triangulation that each place rounds
    std::vector<std::array<int32_t, 3>> faces;
    std::vector<int32_t> piece;
};

int32_t PlaceOf(const XY& at, const K::Point_2& exact, std::map<XY, int32_t>* index, PlanMesh* mesh) {
    const auto found = index->emplace(at, int32_t(mesh->places.size()));
    if (found.second) mesh->places.push_back(at), mesh->exact.push_back(exact);
    return found.first->second;
}

bool Counterclockwise(const XY& a, const XY& b, const XY& c) {
    return CGAL::orientation(Grid2::Point_2(a.first, a.second), Grid2::Point_2(b.first, b.second),
                             Grid2::Point_2(c.first, c.second)) == CGAL::LEFT_TURN;
}

// The triangulation's points rounded to the grid, those that round alike made one (a face they shrink goes). False
// when a face turns over or flattens, a point rounded across a side: the rounding then needs the snap rounding.
bool RoundedMesh(const CDT& cdt, const PlanGrid& grid, PlanMesh* mesh) {
    std::map<XY, int32_t> index;
    std::map<CDT::Vertex_handle, int32_t> placeOf;
    for (CDT::Vertex_handle v : cdt.finite_vertex_handles()) {
        const XY at = Plan(v->point());
        placeOf[v] = PlaceOf({grid.Round(at.first), grid.Round(at.second)}, v->point(), &index, mesh);
    }
    for (CDT::Face_handle f : cdt.finite_face_handles()) {
        const std::array<int32_t, 3> t = {placeOf[f->vertex(0)], placeOf[f->vertex(1)], placeOf[f->vertex(2)]};
        if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) continue;
        if (!Counterclockwise(mesh->places[size_t(t[0])], mesh->places[size_t(t[1])], mesh->places[size_t(t[2])]))
            return false;
        mesh->faces.push_back(t);
        mesh->piece.push_back(f->info().piece);
    }
    return true;
}

// Whether an exact point lies inside a closed path (crossings of a ray, exact tests).
bool InsidePath(const std::vector<K::Point_2>& path, const K::Point_2& p) {
    bool inside = false;
    for (size_t i = 0; i < path.size(); ++i) {
        const K::Point_2 &a = path[i], &b = path[(i + 1) % path.size()];
        const bool aAbove = CGAL::compare_y(a, p) == CGAL::LARGER, bAbove = CGAL::compare_y(b, p) == CGAL::LARGER;
        if (aAbove == bAbove) continue;
        // The side crosses the horizontal through p: on p's right when p lies on the side's left going up.
        if ((CGAL::orientation(a, b, p) == CGAL::LEFT_TURN) == bAbove) inside = !inside;
    }
    return inside;
}

// The triangulation snap rounded to the grid: every side becomes a path through the grid's points that no other
// crosses (CGAL), and the paths are triangulated again; each new face takes the piece of the old face whose rounded
// outline holds it. Slower than the plain rounding, and only needed where that turns a face over.
bool SnappedMesh(const CDT& cdt, const PlanGrid& grid, PlanMesh* mesh, std::string* why) {
    using Traits = CGAL::Snap_rounding_traits_2<K>;
    std::map<std::pair<CDT::Vertex_handle, CDT::Vertex_handle>, size_t> sideOf;
    std::vector<K::Segment_2> segments;
    // The sides in the faces' order: the triangulation's own walk over its edges goes by their places in memory,
    // and the body's faces would come out in another order from one run to the next.
    for (CDT::Face_handle f : cdt.finite_face_handles())
        for (int i = 0; i < 3; ++i) {
            const CDT::Vertex_handle a = f->vertex(CDT::cw(i)), b = f->vertex(CDT::ccw(i));
            if (sideOf.count({b, a}) == 0) {
                sideOf[{a, b}] = segments.size();
                segments.emplace_back(a->point(), b->point());
            }
        }
    std::list<std::list<K::Point_2>> paths;
    GridCDT snapped;
    try {
        CGAL::snap_rounding_2<Traits>(segments.begin(), segments.end(), paths, K::FT(grid.step), false, true, 1);
    } catch (const std::exception&) {
        *why = "the slopes' plan cannot be rounded to the model's coordinates";
        return false;
    }
    // Integer grid points, k for k * step.
    const auto at = [&](const K::Point_2& p) {
        return XY{CGAL::to_double(p.x()) * grid.step, CGAL::to_double(p.y()) * grid.step};
    };
    std::vector<std::vector<XY>> rounded;
    for (const std::list<K::Point_2>& path : paths) {
        rounded.emplace_back();
        for (const K::Point_2& p : path) rounded.back().push_back(at(p));
    }
    try {
        for (const std::vector<XY>& path : rounded)
            for (size_t i = 0; i + 1 < path.size(); ++i)
                if (path[i] != path[i + 1])
                    snapped.insert_constraint(Grid2::Point_2(path[i].first, path[i].second),
                                              Grid2::Point_2(path[i + 1].first, path[i + 1].second));
    } catch (const std::exception&) {
        *why = "the slopes' plan cannot be rounded to the model's coordinates";
        return false;
    }
    // Each old face's outline, rounded.
    std::vector<std::vector<K::Point_2>> outlines;
    std::vector<int32_t> pieceOf;
    std::vector<Box> boxes;
    for (CDT::Face_handle f : cdt.finite_face_handles()) {
        std::vector<XY> outline;
        for (int i = 0; i < 3; ++i) {
            const CDT::Vertex_handle a = f->vertex(i), b = f->vertex(CDT::ccw(i));
            const auto forward = sideOf.find({a, b});
            std::vector<XY> path = rounded[forward != sideOf.end() ? forward->second : sideOf.at({b, a})];
            if (forward == sideOf.end()) std::reverse(path.begin(), path.end());
            for (const XY& p : path)
                if (outline.empty() || p != outline.back()) outline.push_back(p);
        }
        while (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();
        if (outline.size() < 3) continue;
        outlines.emplace_back();
        for (const XY& p : outline) outlines.back().emplace_back(p.first, p.second);
        pieceOf.push_back(f->info().piece);
        boxes.push_back(BoxOf(outline));
    }
    const BoxGrid lookup(boxes);
    std::map<XY, int32_t> index;
    for (GridCDT::Face_handle f : snapped.finite_face_handles()) {
        std::array<int32_t, 3> t;
        for (int i = 0; i < 3; ++i) {
            const Grid2::Point_2& p = f->vertex(i)->point();
            t[size_t(i)] = PlaceOf({p.x(), p.y()}, K::Point_2(p.x(), p.y()), &index, mesh);
        }
        const K::Point_2 c = CGAL::centroid(K::Point_2(f->vertex(0)->point().x(), f->vertex(0)->point().y()),
                                            K::Point_2(f->vertex(1)->point().x(), f->vertex(1)->point().y()),
                                            K::Point_2(f->vertex(2)->point().x(), f->vertex(2)->point().y()));
        const XY near = Plan(c);
        int32_t piece = -1;
        for (int32_t k : lookup.At(near.first, near.second))
            if (InsidePath(outlines[size_t(k)], c)) {
                piece = pieceOf[size_t(k)];
                break;
            }
        mesh->faces.push_back(t);
        mesh->piece.push_back(piece);
    }
    return true;
}

// Places nearer each other than `hair` made one, each taking the first of them along x: two corners the roundings
// of lines that meet at one point left a step or two of the grid apart, a side that short of the body's rim, are
// welded by the solid made of the body far from the origin (ExactSolid's SolidFromBody), which folds the rim over
// itself. Faces it shrinks go, and those beyond the body it turns over or flattens; the mesh is kept as it was when
// a face of the body would.
void MergeNearPlaces(PlanMesh* mesh, double hair) {
    const size_t n = mesh->places.size();
    std::vector<size_t> order(n), same(n);
    for (size_t i = 0; i < n; ++i) order[i] = same[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return mesh->places[a].first < mesh->places[b].first; });
    bool any = false;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = order[k];
        if (same[i] != i) continue;
        const XY& p = mesh->places[i];
        for (size_t m = k + 1; m < n && mesh->places[order[m]].first - p.first <= hair; ++m) {
            const size_t j = order[m];
            if (same[j] == j && std::abs(mesh->places[j].second - p.second) <= hair) same[j] = i, any = true;
        }
    }
    if (!any) return;
    std::vector<std::array<int32_t, 3>> faces;
    std::vector<int32_t> piece;
    for (size_t f = 0; f < mesh->faces.size(); ++f) {
        std::array<int32_t, 3> t = mesh->faces[f];
        for (int32_t& v : t) v = int32_t(same[size_t(v)]);
        if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) continue;
        if (!Counterclockwise(mesh->places[size_t(t[0])], mesh->places[size_t(t[1])], mesh->places[size_t(t[2])])) {
            // One beyond the body is left out; one of it would turn the body's faces over.
            if (mesh->piece[f] < 0) continue;
            return;
        }
        faces.push_back(t);
        piece.push_back(mesh->piece[f]);
    }
    mesh->faces = std::move(faces);
    mesh->piece = std::move(piece);
}

// Where the body's top would meet itself at a point (two fans of its faces round one point, which no solid has):
// all but the widest fan there are left out, until every point has one. Only slivers of a rounding and parts that
// touch at a corner do so.
void OneFanEach(PlanMesh* mesh) {
    std::vector<std::vector<int32_t>> facesAt(mesh->places.size());
    for (size_t f = 0; f < mesh->faces.size(); ++f)
        if (mesh->piece[f] >= 0)
            for (int32_t v : mesh->faces[f]) facesAt[size_t(v)].push_back(int32_t(f));
    const auto area = [&](int32_t f) {
        const std::array<int32_t, 3>& t = mesh->faces[size_t(f)];
        return Area({mesh->places[size_t(t[0])], mesh->places[size_t(t[1])], mesh->places[size_t(t[2])]});
    };
    std::vector<int32_t> work(mesh->places.size());
    std::iota(work.begin(), work.end(), 0);
    while (!work.empty()) {
        const int32_t v = work.back();
        work.pop_back();
        std::vector<int32_t> faces;
        for (int32_t f : facesAt[size_t(v)])
            if (mesh->piece[size_t(f)] >= 0) faces.push_back(f);
        if (faces.size() < 2) continue;
        // Faces round v that share a side from it are in one fan.
        std::vector<size_t> fan(faces.size());
        std::iota(fan.begin(), fan.end(), 0);
        const std::function<size_t(size_t)> root = [&](size_t i) { return fan[i] == i ? i : fan[i] = root(fan[i]); };
        std::map<int32_t, size_t> bySide;
        for (size_t i = 0; i < faces.size(); ++i)
            for (int32_t w : mesh->faces[size_t(faces[i])]) {
                if (w == v) continue;
                const auto found = bySide.emplace(w, i);
                if (!found.second) fan[root(i)] = root(found.first->second);
            }
        std::map<size_t, double> fanArea;
        for (size_t i = 0; i < faces.size(); ++i) fanArea[root(i)] += area(faces[i]);
        if (fanArea.size() < 2) continue;
        const size_t widest = std::max_element(fanArea.begin(), fanArea.end(), [](const auto& a, const auto& b) {
                                  return a.second < b.second;
                              })->first;
        for (size_t i = 0; i < faces.size(); ++i) {
            if (root(i) == widest) continue;
            mesh->piece[size_t(faces[i])] = -1;
            for (int32_t w : mesh->faces[size_t(faces[i])]) work.push_back(w);
        }
    }
}
}  // namespace

bool BuildEnvelopeBody(const std::vector<PlanePiece>& input, bool cut, double clear, const EnvelopeGround* ground,
                       ModelBody* body, std::string* why) {
    *body = ModelBody();
    std::vector<PlanePiece> pieces;
    const double reach = ground != nullptr ? ground->origin : 0.0;
    for (const PlanePiece& p : input) {
        if (p.region.size() < 3 || !std::isfinite(p.a) || !std::isfinite(p.b) || !std::isfinite(p.c)) continue;
        bool finite = true;
        for (const XY& q : p.region) finite = finite && std::isfinite(q.first) && std::isfinite(q.second);
        // A region of no area covers nothing (and the other pieces' sides already run along it).
        if (finite && Area(p.region) > 1e-9 * std::max(1.0, std::abs(p.region[0].first) + std::abs(p.region[0].second)))
            pieces.push_back(p);
    }
    if (pieces.empty()) return true;
    std::vector<Box> boxes;
    boxes.reserve(pieces.size());
    for (const PlanePiece& p : pieces) boxes.push_back(BoxOf(p.region));
    Box all = boxes[0];
    for (const Box& b : boxes)
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    const double span = std::max({std::abs(all.x0), std::abs(all.y0), std::abs(all.x1), std::abs(all.y1), 1.0});
    const std::vector<std::array<XY, 2>> sides =
        ground != nullptr ? OutlineSides(ground->outline, all) : std::vector<std::array<XY, 2>>();
    CDT cdt;
    if (!TriangulatePieces(pieces, boxes, sides, 1e-9 * span, &cdt, why)) return false;
    const BoxGrid grid(boxes);
    if (!AssignPieces(pieces, grid, cut, 1e-9 * span, &cdt, true)) return true;
    if (ground != nullptr) {
        if (!LeaveOutPastDaylight(pieces, grid, *ground, cut, 1e-9 * span, &cdt, why)) return false;
        EndAtOutline(ground->outline, sides, &cdt);
    }
    PlanMesh mesh;
    const PlanGrid planGrid(std::max(reach, span), span);
    if (!RoundedMesh(cdt, planGrid, &mesh)) {
        mesh = PlanMesh();
        if (!SnappedMesh(cdt, planGrid, &mesh, why)) return false;
    }
    // A few of the grid's steps, nanometres: what is made one moves the body by no more, wherever the site lies.
    MergeNearPlaces(&mesh, kWeldSteps * planGrid.step);
    OneFanEach(&mesh);
    // A point's height: on the deck or platform, its first piece that holds it, so that a cut's underside and a fill's
    // top are one surface there to the bit (the slopes' planes pass its edges only to a rounding); elsewhere the
    // lowest (highest) plane of the pieces that hold it, as a face's would be. A point no piece holds (where two
    // sides cross, rounded off them) takes its faces' planes.
    const size_t n = mesh.places.size();
    std::vector<double> z(n, 0.0);
    std::vector<char> used(n, 0), held(n, 0);
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        if (mesh.piece[f] < 0) continue;
        const PlanePiece& p = pieces[size_t(mesh.piece[f])];
        for (int32_t v : mesh.faces[f]) {
            const XY& at = mesh.places[size_t(v)];
            const double h = p.At(at.first, at.second);
            z[size_t(v)] = !used[size_t(v)] ? h : cut ? std::min(z[size_t(v)], h) : std::max(z[size_t(v)], h);
            used[size_t(v)] = 1;
        }
    }
    double extreme = cut ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    bool any = false;
    for (size_t v = 0; v < n; ++v) {
        if (!used[v]) continue;
        any = true;
        const XY& at = mesh.places[v];
        int32_t base = -1;
        for (int32_t k : grid.At(at.first, at.second)) {
            if (!Holds(pieces[size_t(k)].region, mesh.exact[v])) continue;
            const double h = pieces[size_t(k)].At(at.first, at.second);
            if (pieces[size_t(k)].base && (base < 0 || k < base)) base = k;
            if (!held[v] || (cut ? h < z[v] : h > z[v])) z[v] = h;
            held[v] = 1;
        }
        if (base >= 0) z[v] = pieces[size_t(base)].At(at.first, at.second);
        extreme = cut ? std::max(extreme, z[v]) : std::min(extreme, z[v]);
    }
    if (!any) return true;
    double cap = cut ? extreme + clear : extreme - clear;
    // A fill joins the terrain, so its floor must lie under the ground wherever it stands: where a wall holds its
    // slopes up, or a pit lies under its platform, its lowest top stands higher than that ground.
    if (!cut && ground != nullptr && ground->near) {
        Box plan = {mesh.places[0].first, mesh.places[0].second, mesh.places[0].first, mesh.places[0].second};
        for (size_t v = 0; v < n; ++v)
            if (used[v])
                plan = {std::min(plan.x0, mesh.places[v].first), std::min(plan.y0, mesh.places[v].second),
                        std::max(plan.x1, mesh.places[v].first), std::max(plan.y1, mesh.places[v].second)};
        ground->near(plan.x0, plan.y0, plan.x1, plan.y1, [&](const std::array<ModelPoint, 3>& t) {
            for (const ModelPoint& p : t) cap = std::min(cap, p.z - clear);
        });
    }
    BodyBuilder b;
    std::vector<int32_t> lowIds(n, 0), highIds(n, 0);
    const auto low = [&](int32_t k) {
        if (lowIds[size_t(k)] == 0)
            lowIds[size_t(k)] =
                b.AddVertex({mesh.places[size_t(k)].first, mesh.places[size_t(k)].second, cut ? z[size_t(k)] : cap});
        return lowIds[size_t(k)];
    };
    const auto high = [&](int32_t k) {
        if (highIds[size_t(k)] == 0)
            highIds[size_t(k)] =
                b.AddVertex({mesh.places[size_t(k)].first, mesh.places[size_t(k)].second, cut ? cap : z[size_t(k)]});
        return highIds[size_t(k)];
    };
    // The top: each face the body takes, counter-clockwise in plan; its sides that no other face runs the other way
    // are the body's rim, where it stands upright.
    std::set<std::pair<int32_t, int32_t>> rim;
    for (size_t f = 0; f < mesh.faces.size(); ++f)
        if (mesh.piece[f] >= 0)
            for (int i = 0; i < 3; ++i) rim.insert({mesh.faces[f][size_t(i)], mesh.faces[f][size_t((i + 1) % 3)]});
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        if (mesh.piece[f] < 0) continue;
        const std::array<int32_t, 3>& t = mesh.faces[f];
        b.AddTriangle(high(t[0]), high(t[1]), high(t[2]));
        b.AddTriangle(low(t[0]), low(t[2]), low(t[1]));
        for (int i = 0; i < 3; ++i) {
            const int32_t p = t[size_t(i)], q = t[size_t((i + 1) % 3)];
            // The side has the face on its left: the wall faces right.
            if (rim.count({q, p}) == 0) b.AddPolygon({low(p), low(q), high(q), high(p)});
        }
    }
    *body = b.Finish();
    return true;
}
