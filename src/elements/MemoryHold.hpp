#pragma once
// What an action changed for its work, given back as the hold ends unless the work that changed it stays (Kept):
// what the action noted or turned goes with its work when that is taken back or never made. Kept inside a command,
// it is still given back if the host takes that command back afterwards.
#include "elements/WholeCommand.hpp"

#include <functional>
#include <utility>

class ChangeHold {
public:
    explicit ChangeHold(std::function<void()> giveBack) : giveBack_(std::move(giveBack)) {}
    ~ChangeHold() {
        if (!kept_) giveBack_();
    }
    ChangeHold(const ChangeHold&) = delete;
    ChangeHold& operator=(const ChangeHold&) = delete;
    void Kept() {
        kept_ = true;
        UndoOnTakeBack(giveBack_);
    }

private:
    std::function<void()> giveBack_;
    bool kept_ = false;
};

// A value of the module's memory as the action found it.
template <typename T>
class MemoryHold : public ChangeHold {
public:
    explicit MemoryHold(T& value) : ChangeHold([&value, found = value] { value = found; }) {}
};
