#pragma once
// The element events delivered to the module, in order, each its code and element, kept as runs: events of one
// code whose GUIDs follow one another (the first field one up, the rest the same) are one entry. An import's
// million creations of elements made one after another are a single run, where each event took twenty bytes.
// A walk hands the events out one by one, by value.
#include "APIDefs.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

struct DeliveredEvent {
    int32_t code = 0;
    API_Guid guid = {};
};

class DeliveredEvents {
public:
    void push_back(const DeliveredEvent& event);
    void clear() { std::vector<Run>().swap(runs_); }
    bool empty() const { return runs_.empty(); }

    class const_iterator {
    public:
        const_iterator(const DeliveredEvents* list, size_t run, uint32_t step) : list_(list), run_(run), step_(step) {}
        DeliveredEvent operator*() const;
        const_iterator& operator++();
        bool operator==(const const_iterator& o) const { return run_ == o.run_ && step_ == o.step_; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        const DeliveredEvents* list_;
        size_t run_;
        uint32_t step_;  // the event's place in its run
    };
    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, runs_.size(), 0); }

private:
    // Events of one code, the first with `first`, each next one's GUID one up in its first field.
    struct Run {
        int32_t code;
        uint32_t count;
        API_Guid first;
    };
    std::vector<Run> runs_;
};
