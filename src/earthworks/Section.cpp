/*
 * Sections of a road are road objects flagged as sections; the user edits their edge heights and
 * then sends them back to the road they came from. CreateFromRoad writes the section settings into
 * the road's parameters and arms the object tool with them, remembering in PreparedRoad the guid
 * named by the road's record. The next new-element event tags every new section object with that
 * guid in its element record. TransferToRoad later reads that tag to find the road, copies the
 * section's edge heights onto it, syncs the partners and rebuilds the road, switching databases as
 * the current window needs. ApplyToSelected and ModifySelected edit the settings of placed
 * sections together.
 */
#include "earthworks/Section.hpp"

#include "earthworks/EarthworkDialogs.hpp"
#include "earthworks/EarthworkSelection.hpp"
#include "earthworks/EarthworkSet.hpp"
#include "earthworks/Road.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/ChangeElementMemo.hpp"
#include "elements/ContourLineRefresh.hpp"
#include "elements/ModelUpdate.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/LibPartHelpers.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/ObjectSets.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/StoryHelpers.hpp"
#include "elements/ToolDefaults.hpp"
#include "elements/ViewedMemo.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/GuidText.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "settings/ElementSections.hpp"
#include "settings/Settings.hpp"

#include <algorithm>
#include <cstring>

namespace {
// The layer lives in the element header, so CopyChangedFields skips it and ApplyToSelected sends
// it through the change mask instead.
constexpr int16_t SectionLayerField = SectionSettings::Id::layer;

// Set only by a completed CreateFromRoad and read by TagNewSectionObjects. While it is null, new
// objects are left untagged; ForgetPreparedSectionRoad puts it back to null.
API_Guid PreparedRoad = APINULLGuid;

}  // namespace

void ForgetPreparedSectionRoad() { PreparedRoad = APINULLGuid; }

// Fields that are not flagged keep the target's own values, so a section keeps its own settings
// wherever the dialog left a field untouched.
void CopyChangedFields(const uint8_t (&flags)[SectionFieldCount], SectionSettings& target,
                       const SectionSettings& source) {
    for (int16_t id = 0; id < SectionFieldCount; ++id)
        if (flags[id] != 0 && id != SectionLayerField) target.CopyField(source, id);
}

// The objects are read in the floor plan database, and their order is kept. On a read or insert
// failure it answers false and leaves the list as it was, because kept is assigned only at the
// end.
bool FilterRoadsWithSection(QV_List<API_Element>& objects, int32_t libIndex) {
    return InFloorPlanDatabase([&] {
        QV_List<API_Element> kept;
        for (int32_t i = 0; i < objects.GetCount(); ++i) {
            bool section = false;
            if (!ReadIsRoadSectionObject(objects[i], libIndex, section)) return false;
            if (section && !kept.Insert(objects[i])) return false;
        }
        objects = kept;
        return true;
    });
}

// Starts from the font's defaults with no field marked as changed.
SectionCls::SectionCls(const QV_String& font) {
    settings.SetDefaults(font);
    std::memset(changed, 0, sizeof changed);
}

// The dialog works on a state copied from the settings. TakeConfirmedEdits turns its answer into
// the settings and into the changed flags that ApplyToSelected reads.
DialogAnswer SectionCls::RunSettingsDialog(EarthworkDialogs& dialogs, SettingsMode mode) {
    SectionDialogState state;
    StartDialogState(state, settings);
    return TakeConfirmedEdits(dialogs.OpenSectionSettings(state, mode), state, settings, changed);
}

// Answers 0 whether the dialog is confirmed or cancelled; a cancel leaves store.section untouched.
int32_t SectionCls::EditDefaults(Settings& store, EarthworkDialogs& dialogs) {
    settings = store.section;
    if (RunSettingsDialog(dialogs, SettingsMode::ToolDefaults) == DialogAnswer::Confirmed) store.section = settings;
    return 0;
}

// Returns ErrSelectedElement when the selection cannot be cleared and ErrDatabase when the plan
// window cannot be reached. It returns ErrModifying when the road cannot be read or written, and 0
// when done or cancelled.
int32_t SectionCls::CreateFromRoad(Settings& store, EarthworkDialogs& dialogs, const API_Element& road) {
    // The road stays selected when the host will not clear it: no section is begun.
    if (ACAPI_Element_DeselectAll() != NoError) return ErrSelectedElement;
    if (!EnsureFloorPlanWindow(true)) return ErrDatabase;
    settings = store.section;
    if (RunSettingsDialog(dialogs, SettingsMode::NewElement) == DialogAnswer::Cancelled) return 0;

    // A road whose record names no result object would tag its sections with nothing, and the next data update
    // would delete them: refuse before anything is prepared.
    ElemDescriptor record;
    if (!ElemUserData_Read(record, ElemKind_Road, road.header)) return ErrModifying;
    API_Guid source = APINULLGuid;
    StringToGuid(source, record.OriginalGuid);
    if (source == APINULLGuid) return ErrModifying;

    // The section is marked on the road's own parameters: the section flag is 1, original is 0 (-1
    // for a null guid), the modified flag is cleared and the settings are serialized in.
    ViewedMemo<RoadLP> memo(road.header.guid, ElemKind_Road);
    if (!memo.ok) return ErrModifying;
    int16_t isSection = 1;
    int32_t original = road.header.guid == APINULLGuid ? -1 : 0;
    int32_t modified = 0;
    int32_t language = LanguageIndex + 1;
    const bool written = SerializeSettings2(memo.view, settings, 1) &&
        memo.view.GetSetShort(RoadParam::Section, isSection, LPMode_Set) &&
        memo.view.GetSetInt(RoadParam::Original, original, LPMode_Set) &&
        memo.view.GetSetInt(RoadParam::FlagModificato, modified, LPMode_Set) &&
        memo.view.GetSetInt(RoadParam::Language, language, LPMode_Set);
    memo.Sync();
    if (!written) return ErrModifying;

    // The tool is armed with a copy of the road on the section's layer and with the edited
    // parameters, so the next object the user places is the section. It is tagged later, on its
    // creation event.
    API_Element copy = road;
    copy.header.layer = settings.layer;
    if (SelectToolWithDefaults(road.object.libInd, reinterpret_cast<GSHandle>(memo.memo.params), &copy, nullptr,
                               API_ObjectID, 0) != NoError)
        return ErrModifying;
    // The answers become the tool's settings with the section they prepare: a refused step keeps neither.
    store.section = settings;
    PreparedRoad = source;
    return 0;
}

int32_t SectionCls::OnElementEvent(int32_t code, const ElementHeads& heads) {
    return code == ElementNew ? TagNewSectionObjects(heads) : 1;
}

int32_t SectionCls::TagNewSectionObjects(const ElementHeads& heads) {
    if (heads.GetCount() == 0) return 1;
    API_LibPart part;
    // The road part's library index is needed to recognise section objects among the new elements.
    const GSErrCode found = LibPart_SearchByName(QV_String("VY_ROAD"), APILib_ObjectID, part);
    // Without the road part (not loaded, or its file missing) there is no section to tag.
    if (LibPartSearchRefused(found)) return 0;
    if (found != NoError) return 1;
    // Nothing prepared yet: a null road would mark the sections for deletion.
    if (PreparedRoad == APINULLGuid) return 1;
    // Returns 1 when every new object was handled and 0 on the first failure.
    const bool done = InFloorPlanDatabase([&] {
        for (int32_t i = 0; i < heads.GetCount(); ++i) {
            API_Element element = {};
            element.header.guid = heads[i].guid;
            const GSErrCode err = ACAPI_Element_Get(&element);
            if (err == APIERR_BADID) continue;  // gone again, or not in this database
            bool isSection = false;
            if (err != NoError || !ReadIsRoadSectionObject(element, part.index, isSection)) return false;
            if (!isSection) continue;
            // Observed so that the host reports the section's later edits.
            if (ACAPI_Element_AttachObserver(element.header.guid) != NoError) return false;
            ElemDescriptor existing;
            bool tagged = false;
            // An object that already carries a section record keeps its tag, so a repeated event
            // does not retag it.
            if (!ReadElementRecord(element.header, ElemKind_Section, true, existing, tagged)) return false;
            if (tagged) continue;
            ElemDescriptor record;
            GuidToText(record.OriginalGuid, PreparedRoad);
            if (!ElemUserData_WriteRecord(record, ElemKind_Section, element.header)) return false;
        }
        return true;
    });
    return done ? 1 : 0;
}

bool SectionCls::ApplyToSelected(QV_List<API_Element>& sections) {
    if (!AnyFieldChanged(changed)) return true;
    // The edited objects stay selected when the host will not clear them: the edit fails and is taken back.
    if (ACAPI_Element_DeselectAll() != NoError) return false;
    API_Element mask = EmptyChangeMask();
    MarkWhen(mask.header.layer, changed[SectionLayerField] != 0);
    for (int32_t i = 0; i < sections.GetCount(); ++i) {
        API_Element& section = sections[i];
        section.header.layer = settings.layer;
        // Each section's own settings are read and only the dialog's changed fields are copied
        // over them before the settings are written back.
        ViewedMemo<RoadLP> memo(section.header.guid, ElemKind_Road);
        if (!memo.ok) return false;
        SectionSettings own;
        int32_t language = LanguageIndex + 1;
        bool ok = SerializeSettings2(memo.view, own, 0);
        CopyChangedFields(changed, own, settings);
        ok = ok && SerializeSettings2(memo.view, own, 1) &&
            memo.view.GetSetInt(RoadParam::Language, language, LPMode_Set);
        memo.Sync();
        GS::Array<API_Guid> one;
        one.Push(section.header.guid);
        // The mask limits the record change to the layer, and only when the layer changed; the
        // settings travel in the memo.
        if (!ok || ACAPI_Element_ChangeParameters(one, &section, &memo.memo, &mask) != NoError) return false;
    }
    return true;
}

// The first section's settings, with its layer taken from its header, open the dialog; the read
// step refuses an empty list.
int32_t SectionCls::ModifySelected(EarthworkDialogs& dialogs, const QV_List<API_Element>& sections) {
    QV_List<API_Element> list = sections;
    const auto read = [&] {
        if (sections.GetCount() == 0) return false;
        settings.Reset();
        ViewedMemo<RoadLP> memo(sections[0].header.guid, ElemKind_Road);
        if (!memo.ok || !SerializeSettings2(memo.view, settings, 0)) return false;
        settings.layer = uint16_t(sections[0].header.layer);
        return true;
    };
    const auto dialog = [&] { return RunSettingsDialog(dialogs, SettingsMode::Editing(sections.GetCount())); };
    return ModifyEarthworkSelection(
        read, dialog, [&] { return ApplyToSelected(list); }, false);
}

// Heights are copied by index for the points both lists share. For example, a 3-point section onto
// a 5-point road sets the first 3 road heights and leaves the last 2 as they were.
void CopyCommonHeights(const QV_List<QV_Coord3DLong>& section, QV_List<QV_Coord3DLong>& road) {
    const int32_t n = std::min(section.GetCount(), road.GetCount());
    for (int32_t i = 0; i < n; ++i) road[i].z = section[i].z;
}

// Returns Done, KeepSoFar when something was written before a failure, or Failed. rebuilt becomes
// true only when the road was rebuilt.
CommandEnd SectionCls::TransferToRoad(const API_Element& section, const API_WindowInfo& window, API_Element& terrain,
                                      bool& rebuilt) {
    const bool in3D = window.typeID == APIWind_3DModelID;
    const bool inSection = window.typeID == APIWind_SectionID;
    API_WindowInfo remembered = window;
    // Once the section or the road is written, a failure keeps what was written.
    bool written = false;
    // The user's window in front again. When the host will not show it, its database is made current again at least,
    // by the switch that left it: the module leaves no other database current than it found.
    const auto comeBack = [&remembered] {
        if (ACAPI_Automate(APIDo_ChangeWindowID, &remembered) == NoError) return;
        API_DatabaseInfo found = {};
        found.typeID = remembered.typeID;
        found.index = remembered.index;
        found.databaseUnId = remembered.databaseUnId;
        ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &found);
    };
    const auto back = [&](bool result) {
        if (in3D || inSection) comeBack();
        return result ? CommandEnd::Done : written ? CommandEnd::KeepSoFar : CommandEnd::Failed;
    };
    // In the 3D window the plan database is made current before any element is read or written.
    if (in3D && MakeWindowDatabaseCurrent(APIWind_FloorPlanID) != NoError) return CommandEnd::Failed;

    API_Element own = section;
    ViewedMemo<RoadLP> memo(section.header.guid, ElemKind_Road);
    int32_t modified = 0;
    ElemDescriptor record;
    // The modified flag is cleared in the section's memo, which is written with it later.
    if (!memo.ok || !memo.view.GetSetInt(RoadParam::FlagModificato, modified, LPMode_Set) ||
        !ElemUserData_Read(record, ElemKind_Section, section.header))
        return back(false);
    memo.Sync();
    API_Guid source = APINULLGuid;
    StringToGuid(source, record.OriginalGuid);
    // In a section window the section is written while its own database is still current, before
    // the switch to the plan.
    if (inSection && ChangeElementMemo(&own, &memo.memo) != NoError) return back(false);
    written = inSection;

    // A section whose record names no road has nothing to transfer to and is removed.
    if (source == APINULLGuid) {
        // Removed while the plan database is current: the 3D model's refuses changes.
        GS::Array<API_Guid> one;
        one.Push(section.header.guid);
        const bool deleted = ACAPI_Element_Delete(one) == NoError;
        // Only the 3D case has switched databases by this point, so only it needs to come back.
        if (in3D) comeBack();
        return deleted ? CommandEnd::Done : written ? CommandEnd::KeepSoFar : CommandEnd::Failed;
    }

    if (inSection && MakeWindowDatabaseCurrent(APIWind_FloorPlanID) != NoError) return back(false);
    API_Element road = {};
    road.header.guid = source;
    if (ACAPI_Element_Get(&road) != NoError) return back(false);
    ViewedMemo<RoadLP> roadMemo(source, ElemKind_Road);
    QV_List<QV_Coord3DLong> ownLeft, ownRight, roadLeft, roadRight;
    int32_t language = LanguageIndex + 1;
    // Both edges of the section and of the road are read before any is changed, so a failed read
    // leaves the road untouched.
    bool ok = roadMemo.ok && BaseIDLP::ExchangePerimetroBaseSX(memo.view, ownLeft, LPMode_Get) &&
        BaseIDLP::ExchangePerimetroBaseDX(memo.view, ownRight, LPMode_Get) &&
        BaseIDLP::ExchangePerimetroBaseSX(roadMemo.view, roadLeft, LPMode_Get) &&
        BaseIDLP::ExchangePerimetroBaseDX(roadMemo.view, roadRight, LPMode_Get);
    if (ok) {
        CopyCommonHeights(ownLeft, roadLeft);
        CopyCommonHeights(ownRight, roadRight);
        ok = BaseIDLP::ExchangePerimetroBaseSX(roadMemo.view, roadLeft, LPMode_Set) &&
            BaseIDLP::ExchangePerimetroBaseDX(roadMemo.view, roadRight, LPMode_Set) &&
            roadMemo.view.GetSetInt(RoadParam::FlagModificato, modified, LPMode_Set) &&
            roadMemo.view.GetSetInt(RoadParam::Language, language, LPMode_Set);
        roadMemo.Sync();
    }
    ok = ok && ChangeElementMemo(&road, &roadMemo.memo) == NoError;
    written = written || ok;
    // Outside a section window the section's memo is written only after the road has taken its
    // heights.
    if (ok && !inSection) ok = ChangeElementMemo(&own, &memo.memo) == NoError;
    // The partners take the new edges, then the whole road is draped again.
    ok = ok && SyncSiblingObjects(road.header, ElemKind_Road, false) != 0;
    if (ok) {
        RoadCls roadCls;
        // The section is an object of the road part, so its library index serves for both.
        roadCls.libPartIndex = section.object.libInd;
        roadCls.roadLibIndex = section.object.libInd;
        // The road is read again because its memo was just changed, so the rebuild sees the new
        // edges.
        if (ACAPI_Element_Get(&road) != NoError) return back(false);
        ok = roadCls.RebuildInCommand(road, terrain) == 0;
        rebuilt = ok;
    }
    return back(ok);
}

int32_t SectionCls::Rebuild(EarthworkDialogs& dialogs, ContourLineRefresh& contours, const API_Element& section) {
    API_WindowInfo window = {};
    // When the current window cannot be read, the plan is assumed.
    if (ACAPI_Database(APIDb_GetCurrentWindowID, &window) != NoError) window.typeID = APIWind_FloorPlanID;
    API_Element terrain = {};
    bool rebuilt = false;
    const bool ok =
        RunCommand(ExternalCommandUndoText(), [&] { return TransferToRoad(section, window, terrain, rebuilt); });
    // The terrain's contour lines are made in the plan, then the user's window comes back.
    bool windowBack = true, inPlan = true;
    if (rebuilt && window.typeID == APIWind_FloorPlanID) {
        contours.RefreshContourLines(terrain);
    } else if (rebuilt && (inPlan = EnsureFloorPlanWindow(false))) {
        contours.RefreshContourLines(terrain);
        windowBack = ACAPI_Automate(APIDo_ChangeWindowID, &window) == NoError;
    }
    // A section window shows the rebuilt road, so the dialogs are told of the rebuild.
    if (rebuilt && window.typeID == APIWind_SectionID) dialogs.SectionWindowRebuilt();
    if (!ok) return ErrModifying;
    // The user is told when the plan could not be reached (the contour lines stay as they were) or the window they
    // worked in cannot be brought back.
    return windowBack && inPlan ? 0 : ErrDatabase;
}
