/*
 * Wraps the host's element calls so callers get one call per step: creating an element with its
 * memo, changing one element by GUID, deleting one, and reading or setting its ID text. The state
 * these share is the host's current database. Creation may switch to the floor plan and leaves it
 * current when a selection exists, or returns to 3D and rebuilds when none does. Deletion saves
 * the current database and restores it afterwards. On every path, a memo handed over for disposal
 * is released exactly once.
 */
#include "elements/ElementHelpers.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/OwnedMemo.hpp"
#include "foundation/SelectionHelpers.hpp"

#include <cstring>

namespace {
// Returns the host's error; the paths that go back to the 3D database ignore it.
GSErrCode SwitchDatabase(int32_t type) {
    API_DatabaseInfo db = {};
    db.typeID = type;
    return ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &db);
}

// The result is ignored, so a failed rebuild never hides the creation's own error.
void Rebuild() { ACAPI_Automate(APIDo_RebuildID); }
}  // namespace

GSErrCode CreateElementWithMemo(API_Element* element, API_ElementMemo* memo, bool disposeMemo) {
    return CreateElementWithMemo(element, memo, disposeMemo, IsCurrentWindow3D());
}

GSErrCode CreateElementWithMemo(API_Element* element, API_ElementMemo* memo, bool disposeMemo, bool frontIs3D) {
    const auto dispose = [&]() {
        if (memo != nullptr && disposeMemo) DisposeElemMemo(*memo);
    };
    const auto create = [&]() {
        const GSErrCode err = ACAPI_Element_Create(element, memo);
        dispose();
        return err;
    };
    // Outside 3D no database changes; create() still disposes the memo when asked.
    if (!frontIs3D) return create();

    GSErrCode err = SwitchDatabase(APIWind_FloorPlanID);
    if (err != NoError) {
        dispose();  // the caller handed the memo over
        return err;
    }
    ElemSelection selection;
    // The selection is read after the switch, so it is the floor plan's selection.
    if (!GetSelectedElements(selection, true, nullptr, false, false, 0)) {
        SwitchDatabase(APIWind_3DModelID);
        Rebuild();
        dispose();
        return LodravixErr_StepFailed;
    }
    // Taken before creating, so the branch below follows the selection as it was beforehand.
    const bool somethingSelected = selection.heads.GetCount() > 0;
    err = create();
    // Here a creation error is still returned, but only after the 3D database is current again.
    if (!somethingSelected) {
        SwitchDatabase(APIWind_3DModelID);
        Rebuild();
        return err;
    }
    // With a selection the floor plan stays current and the new element joins the selection.
    if (err != NoError) return err;
    // The memo was already disposed inside create(), so only the selection step can fail here.
    return SelectElement(*element, true) ? NoError : LodravixErr_StepFailed;
}

GSErrCode ChangeElement(API_Element* element, API_ElementMemo* memo, const API_Element* mask) {
    if (element == nullptr) return APIERR_BADPARS;
    GS::Array<API_Guid> guids;
    guids.Push(element->header.guid);
    return ACAPI_Element_ChangeParameters(guids, element, memo, mask);
}

GSErrCode DeleteElementInPlan(const API_Elem_Head& head, bool switchDatabase) {
    // Left zeroed and unused when no switch is asked for.
    API_DatabaseInfo saved = {};
    if (switchDatabase) {
        GSErrCode err = ACAPI_Database(APIDb_GetCurrentDatabaseID, &saved);
        if (err != NoError) return err;
        err = SwitchDatabase(APIWind_FloorPlanID);
        if (err != NoError) return err;
    }
    GS::Array<API_Guid> guids;
    guids.Push(head.guid);
    const GSErrCode err = ACAPI_Element_Delete(guids);
    // The restore's result is dropped; the deletion's error is what the caller gets.
    if (switchDatabase) ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &saved);
    return err;
}

bool ReadElementInfoString(const API_Guid& guid, QV_String& text) {
    // The host call takes a non-const pointer, hence the local copy.
    API_Guid g = guid;
    GS::UniString info;
    if (ACAPI_Database(APIDb_GetElementInfoStringID, &g, &info) != NoError) return false;
    text = QV_String(info.ToUtf8().c_str(), Encoding_UTF8);
    return true;
}

void SetMemoInfoString(API_ElementMemo& memo, QV_String& text) {
    const GS::UniString copy(text.GetBuffer(), text.GetLength());
    // An existing string is overwritten in place; otherwise a new one is allocated.
    if (memo.elemInfoString != nullptr)
        *memo.elemInfoString = copy;
    else
        memo.elemInfoString = new GS::UniString(copy);
    text.Clear();
}

void DisposeElemMemo(API_ElementMemo& memo) { DisposeMemo(memo); }
