#pragma once
// A value of the module's memory as an action found it, given back as the hold ends unless the work that changed it
// stays (Kept): what the action noted goes with its work when that is taken back or never made. Kept inside a
// command, it is still given back if the host takes that command back afterwards.
#include "elements/WholeCommand.hpp"

template <typename T>
class MemoryHold {
public:
    explicit MemoryHold(T& value) : value_(value), found_(value) {}
    ~MemoryHold() {
        if (!kept_) value_ = found_;
    }
    MemoryHold(const MemoryHold&) = delete;
    MemoryHold& operator=(const MemoryHold&) = delete;
    void Kept() {
        kept_ = true;
        UndoOnTakeBack([&value = value_, found = found_] { value = found; });
    }

private:
    T& value_;
    T found_;
    bool kept_ = false;
};
