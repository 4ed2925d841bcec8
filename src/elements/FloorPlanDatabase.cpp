/*
 * Switches the host's current database. It can make a window kind's database current by its id,
 * remember the database in use and put it back, and hold the floor plan's database current for a
 * scope while the 3D window is in front. When the host refuses to put the database back, it brings
 * the remembered window to the front instead.
 */
#include "elements/FloorPlanDatabase.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/SelectionHelpers.hpp"

GSErrCode MakeWindowDatabaseCurrent(int32_t windowType) {
    API_DatabaseInfo db = {};
    db.typeID = windowType;
    return ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &db);
}

bool RememberDatabaseInUse(DatabaseInUse& place) {
    place = DatabaseInUse();
    if (ACAPI_Database(APIDb_GetCurrentDatabaseID, &place.database) != NoError) return false;
    place.windowKnown = ACAPI_Database(APIDb_GetCurrentWindowID, &place.window) == NoError;
    return true;
}

bool PutDatabaseBack(const DatabaseInUse& place) {
    API_DatabaseInfo db = place.database;
    if (ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &db) == NoError) return true;
    const API_DatabaseInfo& before = place.database;
    // The window fallback is tried only when the remembered window is known and is of the same
    // kind as the remembered database.
    if (!place.windowKnown || place.window.typeID != before.typeID) return false;
    // The plan and the 3D model have one database each; the others are told apart by their ids.
    const bool one = before.typeID == APIWind_FloorPlanID || before.typeID == APIWind_3DModelID;
    if (!one && !(place.window.databaseUnId == before.databaseUnId)) return false;
    API_WindowInfo window = place.window;
    return ACAPI_Automate(APIDo_ChangeWindowID, &window) == NoError;
}

bool FloorPlanSwitchNeeded() { return IsCurrentWindow3D(); }

FloorPlanScope::FloorPlanScope() {
    switched_ = IsCurrentWindow3D();
    failed_ = switched_ && MakeWindowDatabaseCurrent(APIWind_FloorPlanID) != NoError;
    // Cleared so that the destructor switches nothing back after the host refused the first
    // switch.
    if (failed_) switched_ = false;
}

FloorPlanScope::~FloorPlanScope() {
    if (switched_) MakeWindowDatabaseCurrent(APIWind_3DModelID);
}
