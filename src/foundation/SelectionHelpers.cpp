/*
 * Helpers over the host's current window, toolbox defaults and element selection.
 * GetSelectedElements is the core: it reads the selection records and, when asked, reads elements
 * from the floor-plan database while the 3D window is in front. It then filters each element by
 * type and library part and appends it to the parallel heads and elements lists. CollectSelection,
 * CollectSelectionHeads and CountSelection build on it. The object-default functions switch the
 * toolbox to the object tool for the call, then restore the earlier tool through PutToolboxBack,
 * and report through toolLeft when that restore failed.
 */
#include "foundation/SelectionHelpers.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/ElemNeig.hpp"

#include "IO.hpp"
#include "UniString.hpp"

#include <cstring>

namespace {
// On a host error it returns false and leaves *type untouched.
bool FrontWindowType(int32_t* type) {
    API_WindowInfo info = {};
    if (ACAPI_Database(APIDb_GetCurrentWindowID, &info) != NoError) return false;
    *type = info.typeID;
    return true;
}

// Deselection happens only after the window change succeeded.
bool BringWindowToFront(int32_t type, bool deselect) {
    API_WindowInfo target = {};
    target.typeID = type;
    if (ACAPI_Automate(APIDo_ChangeWindowID, &target) != NoError) return false;
    if (deselect) ACAPI_Element_DeselectAll();
    return true;
}

GSErrCode SwitchDatabase(int32_t type) {
    API_DatabaseInfo db = {};
    db.typeID = type;
    return ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &db);
}

// Whether the element passes the library-part filter: only windows, doors, objects and lamps of that part.
bool LibIndAccepts(const API_Element& element, int32_t libIndFilter) {
    // A filter of 0 or less accepts every element. A positive filter rejects every type except
    // windows, doors, objects and lamps.
    if (libIndFilter <= 0) return true;
    switch (element.header.typeID) {
        case API_WindowID:
        case API_DoorID: return element.window.libInd == libIndFilter;
        case API_ObjectID:
        case API_LampID: return element.object.libInd == libIndFilter;
        default: return false;
    }
}

template <typename T, typename HeadOf>
bool MakeNeigHandle(const QV_List<T>& items, GSHandle* handle, HeadOf headOf) {
    *handle = nullptr;
    // The first pass counts convertible heads so the handle holds exactly n records; for example,
    // 5 items with 3 convertible make a handle of 3 records.
    int32_t n = 0;
    API_Neig neig;
    for (int32_t i = 0; i < items.GetCount(); ++i) n += ElemHeadToNeig(&neig, &headOf(items[i])) ? 1 : 0;
    *handle = BMAllocateHandle(GSSize(n) * GSSize(sizeof(API_Neig)), ALLOCATE_CLEAR, 0);
    if (*handle == nullptr) return false;
    // The k < n bound keeps the copy pass within the n records allocated.
    int32_t k = 0;
    for (int32_t i = 0; i < items.GetCount() && k < n; ++i)
        if (ElemHeadToNeig(&neig, &headOf(items[i])))
            std::memcpy(**handle + GSSize(k++) * GSSize(sizeof(API_Neig)), &neig, sizeof neig);
    return true;
}
}  // namespace

bool IsCurrentWindow3D() {
    int32_t type = 0;
    return FrontWindowType(&type) && type == APIWind_3DModelID;
}

bool EnsureFloorPlanWindow(bool deselect) {
    int32_t type = 0;
    if (FrontWindowType(&type) && type == APIWind_FloorPlanID) return true;
    return BringWindowToFront(APIWind_FloorPlanID, deselect);
}

bool Ensure3DWindow(bool deselect) {
    if (IsCurrentWindow3D()) return true;
    return BringWindowToFront(APIWind_3DModelID, deselect);
}

// Succeeds only when the defaults were read and any switched tool was put back. The element and
// memo are zeroed before the read.
bool GetObjectDefaults(API_Element& element, API_ElementMemo* memo, bool* toolLeft) {
    API_ToolBoxItem saved = {};
    if (ACAPI_Environment(APIEnv_GetToolBoxModeID, &saved) != NoError) return false;
    bool switched = false;
    if (saved.typeID != API_ObjectID) {
        API_ToolBoxItem objectTool = {};
        objectTool.typeID = API_ObjectID;
        if (ACAPI_Environment(APIEnv_SetToolBoxModeID, &objectTool) != NoError) return false;
        switched = true;
    }
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    if (memo != nullptr) std::memset(static_cast<void*>(memo), 0, sizeof *memo);
    element.header.typeID = API_ObjectID;
    const GSErrCode err = ACAPI_Element_GetDefaults(&element, memo);
    // back is true when no switch was needed.
    const bool back = !switched || PutToolboxBack(saved);
    if (toolLeft != nullptr) *toolLeft = !back;
    // When the restore fails the caller gets false, so memo handles filled by a successful read
    // are disposed here.
    if (err == NoError && !back && memo != nullptr) ACAPI_DisposeElemMemoHdls(memo);
    return err == NoError && back;
}

bool ReadObjectDefaults(API_Element& element, API_ElementMemo* memo, bool* toolLeft) {
    API_ToolBoxItem saved = {};
    bool switched = false;
    bool ok = ACAPI_Environment(APIEnv_GetToolBoxModeID, &saved) == NoError;
    if (ok && saved.typeID != API_ObjectID) {
        API_ToolBoxItem objectTool = {};
        objectTool.typeID = API_ObjectID;
        ok = ACAPI_Environment(APIEnv_SetToolBoxModeID, &objectTool) == NoError;
        switched = ok;
    }
    if (ok) {
        API_Element mask;
        // Every mask bit is set, so all of the element's fields are passed to ChangeDefaults.
        std::memset(static_cast<void*>(&mask), 0xFF, sizeof mask);
        ok = ACAPI_Element_ChangeDefaults(&element, memo, &mask) == NoError;
    }
    const bool left = switched && !PutToolboxBack(saved);
    if (toolLeft != nullptr) *toolLeft = left;
    if (left) ok = false;
    // The memo's handles are disposed whether the change succeeded or not.
    if (memo != nullptr) ACAPI_DisposeElemMemoHdls(memo);
    return ok;
}

bool PutToolboxBack(const API_ToolBoxItem& saved) {
    API_ToolBoxItem tool = saved;
    if (ACAPI_Environment(APIEnv_SetToolBoxModeID, &tool) == NoError) return true;
    // The retry starts again from saved, not from whatever the failed call left in tool.
    tool = saved;
    return ACAPI_Environment(APIEnv_SetToolBoxModeID, &tool) == NoError;
}

bool SelectToolbox18() {
    API_ToolBoxItem fillTool = {};
    fillTool.typeID = API_HatchID;
    return ACAPI_Environment(APIEnv_SetToolBoxModeID, &fillTool) == NoError;
}

bool GetSelectedElements(ElemSelection& selection, bool clear, const API_ElemTypeID* typeFilter, bool onlyEditable,
                         bool viaFloorPlan, int32_t libIndFilter) {
    // Read before any database switch, so it reflects the window the user sees.
    const bool in3D = IsCurrentWindow3D();
    if (clear) {
        selection.heads.Clear();
        selection.elements.Clear();
    }
    API_SelectionInfo info = {};
    GS::Array<API_Neig> neigs;
    const GSErrCode err = ACAPI_Selection_Get(&info, &neigs, onlyEditable);
    // The marquee handle is released whether or not the call succeeded.
    if (info.marquee != nullptr) {
        GSHandle marquee = reinterpret_cast<GSHandle>(info.marquee);
        BMKillHandle(&marquee);
    }
    // An empty selection is a success that adds nothing.
    if (err == APIERR_NOSEL || (err == NoError && info.typeID == API_SelEmpty)) return true;
    if (err != NoError) return false;

    bool switched = false;
    // Only in 3D; elements are then read from the floor-plan database, and the database is
    // switched back at the end.
    if (viaFloorPlan && in3D) {
        if (SwitchDatabase(APIWind_FloorPlanID) != NoError) return false;
        switched = true;
    }
    // The host's count, but never past the records it handed over.
    int32_t count = onlyEditable ? info.sel_nElemEdit : info.sel_nElem;
    // A negative count reads nothing. For example, a count of 7 with 5 records reads only 5.
    if (count < 0) count = 0;
    if (uint32_t(count) > neigs.GetSize()) count = int32_t(neigs.GetSize());
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        API_Element element = {};
        element.header.guid = neigs[uint32_t(i)].guid;
        // A selected element the host cannot read may be one the command is meant for: the gathering fails.
        if (ACAPI_Element_Get(&element) != NoError) {
            ok = false;
            break;
        }
        // A type filter of 0 accepts every type.
        if (typeFilter != nullptr && *typeFilter != 0 && element.header.typeID != *typeFilter) continue;
        if (!LibIndAccepts(element, libIndFilter)) continue;
        // The two lists stay parallel: a failed growth takes the head back and ends the gathering.
        if (!selection.heads.Insert(element.header)) {
            ok = false;
        } else if (!selection.elements.Insert(element)) {
            selection.heads.Remove(selection.heads.GetCount() - 1);
            ok = false;
        }
    }
    // Switches back on every path that switched, including a failed read.
    if (switched) SwitchDatabase(APIWind_3DModelID);
    return ok;
}

bool SelectElement(const API_Element& element, bool add) {
    API_Neig neig;
    // A head that cannot be converted selects nothing yet is reported as success.
    if (!ElemHeadToNeig(&neig, &element.header)) return true;
    GS::Array<API_Neig> one;
    one.Push(neig);
    return ACAPI_Element_Select(one, add) == NoError;
}

bool MakeNeigHandleFromElements(const QV_List<API_Element>& elements, GSHandle* handle) {
    if (handle == nullptr) return false;
    return MakeNeigHandle(elements, handle, [](const API_Element& e) -> const API_Elem_Head& { return e.header; });
}

bool MakeNeigHandleFromHeads(const QV_List<API_Elem_Head>& heads, GSHandle* handle) {
    if (handle == nullptr) return false;
    return MakeNeigHandle(heads, handle, [](const API_Elem_Head& h) -> const API_Elem_Head& { return h; });
}

namespace {

// The selection's `part` (its elements or their heads) appended to `out`, emptied first with `clear`.
template <typename Item>
bool CollectSelected(QV_List<Item>& out, QV_List<Item> ElemSelection::*part, bool clear, API_ElemTypeID typeID,
                     bool onlyEditable, Leave3D leave3D, int32_t libIndFilter) {
    // Cleared before reading, so a failed read leaves out empty. Items copied before a failed
    // Insert stay in out.
    if (clear) out.Clear();
    ElemSelection selection;
    if (!GetSelectedElements(selection, true, &typeID, onlyEditable, leave3D == Leave3D::Yes, libIndFilter))
        return false;
    const QV_List<Item>& items = selection.*part;
    for (int32_t i = 0; i < items.GetCount(); ++i)
        if (!out.Insert(items[i])) return false;
    return true;
}

}  // namespace

bool CollectSelection(QV_List<API_Element>& out, bool clear, API_ElemTypeID typeID, bool onlyEditable, Leave3D leave3D,
                      int32_t libIndFilter) {
    return CollectSelected(out, &ElemSelection::elements, clear, typeID, onlyEditable, leave3D, libIndFilter);
}

bool CollectSelectionHeads(QV_List<API_Elem_Head>& out, bool clear, API_ElemTypeID typeID, bool onlyEditable,
                           Leave3D leave3D, int32_t libIndFilter) {
    return CollectSelected(out, &ElemSelection::heads, clear, typeID, onlyEditable, leave3D, libIndFilter);
}

int32_t CountSelection(API_ElemTypeID typeID, bool onlyEditable, Leave3D leave3D, int32_t libIndFilter) {
    ElemSelection selection;
    // -1 marks failure, which keeps it apart from an empty selection's 0.
    if (!GetSelectedElements(selection, true, &typeID, onlyEditable, leave3D == Leave3D::Yes, libIndFilter)) return -1;
    return selection.elements.GetCount();
}
