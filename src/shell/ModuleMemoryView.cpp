/*
 * Collects the module's kept values as lines of text. Each Add function walks one part of memory
 * and appends "<part> <name> <value>" lines to a Lines buffer, and ModuleMemoryLines calls them in
 * the fixed order settings, session, project, cache before taking the buffer. Text gives each
 * value its printed form. Lists and tables are shown by their count, and the GIS table also by
 * each entry's name, not by their full contents.
 */
#include "shell/ModuleMemoryView.hpp"

#include "dialogs/tools/PointInputPalette.hpp"
#include "earthworks/Basin.hpp"
#include "earthworks/Bridge.hpp"
#include "earthworks/Digging.hpp"
#include "elements/HostFonts.hpp"
#include "elements/ModelUpdate.hpp"
#include "fileio/GISObjects.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "geometry/project/CurveDivision.hpp"
#include "settings/ProjectOffset.hpp"
#include "settings/Settings.hpp"
#include "shell/AddOnLibraries.hpp"
#include "shell/AttributeCache.hpp"
#include "shell/MenuCommands.hpp"
#include "shell/ShellState.hpp"
#include "sosi/SOSICurveSegmentation.hpp"
#include "sosi/SOSIObjectSettings.hpp"
#include "sosi/SOSITypeRowList.hpp"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A number as text that reads back to the same value.
std::string Text(double value) {
    // 32 bytes hold the longest %.17g output: "-1.2345678901234567e-308" is 24 characters.
    char text[32];
    // Seventeen significant digits let any double read back to the same value; 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
template <typename T>
std::string Text(const T& value) {
    // The branch is chosen at compile time. A QV_String is quoted, so an empty one still shows as
    // two quote marks. Floats go through the %.17g form. Everything else, bools and enums
    // included, is cast to int64_t, so true prints as 1.
    if constexpr (std::is_same_v<T, QV_String>)
        return "\"" + value.ToStdString() + "\"";
    else if constexpr (std::is_floating_point_v<T>)
        return Text(double(value));
    else
        return std::to_string(int64_t(value));
}

class Lines {
public:
    template <typename T>
    void Add(const char* part, const std::string& name, const T& value) {
        // Each call appends one line in call order, and that order is the fixed order the header
        // promises.
        out_.push_back(std::string(part) + " " + name + " " + Text(value));
    }
    // Every row of a tool's record, by the row's member name.
    template <typename Record>
    void AddRows(const std::string& record, const Record& values) {
        // EachRow hands over each field with its row. The line's name is the record name, a dot
        // and the row's member name, and its part is always "settings".
        Record::EachRow(
            values, [&](const auto& field, const FieldRow& row) { Add("settings", record + "." + row.member, field); });
    }
    // Moves the buffer out, leaving it valid but unspecified; ModuleMemoryLines calls it once,
    // last.
    std::vector<std::string> Take() { return std::move(out_); }

private:
    std::vector<std::string> out_;
};

void AddSettings(Lines& lines, const Settings& settings) {
// The macro expands once per settings kind. Only kinds whose own flag is set get rows here;
// number, Record and reals are not used.
#define LODRAVIX_MEMORY_RECORD(number, member, Record, own, reals)                                                     \
    if (own) lines.AddRows(#member, settings.member);
    LODRAVIX_SETTINGS_KINDS(LODRAVIX_MEMORY_RECORD)
#undef LODRAVIX_MEMORY_RECORD
    lines.AddRows("tree", settings.tree);
    lines.Add("settings", "treeFromPart", settings.treeFromPart);
    // The counts a tool sets before its settings dialog opens are that dialog's working values, not kept.
    const ContourLineSettings& contour = settings.contour;
    lines.Add("settings", "contour.mainStep", contour.mainStep);
    // Four depth colours of three coordinates each give twelve lines, contour.depthColours[0].x to
    // contour.depthColours[3].z.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "contour.depthColours[" + std::to_string(i) + "].";
        lines.Add("settings", name + "x", contour.depthColours[i].x);
        lines.Add("settings", name + "y", contour.depthColours[i].y);
        lines.Add("settings", name + "z", contour.depthColours[i].z);
    }
    lines.Add("settings", "contour.altitude.altitude", contour.altitude.altitude);
    lines.Add("settings", "contour.altitude.pointPen", contour.altitude.pointPen);
    lines.Add("settings", "contour.altitude.constraintPen", contour.altitude.constraintPen);
    lines.Add("settings", "contour.altitude.constraintLineType", contour.altitude.constraintLineType);
    lines.Add("settings", "contour.altitude.layer", contour.altitude.layer);
}

void AddSession(Lines& lines) {
    lines.Add("session", "LanguageIndex", LanguageIndex);
    lines.Add("session", "HostLanguageNOR", HostLanguageNOR);
    lines.Add("session", "HostLanguageAUT", HostLanguageAUT);
    lines.Add("session", "NorwegianVariant", NorwegianVariant);
    lines.Add("session", "AustrianVariant", AustrianVariant);
    lines.Add("session", "PaletteSuspended", PaletteSuspended);
    lines.Add("session", "XYZButtonState", XYZButtonState);
    lines.Add("session", "UpdateConfirmation", UpdateConfirmation);
    lines.Add("session", "FirstMenuCommand", FirstMenuCommand);
    // Four lines per sub-palette record, for indices 0 up to SubPaletteCount - 1.
    for (int32_t i = 0; i < SubPaletteCount; ++i) {
        const SubPaletteRecord& sub = SubPalettes[i];
        const std::string name = "SubPalettes[" + std::to_string(i) + "].";
        lines.Add("session", name + "dialogId", sub.dialogId);
        lines.Add("session", name + "registrationFlags", sub.registrationFlags);
        lines.Add("session", name + "enabled", sub.enabled);
        lines.Add("session", name + "activeItem", sub.activeItem);
    }
    lines.Add("session", "ProjectOffset.x", ProjectOffset.x);
    lines.Add("session", "ProjectOffset.y", ProjectOffset.y);
    lines.Add("session", "ProjectOffset.shapeHeight", ProjectOffset.shapeHeight);
    const PointInputPaletteState& palette = PointInputPaletteGlobalState;
    lines.Add("session", "PointInputPalette.dialogId", palette.dialogId);
    lines.Add("session", "PointInputPalette.flags", palette.flags);
    lines.Add("session", "PointInputPalette.lastValidLayer", palette.lastValidLayer);
    // Added from the session but through AddRows, so these rows come out under the "settings"
    // part.
    lines.AddRows("PointInputPalette.values", palette.values);
    // The point input's feedback record (its rubber line) is the running input's, no value kept for the user.
    lines.Add("session", "CurveSegmentation.byCount", CurveSegmentation.byCount);
    lines.Add("session", "CurveSegmentation.segmentLength", CurveSegmentation.segmentLength);
    lines.Add("session", "CurveSegmentation.segmentCount", CurveSegmentation.segmentCount);
    const SOSICurveSegmentation& sosi = SOSICurveSegmentationValues();
    lines.Add("session", "SOSICurveSegmentation.segments", sosi.segments);
    lines.Add("session", "SOSICurveSegmentation.smallSegments", sosi.smallSegments);
    lines.Add("session", "SOSICurveSegmentation.smallRadius", sosi.smallRadius);
    const SOSIObjectSettings& object = SOSIObjectSettingsRecord();
    lines.Add("session", "SOSIObjectSettings.style", object.style);
    lines.Add("session", "SOSIObjectSettings.objectType", object.objectType);
    lines.Add("session", "SOSIObjectSettings.show2D", object.show2D);
    // Only the row list's count, not its rows.
    lines.Add("session", "SOSITypeRows.count", SOSITypeRows().GetCount());
}

void AddProject(Lines& lines) {
    // The mode is cast first, so it prints as its number.
    lines.Add("project", "PendingUpdate.mode", int64_t(PendingUpdate.mode));
    // Counts only: HandleElementEvent fills these lists with each element event and resets them
    // when a series ends or is dropped.
    lines.Add("project", "PendingUpdate.codes", PendingUpdate.codes.GetCount());
    lines.Add("project", "PendingUpdate.parents", PendingUpdate.parents.GetCount());
    lines.Add("project", "PendingUpdate.skirtForced", PendingUpdate.skirtForced);
    lines.Add("project", "PendingUpdate.editUnread", PendingUpdate.editUnread);
    lines.Add("project", "AddOnWroteElements", AddOnWroteElements() ? 1 : 0);
    lines.Add("project", "GISParamTable.count", GISParamTable.GetCount());
    // One name line per entry; an empty table gives only the count line.
    for (int32_t i = 0; i < GISParamTable.GetCount(); ++i)
        lines.Add("project", "GISParamTable[" + std::to_string(i) + "].name", GISParamTable[i].name);
}

void AddCaches(Lines& lines) {
    // -1 here means the part has not been looked up since ForgetProjectMemory.
    lines.Add("cache", "PlateauLibIndex", PlateauLibIndex);
    lines.Add("cache", "SlopedPlateauLibIndex", SlopedPlateauLibIndex);
    lines.Add("cache", "BridgeLibIndex", BridgeLibIndex);
    lines.Add("cache", "BasinLibIndex", Basin::BasinLibIndex);
    lines.Add("cache", "GISSubtypeParamCount", GISSubtypeParamCount);
    lines.Add("cache", "HostFontList.count", HostFontList.GetCount());
    lines.Add("cache", "AttributeCache.count", AttributeCache.GetCount());
    lines.Add("cache", "DefaultTextAttribute", DefaultTextAttribute);
}

}  // namespace

std::vector<std::string> ModuleMemoryLines() {
    Lines lines;
    AddSettings(lines, GlobalSettings);
    AddSession(lines);
    AddProject(lines);
    AddCaches(lines);
    return lines.Take();
}
