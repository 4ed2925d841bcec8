#include "earthworks/EarthworkUpdateSteps.hpp"

#include "earthworks/EarthworkRefusal.hpp"
#include "earthworks/Obstacle.hpp"
#include "earthworks/PlacedBodyFault.hpp"
#include "earthworks/Section.hpp"
#include "earthworks/TerrainCutRefresh.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/ObjectSets.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/GuidText.hpp"

bool TagNewRoadSections(const ModelUpdateEvent& event) {
    LogModelUpdateStep("SectionCls::OnElementEvent", event.mode);
    return SectionCls::OnElementEvent(event.mode, event.heads) != 0;
}

bool RefreshBasinTerrainCuts(const ModelUpdateEvent& event) {
    LogModelUpdateStep("BasinLP::OnModelUpdate", event.mode);
    return RefreshTerrainCutObjects(ElemKind_Basin, event.mode, event.heads);
}

bool RefreshBridgeTerrainCuts(const ModelUpdateEvent& event) {
    LogModelUpdateStep("BridgeLP::OnModelUpdate", event.mode);
    return RefreshTerrainCutObjects(ElemKind_Bridge, event.mode, event.heads);
}

bool RefreshNewRetainingWalls(const ModelUpdateEvent& event) {
    LogModelUpdateStep("ObstacleCls::OnElementEvent", event.mode);
    return ObstacleCls::OnElementEvent(event.mode, event.heads) != 0;
}

namespace {
// A partner of the set into `partner` that still holds it as it was before the edit: one whose parameters build a
// body; `found` false when none does. False when a read fails.
bool SoundPartner(const ElemDescriptor& record, const API_Element& edited, int32_t kind, const API_Element& terrain,
                  API_Element& partner, bool& found) {
    found = false;
    for (const QV_String* text : {&record.CutGuid, &record.FillGuid, &record.ResultGuid}) {
        partner = {};
        StringToGuid(partner.header.guid, *text);
        if (partner.header.guid == APINULLGuid || partner.header.guid == edited.header.guid) continue;
        const GSErrCode err = ACAPI_Element_Get(&partner);
        if (err == APIERR_BADID) continue;  // deleted by the user
        BodyFault fault = BodyFault::None;
        if (err != NoError || !PlacedBodyFault(partner, kind, terrain, fault)) return false;
        if (fault == BodyFault::None) return found = true, true;
    }
    return true;
}

// Whether the host gives the 3D model of a partner of the set.
bool PartnerBuilt(const ElemDescriptor& record, const API_Element& edited) {
    for (const QV_String* text : {&record.CutGuid, &record.FillGuid, &record.ResultGuid}) {
        API_Guid partner = APINULLGuid;
        StringToGuid(partner, *text);
        if (partner != APINULLGuid && partner != edited.header.guid && HostBuildsBody(partner)) return true;
    }
    return false;
}
}  // namespace

bool RefuseUnbuildableEdits(int32_t kind, const ElementHeads& heads, const std::function<void(const Alert&)>& tell) {
    if (heads.GetCount() == 0 || !IsObjectSetKind(kind)) return true;
    FloorPlanScope plan;
    if (plan.Failed()) return false;
    for (int32_t i = 0; i < heads.GetCount(); ++i) {
        API_Element edited = {};
        edited.header.guid = heads[i].guid;
        const GSErrCode err = ACAPI_Element_Get(&edited);
        if (err == APIERR_BADID) continue;  // not in this database, or gone
        if (err != NoError) return false;
        ElemDescriptor record;
        bool ofKind = false;
        if (!ReadElementRecord(edited.header, kind, true, record, ofKind)) return false;
        if (!ofKind) continue;
        // A set linked to no terrain has nothing to be judged on.
        API_Element terrain = {};
        StringToGuid(terrain.header.guid, record.TerrainGuid);
        if (terrain.header.guid == APINULLGuid) continue;
        const GSErrCode read = ACAPI_Element_Get(&terrain);
        if (read == APIERR_BADID) continue;
        if (read != NoError) return false;
        BodyFault fault = BodyFault::None;
        if (!PlacedBodyFault(edited, kind, terrain, fault)) return false;
        // Parameters that build: the host must still give the object's 3D model while a partner's stands. It answers
        // a body it will not build as it answers a failed call, and a refusal on a guess would take back the user's
        // edit for a failed read: the update fails instead, taken back whole, the edit left as the user made it. A set
        // the host built none of before was not broken by this edit and follows it.
        if (fault == BodyFault::None) {
            if (!HostBuildsBody(edited.header.guid) && PartnerBuilt(record, edited)) return false;
            continue;
        }
        QV_String name;
        if (!ReadPlacedName(edited, kind, name)) return false;
        // A refusal whose words the resources cannot give fails the update, which tells that much.
        const QV_String words = RefusalWords(name, fault);
        if (!IsResText(words)) return false;
        // The partners still hold the set as it was before the edit: the edited object takes it back from one whose
        // parameters build.
        API_Element partner = {};
        bool found = false;
        if (!SoundPartner(record, edited, kind, terrain, partner, found)) return false;
        if (!found) {
            // A set none of whose objects built a body before was not broken by this edit: the volume calculation
            // names it with its reason. Its parameters are told, though nothing holds the set as it was.
            tell(BodyRefusal(name, fault));
            continue;
        }
        if (SyncSiblingObjects(partner.header, kind, false) == 0) return false;
        tell(alerts::EditRefused(words));
    }
    return true;
}
