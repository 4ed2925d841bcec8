/*
 * Finds the coordinate-locator object placed in a worksheet and turns its stored real X and Y into
 * an offset from its position. GetCoordinateLocatorOffset switches to the worksheet's database and
 * searches there. It lays a CoordinateLocatorLP view over the found object's memo, then puts the
 * earlier database back.
 */
#include "elements/CoordinateLocator.hpp"

#include "elements/CoordinateLocatorLP.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/ParamIndexes.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/OwnedMemo.hpp"

bool FindPlacedLocator(int32_t libInd, API_Element* element, bool* refused) {
    bool dummy = false;
    // refusal binds to the caller's flag or to a local, so the code below writes it without null
    // checks.
    bool& refusal = refused != nullptr ? *refused : dummy;
    refusal = false;
    GS::Array<API_Guid> objects;
    if (ACAPI_Element_GetElemList(API_ObjectID, &objects) != NoError) return !(refusal = true);
    for (uint32_t i = 0; i < objects.GetSize(); ++i) {
        API_Element e = {};
        e.header.guid = objects[i];
        // An object the host lists but cannot read might be the locator: the search cannot tell.
        if (ACAPI_Element_Get(&e) != NoError) return !(refusal = true);
        // The first object of that library part wins, and later ones are never looked at.
        if (e.object.libInd != libInd) continue;
        *element = e;
        return true;
    }
    return false;
}

bool GetCoordinateLocatorOffset(const API_Guid& worksheet, int32_t libInd, API_Coord* offset) {
    *offset = {0.0, 0.0};
    DatabaseInUse before;
    if (!RememberDatabaseInUse(before)) return false;
    API_DatabaseInfo sheet = {};
    sheet.typeID = APIWind_WorksheetID;
    sheet.databaseUnId = worksheet;
    if (ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &sheet) != NoError) return false;

    API_Element locator = {};
    bool refused = false;
    if (FindPlacedLocator(libInd, &locator, &refused)) {
        OwnedMemo memo;
        if (memo.Read(locator.header.guid, APIMemoMask_AddPars) == NoError && memo->params != nullptr) {
            CoordinateLocatorLP view;
            view.Attach(reinterpret_cast<GSHandle>(memo->params), true);
            double x = 0.0, y = 0.0;
            if (view.GetSetDouble(CoordinateLocatorParam::X, x, LPMode_Get) &&
                view.GetSetDouble(CoordinateLocatorParam::Y, y, LPMode_Get))
                *offset = CoordinateLocatorOffset(locator.object.pos, x, y);
            view.Detach();
        } else {
            refused = true;
        }
    }
    // The database goes back even after a refusal. The offset stays (0, 0) unless both X and Y
    // were read; for example, real (105, 203) at position (100, 200) gives (5, 3).
    const bool back = PutDatabaseBack(before);
    return back && !refused;
}
