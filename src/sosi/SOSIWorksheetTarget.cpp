/*
 * Finds the worksheet whose reference id matches the one wanted, renames it when its name differs
 * or creates it when none matches, then brings its window to the front. The wanted id and name
 * come from the settings or from the current database, and any host call that fails returns false.
 */
#include "sosi/SOSIOutputSteps.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/WideField.hpp"
#include "settings/MiscSettings.hpp"

#include <cstring>

namespace {

// Cut to the field, always ended.
void ToField(const QV_String& text, char16_t* field, size_t units) {
    std::memset(field, 0, units * sizeof(char16_t));
    uint32_t n = text.GetLength() < units - 1 ? text.GetLength() : uint32_t(units - 1);
    // A surrogate pair is not split.
    if (n > 0 && n < text.GetLength() && text.GetAt(n - 1) >= 0xD800 && text.GetAt(n - 1) <= 0xDBFF) --n;
    for (uint32_t i = 0; i < n; ++i) field[i] = char16_t(text.GetAt(i));
}

// Lengths are compared first, so texts of different length never count as the same.
bool SameText(const QV_String& a, const QV_String& b) { return a.GetLength() == b.GetLength() && a.Compare(b) == 0; }

}  // namespace

bool CreateOrReuseWorksheet(const MiscSettings& misc, uint8_t namesFromSettings, uint8_t* existed) {
    *existed = 0;
    QV_String wantedRef, wantedName;
    if (namesFromSettings != 0) {
        wantedRef = misc.worksheetReference;
        wantedName = misc.worksheetName;
    } else {
        API_DatabaseInfo current = {};
        if (ACAPI_Database(APIDb_GetCurrentDatabaseID, &current) != NoError) return false;
        wantedRef = FromWideField(current.ref, 32);
        wantedName = FromWideField(current.name, 128);
    }

    GSHandle ids = nullptr;
    if (ACAPI_Database(APIDb_GetWorksheetDatabasesID, &ids) != NoError) return false;
    API_DatabaseInfo target = {};
    // The handle holds the worksheet GUIDs back to back, so its byte size over sizeof(API_Guid) is
    // their count; no handle counts as none.
    const size_t count = ids != nullptr ? size_t(BMGetHandleSize(ids)) / sizeof(API_Guid) : 0;
    // The search stops at the first worksheet whose reference matches.
    for (size_t i = 0; i < count && *existed == 0; ++i) {
        API_DatabaseInfo info = {};
        info.typeID = APIWind_WorksheetID;
        info.databaseUnId = reinterpret_cast<const API_Guid*>(*ids)[i];
        // A worksheet the host would not describe may be the one wanted: a second one of its id would be made.
        if (ACAPI_Database(APIDb_GetDatabaseInfoID, &info) != NoError) {
            BMKillHandle(&ids);
            return false;
        }
        if (!SameText(FromWideField(info.ref, 32), wantedRef)) continue;
        target = info;
        *existed = 1;
    }
    BMKillHandle(&ids);

    if (*existed != 0) {
        if (!SameText(FromWideField(target.name, 128), wantedName)) {
            ToField(wantedName, target.name, 128);
            if (ACAPI_Database(APIDb_ModifyDatabaseID, &target) != NoError) return false;
        }
    } else {
        target = API_DatabaseInfo();
        target.typeID = APIWind_WorksheetID;
        ToField(wantedName, target.name, 128);
        ToField(wantedRef, target.ref, 32);
        if (ACAPI_Database(APIDb_NewDatabaseID, &target) != NoError) return false;
    }

    API_WindowInfo window = {};
    window.typeID = APIWind_WorksheetID;
    window.databaseUnId = target.databaseUnId;
    return ACAPI_Automate(APIDo_ChangeWindowID, &window) == NoError;
}
