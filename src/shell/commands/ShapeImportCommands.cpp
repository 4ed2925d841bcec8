#include "shell/commands/ShapeImportCommands.hpp"
#include "elements/WholeCommand.hpp"

#include "dialogs/settings/ShapeImportModeDialog.hpp"
#include "dialogs/settings/ShapeImportResultsDialog.hpp"
#include "fileio/FileDialogs.hpp"
#include "fileio/HostReaderProgress.hpp"
#include "fileio/ReadReport.hpp"
#include "fileio/ShapeTerrainInput.hpp"
#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "settings/ProjectOffset.hpp"
#include "shell/commands/ImportLogLine.hpp"
#include "shell/commands/ToolCommand.hpp"
#include "fileio/ShapeCompanions.hpp"
#include "foundation/ModuleLog.hpp"

#include "UniString.hpp"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t OpenTitle = 2;
constexpr uint32_t ShapeFileTypeCode = 0x53485020;  // 'SHP '

// The host's file dialog for one ".shp" file; false on cancel, or, after telling it, on another extension.
bool SelectShapefile(QV_String& path) {
    const ImportFileType type = {"SHAPE Files", "shp"};
    QV_String title;
    GetResString(title, GeneralTableBase + LanguageIndex, OpenTitle);
    if (!RegisterFileTypes(path, type, ShapeFileTypeCode, title, nullptr)) return false;
    if (HasFileExtension(path, "shp")) return true;
    ShowAlert(alerts::ShpExtension());
    return false;
}

// The table's file name as the user knows it beside the shapefile.
QV_String TableFileName(const ShapeImportData& data) { return GetFileNamePart(CompanionPath(data.shapes.path, "dbf")); }

// Heights from a field were asked for, but none can be had: told, and the shapes keep their own heights. A missing
// table refuses the import before this, and one that could not be read was told before the results.
void TellNoHeightField(const ShapeImportData& data) {
    if (!data.options.heightFromField || data.options.heightField >= 0 || data.tableUnread) return;
    ShowAlert(alerts::HeightFieldMissing());
}

// "PointM shapes: 5, MultiPatch shapes: 2": the shapes of the types the import does not read.
QV_String NotReadWords(const ShapeImportData& data) {
    QV_String words;
    for (const auto& [type, count] : data.notRead) {
        if (!words.IsEmpty()) words += ", ";
        words += AlertWords(AlertText{ErrorTableBase, ShapeTypeCountText},
                            {QV_String(ShapeTypeName(type)), QV_String(std::to_string(count).c_str())});
    }
    return words;
}

// The shapes' heights a field could not give, told once the import is done.
void NoteHeightsLeftOut(const ShapeImportData& data, ReadReport& report) {
    report.Note(ReadIssue::HeightBlank, data.heightsBlank);
    report.Note(ReadIssue::HeightUnreadable, data.heightsUnreadable);
    report.Note(ReadIssue::OutOfRange, data.heightsRefused);
}

}  // namespace

bool ReadShapefile(ShapeImportData& data, bool tableNeeded) {
    if (!SelectShapefile(data.shapes.path)) return false;
    if (!ReadDBFTable(data)) {
        // A stop ends the command quietly, as a cancel does.
        if (data.tableReport.error == 0 && !data.tableReport.HasIssues()) return false;
        // A table that cannot be opened at all (not there, a folder, a pipe) is error 8 in either mode.
        if (tableNeeded || data.tableMissing || data.tableReport.NotOpened()) {
            if (data.tableMissing)
                ShowAlert(alerts::TableMissing(TableFileName(data)));
            else
                ShowReadReport(data.tableReport);
            return false;
        }
        // Terrain input needs no table: without one, no height comes from a field. That is told, with why.
        data.tableUnread = true;
        data.fields.Clear();
        data.values.Clear();
        ReadReport why = data.tableReport;
        why.error = 0;
        data.tableReport = ReadReport();
        data.tableReport.Note(ReadIssue::TableUnread, TableFileName(data));
        data.tableReport.Add(why);
    }
    // Terrain input takes the point shapes too; GIS objects, which need the table, only lines and polygons.
    if (!ReadShapesForImport(data, !tableNeeded)) {
        if (!data.shapes.cancelled) ShowReadReport(data.shapes.report);
        return false;
    }
    return true;
}

bool TellShapesRead(const ShapeImportData& data) {
    ReadReport read = data.tableReport;
    read.Add(data.shapes.report);
    read.Note(ReadIssue::NoTableRow, ShapesWithoutTableRow(data));
    read.Note(ReadIssue::EmptyParts, uint32_t(data.degenerateParts));
    read.Note(ReadIssue::DeletedRows,
              uint32_t(std::count(data.values.deleted.begin(), data.values.deleted.end(), uint8_t(1))));
    const QV_String notRead = NotReadWords(data);
    if (!notRead.IsEmpty()) {
        read.Note(ReadIssue::ShapesNotRead, notRead);
        QV_String line;
        GetResString(line, ErrorTableBase + LanguageIndex, ReadIssueText(ReadIssue::ShapesNotRead));
        ModuleLog::Log(("import: " + FillArguments(line, {notRead}).ToStdString(Encoding_UTF8)).c_str());
    }
    // Nothing but shapes this import does not read: refused, with what they are.
    const bool refused = data.entities.IsEmpty() && !data.notRead.empty();
    if (refused) read.error = ErrNothingReadable;
    ShowReadReport(read);
    return !refused;
}

void LogShapeCoordinates(const ShapeImportData& data, const char* what) {
    const uint64_t read = data.coordinatesRead, placed = data.coordinatesPlaced, thinned = data.coordinatesThinned;
    const uint64_t skipped = read >= placed + thinned ? read - placed - thinned : 0;
    const std::string line = std::string("import: ") + what + " read " + std::to_string(read) + ", imported " +
        std::to_string(placed) + ", thinned " + std::to_string(thinned) + ", skipped " + std::to_string(skipped);
    ModuleLog::Log(line.c_str());
}

void TellHeightsLeftOut(const ShapeImportData& data) {
    ReadReport left;
    NoteHeightsLeftOut(data, left);
    ShowReadReport(left);
}

void ImportShapesAsTerrain(const Settings& settings, ShapeImportData& data) {
    if (!RequireFloorPlan()) return;
    if (!ReadShapefile(data, false)) return;
    CheckShapePolygons(data);
    if (!TellShapesRead(data)) return;
    ComputeEntityBounds(data, true);
    SetImportSummary(data);
    if (!RunTerrainResultsDialogs(data)) return;
    ImportOffsetHold offset;
    ProjectOffset.x = data.options.offsetX;
    ProjectOffset.y = data.options.offsetY;
    LogImportLine(ImportCounts::Shapes, uint32_t(data.options.identified), uint32_t(data.options.importable),
                  uint32_t(data.options.toCorrect), true);
    if (data.options.heightFromField && data.options.heightField >= 0) ApplyHeightField(data);
    TellNoHeightField(data);
    ThinPolylineNodes(data);
    ThinPointEntities(data);
    data.pointOptions = settings.points;
    data.constraintSettings = settings.constraint;
    // A failed creation takes back what it placed, and is told, not left silent. Heights merged at one position are
    // told once the points stand.
    const bool created = RunWholeCommand([&] { return CreateTerrainInputCommand(data) != 0; });
    if (!created) {
        ShowAlert(alerts::ModifyingWarning());
    } else {
        offset.Kept();
        LogShapeCoordinates(data, "points");
        ReadReport merged;
        merged.Note(ReadIssue::MixedHeights, data.mixedHeights);
        NoteHeightsLeftOut(data, merged);
        ShowReadReport(merged);
    }
    ACAPI_Automate(APIDo_ZoomID);
}

void ImportGISFile(Settings& settings) {
    BeginToolCommand(settings);
    ShapeImportModeBlock mode;
    mode.mode = 1;
    if (!OpenShapeImportDialog(mode)) return;
    ShapeImportData data;
    HostReaderProgress progress;
    data.shapes.SetProgress(&progress);
    if (mode.mode == 1)
        ImportShapesAsTerrain(settings, data);
    else
        ImportShapesAsObjects(data);
}
