#pragma once
// CGAL's spatial sort of points in plan (shuffled, then Hilbert-sorted by medians at scales of a quarter), in the
// very order it gives, with the sort's independent parts run at once on the usable cores. Its parts (the scales,
// and each split's quarters) never share an item, and a median split moves items by the comparisons alone: each
// part comes out as the whole sort leaves it, whichever core sorts it and when. A triangulation's answers follow the
// order its points go in, so this order, not merely a spatial one, is what counts.
#include "ParallelRanges.hpp"

#include <CGAL/algorithm.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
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
// `at(item)` gives the item's place, with x() and y(). The axis and direction are fixed per comparison object, as
// in CGAL's, so that the selection's inner loops do not test them.
template <typename At, bool byY, bool up>
struct Less {
    const At& at;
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
    if (byY)
        up ? std::nth_element(begin, middle, end, Less<At, true, true>{at})
           : std::nth_element(begin, middle, end, Less<At, true, false>{at});
    else
        up ? std::nth_element(begin, middle, end, Less<At, false, true>{at})
           : std::nth_element(begin, middle, end, Less<At, false, false>{at});
    return middle;
}

// The quarters of a part, as the sort makes them: the median split on the first axis, each half's on the second, and
// the four quarters with the axes and directions the Hilbert curve takes through them. None when the part is left
// as it is.
template <typename It, typename At>
int Quarters(const Part<It>& p, const At& at, Part<It>* quarters) {
    if (p.end - p.begin <= kLeaf) return 0;
    const It m2 = Split(p.begin, p.end, at, p.byY, p.upX);
    const It m1 = Split(p.begin, m2, at, !p.byY, p.upY);
    const It m3 = Split(m2, p.end, at, !p.byY, !p.upY);
    quarters[0] = {p.begin, m1, !p.byY, p.upY, p.upX};
    quarters[1] = {m1, m2, p.byY, p.upX, p.upY};
    quarters[2] = {m2, m3, p.byY, p.upX, p.upY};
    quarters[3] = {m3, p.end, !p.byY, !p.upY, !p.upX};
    return 4;
}

template <typename It, typename At>
void SortPart(const Part<It>& p, const At& at) {
    Part<It> quarters[4];
    const int n = Quarters(p, at, quarters);
    for (int k = 0; k < n; ++k) SortPart(quarters[k], at);
}

// A piece of the sort's work on its own items: a part to sort (`half` 0), or the half of a part (1 the lower, 2 the
// upper) that its first split made, to split on the second axis.
template <typename It>
struct Task {
    Part<It> part;
    int half;
    It begin, end;  // the half's items
};

// Does a task, and gives the tasks it leaves (at most two): a part larger than `share` is split on its first axis
// into its halves, a half on its second into two quarters; anything else is sorted whole.
template <typename It, typename At>
int Do(const Task<It>& t, const At& at, std::ptrdiff_t share, Task<It>* left) {
    const Part<It>& p = t.part;
    if (t.half == 0) {
        if (p.end - p.begin <= std::max(share, kLeaf)) {
            SortPart(p, at);
            return 0;
        }
        const It m2 = Split(p.begin, p.end, at, p.byY, p.upX);
        left[0] = {p, 1, p.begin, m2};
        left[1] = {p, 2, m2, p.end};
        return 2;
    }
    const bool lower = t.half == 1;
    const It m = Split(t.begin, t.end, at, !p.byY, lower ? p.upY : !p.upY);
    if (lower) {
        left[0] = {{t.begin, m, !p.byY, p.upY, p.upX}, 0, {}, {}};
        left[1] = {{m, t.end, p.byY, p.upX, p.upY}, 0, {}, {}};
    } else {
        left[0] = {{t.begin, m, p.byY, p.upX, p.upY}, 0, {}, {}};
        left[1] = {{m, t.end, !p.byY, !p.upY, !p.upX}, 0, {}, {}};
    }
    return 2;
}

// Tasks that threads take, each the one whose items come first as it is free, until none is left and none is being
// done. A split's tasks come after it, so a task finds its items as the whole sort would. The items of each part
// sorted whole are told done, so that a taker hands them on, from the front, as soon as they hold their final order,
// while the parts behind them are still being sorted.
template <typename It, typename At>
class Tasks {
public:
    Tasks(std::vector<Task<It>> tasks, std::ptrdiff_t share, const At& at)
        : tasks_(std::move(tasks)), share_(share), at_(at) {
        std::make_heap(tasks_.begin(), tasks_.end(), Later{});
        // Room for every task there will be (parts above a share: at most 64 a level, four levels, six tasks each),
        // and for a sorted part per task, so that none is added under the lock with an allocation that could fail.
        tasks_.reserve(tasks_.size() + 2048);
        sorted_.reserve(tasks_.capacity());
    }
    // Takes and does tasks until none is left and none is being done.
    void Work() {
        std::unique_lock<std::mutex> lock(guard_);
        for (;;) {
            changed_.wait(lock, [&] { return !tasks_.empty() || busy_ == 0; });
            if (tasks_.empty()) break;
            DoFirst(lock);
        }
    }
    // Hands the items from `begin` to `end` to `take(from, to)` in runs that follow each other, each as soon as it is
    // sorted; while the next is not, does the first task left, or waits for the thread that does it.
    template <typename Take>
    void TakeAll(It begin, It end, Take&& take) {
        std::unique_lock<std::mutex> lock(guard_);
        for (It next = begin; next != end;) {
            if (!sorted_.empty() && sorted_.front().first == next) {
                std::pop_heap(sorted_.begin(), sorted_.end(), Later{});
                const std::pair<It, It> run = sorted_.back();
                sorted_.pop_back();
                lock.unlock();
                take(run.first, run.second);
                next = run.second;
                lock.lock();
            } else if (!tasks_.empty()) {
                DoFirst(lock);
            } else {
                changed_.wait(lock);
            }
        }
    }

private:
    // Orders heaps with the first items on top.
    struct Later {
        static It From(const Task<It>& t) { return t.half == 0 ? t.part.begin : t.begin; }
        bool operator()(const Task<It>& a, const Task<It>& b) const { return From(b) < From(a); }
        bool operator()(const std::pair<It, It>& a, const std::pair<It, It>& b) const { return b.first < a.first; }
    };
    // Does the first task left, the lock held on entry and on return but not while the task is done.
    void DoFirst(std::unique_lock<std::mutex>& lock) {
        std::pop_heap(tasks_.begin(), tasks_.end(), Later{});
        const Task<It> t = tasks_.back();
        tasks_.pop_back();
        ++busy_;
        lock.unlock();
        Task<It> left[2];
        const int n = Do(t, at_, share_, left);
        lock.lock();
        --busy_;
        for (int k = 0; k < n; ++k) {
            tasks_.push_back(left[k]);
            std::push_heap(tasks_.begin(), tasks_.end(), Later{});
        }
        // A task that leaves none sorted its part whole (an empty one holds nothing to hand on).
        if (n == 0 && t.part.begin != t.part.end) {
            sorted_.emplace_back(t.part.begin, t.part.end);
            std::push_heap(sorted_.begin(), sorted_.end(), Later{});
        }
        changed_.notify_all();
    }

    std::vector<Task<It>> tasks_;            // a heap, the task whose items come first on top
    std::vector<std::pair<It, It>> sorted_;  // the parts sorted whole and not yet taken, a heap likewise
    std::ptrdiff_t share_;
    const At& at_;
    std::mutex guard_;
    std::condition_variable changed_;
    size_t busy_ = 0;
};
}  // namespace spatial_order

// Sorts [begin, end) as CGAL::spatial_sort with its default policy and thresholds sorts it (the same order, items
// equal in place included); `at(item)` gives an item's place (x(), y()), and is called on several threads. The
// items go to `take(from, to)` in runs that follow each other, each once it holds its final order: the sort's parts
// are done on the other usable cores from the front, so that the caller's work on the runs taken hides the sort of
// those behind them; the calling thread sorts only while its next run is not sorted yet.
template <typename It, typename At, typename Take>
void SpatialSortAhead(It begin, It end, const At& at, Take&& take) {
    using namespace spatial_order;
    CGAL::cpp98::random_shuffle(begin, end);
    // The scales: each but the smallest sorts the last three quarters of what the one above leaves.
    std::vector<Task<It>> scales;
    for (It e = end;;) {
        const It m = e - begin >= kScaleLeast ? begin + std::ptrdiff_t(double(e - begin) * kScaleRatio) : begin;
        scales.push_back({{m, e, false, false, false}, 0, {}, {}});
        if (m == begin) break;
        e = m;
    }
    const std::ptrdiff_t share = std::max<std::ptrdiff_t>((end - begin) / 64, 4096);
    Tasks<It, At> all(std::move(scales), share, at);
    const size_t cores = UsableCores();
    std::exception_ptr failed;
    std::thread sorting;
    if (cores >= 2) {
        try {
            sorting = std::thread([&] {
                try {
                    ForEachRange(cores - 1, cores - 1, [&](size_t, size_t, size_t) { all.Work(); });
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        } catch (...) {
            // No thread to be had: this thread sorts alone, between its runs.
        }
    }
    try {
        all.TakeAll(begin, end, take);
    } catch (...) {
        if (sorting.joinable()) sorting.join();
        throw;
    }
    if (sorting.joinable()) sorting.join();
    if (failed) std::rethrow_exception(failed);
}
