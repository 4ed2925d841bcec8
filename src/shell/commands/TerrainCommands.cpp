/*
 * Two terrain tool commands. RunTerrain modifies the selected terrain meshes, or else builds a
 * terrain from the first selected outline, or else builds one with no selection. RunMeshConversion
 * turns exactly one selected mesh into a terrain, but only while the project has no terrain.
 */
#include "shell/commands/TerrainCommands.hpp"

#include "elements/AddOnObjects.hpp"
#include "elements/ElemDataRecord.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "shell/commands/ToolCommand.hpp"
#include "terrain/TerrainBuilder.hpp"
#include "terrain/TerrainFromMesh.hpp"
#include "terrain/TerrainSettingsRun.hpp"

void RunTerrain(Settings& settings, TerrainDialogs& dialogs, TerrainContourSteps& contours) {
    BeginToolCommand(settings);
    TerrainRecord record;
    QV_List<API_Element> terrains, outlines;
    if (!CollectAddOnObjects(ElemKind_Terrain, API_MeshID, Leave3D::Yes, terrains)) {
        ReportToolResult(alerts::TerrainsUnread());
        return;
    }
    if (!CollectAddOnObjects(ElemKind_Outline, API_HatchID, Leave3D::Yes, outlines)) {
        ReportToolResult(alerts::OutlinesUnread());
        return;
    }
    int32_t code = 0;
    // Terrains take precedence over outlines; several outlines use only the first.
    if (terrains.GetCount() > 0) {
        SetEditedCount(settings, terrains.GetCount());
        code = ModifyTerrainMesh(settings, dialogs, contours, record, terrains);
    } else if (outlines.GetCount() > 0) {
        code = BuildTerrain(settings, dialogs, contours, record, outlines[0]);
    } else {
        // BuildTerrainWithoutSelection returns no code, so code stays 0 on this path.
        BuildTerrainWithoutSelection(settings, dialogs, record);
    }
    ReportToolResult(alerts::ResultError(code));
}

void RunMeshConversion(Settings& settings, TerrainDialogs& dialogs) {
    BeginToolCommand(settings);
    TerrainRecord record;
    QV_List<API_Element> terrains, meshes;
    if (!CollectAddOnObjects(ElemKind_Terrain, API_MeshID, Leave3D::Yes, terrains)) {
        ReportToolResult(alerts::TerrainsUnread());
        return;
    }
    if (terrains.GetCount() > 0) return;  // one terrain a project: nothing to do, nothing to say
    if (!CollectSelection(meshes, true, API_MeshID, false, Leave3D::Yes)) {
        ReportToolResult(alerts::SelectionUnread());
        return;
    }
    // Zero meshes or several meshes end the command with no message.
    if (meshes.GetCount() != 1) return;
    ReportToolResult(alerts::ResultError(BuildTerrainFromMesh(dialogs, meshes[0], true)));
}
