/*
 * Appends a GUID by lengthening the last run when it is that run's next GUID, else starts a run;
 * ToVector expands the runs in order through ForEach.
 */
#include "foundation/GuidRuns.hpp"

#include <cstring>

void GuidRuns::push_back(const API_Guid& guid) {
    ++size_;
    if (!runs_.empty()) {
        Run& last = runs_.back();
        API_Guid next = last.first;
        const uint64_t at = uint64_t(next.time_low) + last.count;
        next.time_low = uint32_t(at);
        // Summed in 64 bits so that a run ending at UINT32_MAX never wraps onto time_low zero.
        if (at <= UINT32_MAX && last.count < UINT32_MAX && std::memcmp(&next, &guid, sizeof next) == 0) {
            ++last.count;
            return;
        }
    }
    runs_.push_back(Run{guid, 1});
}

void GuidRuns::clear() {
    std::vector<Run>().swap(runs_);
    size_ = 0;
}

std::vector<API_Guid> GuidRuns::ToVector() const {
    std::vector<API_Guid> out;
    out.reserve(size_);
    ForEach([&](const API_Guid& g) { out.push_back(g); });
    return out;
}
