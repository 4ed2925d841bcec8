#pragma once
// Element data, memos and user data are read and written in the floor plan's database: work started while the 3D
// window is in front makes that database current around itself and the 3D model's current again afterwards.
#include "foundation/NonCopyable.hpp"

#include "APIElements.hpp"

#include <cstdint>

// Makes the database of the window kind current (1 the floor plan, 4 the 3D model); the host's answer.
GSErrCode MakeWindowDatabaseCurrent(int32_t windowType);

// The database current as work began and the window then in front, for putting it back afterwards.
struct DatabaseInUse {
    API_DatabaseInfo database = {};
    API_WindowInfo window = {};
    bool windowKnown = false;
};
// Reads the current database (false when the host will not tell it) and the window in front (when it tells).
bool RememberDatabaseInUse(DatabaseInUse& place);
// Makes the remembered database current again. When the host refuses, the window that was in front is brought to
// the front again if it shows that database (which makes it current). False when neither worked: the caller tells.
bool PutDatabaseBack(const DatabaseInUse& place);

// Whether the 3D window is in front (the host asked once).
bool FloorPlanSwitchNeeded();

// The floor plan's database for the life of the scope when the 3D window is in front: made current at the start,
// the 3D model's again at the end. Failed: the first switch was refused, and nothing is switched back.
class FloorPlanScope : private NonCopyable {
public:
    FloorPlanScope();
    ~FloorPlanScope();
    bool Failed() const { return failed_; }

private:
    bool switched_ = false;
    bool failed_ = false;
};

// Runs `body` in the floor plan's database. With the 3D window in front the floor plan's database is made current
// first and the 3D model's again afterwards, whatever `body` answered; when that first switch fails `body` does not
// run and the answer is false.
template <typename Body>
bool InFloorPlanDatabase(Body&& body) {
    const bool switched = FloorPlanSwitchNeeded();
    if (switched && MakeWindowDatabaseCurrent(APIWind_FloorPlanID) != NoError) return false;
    const bool result = body();
    if (switched) MakeWindowDatabaseCurrent(APIWind_3DModelID);
    return result;
}
