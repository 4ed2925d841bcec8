#include "model3d/LinkedSurfaceBox.hpp"

#include "APIInteraction.hpp"
#include "ParallelRanges.hpp"
#include "model3d/SurfaceSolid.hpp"
#include "SameBits.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {
struct Box3 {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;

    void Add(double x, double y, double z) {
        const double c[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = any ? std::min(lo[k], c[k]) : c[k];
            hi[k] = any ? std::max(hi[k], c[k]) : c[k];
        }
        any = true;
    }
    void Add(const ModelPoint& p) { Add(p.x, p.y, p.z); }
    bool Holds(const ModelPoint& p) const {
        return any && p.x >= lo[0] && p.x <= hi[0] && p.y >= lo[1] && p.y <= hi[1] && p.z >= lo[2] && p.z <= hi[2];
    }
};

bool Finite(const ModelPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A grid of n x n cells over a plan box: a point and a box that holds it meet the same cell, as both go through
// Cell.
class PlanCells {
public:
    PlanCells(const Box3& plan, int n) : plan_(plan), n_(n) {}
    size_t Count() const { return size_t(n_) * size_t(n_); }
    size_t At(double x, double y) const { return size_t(Cell(y, 1)) * size_t(n_) + size_t(Cell(x, 0)); }
    template <typename F>
    void Cells(const Box3& box, F&& visit) const {
        const int x0 = Cell(box.lo[0], 0), x1 = Cell(box.hi[0], 0);
        const int y0 = Cell(box.lo[1], 1), y1 = Cell(box.hi[1], 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) visit(size_t(y) * size_t(n_) + size_t(x));
    }
    // The cells Cells visits, as the corners of their rectangle.
    void Span(const Box3& box, int* x0, int* y0, int* x1, int* y1) const {
        *x0 = Cell(box.lo[0], 0), *x1 = Cell(box.hi[0], 0);
        *y0 = Cell(box.lo[1], 1), *y1 = Cell(box.hi[1], 1);
    }
    int Side() const { return n_; }
    const Box3& Plan() const { return plan_; }
    // The column and the row of the cells a place lies in: a box's cells run from its low corner's to its high
    // corner's, and a cell grows with the place, so a polygon's run from its vertices' least to their greatest.
    int Column(double x) const { return Cell(x, 0); }
    int Row(double y) const { return Cell(y, 1); }

private:
    int Cell(double v, int k) const {
        const double span = plan_.hi[k] - plan_.lo[k];
        if (!(span > 0)) return 0;
        return std::clamp(int(std::floor((v - plan_.lo[k]) / span * n_)), 0, n_ - 1);
    }
    Box3 plan_;
    int n_;
};

// The plan box of each polygon of a body; false when its polygons cannot be read.
bool FaceBoxes(const ModelBody& b, std::vector<Box3>* out) {
    for (int32_t p = 1; p <= int32_t(b.pgons.size()); ++p) {
        const auto [first, last] = b.pgons[size_t(p - 1)];
        Box3 box;
        for (int32_t e = first; e <= last; ++e) {
            if (e < 1 || size_t(e) > b.pedges.size()) return false;
            const int32_t edge = std::abs(b.pedges[size_t(e - 1)]);
            if (edge < 1 || size_t(edge) > b.edges.size()) return false;
            for (int32_t v : {b.edges[size_t(edge - 1)].first, b.edges[size_t(edge - 1)].second}) {
                if (v < 1 || size_t(v) > b.vertices.size()) return false;
                box.Add(b.vertices[size_t(v - 1)]);
            }
        }
        if (!box.any) return false;
        out->push_back(box);
    }
    return !out->empty();
}

// A solid's vertices and its polygons' corners, vertices from 0: a body's, or those of the body a surface's solid
// would build, in its order, read from the surface.
class BodyFaces {
public:
    explicit BodyFaces(const ModelBody& b) : b_(b) {}
    size_t Polygons() const { return b_.pgons.size(); }
    size_t Vertices() const { return b_.vertices.size(); }
    const ModelPoint& Vertex(size_t v) const { return b_.vertices[v]; }
    // A polygon's vertices are where its edges start, as it runs them: a body's polygons are closed rings.
    template <typename F>
    void Corners(size_t p, F&& visit) const {
        const auto [first, last] = b_.pgons[p];
        for (int32_t e = first; e <= last; ++e) {
            const int32_t pedge = b_.pedges[size_t(e - 1)];
            const auto& edge = b_.edges[size_t(std::abs(pedge) - 1)];
            visit(size_t((pedge > 0 ? edge.first : edge.second) - 1));
        }
    }

private:
    const ModelBody& b_;
};

class SurfaceSolidFaces {
public:
    explicit SurfaceSolidFaces(const SurfaceSolid& s)
        : s_(s), triangles_(s.Top().triangles.size()), quads_(triangles_ + s.Border().size()) {}
    size_t Polygons() const { return s_.PolygonCount(); }
    size_t Vertices() const { return s_.VertexCount(); }
    const ModelPoint& Vertex(size_t v) const { return s_.Vertex(v); }
    // The top's triangles, the skirt's quads (from a border side down and back), the floor's triangles.
    template <typename F>
    void Corners(size_t p, F&& visit) const {
        if (p < triangles_) {
            for (int32_t v : s_.Top().triangles[p]) visit(size_t(v));
        } else if (p < quads_) {
            const auto [a, b] = s_.Border()[p - triangles_];
            visit(size_t(a));
            visit(size_t(s_.FloorUnder(a)));
            visit(size_t(s_.FloorUnder(b)));
            visit(size_t(b));
        } else {
            for (int32_t v : s_.FloorTriangles()[p - quads_]) visit(size_t(v));
        }
    }

private:
    const SurfaceSolid& s_;
    const size_t triangles_, quads_;
};

// Cells on a side for a grid over this many plan boxes: about two per box's row, up to a bound. A coarser grid only
// makes the bounds looser (a box then proven by the exact solid instead); a fixed fine one wrote tens of MB for a
// handful of faces on every reading of a small body.
int GridSide(size_t boxes, int most) {
    const double side = std::ceil(2.0 * std::sqrt(double(boxes)));
    return int(std::clamp(side, 64.0, double(most)));
}

// The highest and lowest points of a solid's faces over each cell of a grid on its plan box (the lowest of faces
// with a point on its surface: the floor lies below every body): over a plan box, the solid's boundary reaches no
// higher and, but for the floor, no lower than its cells there say.
class FaceRaster {
public:
    template <typename Faces>
    FaceRaster(const Faces& solid, int32_t surfaceVertices, const Box3& plan)
        : grid_(plan, GridSide(solid.Polygons(), 1024)) {
        cells_.assign(grid_.Count(), kNoFace);
        // The floor's triangles (no surface point) span much of the plan each, all at one height: their cells are
        // counted per height, each rectangle at its four corners, and the top raised once where any lies.
        constexpr size_t kLevels = 4;
        const size_t side = size_t(grid_.Side()) + 1;
        std::vector<std::pair<double, std::vector<int32_t>>> levels;
        const auto countAt = [&](double z) -> std::vector<int32_t>* {
            for (auto& [level, counts] : levels)
                if (SameBits(level, z)) return &counts;
            if (levels.size() == kLevels) return nullptr;
            levels.emplace_back(z, std::vector<int32_t>(side * side, 0));
            return &levels.back().second;
        };
        const auto boxOf = [&](size_t p, Box3* box) {
            bool surface = false;
            solid.Corners(p, [&](size_t v) {
                box->Add(solid.Vertex(v));
                surface = surface || v < size_t(surfaceVertices);
            });
            return surface;
        };
        // Each vertex's column, row and height, found once in ranges, not for each of the six or so polygons it is
        // a corner of (and read from a table smaller than the vertices); a body with a place that is no number has
        // its polygons' boxes made as they are.
        const std::unique_ptr<const Corner[]> corners = CornersOf(solid);
        const auto spanOf = [&](size_t p, Span* span) {
            bool surface = false, any = false;
            solid.Corners(p, [&](size_t v) {
                span->Add(corners[v], any);
                any = true;
                surface = surface || v < size_t(surfaceVertices);
            });
            return surface;
        };
        // The surface's polygons in ranges at once, each raising cells of its own, joined in no order (a highest
        // and a lowest); the floor's few after them, on one thread.
        const size_t ranges = RangeCount(solid.Polygons(), 1 << 16, 4);
        std::vector<std::vector<Cell>> cells(ranges);
        std::vector<std::vector<size_t>> floors(ranges);
        ForEachRange(solid.Polygons(), ranges, [&](size_t r, size_t from, size_t to) {
            std::vector<Cell>& own = r == 0 ? cells_ : cells[r];
            if (r != 0) own.assign(grid_.Count(), kNoFace);
            const auto raise = [&](size_t c, double top, double low) {
                own[c].top = std::max(own[c].top, top);
                own[c].low = std::min(own[c].low, low);
            };
            for (size_t p = from; p < to; ++p) {
                if (corners) {
                    Span span;
                    if (!spanOf(p, &span)) {
                        floors[r].push_back(p);
                        continue;
                    }
                    for (int y = span.y0; y <= span.y1; ++y)
                        for (int x = span.x0; x <= span.x1; ++x)
                            raise(size_t(y) * size_t(grid_.Side()) + size_t(x), span.top, span.low);
                    continue;
                }
                Box3 box;
                if (!boxOf(p, &box)) {
                    floors[r].push_back(p);
                    continue;
                }
                grid_.Cells(box, [&](size_t c) { raise(c, box.hi[2], box.lo[2]); });
            }
        });
        ForEachRange(grid_.Count(), RangeCount(grid_.Count(), 1 << 16, 4), [&](size_t, size_t from, size_t to) {
            for (size_t r = 1; r < ranges; ++r)
                for (size_t c = from; c < to; ++c) {
                    cells_[c].top = std::max(cells_[c].top, cells[r][c].top);
                    cells_[c].low = std::min(cells_[c].low, cells[r][c].low);
                }
        });
        for (const std::vector<size_t>& floor : floors)
            for (size_t p : floor) {
                Box3 box;
                boxOf(p, &box);
                if (std::vector<int32_t>* counts = countAt(box.hi[2])) {
                    int x0, y0, x1, y1;
                    grid_.Span(box, &x0, &y0, &x1, &y1);
                    if (x0 > x1 || y0 > y1) continue;
                    (*counts)[size_t(y0) * side + size_t(x0)] += 1;
                    (*counts)[size_t(y0) * side + size_t(x1 + 1)] -= 1;
                    (*counts)[size_t(y1 + 1) * side + size_t(x0)] -= 1;
                    (*counts)[size_t(y1 + 1) * side + size_t(x1 + 1)] += 1;
                    continue;
                }
                grid_.Cells(box, [&](size_t c) { cells_[c].top = std::max(cells_[c].top, box.hi[2]); });
            }
        const size_t n = side - 1;
        for (auto& [level, counts] : levels) {
            // Running sums along rows, then down columns: each cell's count of rectangles over it.
            for (size_t y = 0; y < n; ++y)
                for (size_t x = 1; x < n; ++x) counts[y * side + x] += counts[y * side + x - 1];
            for (size_t y = 1; y < n; ++y)
                for (size_t x = 0; x < n; ++x) counts[y * side + x] += counts[(y - 1) * side + x];
            for (size_t y = 0; y < n; ++y)
                for (size_t x = 0; x < n; ++x)
                    if (counts[y * side + x] != 0) cells_[y * n + x].top = std::max(cells_[y * n + x].top, level);
        }
    }
    double Top(const Box3& box) const {
        double z = -std::numeric_limits<double>::infinity();
        grid_.Cells(box, [&](size_t c) { z = std::max(z, cells_[c].top); });
        return z;
    }
    // Infinite where no face lies.
    double Low(const Box3& box) const {
        double z = std::numeric_limits<double>::infinity();
        grid_.Cells(box, [&](size_t c) { z = std::min(z, cells_[c].low); });
        return z;
    }

private:
    // A vertex's column and row of cells and its height.
    struct Corner {
        double z;
        int32_t x, y;
    };
    // A polygon's cells, from its vertices' least column and row to their greatest, and its vertices' highest and
    // lowest heights, each taken as a box takes them (the first of equal ones kept).
    struct Span {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        double top = 0.0, low = 0.0;
        void Add(const Corner& c, bool any) {
            x0 = any ? std::min(x0, c.x) : c.x, x1 = any ? std::max(x1, c.x) : c.x;
            y0 = any ? std::min(y0, c.y) : c.y, y1 = any ? std::max(y1, c.y) : c.y;
            top = any ? std::max(top, c.z) : c.z, low = any ? std::min(low, c.z) : c.z;
        }
    };
    // The vertices' corners, in ranges at once (each range's pages first written on its core); none when a vertex
    // has a place that is no number.
    template <typename Faces>
    std::unique_ptr<const Corner[]> CornersOf(const Faces& solid) const {
        std::unique_ptr<Corner[]> corners(new Corner[solid.Vertices()]);
        const size_t ranges = RangeCount(solid.Vertices(), 1 << 16, 4);
        std::vector<char> finite(ranges, 1);
        ForEachRange(solid.Vertices(), ranges, [&](size_t r, size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const ModelPoint& p = solid.Vertex(i);
                if (!Finite(p)) {
                    finite[r] = 0;
                    return;
                }
                corners[i] = {p.z, grid_.Column(p.x), grid_.Row(p.y)};
            }
        });
        if (std::find(finite.begin(), finite.end(), 0) != finite.end()) return nullptr;
        return corners;
    }

    PlanCells grid_;
    // A cell's highest and lowest side by side: a face raises both at one read.
    struct Cell {
        double top, low;
    };
    static constexpr Cell kNoFace = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    std::vector<Cell> cells_;
};

// The faces whose plans cover a closed body's plan: those that look up, or those that look down, whichever have the
// smaller boxes (a strip's surface rather than its floor); every face when their plan areas do not agree (a body not
// oriented one way throughout).
std::vector<Box3> CoveringFaces(const ModelBody& b, const std::vector<Box3>& faces) {
    std::vector<double> area(faces.size(), 0.0);
    double up = 0.0, down = 0.0, upBoxes = 0.0, downBoxes = 0.0;
    for (int32_t p = 1; p <= int32_t(b.pgons.size()); ++p) {
        const std::vector<int32_t> ring = b.PolygonVertices(p);
        double a = 0.0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const ModelPoint& u = b.vertices[size_t(ring[i] - 1)];
            const ModelPoint& w = b.vertices[size_t(ring[(i + 1) % ring.size()] - 1)];
            a += u.x * w.y - w.x * u.y;
        }
        const Box3& f = faces[size_t(p - 1)];
        const double boxArea = (f.hi[0] - f.lo[0]) * (f.hi[1] - f.lo[1]);
        area[size_t(p - 1)] = a;
        (a > 0 ? up : down) += std::abs(a);
        (a > 0 ? upBoxes : downBoxes) += a != 0 ? boxArea : 0.0;
    }
    if (!(std::abs(up - down) <= 1e-9 * (up + down)) || up == 0.0) return faces;
    std::vector<Box3> cover;
    const bool takeUp = upBoxes <= downBoxes;
    for (size_t k = 0; k < faces.size(); ++k)
        if (takeUp ? area[k] > 0 : area[k] < 0) cover.push_back(faces[k]);
    return cover;
}

// Plan boxes on a grid of cells, each cell listing the boxes that meet it: whether a point lies in one of them.
class PlanBoxIndex {
public:
    PlanBoxIndex(const Box3& plan, const std::vector<const std::vector<Box3>*>& lists)
        : grid_(plan, GridSide(BoxCount(lists), 512)) {
        for (const auto* list : lists) boxes_.insert(boxes_.end(), list->begin(), list->end());
        std::vector<uint32_t> count(grid_.Count() + 1, 0);
        for (const Box3& b : boxes_) grid_.Cells(b, [&](size_t c) { ++count[c + 1]; });
        for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
        first_ = count;
        at_.resize(count.back());
        for (uint32_t k = 0; k < uint32_t(boxes_.size()); ++k)
            grid_.Cells(boxes_[k], [&](size_t c) { at_[count[c]++] = k; });
    }
    bool Holds(const ModelPoint& p) const {
        const Box3& plan = grid_.Plan();
        if (boxes_.empty() || p.x < plan.lo[0] || p.x > plan.hi[0] || p.y < plan.lo[1] || p.y > plan.hi[1])
            return false;
        const size_t c = grid_.At(p.x, p.y);
        for (uint32_t i = first_[c]; i < first_[c + 1]; ++i) {
            const Box3& b = boxes_[at_[i]];
            if (p.x >= b.lo[0] && p.x <= b.hi[0] && p.y >= b.lo[1] && p.y <= b.hi[1]) return true;
        }
        return false;
    }

private:
    static size_t BoxCount(const std::vector<const std::vector<Box3>*>& lists) {
        size_t n = 0;
        for (const auto* list : lists) n += list->size();
        return n;
    }
    PlanCells grid_;
    std::vector<Box3> boxes_;
    std::vector<uint32_t> first_, at_;
};
}  // namespace

struct LinkedSurfaceCache::Kept {
    std::weak_ptr<const void> solid;  // gone with the solid: no other solid takes its place
    int32_t surfaceVertices = 0;
    double plan[6] = {};
    std::unique_ptr<const FaceRaster> raster;
};

LinkedSurfaceCache::LinkedSurfaceCache() = default;
LinkedSurfaceCache::~LinkedSurfaceCache() = default;
void LinkedSurfaceCache::Clear() { kept.reset(); }

namespace {
bool SameBodies(const std::vector<ModelBody>& a, const std::vector<ModelBody>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameBody(a[i], b[i])) return false;
    return true;
}

// StepTakeable, kept for the steps asked last.
bool Takeable(const LinkStep& step, LinkedSurfaceCache* cache) {
    for (const auto& [kept, takes] : cache->takeable)
        if (kept.operation == step.operation && SameBodies(kept.bodies, step.bodies) &&
            SameBodies(kept.clips, step.clips))
            return takes;
    const bool takes = StepTakeable(step);
    constexpr size_t kKept = 64;
    if (cache->takeable.size() == kKept) cache->takeable.erase(cache->takeable.begin());
    cache->takeable.emplace_back(step, takes);
    return takes;
}

template <typename Faces>
bool BoxFrom(const Faces& solid, int32_t surfaceVertices, const std::vector<LinkStep>& steps, API_Box3D* box,
             const std::shared_ptr<const void>& held, LinkedSurfaceCache* cache) {
    LinkedSurfaceCache scratch;
    if (cache == nullptr) cache = &scratch;
    if (surfaceVertices <= 0 || size_t(surfaceVertices) > solid.Vertices() || steps.empty()) return false;
    // Each body's box and its faces' plan boxes (what a cut sweeps or a join adds lies over those); the links must
    // be ones the operations take, or a run would fail them.
    struct Body {
        bool joins = false;
        const ModelBody* model = nullptr;
        Box3 box;
        std::vector<Box3> faces;
        std::vector<Box3> cover;  // faces whose plans cover the body's plan
    };
    std::vector<Body> bodies;
    for (const LinkStep& step : steps) {
        if (step.operation != APISolid_SubtractUpwards && step.operation != APISolid_Add) return false;
        for (const ModelBody& b : step.bodies) {
            Body body;
            body.joins = step.operation == APISolid_Add;
            body.model = &b;
            for (const ModelPoint& p : b.vertices) {
                if (!Finite(p)) return false;
                body.box.Add(p);
            }
            if (!body.box.any || !FaceBoxes(b, &body.faces)) return false;
            body.cover = CoveringFaces(b, body.faces);
            bodies.push_back(std::move(body));
        }
        if (!Takeable(step, cache)) return false;
    }
    Box3 bodyPlan;
    for (const Body& b : bodies) bodyPlan.Add(b.box.lo[0], b.box.lo[1], 0), bodyPlan.Add(b.box.hi[0], b.box.hi[1], 0);
    std::vector<const std::vector<Box3>*> covers;
    covers.reserve(bodies.size());
    for (const Body& b : bodies) covers.push_back(&b.cover);
    const PlanBoxIndex index(bodyPlan, covers);
    // The surface's points that stay (over no body's face), and those over one (a run may keep them or not): only
    // those that reach past the box of the others need telling apart.
    Box3 stay, all;
    std::vector<size_t> over;
    for (size_t i = 0; i < size_t(surfaceVertices); ++i) {
        const ModelPoint& p = solid.Vertex(i);
        if (!Finite(p)) return false;
        all.Add(p);
        if (stay.Holds(p)) continue;
        if (index.Holds(p))
            over.push_back(i);
        else
            stay.Add(p);
    }
    if (!stay.any) return false;
    for (size_t i : over)
        if (!stay.Holds(solid.Vertex(i))) return false;
    // What the links make: a join's points lie over its faces within its box; a cut's where its sweep meets the
    // solid, over its faces, from its bottom up to the highest the solid reaches there (the faces of the solid and
    // of the bodies joined to it). The points made are read back rounded from exact ones: they must stay clear of
    // the box's sides by more than that rounding.
    Box3 plan = all;
    for (const Body& b : bodies)
        if (b.joins) plan.Add(b.box.lo[0], b.box.lo[1], b.box.lo[2]), plan.Add(b.box.hi[0], b.box.hi[1], b.box.hi[2]);
    double margin[3];
    for (int c = 0; c < 3; ++c) margin[c] = 1e-6 * (1.0 + std::abs(stay.lo[c]) + std::abs(stay.hi[c]));
    const auto inside = [&](double lo, double hi, int c) {
        return lo >= stay.lo[c] + margin[c] && hi <= stay.hi[c] - margin[c];
    };
    const auto rasterOf = [&]() -> const FaceRaster& {
        const LinkedSurfaceCache::Kept* k = cache->kept.get();
        const bool same = k != nullptr && held && k->solid.lock() == held && k->surfaceVertices == surfaceVertices &&
            std::equal(plan.lo, plan.lo + 3, k->plan) && std::equal(plan.hi, plan.hi + 3, k->plan + 3);
        if (same) return *k->raster;
        auto kept = std::make_unique<LinkedSurfaceCache::Kept>();
        kept->solid = held;
        kept->surfaceVertices = surfaceVertices;
        std::copy(plan.lo, plan.lo + 3, kept->plan);
        std::copy(plan.hi, plan.hi + 3, kept->plan + 3);
        kept->raster = std::make_unique<const FaceRaster>(solid, surfaceVertices, plan);
        cache->kept = std::move(kept);
        return *cache->kept->raster;
    };
    const FaceRaster& raster = rasterOf();
    double floor = std::numeric_limits<double>::infinity();
    for (size_t i = size_t(surfaceVertices); i < solid.Vertices(); ++i) floor = std::min(floor, solid.Vertex(i).z);
    const auto meets = [](const Box3& a, const Box3& b) {
        return a.lo[0] <= b.hi[0] && b.lo[0] <= a.hi[0] && a.lo[1] <= b.hi[1] && b.lo[1] <= a.hi[1];
    };
    // Per body before the one at hand: the lowest its made points reach (a cut's bottom, a join's least made).
    std::vector<double> madeLow(bodies.size(), 0.0);
    for (size_t k = 0; k < bodies.size(); ++k) {
        const Body& b = bodies[k];
        for (const Box3& f : b.faces)
            if (!inside(f.lo[0], f.hi[0], 0) || !inside(f.lo[1], f.hi[1], 1)) return false;
        // The solid's boundary over a plan box before this body: its faces, the cuts' sweeps, the joins' made faces.
        const auto lowOver = [&](const Box3& box) {
            double z = raster.Low(box);
            for (size_t j = 0; j < k; ++j)
                if (meets(bodies[j].box, box)) z = std::min(z, madeLow[j]);
            return z;
        };
        const auto topOver = [&](const Box3& box) {
            double z = raster.Top(box);
            for (size_t j = 0; j < k; ++j)
                if (bodies[j].joins && meets(bodies[j].box, box)) z = std::max(z, bodies[j].box.hi[2]);
            return z;
        };
        if (!b.joins) {
            // A cut's points: where its sweep meets the solid, from its bottom up to the solid's top there.
            madeLow[k] = b.box.lo[2];
            for (const Box3& f : b.cover) {
                const double top = topOver(f);
                if (top < b.box.lo[2]) continue;  // the solid lies below the sweep there
                if (!inside(b.box.lo[2], top, 2)) return false;
            }
            continue;
        }
        // A join's points: its vertices outside the solid, and where its faces cross the solid's boundary. A vertex
        // lies inside when it is below every face there and no cut before swept down to it.
        double low = std::numeric_limits<double>::infinity();
        for (const ModelPoint& v : b.model->vertices) {
            Box3 at;
            at.Add(v);
            bool within = v.z > floor && std::isfinite(raster.Low(at)) && v.z < raster.Low(at);
            for (size_t j = 0; j < k && within; ++j)
                if (!bodies[j].joins)
                    for (const Box3& f : bodies[j].cover)
                        if (meets(f, at) && v.z >= bodies[j].box.lo[2]) within = false;
            if (!within) low = std::min(low, v.z);
        }
        for (const Box3& f : b.faces) {
            const double under = lowOver(f);
            if (f.hi[2] < under) continue;  // wholly inside the solid there
            low = std::min(low, std::max(f.lo[2], under));
        }
        madeLow[k] = low;
        if (std::isfinite(low) && !inside(low, b.box.hi[2], 2)) return false;
    }
    *box = {stay.lo[0], stay.lo[1], stay.lo[2], stay.hi[0], stay.hi[1], stay.hi[2]};
    return true;
}
}  // namespace

bool LinkedSurfaceBox(const ModelBody& solid, int32_t surfaceVertices, const std::vector<LinkStep>& steps,
                      API_Box3D* box) {
    return BoxFrom(BodyFaces(solid), surfaceVertices, steps, box, nullptr, nullptr);
}

bool LinkedSurfaceBox(const std::shared_ptr<const ModelBody>& solid, int32_t surfaceVertices,
                      const std::vector<LinkStep>& steps, API_Box3D* box, LinkedSurfaceCache* cache) {
    return solid && BoxFrom(BodyFaces(*solid), surfaceVertices, steps, box, solid, cache);
}

bool LinkedSurfaceBox(const std::shared_ptr<const SurfaceSolid>& solid, const std::vector<LinkStep>& steps,
                      API_Box3D* box, LinkedSurfaceCache* cache) {
    return solid && BoxFrom(SurfaceSolidFaces(*solid), solid->SurfaceVertices(), steps, box, solid, cache);
}
