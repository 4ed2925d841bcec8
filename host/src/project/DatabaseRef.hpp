#pragma once
// The database an element lives in, kept as the number of its GUID among the databases this process has met:
// four bytes where the GUID took sixteen, in each of an import's million elements. A process meets few databases
// (this host makes them again with the same GUIDs after each reset); their GUIDs are kept once, for good, so that a
// number reads back the same in every copy of an element, also from ranges of a walk read at once. Compares and
// reads as the GUID.
#include "APIDefs.hpp"

#include <cstdint>

class DatabaseRef {
public:
    DatabaseRef() = default;  // the null GUID
    DatabaseRef(const API_Guid& id) : number_(NumberOf(id)) {}
    operator API_Guid() const { return GuidOf(number_); }

    friend bool operator==(DatabaseRef a, DatabaseRef b) { return a.number_ == b.number_; }
    friend bool operator!=(DatabaseRef a, DatabaseRef b) { return a.number_ != b.number_; }
    friend bool operator==(DatabaseRef a, const API_Guid& b) { return GuidOf(a.number_) == b; }
    friend bool operator!=(DatabaseRef a, const API_Guid& b) { return !(a == b); }

private:
    static uint32_t NumberOf(const API_Guid& id);
    static API_Guid GuidOf(uint32_t number);
    uint32_t number_ = 0;
};
