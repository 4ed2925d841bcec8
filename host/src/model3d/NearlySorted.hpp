#pragma once
// A sort for items most of which are in order already: a mesh rebuilt in order and then changed in a few places
// keeps most of its points and triangles where they were. The items in order are kept where they stand, the few
// others sorted and merged in: about linear time, where a full sort takes n log n comparisons.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

// Sorts `items` by `less`, as std::sort would (the same result where no two items are equal).
template <class T, class Less>
void SortNearlySorted(std::vector<T>& items, Less less) {
    std::vector<T> rest;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // An item below the last one kept, or above the next one, is out of place: the others stay in order.
        const bool inOrder =
            (kept == 0 || less(items[kept - 1], items[i])) && (i + 1 == items.size() || less(items[i], items[i + 1]));
        if (!inOrder)
            rest.push_back(std::move(items[i]));
        else if (kept++ != i)
            items[kept - 1] = std::move(items[i]);
    }
    if (rest.empty()) return;
    items.resize(kept);
    std::sort(rest.begin(), rest.end(), less);
    std::vector<T> merged;
    merged.reserve(items.size() + rest.size());
    std::merge(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()),
               std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()), std::back_inserter(merged),
               less);
    items = std::move(merged);
}
