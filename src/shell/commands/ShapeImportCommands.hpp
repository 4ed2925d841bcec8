#pragma once
// "SHAPE file import" of the Input sub-palette: the mode, then the shapes as terrain input (points and, with
// contours, constraint lines) or as GIS objects.
#include "fileio/ShapeImportData.hpp"
#include "settings/Settings.hpp"

void ImportGISFile(Settings& settings);
// The file choice, its table and its shapes converted into entities, for both modes (`tableNeeded`: GIS objects,
// which read no point shapes); false ends the command (told why, unless the user cancelled or stopped). Without
// `tableNeeded` (terrain input) a table that cannot be read is none, and that is noted for TellShapesRead.
bool ReadShapefile(ShapeImportData& data, bool tableNeeded);
// What the reads and the conversion left out (parts of no area, deleted rows, shapes of types the import does not
// read), told in one alert before the results. False, after telling why, when the file holds nothing but shapes this
// import does not read: the import is refused.
bool TellShapesRead(const ShapeImportData& data);
// The import's line of what became of the coordinates of the shapes converted: `what` read, imported, thinned (the
// node distance, the vertical thinning) and skipped (no height, outside the import area, merged, parts of no area).
void LogShapeCoordinates(const ShapeImportData& data, const char* what);
// Tells the shapes left out for their height field, once the import is done.
void TellHeightsLeftOut(const ShapeImportData& data);
// The two modes, on a holder the command built; the terrain input takes the points' and constraints' settings.
void ImportShapesAsTerrain(const Settings& settings, ShapeImportData& data);
void ImportShapesAsObjects(ShapeImportData& data);
