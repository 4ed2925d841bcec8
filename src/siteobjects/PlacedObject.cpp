/*
 * The shared steps for site objects placed on a terrain: a new object record set up, the object
 * created and tied to its terrain, its parameter memo read and written, its vertices mapped
 * between its own frame and the plan, and its link undone when a rebuild starts.
 * CreateLinkedObject and TakeFromTerrain are the two ends of an object's tie to its terrain. The
 * first adds the observer, the data record and the link, in that order. The second reads the
 * terrain the record names and removes the link. PlacedParams holds one memo from Read until the
 * next Read or its destructor, and lends the parameter handle to a BaseLP view between AttachView
 * and DetachView.
 */
#include "siteobjects/PlacedObject.hpp"

#include "earthworks/TerrainCutRefresh.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/MeshHeightSampling.hpp"
#include "elements/ModelUpdate.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Encoding.hpp"
#include "geometry/PointRotation.hpp"

#include "APIInteraction.hpp"

#include <cstring>

void InitPlacedObject(API_Element& placed, int32_t libIndex) {
    API_ObjectType& o = placed.object;
    o.libInd = libIndex;
    o.angle = 0.0;
    o.xRatio = 1.0;
    o.yRatio = 1.0;
    o.zOffset = 0.0;
    o.liftSize = 0.0;
    o.useObjPens = 1;
    o.useObjLtypes = 1;
    o.useObjMaterials = 1;
    o.useObjSectAttrs = 1;
}

bool CreateLinkedObject(API_Element& object, API_ElementMemo& memo, int32_t kind, const QV_String& terrainText,
                        const API_Element& terrain) {
    const ElementWriting writing;
    if (CreateElementWithMemo(&object, &memo, true) != NoError) {
        writing.NoneMade();
        return false;
    }
    // Once the element exists, a later failure returns false without calling NoneMade, and nothing
    // here removes the new element.
    if (ACAPI_Element_AttachObserver(object.header.guid) != NoError) return false;
    ElemDescriptor descriptor;
    descriptor.TerrainGuid = terrainText;
    // The record is written first; if that write fails, the && stops there and no link is made.
    return ElemUserData_WriteRecord(descriptor, kind, object.header) && LinkElementGuids(terrain, object);
}

bool ReadTerrainByGuid(const API_Guid& guid, API_Element& terrain) {
    if (guid == APINULLGuid) return false;
    // The whole record is zeroed first, so only the GUID decides what ACAPI_Element_Get fills in,
    // and nothing the caller left in `terrain` carries over.
    std::memset(static_cast<void*>(&terrain), 0, sizeof terrain);
    terrain.header.guid = guid;
    return ACAPI_Element_Get(&terrain) == NoError;
}

bool UnlinkFromTerrain(const API_Element& object, const API_Element& terrain) {
    const GSErrCode err = ACAPI_Element_SolidLink_Remove(object.header.guid, terrain.header.guid);
    return err == NoError || err == APIERR_LINKEXIST || err == APIERR_LINKNOTEXIST;
}

bool RemoveLinksOfKind(const ElementHeads& heads, int32_t kind) {
    return heads.IsEmpty() || UnlinkObjectsOfKind(kind, heads);
}

PlacedParams::~PlacedParams() { ACAPI_DisposeElemMemoHdls(&memo); }

bool PlacedParams::Read() {
    // The memo from an earlier Read is released before zeroing, so a second Read does not leak it.
    // A memo without parameters fails even when ACAPI_Element_GetMemo succeeds.
    ACAPI_DisposeElemMemoHdls(&memo);
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
    return ACAPI_Element_GetMemo(guid_, &memo, AttachMemoMask) == NoError && memo.params != nullptr;
}

void PlacedParams::AttachView(BaseLP& view) { view.Attach(reinterpret_cast<GSHandle>(memo.params), true); }

void PlacedParams::DetachView(BaseLP& view) {
    // The view's handle may differ from the one it was given. The memo takes it over, so that
    // Change sends it and the destructor disposes of it; Change should therefore come after
    // DetachView.
    memo.params = reinterpret_cast<API_AddParType**>(view.params);
    view.Detach();
}

bool PlacedParams::Change(API_Element& element, const API_Element* mask) {
    GS::Array<API_Guid> one;
    one.Push(guid_);
    return ACAPI_Element_ChangeParameters(one, &element, &memo, mask) == NoError;
}

// Example with angle 0, reflected, pos (10,5): vertex (2,3) goes to (-2,3), then to (8,8). The way
// back subtracts first, giving (-2,3), then mirrors, giving (2,3), because it undoes the steps in
// reverse order.
void TransformCoordsByPlacement(const API_Element& object, QV_List<QV_Coord3DLong>& vertices, bool toWorld) {
    const API_ObjectType& o = object.object;
    for (QV_Coord3DLong& v : vertices) {
        if (toWorld) {
            if (o.reflected != 0) v.x = -v.x;
            if (o.angle != 0.0) RotatePoint(v.x, v.y, 0.0, 0.0, o.angle);
            v.x += o.pos.x;
            v.y += o.pos.y;
        } else {
            v.x -= o.pos.x;
            v.y -= o.pos.y;
            if (o.angle != 0.0) RotatePoint(v.x, v.y, 0.0, 0.0, -o.angle);
            if (o.reflected != 0) v.x = -v.x;
        }
    }
}

bool TakeFromTerrain(BaseCls& cls, BaseLP& probe, int32_t kind, const API_Element& object) {
    API_Guid terrainGuid = APINULLGuid;
    API_Element terrain;
    if (!BaseLP::AttachToElement(probe, kind, object, terrainGuid, true) || !ReadTerrainByGuid(terrainGuid, terrain) ||
        !cls.ReadElement(terrain, true))
        return false;
    // The unlink uses cls.element, the terrain as `cls` read it, and not the local copy.
    return UnlinkFromTerrain(object, cls.element);
}
