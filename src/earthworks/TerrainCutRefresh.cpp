/*
 * Handles model-update notifications for objects the terrain cuts. Only new and copied elements
 * are handled, and new ones only when the module did not write them itself. Each editable element
 * that carries a record of the kind then gets an observer and loses its solid links, all within
 * the floor plan's database.
 */
#include "earthworks/TerrainCutRefresh.hpp"

#include "elements/ElemDataRecord.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/ModelUpdate.hpp"
#include "elements/SolidLinkRemoval.hpp"
#include "elements/UpdatedElements.hpp"
#include "foundation/ACAPI.hpp"

bool RefreshTerrainCutObjects(int32_t kind, int32_t mode, const ElementHeads& heads) {
    if (mode != ElementNew && mode != ElementCopied) return true;
    if (mode == ElementNew && AddOnWroteElements()) return true;
    return UnlinkObjectsOfKind(kind, heads);
}

bool UnlinkObjectsOfKind(int32_t kind, const ElementHeads& heads) {
    return InFloorPlanDatabase([&] {
        for (const API_Elem_Head& head : heads) {
            API_Element e;
            ElemDescriptor record;
            bool taken = false;
            // Fails the whole pass on a read error; `taken` is false for elements without a record
            // of `kind`, which are skipped.
            if (!ReadUpdatedElement(head, APIFilt_IsEditable, kind, e, record, taken)) return false;
            if (!taken) continue;
            if (ACAPI_Element_AttachObserver(e.header.guid) != NoError) return false;
            if (!RemoveTargetSolidLinks(e)) return false;
        }
        return true;
    });
}
