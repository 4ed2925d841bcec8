#include "elements/KindObjects.hpp"

#include "elements/BaseLP.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/LayerHelpers.hpp"
#include "elements/RoadSectionObjects.hpp"
#include "elements/WholeCommand.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "elements/AddOnObjects.hpp"

namespace {
GSErrCode MakeDatabaseCurrent(int32_t type) {
    API_DatabaseInfo db = {};
    db.typeID = type;
    return ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &db);
}

// Selects every element of the list that has a selection record, keeping the current selection.
bool SelectAll(const QV_List<API_Element>& elements) {
    GSHandle neigs = nullptr;
    if (!MakeNeigHandleFromElements(elements, &neigs)) return false;
    const int32_t n = int32_t(BMGetHandleSize(neigs) / GSSize(sizeof(API_Neig)));
    const bool ok = n == 0 || ACAPI_Element_Select(reinterpret_cast<API_Neig**>(neigs), n, true) == NoError;
    BMKillHandle(&neigs);
    return ok;
}

// Picks the "result" objects among `elements` and selects them, their layers opened for the pick. Put back here only
// inside another command (a refusal then takes that one back); outermost, the command around the pick does it. The
// code names what stopped the pick, so that the user is told the cause: a layer, a read, the selection.
int32_t PickResults(QV_List<API_Element>& elements, int32_t kind) {
    QV_List<LayerState> states;
    // Objects on a layer the host would not open cannot be picked as the user sees them: the pick fails.
    int32_t err = SaveAndOpenLayers(VY_Operators, elements, states, true) ? NoErrorCode : ErrLayer;
    QV_List<API_Element> kept;
    const QV_String result("result");
    for (int32_t i = 0; err == NoErrorCode && i < elements.GetCount(); ++i) {
        const API_Element& element = elements[i];
        // A road section is a copy of a result object, never one of a road's own.
        bool section = false;
        if (kind == ElemKind_Road && !ReadIsRoadSectionObject(element, element.object.libInd, section)) {
            err = ErrObjectDataUnread;
            break;
        }
        if (section) continue;
        BaseIDLP view(kind);
        QV_String op;
        if (!BaseIDLP::ReadOperatorOfElement(view, element, op)) {
            err = ErrObjectDataUnread;
            break;
        }
        if (op == result && !kept.Insert(element)) {
            err = ErrMemory;
            break;
        }
    }
    elements = kept;
    if (elements.GetCount() != kept.GetCount()) err = ErrMemory;  // the copy could not be made
    if (err == NoErrorCode && !SelectAll(elements)) err = ErrSelectedElement;
    if (CommandDepth() > 1 && !RestoreLayerStates(VY_Operators, states) && err == NoErrorCode) err = ErrLayer;
    return err;
}
}  // namespace

int32_t SelectResultObjects(QV_List<API_Element>& elements, int32_t kind) {
    const bool in3D = IsCurrentWindow3D();
    if (in3D && MakeDatabaseCurrent(APIWind_FloorPlanID) != NoError) return ErrDatabase;
    int32_t err = CollectAddOnObjects(kind, API_ObjectID, 0, elements) > 0 ? NoErrorCode : ErrObjectsUnread;
    if (err == NoErrorCode) {
        // The layers are opened inside a command the host always takes back: a write back it would refuse cannot
        // leave one open, shown to the user. The selection is no part of it and stays.
        int32_t picked = ErrModifying;
        const bool ran = RunCommand(ExternalCommandUndoText(), [&] {
            picked = PickResults(elements, kind);
            return CommandEnd::Cancelled;
        });
        // A command the host would not run picked nothing: the objects could not be changed.
        err = !ran && picked == NoErrorCode ? ErrModifying : picked;
    }
    if (in3D) MakeDatabaseCurrent(APIWind_3DModelID);
    return err;
}
