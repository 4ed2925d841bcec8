/*
 * Keeps delivered events as runs and hands them back one at a time. push_back extends the last run
 * when the event continues it. The iterator rebuilds each event from its run's first GUID plus its
 * step.
 */
#include "project/DeliveredEvents.hpp"

#include <cstring>

void DeliveredEvents::push_back(const DeliveredEvent& event) {
    if (!runs_.empty()) {
        Run& last = runs_.back();
        API_Guid next = last.first;
        // The sum is taken in 64 bits, so a run that would pass UINT32_MAX in time_low is not
        // extended and starts a new run instead of wrapping.
        const uint64_t at = uint64_t(next.time_low) + last.count;
        next.time_low = uint32_t(at);
        if (last.code == event.code && at <= UINT32_MAX && last.count < UINT32_MAX &&
            std::memcmp(&next, &event.guid, sizeof next) == 0) {
            ++last.count;
            return;
        }
    }
    runs_.push_back(Run{event.code, 1, event.guid});
}

DeliveredEvent DeliveredEvents::const_iterator::operator*() const {
    const Run& r = list_->runs_[run_];
    DeliveredEvent e;
    e.code = r.code;
    e.guid = r.first;
    e.guid.time_low += step_;
    return e;
}

DeliveredEvents::const_iterator& DeliveredEvents::const_iterator::operator++() {
    if (++step_ == list_->runs_[run_].count) {
        ++run_;
        step_ = 0;
    }
    return *this;
}
