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
// The fault of one object of a set as it stands now: its parameters' on its terrain, else the host's refusal to
// build its body (a result object carries none and is judged by its parameters alone). False when a read fails.
bool ObjectFault(const API_Element& object, int32_t kind, const API_Element& terrain, BodyFault& fault) {
    if (!PlacedBodyFault(object, kind, terrain, fault)) return false;
    if (fault == BodyFault::None && !HostBuildsBody(object.header.guid)) fault = BodyFault::NoBody;
    return true;
}

// A partner of the set into `partner` that still holds it as it was: one whose parameters build a body and, when
// `mustBuild`, whose body the host builds too; `found` false when none does. False when a read fails.
bool SoundPartner(const ElemDescriptor& record, const API_Element& edited, int32_t kind, const API_Element& terrain,
                  bool mustBuild, API_Element& partner, bool& found) {
    found = false;
    for (const QV_String* text : {&record.CutGuid, &record.FillGuid, &record.ResultGuid}) {
        partner = {};
        StringToGuid(partner.header.guid, *text);
        if (partner.header.guid == APINULLGuid || partner.header.guid == edited.header.guid) continue;
        const GSErrCode err = ACAPI_Element_Get(&partner);
        if (err == APIERR_BADID) continue;  // deleted by the user
        BodyFault fault = BodyFault::None;
        if (err != NoError ||
            !(mustBuild ? ObjectFault(partner, kind, terrain, fault) : PlacedBodyFault(partner, kind, terrain, fault)))
            return false;
        if (fault == BodyFault::None) return found = true, true;
    }
    return true;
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
        if (!ObjectFault(edited, kind, terrain, fault)) return false;
        if (fault == BodyFault::None) continue;
        QV_String name;
        if (!ReadPlacedName(edited, kind, name)) return false;
        // A refusal whose words the resources cannot give fails the update, which tells that much.
        const QV_String words = RefusalWords(name, fault);
        if (!IsResText(words)) return false;
        // The partners still hold the set as it was before the edit: the edited object takes it back from one. An
        // edit whose parameters build no body is taken back to any partner whose parameters do; one the host alone
        // would not build, only to a partner it builds.
        const bool byHost = fault == BodyFault::NoBody;
        API_Element partner = {};
        bool found = false;
        if (!SoundPartner(record, edited, kind, terrain, byHost, partner, found)) return false;
        if (!found) {
            // A set none of whose objects built a body before was not broken by this edit: the volume calculation
            // names it with its reason. Parameters that cannot build one are told, though nothing holds the set as it
            // was.
            if (!byHost) tell(BodyRefusal(name, fault));
            continue;
        }
        if (SyncSiblingObjects(partner.header, kind, false) == 0) return false;
        tell(alerts::EditRefused(words));
    }
    return true;
}
