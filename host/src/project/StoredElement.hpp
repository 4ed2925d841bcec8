#pragma once
// One element as the project database stores it: its record, memo, user data and what the host keeps beside them.
#include "APIDefs.hpp"
#include "APIElements.hpp"
#include "project/DatabaseRef.hpp"
#include "project/ElementMemo.hpp"
#include "project/MemoPart.hpp"
#include "project/ElementRecord.hpp"
#include "project/PackedBytes.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct StoredUserData {
    int16_t dataVersion = 0;
    uint16_t platformSign = 0;
    uint32_t flags = 0;
    PackedBytes bytes;
};

// A 3D body given to an element by a script or a test (the host would run the library part's script for it):
// vertices relative to the element's placement (position, level above its story, angle 0) and polygons as rings
// of vertex numbers from 1.
struct StoredBody {
    std::vector<API_Coord3D> vertices;
    std::vector<std::vector<int32_t>> polygons;
};

// What most elements lack, behind one pointer made only when one of them is set: the memo (a memo's sixteen parts
// would cost each of a survey's million points 128 bytes), the name a script or test gives an element and the 3D
// bodies given to it. Reads as the memo (an empty one when there is none); the name and bodies through
// StoredElement. A copy shares the memo's parts until one side writes to one (they copy on write).
class StoredMemoBox {
public:
    StoredMemoBox() = default;
    StoredMemoBox(const StoredMemoBox& other) { *this = other; }
    StoredMemoBox(StoredMemoBox&& other) noexcept = default;
    StoredMemoBox& operator=(const StoredMemoBox& other) {
        if (this != &other) parts_ = other.parts_ ? std::make_unique<Parts>(*other.parts_) : nullptr;
        return *this;
    }
    StoredMemoBox& operator=(StoredMemoBox&& other) noexcept = default;
    ~StoredMemoBox() = default;
    // Puts the memo in place of the one kept; the name and bodies stay.
    StoredMemoBox& operator=(StoredMemo memo) {
        if (parts_ || !memo.IsEmpty()) Made().memo = std::move(memo);
        DropIfEmpty();
        return *this;
    }

    const StoredMemo& operator*() const { return parts_ ? parts_->memo : Empty().memo; }
    const StoredMemo* operator->() const { return &**this; }
    operator const StoredMemo&() const { return **this; }
    // The memo to change in place; DropIfEmpty after the change gives the memory back if it left nothing.
    StoredMemo& Mutable() { return Made().memo; }
    void DropIfEmpty() {
        if (parts_ && parts_->memo.IsEmpty() && parts_->name.empty() && parts_->bodies.empty()) parts_.reset();
    }

    const std::string& Name() const { return parts_ ? parts_->name : Empty().name; }
    void SetName(const std::string& name) {
        if (parts_ || !name.empty()) Made().name = name;
        DropIfEmpty();
    }
    const std::vector<StoredBody>& Bodies() const { return parts_ ? parts_->bodies : Empty().bodies; }
    // The bodies to change in place (as many as there are; SetBodies to give others).
    std::vector<StoredBody>& MutableBodies() { return Made().bodies; }
    void SetBodies(std::vector<StoredBody> bodies) {
        if (parts_ || !bodies.empty()) Made().bodies = std::move(bodies);
        DropIfEmpty();
    }

private:
    struct Parts {
        StoredMemo memo;
        std::string name;
        std::vector<StoredBody> bodies;
    };
    static const Parts& Empty() {
        static const Parts empty;
        return empty;
    }
    Parts& Made() {
        if (!parts_) parts_ = std::make_unique<Parts>();
        return *parts_;
    }
    std::unique_ptr<Parts> parts_;  // eight bytes in each of a survey's million points
};

struct StoredElement {
    ElementRecord record;
    StoredMemoBox memo;  // the memo, and behind the same pointer the name and bodies
    std::optional<StoredUserData> userData;
    DatabaseRef database;  // the database the element lives in
    uint32_t serial = 0;   // creation order (as the GUIDs this host makes keep it)

    // The name given by a script or test ("" none): set through the store, which keeps the names by name too.
    const std::string& Name() const { return memo.Name(); }
    // Given 3D bodies (library-part objects).
    const std::vector<StoredBody>& Bodies() const { return memo.Bodies(); }
};
