#include "shell/ModuleMemory.hpp"

#include "dialogs/tools/PointInputPalette.hpp"
#include "earthworks/Basin.hpp"
#include "earthworks/Bridge.hpp"
#include "earthworks/Digging.hpp"
#include "earthworks/Section.hpp"
#include "elements/HostFonts.hpp"
#include "elements/LeftoverElements.hpp"
#include "elements/ModelUpdate.hpp"
#include "fileio/GISObjects.hpp"
#include "foundation/Config.hpp"
#include "foundation/GuidText.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/ObservedElements.hpp"
#include "foundation/PointInput.hpp"
#include "geometry/project/CurveDivision.hpp"
#include "settings/ProjectOffset.hpp"
#include "settings/Settings.hpp"
#include "shell/AddOnLibraries.hpp"
#include "shell/AttributeCache.hpp"
#include "shell/MenuCommands.hpp"
#include "shell/ShellState.hpp"
#include "shell/commands/ToolCommand.hpp"
#include "siteobjects/Trees.hpp"
#include "sosi/SOSICurveSegmentation.hpp"
#include "sosi/SOSIObjectSettings.hpp"
#include "sosi/SOSIOutput.hpp"
#include "sosi/SOSITypeRowList.hpp"

#include <cstdio>
#include <cstring>
#include <type_traits>

void ForgetProjectMemory() {
    PendingUpdate = PendingModelUpdate();
    ForgetAddOnWrites();
    ForgetPreparedSectionRoad();
    // Indices into the project's libraries: another project's libraries hold other parts there.
    PlateauLibIndex = SlopedPlateauLibIndex = BridgeLibIndex = Basin::BasinLibIndex = -1;
    GlobalSettings.treeFromPart = 1;
    GISParamTable.Clear();
    GISSubtypeParamCount = 0;
    SelectionCheckResult = 0;
}

void ResetModuleMemory() {
    ForgetProjectMemory();
    ObservedElements::Forget();
    ForgetStrandedChange();
    GlobalSettings = Settings();
    ProjectOffset.Reset();
    ResetConfigCaches();
    LanguageIndex = LanguageEnglish;
    HostLanguageNOR = HostLanguageAUT = 0;
    NorwegianVariant = AustrianVariant = 0;
    PaletteSuspended = 1;
    XYZButtonState = 1;
    UpdateConfirmation = 1;
    FirstMenuCommand = 1;
    for (SubPaletteRecord& sub : SubPalettes) sub = SubPaletteRecord();
    HostFontList.Clear();
    AttributeCache.Clear();
    DefaultTextAttribute = -1;
    InputFeedback = {{0.0, 0.0, 0.0}, 1, nullptr};
    ResetPointInputPaletteState();
    CurveSegmentation = {0, 0.0, 0};
    SOSICurveSegmentationValues() = SOSICurveSegmentation();
    ClearSOSIOutputState();
}

namespace {

// Lines of "<name> <value>": numbers exactly, texts as UTF-8.
class MemoryLines {
public:
    template <typename T>
    void Put(const std::string& name, const T& value) {
        lines.push_back(name + " " + Text(value));
    }
    // Every field of a settings record, by the member's name.
    template <typename Record>
    // (A name ending in ':' makes the record one unit: "<unit>:<member>".)
    void PutRecord(const std::string& name, const Record& record) {
        const std::string lead = name.back() == ':' ? name : name + ".";
        Record::EachRow(record, [&](const auto& field, const FieldRow& row) { Put(lead + row.member, field); });
    }
    std::vector<std::string> lines;

private:
    static std::string Text(const QV_String& text) { return "\"" + text.ToStdString() + "\""; }
    static std::string Text(const std::string& text) { return text; }
    static std::string Text(double value) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return buffer;
    }
    static std::string Text(const API_Coord3D& c) { return Text(c.x) + " " + Text(c.y) + " " + Text(c.z); }
    static std::string Text(const API_Guid& guid) {
        QV_String text;
        GuidToText(text, guid);
        return text.ToStdString();
    }
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    static std::string Text(T value) {
        return std::to_string(int64_t(value));
    }
};

#define LODRAVIX_MEMORY_RECORD(kind, member, Record, own, reals) LODRAVIX_MEMORY_RECORD_##own(member)
#define LODRAVIX_MEMORY_RECORD_true(member) out.PutRecord("settings." #member, settings.member);
#define LODRAVIX_MEMORY_RECORD_false(member)

// The tools' settings, each record whole, the contour lines' fields beside their table too, and the tree tool's.
void PutSettings(MemoryLines& out, const Settings& settings) {
    LODRAVIX_SETTINGS_KINDS(LODRAVIX_MEMORY_RECORD)
    const ContourLineSettings& contour = settings.contour;
    out.Put("settings.contour.mainStep", contour.mainStep);
    for (int k = 0; k < 4; ++k) out.Put("settings.contour.depthColours." + std::to_string(k), contour.depthColours[k]);
    out.Put("settings.contour.altitude.altitude", contour.altitude.altitude);
    out.Put("settings.contour.altitude.pointPen", contour.altitude.pointPen);
    out.Put("settings.contour.altitude.constraintPen", contour.altitude.constraintPen);
    out.Put("settings.contour.altitude.constraintLineType", contour.altitude.constraintLineType);
    out.Put("settings.contour.altitude.layer", contour.altitude.layer);
    // The tree part's defaults read and the flag that says so are one remembered read.
    out.PutRecord("settings.tree:", settings.tree);
    out.Put("settings.tree:fromPart", settings.treeFromPart);
}

// The SOSI import's remembered type rows, object settings and curve segmentation.
void PutSOSIMemory(MemoryLines& out) {
    const SOSITypeRowList& rows = SOSITypeRows();
    out.Put("sosi.typeRows", rows.GetCount());
    for (int32_t i = 0; i < rows.GetCount(); ++i) {
        const SOSIOType& r = rows.Row(i);
        const std::string name = "sosi.typeRow." + std::to_string(i);
        out.Put(name, r.name);
        out.Put(name + ".choices",
                std::to_string(r.import) + " " + std::to_string(r.ownPen) + " " + std::to_string(r.pen) + " " +
                    std::to_string(r.ownValue) + " " + std::to_string(r.secondSwitch[0]) + " " +
                    std::to_string(r.secondSwitch[1]) + " " + std::to_string(r.secondPen));
        out.Put(name + ".value", r.value);
    }
    const SOSIObjectSettings& o = SOSIObjectSettingsRecord();
    for (const auto& [field, text] : {std::pair<const char*, const QV_String*>{"style", &o.style},
                                      {"date", &o.date},
                                      {"objectType", &o.objectType},
                                      {"detailLevel3D", &o.detailLevel3D},
                                      {"topSurfaceStyle", &o.topSurfaceStyle}})
        out.Put(std::string("sosi.object.") + field, *text);
    for (const auto& [field, value] : {std::pair<const char*, int32_t>{"show2D", o.show2D},
                                       {"contourPen", o.contourPen},
                                       {"fillPen", o.fillPen},
                                       {"backPen", o.backPen},
                                       {"fillType", o.fillType},
                                       {"pen3D", o.pen3D},
                                       {"topMaterial", o.topMaterial},
                                       {"sideMaterial", o.sideMaterial},
                                       {"bottomMaterial", o.bottomMaterial},
                                       {"shadow", o.shadow},
                                       {"oneMaterial", o.oneMaterial}})
        out.Put(std::string("sosi.object.") + field, value);
    out.Put("sosi.object.lowerOffset", o.lowerOffset);
    const SOSICurveSegmentation& segmentation = SOSICurveSegmentationValues();
    out.Put("sosi.segmentation.segments", segmentation.segments);
    out.Put("sosi.segmentation.smallSegments", segmentation.smallSegments);
    out.Put("sosi.segmentation.smallRadius", segmentation.smallRadius);
}

// The shell's flags and palette records, the languages and what the project keeps apart from its elements.
void PutShellMemory(MemoryLines& out) {
    out.Put("language", LanguageIndex);
    out.Put("hostLanguage", HostLanguageNOR * 2 + HostLanguageAUT);
    out.Put("variant", NorwegianVariant * 2 + AustrianVariant);
    out.Put("paletteSuspended", PaletteSuspended);
    out.Put("xyzButton", XYZButtonState);
    out.Put("updateConfirmation", UpdateConfirmation);
    out.Put("firstMenuCommand", FirstMenuCommand);
    for (int32_t k = 0; k < SubPaletteCount; ++k) {
        const SubPaletteRecord& sub = SubPalettes[k];
        out.Put("subPalette." + std::to_string(k),
                int64_t(sub.dialogId) << 40 | int64_t(sub.enabled) << 32 | int64_t(uint16_t(sub.activeItem)));
        out.Put("subPalette." + std::to_string(k) + ".flags", sub.registrationFlags);
    }
    const PointInputPaletteState& point = PointInputPaletteGlobalState;
    out.Put("pointPalette.dialog", point.dialogId);
    out.Put("pointPalette.flags", point.flags);
    out.Put("pointPalette.lastValidLayer", point.lastValidLayer);
    out.PutRecord("pointPalette.values", point.values);
    out.Put("offset.x", ProjectOffset.x);
    out.Put("offset.y", ProjectOffset.y);
    out.Put("offset.shapeHeight", ProjectOffset.shapeHeight);
    out.Put("curveSegmentation.byCount", CurveSegmentation.byCount);
    out.Put("curveSegmentation.length", CurveSegmentation.segmentLength);
    out.Put("curveSegmentation.count", CurveSegmentation.segmentCount);
    out.Put("preparedSectionRoad", PreparedSectionRoad());
    out.Put("pendingUpdate.mode", int32_t(PendingUpdate.mode));
    out.Put("pendingUpdate.heads", PendingUpdate.heads.GetCount());
    out.Put("pendingUpdate.skirtForced", PendingUpdate.skirtForced);
    out.Put("pendingUpdate.editUnread", PendingUpdate.editUnread);
    out.Put("addOnWrote", AddOnWroteElements() ? 1 : 0);
    out.Put("gis.subtypeParams", GISSubtypeParamCount);
    out.Put("gis.params", GISParamTable.GetCount());
    for (int32_t i = 0; i < GISParamTable.GetCount(); ++i) {
        const SHPParamData& p = GISParamTable[i];
        out.Put("gis.param." + std::to_string(i),
                p.name.ToStdString() + " " + p.field.ToStdString() + " " + p.value.ToStdString());
    }
}

}  // namespace

std::vector<std::string> ModuleMemoryLines() {
    MemoryLines out;
    PutSettings(out, GlobalSettings);
    PutSOSIMemory(out);
    PutShellMemory(out);
    return out.lines;
}
