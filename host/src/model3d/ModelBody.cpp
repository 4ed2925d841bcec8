/*
 * Compares bodies, lists a polygon's vertices and builds bodies from rings of vertex numbers.
 * BodyBuilder keeps every ring in one flat array with start offsets. Finish numbers the edges in
 * one pass with SideSlots when it can, and otherwise by grouping equal (low, high) sides with
 * GroupEqualSides. It then gives each polygon its range of polygon edges and hands the body out,
 * which leaves the builder empty. On both paths an edge is made when first met, stored the way
 * that polygon runs it, and later sides point to it with a negative number when they run it the
 * other way.
 */
#include "model3d/ModelBody.hpp"

#include "model3d/SideSlots.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Vertices are compared by their bits, so 0.0 and -0.0 differ. The empty check keeps memcmp away
// from the data pointers of empty vectors.
bool SameBody(const ModelBody& a, const ModelBody& b) {
    return a.vertices.size() == b.vertices.size() && a.edges == b.edges && a.pgons == b.pgons && a.pedges == b.pedges &&
        (a.vertices.empty() ||
         std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(ModelPoint)) == 0);
}

// Each polygon edge gives the vertex it starts from. For example, edges (1,2), (2,3), (1,3) and
// polygon edges 1, 2, -3 give the ring 1, 2, 3.
std::vector<int32_t> ModelBody::PolygonVertices(int32_t p) const {
    std::vector<int32_t> ring;
    const auto& pg = pgons[size_t(p - 1)];
    for (int32_t k = pg.first; k <= pg.second; ++k) {
        const int32_t e = pedges[size_t(k - 1)];
        const auto& ed = edges[size_t(std::abs(e) - 1)];
        ring.push_back(e > 0 ? ed.first : ed.second);
    }
    return ring;
}

size_t GroupEqualSides(const std::vector<std::pair<int32_t, int32_t>>& sides, std::vector<int32_t>* groupOf) {
    const size_t n = sides.size();
    groupOf->assign(n, 0);
    if (n == 0) return 0;
    // Each side is (low, high), so the lowest is found among the firsts and the highest among the
    // seconds.
    int64_t lowest = sides[0].first, highest = sides[0].second;
    for (const auto& s : sides) {
        lowest = std::min<int64_t>(lowest, s.first);
        highest = std::max<int64_t>(highest, s.second);
    }
    size_t groups = 0;
    const int64_t range = highest - lowest + 1;
    // The buckets cost memory in proportion to the range. For example, 10 sides over vertices
    // 1..2000 give a range of 2000, which is more than 1044, so they are sorted.
    if (range > int64_t(2 * n) + 1024) {
        // Vertex numbers spread far wider than the sides: sorted instead of bucketed.
        std::vector<int32_t> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = int32_t(i);
        std::sort(order.begin(), order.end(),
                  [&](int32_t a, int32_t b) { return sides[size_t(a)] < sides[size_t(b)]; });
        for (size_t k = 0; k < n; ++k) {
            if (k > 0 && sides[size_t(order[k])] != sides[size_t(order[k - 1])]) ++groups;
            (*groupOf)[size_t(order[k])] = int32_t(groups);
        }
        return groups + 1;
    }
    // Sides bucketed by their low vertex (one counting pass, no comparison sort: bodies reach millions of sides);
    // within a bucket, a side joins the group its high vertex was last given in that bucket.
    std::vector<int32_t> start(size_t(range) + 1, 0);
    // This is a counting sort: start[b + 1] counts the sides whose low vertex is b, and the prefix
    // sum turns the counts into bucket starts.
    for (const auto& s : sides) ++start[size_t(s.first - lowest) + 1];
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::vector<int32_t> order(n);
    {
        std::vector<int32_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i) order[size_t(next[size_t(sides[i].first - lowest)]++)] = int32_t(i);
    }
    // Buckets are visited in order, so a recorded bucket that differs from the current one means a
    // new group, and lastOf never needs clearing. For example, sides (1,2), (2,3), (1,2) give
    // groups 0, 1, 0 and a return of 2.
    std::vector<std::pair<int32_t, int32_t>> lastOf(size_t(range), {-1, 0});  // per high vertex: bucket, group
    for (size_t b = 0; b + 1 < start.size(); ++b)
        for (int32_t k = start[b]; k < start[b + 1]; ++k) {
            const size_t i = size_t(order[size_t(k)]);
            auto& last = lastOf[size_t(sides[i].second - lowest)];
            if (last.first != int32_t(b)) last = {int32_t(b), int32_t(groups++)};
            (*groupOf)[i] = last.second;
        }
    return groups;
}

void BodyBuilder::AddPolygon(const std::vector<int32_t>& ring) {
    // The closing side, from the last vertex back to the first, is implied by where the next ring
    // starts.
    ringStarts_.push_back(int32_t(rings_.size()));
    rings_.insert(rings_.end(), ring.begin(), ring.end());
}

void BodyBuilder::AddTriangle(int32_t a, int32_t b, int32_t c) {
    ringStarts_.push_back(int32_t(rings_.size()));
    rings_.push_back(a);
    rings_.push_back(b);
    rings_.push_back(c);
}

bool BodyBuilder::NumberEdgesBySlots() {
    const size_t nSides = rings_.size();
    const size_t nRings = ringStarts_.size();
    if (nSides == 0) return false;
    const auto [lowest, highest] = std::minmax_element(rings_.begin(), rings_.end());
    const int64_t range = int64_t(*highest) - int64_t(*lowest) + 1;
    if (range > int64_t(2 * nSides) + 1024) return false;
    SideSlots slots(*lowest, size_t(range));
    const auto forEachSide = [&](auto&& f) {
        for (size_t r = 0; r < nRings; ++r) {
            const size_t b = size_t(ringStarts_[r]);
            const size_t e = r + 1 < nRings ? size_t(ringStarts_[r + 1]) : nSides;
            // The wrap to b adds the closing side of each ring.
            for (size_t i = b; i < e; ++i) f(i, rings_[i], rings_[i + 1 < e ? i + 1 : b]);
        }
    };
    forEachSide([&](size_t, int32_t u, int32_t v) { slots.Count(std::min(u, v)); });
    // Nothing has been written to body_ before this point, so a false lets Finish fall back
    // cleanly.
    if (!slots.Ready(kFewSides)) return false;
    body_.pedges.resize(nSides);
    body_.edges.reserve(nSides / 2);  // a closed body's sides run each edge twice
    forEachSide([&](size_t i, int32_t u, int32_t v) {
        // Each slot keeps its edge's number, negative when the edge runs from the high vertex to the low one.
        const int32_t low = std::min(u, v), high = std::max(u, v);
        bool added = false;
        // Find returns the slot for (low, high), filled with the next edge number when the pair is
        // new.
        int32_t& kept = slots.Find(low, high, int32_t(body_.edges.size() + 1), &added);
        if (added) {
            // The polygon that meets the edge first runs it forwards.
            body_.edges.push_back({u, v});
            if (u != low) kept = -kept;
        }
        const int32_t edge = std::abs(kept);
        // For example, if the first polygon ran 5→3, the edge is stored as (5,3) and kept as -n. A
        // later side 3→5 finds first = 5 ≠ 3 and gets -n.
        const int32_t first = kept > 0 ? low : high;
        body_.pedges[i] = first == u ? edge : -edge;
    });
    // The reserve is only an estimate, because a boundary edge of an open surface is met once.
    if (body_.edges.capacity() != body_.edges.size()) body_.edges.shrink_to_fit();
    return true;
}

ModelBody BodyBuilder::Finish() {
    const size_t nSides = rings_.size();
    const size_t nRings = ringStarts_.size();
    if (NumberEdgesBySlots()) {
        FinishPolygons();
        ModelBody out;
        // The swap hands the body out and leaves body_ empty for the next build.
        std::swap(out, body_);
        return out;
    }
    std::vector<std::pair<int32_t, int32_t>> sides(nSides);  // every polygon side as (low vertex, high vertex)
    for (size_t r = 0; r < nRings; ++r) {
        const size_t b = size_t(ringStarts_[r]);
        const size_t e = r + 1 < nRings ? size_t(ringStarts_[r + 1]) : nSides;
        for (size_t i = b; i < e; ++i) {
            const int32_t u = rings_[i];
            const int32_t v = rings_[i + 1 < e ? i + 1 : b];
            sides[i] = {std::min(u, v), std::max(u, v)};
        }
    }
    // Edge numbers in the order of first use, so that the numbering follows the polygons.
    std::vector<int32_t> groupOf;
    const size_t groups = GroupEqualSides(sides, &groupOf);
    // The side list is freed before pedges and edges grow.
    std::vector<std::pair<int32_t, int32_t>>().swap(sides);  // not needed past here: the body's peak is lower
    std::vector<int32_t> edgeOfGroup(groups, 0);
    body_.pedges.resize(nSides);
    body_.edges.reserve(groups);
    for (size_t r = 0; r < nRings; ++r) {
        const size_t b = size_t(ringStarts_[r]);
        const size_t e = r + 1 < nRings ? size_t(ringStarts_[r + 1]) : nSides;
        for (size_t i = b; i < e; ++i) {
            const int32_t u = rings_[i];
            const int32_t v = rings_[i + 1 < e ? i + 1 : b];
            // A 0 in edgeOfGroup means the group's edge has not been made yet.
            int32_t& edge = edgeOfGroup[size_t(groupOf[i])];
            if (edge == 0) {
                // The polygon that meets the edge first runs it forwards.
                body_.edges.push_back({u, v});
                edge = int32_t(body_.edges.size());
            }
            body_.pedges[i] = body_.edges[size_t(edge - 1)].first == u ? edge : -edge;
        }
    }
    FinishPolygons();
    ModelBody out;
    std::swap(out, body_);
    return out;
}

void BodyBuilder::FinishPolygons() {
    const size_t nSides = rings_.size();
    const size_t nRings = ringStarts_.size();
    body_.pgons.reserve(nRings);
    for (size_t r = 0; r < nRings; ++r) {
        const int32_t b = ringStarts_[r];
        const int32_t e = r + 1 < nRings ? ringStarts_[r + 1] : int32_t(nSides);
        // The ranges are 1-based and inclusive: rings starting at offsets 0 and 3 of 6 become
        // (1,3) and (4,6).
        body_.pgons.push_back({b + 1, e});
    }
    rings_.clear();
    ringStarts_.clear();
}
