#pragma once
// A list of GUIDs in the order they were added, kept as runs: GUIDs that follow one another (the first field one
// up, the rest the same) are one entry. The elements an import makes one after another are a few runs, where a
// list of them took sixteen bytes each.
#include "APIDefs.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

class GuidRuns {
public:
    void push_back(const API_Guid& guid);
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void clear();
    // Calls f(guid) for each in order.
    template <typename F>
    void ForEach(F&& f) const {
        for (const Run& r : runs_) {
            API_Guid g = r.first;
            for (uint32_t i = 0; i < r.count; ++i, ++g.time_low) f(g);
        }
    }
    std::vector<API_Guid> ToVector() const;

private:
    struct Run {
        API_Guid first;
        uint32_t count;
    };
    std::vector<Run> runs_;
    size_t size_ = 0;
};
