#pragma once
// CGAL's spatial sort of points in plan (shuffled, then Hilbert-sorted by medians at scales of a quarter), in the
// very order it gives, with the sort's independent parts run at once on the usable cores. Its parts (the scales,
// and each split's quarters) never share an item, and a median split moves items by the comparisons alone: each
// part comes out as the whole sort leaves it, whichever core sorts it and when. A triangulation's answers follow the
// order its points go in, so this order, not merely a spatial one, is what counts.
#include "ParallelRanges.hpp"

#include <CGAL/algorithm.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <vector>

namespace spatial_order {
// CGAL's defaults for points in plan: parts of at most four items are left as they are, and the scales stop below
// sixteen items, each the first quarter of the one above.
constexpr std::ptrdiff_t kLeaf = 4;
constexpr std::ptrdiff_t kScaleLeast = 16;
constexpr double kScaleRatio = 0.25;

// A part of the sort: items [begin, end) to Hilbert-sort, first by x (else y), upwards or downwards in each.
template <typename It>
struct Part {
    It begin, end;
    bool byY, upX, upY;  // upX: along the first axis; upY: along the second
};

// The comparisons CGAL's median Hilbert sort makes (on the exact coordinates, as its kernel compares doubles);
// `at(item)` gives the item's place, with x() and y().
template <typename At>
struct Less {
    const At& at;
    bool byY, up;
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        const auto& p = up ? at(b) : at(a);
        const auto& q = up ? at(a) : at(b);
        return byY ? p.y() < q.y() : p.x() < q.x();
    }
};

template <typename It, typename At>
It Split(It begin, It end, const At& at, bool byY, bool up) {
    if (begin >= end) return begin;
    const It middle = begin + (end - begin) / 2;
    std::nth_element(begin, middle, end, Less<At>{at, byY, up});
    return middle;
}

// One step of the sort: the median split on the first axis, each half's on the second, and the four quarters with
// the axes and directions the Hilbert curve takes through them. Empty when the part is left as it is.
template <typename It, typename At>
std::vector<Part<It>> Quarters(const Part<It>& p, const At& at) {
    if (p.end - p.begin <= kLeaf) return {};
    const bool x = p.byY, y = !p.byY;
    const It m2 = Split(p.begin, p.end, at, x, p.upX);
    const It m1 = Split(p.begin, m2, at, y, p.upY);
    const It m3 = Split(m2, p.end, at, y, !p.upY);
    return {{p.begin, m1, y, p.upY, p.upX},
            {m1, m2, x, p.upX, p.upY},
            {m2, m3, x, p.upX, p.upY},
            {m3, p.end, y, !p.upY, !p.upX}};
}

template <typename It, typename At>
void SortPart(const Part<It>& p, const At& at) {
    for (const Part<It>& q : Quarters(p, at)) SortPart(q, at);
}
}  // namespace spatial_order

// Sorts [begin, end) as CGAL::spatial_sort with its default policy and thresholds sorts it (the same order, items
// equal in place included); `at(item)` gives an item's place (x(), y()). The calls to `at` run on several threads.
template <typename It, typename At>
void SpatialSortOnCores(It begin, It end, const At& at) {
    using namespace spatial_order;
    CGAL::cpp98::random_shuffle(begin, end);
    // The scales: each but the smallest sorts the last three quarters of what the one above leaves.
    std::vector<Part<It>> parts;
    for (It e = end;;) {
        const It m = e - begin >= kScaleLeast ? begin + std::ptrdiff_t(double(e - begin) * kScaleRatio) : begin;
        parts.push_back({m, e, false, false, false});
        if (m == begin) break;
        e = m;
    }
    // Parts larger than a share of the whole are split (their splits at once) until none is, then sorted at once,
    // the largest first, each core taking the next part when it is done with one.
    const std::ptrdiff_t share = std::max<std::ptrdiff_t>((end - begin) / 32, 4096);
    const size_t cores = UsableCores();
    for (;;) {
        std::vector<Part<It>> large, next;
        for (const Part<It>& p : parts) (p.end - p.begin > share ? large : next).push_back(p);
        if (large.empty()) break;
        std::vector<std::vector<Part<It>>> quarters(large.size());
        ForEachRange(large.size(), std::min(cores, large.size()), [&](size_t, size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) quarters[k] = Quarters(large[k], at);
        });
        for (const std::vector<Part<It>>& q : quarters) next.insert(next.end(), q.begin(), q.end());
        parts.swap(next);
    }
    std::sort(parts.begin(), parts.end(),
              [](const Part<It>& a, const Part<It>& b) { return a.end - a.begin > b.end - b.begin; });
    std::atomic<size_t> taken{0};
    const size_t workers = std::min(cores, parts.size());
    ForEachRange(workers, workers, [&](size_t, size_t, size_t) {
        for (size_t k; (k = taken.fetch_add(1)) < parts.size();) SortPart(parts[k], at);
    });
}
