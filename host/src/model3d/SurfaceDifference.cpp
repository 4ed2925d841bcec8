#include "model3d/SurfaceDifference.hpp"

#include "model3d/SlopeEnvelope.hpp"
#include "ParallelRanges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {
struct Plane {
    double a = 0.0, b = 0.0, c = 0.0;  // z = a x + b y + c
    double At(double x, double y) const { return a * x + b * y + c; }
};

// False for a triangle seen edge-on from above.
bool PlaneOf(const ModelPoint& p, const ModelPoint& q, const ModelPoint& r, Plane* plane) {
    PlanePiece through;
    if (!PlaneThrough(p, q, r, &through)) return false;
    *plane = {through.a, through.b, through.c};
    return true;
}

// A plan point; left unset when made, as a ring's unused places are never read.
struct XY {
    double first, second;
};

// A convex polygon of at most a triangle cut by three lines, held in place: the integration visits every old
// triangle under a changed face, and a heap vector per step cost most of its time.
struct Ring {
    std::array<XY, 9> p;
    size_t n = 0;
    void Add(const XY& q) { p[n++] = q; }
};

Ring Corners(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c) {
    Ring ring;
    ring.Add({a.x, a.y});
    ring.Add({b.x, b.y});
    ring.Add({c.x, c.y});
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(ring.p[1], ring.p[2]);
    return ring;
}

// The part of a convex polygon where the linear `side` is not negative.
template <typename Side>
void Keep(const Ring& in, const Side& side, Ring* out) {
    out->n = 0;
    for (size_t i = 0; i < in.n; ++i) {
        const XY& p = in.p[i];
        const XY& q = in.p[(i + 1) % in.n];
        const double sp = side(p), sq = side(q);
        if (sp >= 0) out->Add(p);
        if ((sp >= 0) != (sq >= 0)) {
            const double t = sp / (sp - sq);
            out->Add({p.first + (q.first - p.first) * t, p.second + (q.second - p.second) * t});
        }
    }
}

// The part of a counter-clockwise convex polygon on the left of a-b.
void ClipLeft(const Ring& in, const XY& a, const XY& b, Ring* out) {
    Keep(
        in,
        [&](const XY& p) {
            return (b.first - a.first) * (p.second - a.second) - (b.second - a.second) * (p.first - a.first);
        },
        out);
}

// The integral over a convex polygon of max(0, d) for d linear: the polygon cut where d is 0, the part where it is
// positive integrated by its centroid's value times its area.
double PositivePart(const Ring& ring, const Plane& d) {
    Ring positive;
    Keep(
        ring, [&](const XY& p) { return d.At(p.first, p.second); }, &positive);
    double sum = 0.0;
    for (size_t i = 1; i + 1 < positive.n; ++i) {
        const XY &a = positive.p[0], &b = positive.p[i], &c = positive.p[i + 1];
        const double area =
            ((b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first)) / 2;
        const double mean = (d.At(a.first, a.second) + d.At(b.first, b.second) + d.At(c.first, c.second)) / 3;
        sum += std::abs(area) * std::max(0.0, mean);
    }
    return sum;
}

// A changed face: its plane and its corners counter-clockwise in plan.
struct Face {
    Plane top;
    Ring corners;
};

// Which of the face's sides the plan points lie across; false when they lie wholly beside one of them.
bool Sides(const Ring& face, const XY* points, bool across[3]) {
    for (size_t i = 0; i < 3; ++i) {
        const XY &e0 = face.p[i], &e1 = face.p[(i + 1) % 3];
        int left = 0, right = 0;
        for (size_t k = 0; k < 3; ++k) {
            const double side = (e1.first - e0.first) * (points[k].second - e0.second) -
                (e1.second - e0.second) * (points[k].first - e0.first);
            left += side >= 0 ? 1 : 0;
            right += side <= 0 ? 1 : 0;
        }
        if (right == 3 && left < 3) return false;
        across[i] = left < 3;
    }
    return true;
}

// The part of old triangle t under the face (`piece`), the old surface less the face's plane over it (`lower`), and
// what was taken and added there; false when they do not overlap.
bool Piece(const Face& face, const Surface& old, size_t t, Ring* piece, Plane* lower, SurfaceChange* term) {
    const auto& tri = old.triangles[t];
    const ModelPoint &a = old.points[size_t(tri[0])], &b = old.points[size_t(tri[1])], &c = old.points[size_t(tri[2])];
    *piece = Corners(a, b, c);
    // The triangle is cut only by the face's sides it lies across.
    bool across[3];
    Sides(face.corners, piece->p.data(), across);
    Ring cut;
    for (size_t i = 0; i < 3 && piece->n >= 3; ++i)
        if (across[i]) {
            ClipLeft(*piece, face.corners.p[i], face.corners.p[(i + 1) % 3], &cut);
            *piece = cut;
        }
    if (piece->n < 3) return false;
    // The ground's plane only for the triangles under the face.
    Plane ground;
    if (!PlaneOf(a, b, c, &ground)) return false;
    *lower = {ground.a - face.top.a, ground.b - face.top.b, ground.c - face.top.c};
    const Plane higher = {-lower->a, -lower->b, -lower->c};
    *term = {PositivePart(*piece, *lower), PositivePart(*piece, higher)};
    return true;
}

// From its first corner: survey-sized coordinates would leave little of a small ring's area.
double Area(const Ring& ring) {
    double twice = 0.0;
    const XY& o = ring.p[0];
    for (size_t i = 1; i + 1 < ring.n; ++i) {
        const XY &p = ring.p[i], &q = ring.p[i + 1];
        twice += (p.first - o.first) * (q.second - o.second) - (q.first - o.first) * (p.second - o.second);
    }
    return std::abs(twice) / 2;
}

// The ring in plan with the face's heights, into `into`: without the corners that come twice where a cut passes a
// corner (within a micrometre: a side of no length has no side to be on), and none at all when smaller than a
// square millimetre (a sliver, or a point).
void AddOnFace(const Ring& ring, const Plane& top, std::vector<std::vector<ModelPoint>>* into) {
    constexpr double kSamePoint = 1e-6;
    if (ring.n < 3 || Area(ring) < 1e-6) return;
    const auto same = [](const ModelPoint& a, const XY& b) {
        return std::abs(a.x - b.first) <= kSamePoint && std::abs(a.y - b.second) <= kSamePoint;
    };
    std::vector<ModelPoint> points;
    for (size_t i = 0; i < ring.n; ++i) {
        const XY& p = ring.p[i];
        if (!points.empty() && same(points.back(), p)) continue;
        points.push_back({p.first, p.second, top.At(p.first, p.second)});
    }
    while (points.size() > 1 && same(points.back(), {points[0].x, points[0].y})) points.pop_back();
    if (points.size() >= 3) into->push_back(std::move(points));
}

// Sorts one face's pieces into the cut and the fill: the face whole when every piece lies on one side of the old
// surface and together they cover it (no seam of pieces in the picture), else the part of each piece on either
// side, where the old surface lies farther than a millimetre from it.
class FaceSorter {
public:
    explicit FaceSorter(ChangedAreas* areas) : areas_(areas) {}

    void Start(const Face& face) {
        face_ = &face;
        pieces_.clear();
        lowers_.clear();
        side_ = 0;
        whole_ = true;
        covered_ = 0.0;
    }
    void Add(const Ring& piece, const Plane& lower) {
        double dMin = lower.At(piece.p[0].first, piece.p[0].second), dMax = dMin;
        for (size_t i = 1; i < piece.n; ++i) {
            const double d = lower.At(piece.p[i].first, piece.p[i].second);
            dMin = std::min(dMin, d), dMax = std::max(dMax, d);
        }
        constexpr double k = ChangedAreas::kUnchanged;
        const int side = dMin > -k && dMax > k ? 1 : dMax < k && dMin < -k ? -1 : 0;
        whole_ = whole_ && side != 0 && (side_ == 0 || side == side_);
        side_ = side;
        covered_ += Area(piece);
        pieces_.push_back(piece);
        lowers_.push_back(lower);
    }
    // Once for each face started.
    void Finish() {
        const Face* face = face_;
        face_ = nullptr;
        if (face == nullptr || pieces_.empty()) return;
        if (whole_ && covered_ >= Area(face->corners) * (1 - 1e-6)) {
            AddOnFace(face->corners, face->top, side_ > 0 ? &areas_->cut : &areas_->fill);
            return;
        }
        for (size_t i = 0; i < pieces_.size(); ++i) {
            const Plane& lower = lowers_[i];
            const Plane higher = {-lower.a, -lower.b, -lower.c};
            for (const auto& [side, into] :
                 {std::make_pair(&lower, &areas_->cut), std::make_pair(&higher, &areas_->fill)}) {
                const Plane* d = side;  // a lambda may not capture a structured binding before C++20
                Ring part;
                Keep(
                    pieces_[i], [&](const XY& p) { return d->At(p.first, p.second); }, &part);
                double most = 0.0;
                for (size_t k = 0; k < part.n; ++k) most = std::max(most, d->At(part.p[k].first, part.p[k].second));
                if (most > ChangedAreas::kUnchanged) AddOnFace(part, face->top, into);
            }
        }
    }

private:
    ChangedAreas* areas_;
    const Face* face_ = nullptr;
    std::vector<Ring> pieces_;
    std::vector<Plane> lowers_;
    int side_ = 0;
    bool whole_ = true;
    double covered_ = 0.0;
};

// Whether old triangle t lies across the face or inside it: most triangles the index finds near a long face lie
// wholly beside it. The counts take no order of the corners, so the plan points are read as they are stored.
bool Near(const Face& face, const Surface& old, size_t t) {
    const auto& tri = old.triangles[t];
    const ModelPoint &a = old.points[size_t(tri[0])], &b = old.points[size_t(tri[1])], &c = old.points[size_t(tri[2])];
    const XY points[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    bool across[3];
    return Sides(face.corners, points, across);
}
}  // namespace

SurfaceChange SurfaceDifference(const std::vector<std::array<ModelPoint, 3>>& faces, const Surface& old,
                                const SurfaceIndex& index, ChangedAreas* areas) {
    // The faces by blocks. The triangles under a block's faces are found in the index's order, one face after another
    // (the index answers one walk at a time), while the block before is integrated beside it, its terms added in the
    // faces' and the triangles' order, so that the sums keep their last bit.
    constexpr size_t kBlockFaces = 1024;
    struct Under {
        uint32_t face;  // in the block
        int32_t triangle;
    };
    struct Block {
        std::vector<Face> faces;
        std::vector<Under> under;
    };
    std::array<Block, 2> blocks;
    const auto find = [&](size_t first, Block& into) {
        into.faces.clear();
        into.under.clear();
        for (size_t k = first; k < std::min(faces.size(), first + kBlockFaces); ++k) {
            const std::array<ModelPoint, 3>& f = faces[k];
            Face face;
            if (!PlaneOf(f[0], f[1], f[2], &face.top)) continue;
            face.corners = Corners(f[0], f[1], f[2]);
            const Face* at = &face;
            const Surface* surface = &old;
            const auto near = [at, surface](size_t t) { return Near(*at, *surface, t); };
            const std::array<std::pair<double, double>, 3> plan = {
                {{face.corners.p[0].first, face.corners.p[0].second},
                 {face.corners.p[1].first, face.corners.p[1].second},
                 {face.corners.p[2].first, face.corners.p[2].second}}};
            for (const int32_t t : index.TrianglesUnder(plan, near))
                into.under.push_back({uint32_t(into.faces.size()), t});
            into.faces.push_back(face);
        }
    };
    SurfaceChange change;
    FaceSorter sorter(areas);
    const auto add = [&](const Block& from) {
        uint32_t started = UINT32_MAX;
        for (const Under& u : from.under) {
            if (areas != nullptr && u.face != started) {
                sorter.Finish();
                sorter.Start(from.faces[u.face]);
                started = u.face;
            }
            Ring piece;
            Plane lower;
            SurfaceChange term;
            if (!Piece(from.faces[u.face], old, size_t(u.triangle), &piece, &lower, &term)) continue;
            change.removed += term.removed;
            change.added += term.added;
            if (areas != nullptr) sorter.Add(piece, lower);
        }
        if (areas != nullptr) sorter.Finish();
    };
    // Step s finds block s and integrates block s - 1: on two cores at once where there are two.
    const size_t count = (faces.size() + kBlockFaces - 1) / kBlockFaces;
    const size_t ranges = RangeCount(faces.size(), kBlockFaces, 2);
    for (size_t s = 0; s <= count; ++s)
        ForEachRange(2, s == 0 || s == count ? 1 : ranges, [&](size_t, size_t from, size_t to) {
            for (size_t role = from; role < to; ++role) {
                if (role == 0 && s < count) find(s * kBlockFaces, blocks[s % 2]);
                if (role == 1 && s > 0) add(blocks[(s - 1) % 2]);
            }
        });
    return change;
}
