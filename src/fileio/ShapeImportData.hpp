#pragma once
// The shapefile import's holder for one command, the options its dialogs edit, the shapes converted into
// entities of 3D vertices, and the steps both import modes share: the table's read, the conversion, the polygon
// check, the numbers the results dialogs show, the heights from a table field, the node thinning of polylines and
// the project offset. Nothing here asks the user or shows anything: the import command does.
#include "fileio/DBFTable.hpp"
#include "fileio/SHPFileData.hpp"
#include "settings/ConstraintSettings.hpp"
#include "settings/ImportOptionsRec.hpp"

#include "APICoord.hpp"

#include <cstdint>
#include <utility>
#include <vector>

// A run of one of the holder's lists: the parts of an entity, the vertices of a part. Valid until that list grows.
template <typename T>
struct ShapeRun {
    T* first = nullptr;
    int32_t count = 0;
    T* begin() const { return first; }
    T* end() const { return first + count; }
    int32_t GetCount() const { return count; }
    bool IsEmpty() const { return count == 0; }
    T& operator[](int32_t i) const { return first[i]; }
};

// One part of a line or polygon shape: a run of the holder's vertices. The shapes of a large file are held in three
// lists, not a list of its own per shape and part: a million shapes read without a million allocations.
struct SHPPolyData {
    int32_t first = 0;     // its first vertex in the holder's vertices
    int32_t count = 0;     // vertices
    int16_t areaMark = 0;  // 3: a vertex lies outside the import area
};

constexpr int16_t EntityNormal = 0;
constexpr int16_t EntityDegenerate = 1;
constexpr int16_t EntityToCorrect = 2;
constexpr int16_t EntityOutside = 3;
constexpr int16_t EntityNoHeight = 4;  // its height field gives no height: not placed

struct SHPEntityData {  // one converted shape
    void Reset();

    int32_t firstPart = 0;  // its parts: a run of the holder's parts
    int32_t partCount = 0;
    double x = 0.0, y = 0.0, z = 0.0;  // point shapes
    int8_t areaMark = 0;               // point shapes: 3 outside the import area
    int8_t status = EntityNormal;      // 1 degenerate polygon, 3 outside, 4 no height: not placed; 2 crosses itself
    int16_t shapeType = 0;             // 1, 3, 5, 11, 13, 15
    int32_t record = 0;                // the shape's row in the table, from 1

    bool IsPoint() const { return shapeType == 1 || shapeType == 11; }
    bool IsPolyline() const { return shapeType == 3 || shapeType == 13; }
    bool IsPolygon() const { return shapeType == 5 || shapeType == 15; }
    // Whether the placement leaves it out.
    bool Skipped() const { return status == EntityDegenerate || status == EntityOutside || status == EntityNoHeight; }
};
// A million point shapes are a million entities: the small fields share one word.
static_assert(sizeof(SHPEntityData) <= 40, "an entity stays within 40 bytes");

struct GISImportOptions {
    QV_List<QV_String> allObjects;       // GIS objects (parent "GIS_SUBTYPE"), sorted by name
    QV_List<QV_String> matchingObjects;  // "none of these", then the objects that fit every field
    QV_List<DBFFieldData>* fields = nullptr;
    int32_t chosenObject = 0;
    int32_t identified = 0;
    int32_t importable = 0;
    int32_t toCorrect = 0;
    double dataMinX = 0.0, dataMinY = 0.0, dataMaxX = 0.0, dataMaxY = 0.0;
    uint8_t limited = 0;
    double areaMinX = 0.0, areaMinY = 0.0, areaMaxX = 0.0, areaMaxY = 0.0;  // absolute
    double nodeDistance = 25.0;
    uint8_t heightFromField = 0;
    int32_t heightField = -1;  // index into the fields, -1 none
    int32_t objectMode = 1;    // 1 new object, 2 existing, 3 existing with field mapping
    uint8_t withContours = 0;
    uint8_t verticalThinning = 0;
    double offsetX = 0.0, offsetY = 0.0;
};

struct SHPMeshCoord {
    double x, y, z;
    int32_t column, row;  // grid cell of the vertical thinning
    int32_t entity;       // entity number, from 0
    int32_t part;         // part of that entity
    int32_t vertex;       // vertex number in that part: constraints join only neighbours
};
struct SHPConstraintData {
    int32_t start, end;  // mesh coordinate indices
    uint8_t keep;
};

struct ShapeImportData {
    ShapeImportData();
    ShapeImportData(const ShapeImportData&) = delete;
    ShapeImportData& operator=(const ShapeImportData&) = delete;

    // The shapes, entities and counts emptied; the path stays.
    void Reset();

    QV_List<SHPEntityData> entities;
    // Of every entity and every part, a run each; written once as the shapes are read, in the standard library's
    // memory (a host handle's growth fills its new room before it is written).
    std::vector<SHPPolyData> parts;
    std::vector<API_Coord3D> vertices;
    DBFValueList values;
    QV_List<DBFFieldData> fields;
    GISImportOptions options;
    SHPFileData shapes;
    double minX, minY, maxX, maxY;
    int32_t importable = 0;
    int32_t degenerateParts = 0;
    int32_t toCorrect = 0;
    QV_List<SHPMeshCoord> meshCoords;
    QV_List<SHPConstraintData> constraints;
    int32_t validConstraints = 0;
    // Positions where mesh coordinates or point shapes of other heights met (shared borders of shapes whose heights
    // come from the table, points at one place): one terrain point each, with the height read first.
    uint32_t mixedHeights = 0;
    // Shapes whose height field gave no height, skipped: blank (or no row), no number, beyond any survey's heights.
    uint32_t heightsBlank = 0;
    uint32_t heightsUnreadable = 0;
    uint32_t heightsRefused = 0;
    // Shapes the conversion left out: those whose table row is marked deleted, and those of the types the import
    // does not read (by type: the shapefile's type code and how many).
    uint32_t deletedShapes = 0;
    std::vector<std::pair<int32_t, uint32_t>> notRead;
    // What became of the coordinates of the converted shapes: read = placed + thinned + the rest, skipped.
    uint64_t coordinatesRead = 0;
    uint64_t coordinatesThinned = 0;
    uint64_t coordinatesPlaced = 0;
    ImportOptionsRec pointOptions;          // from the settings store: the created points
    ConstraintSettings constraintSettings;  // the created constraint lines
    ReadReport tableReport;                 // what the table's read refused or left out (the shapes': shapes.report)
    bool tableMissing = false;              // the table's read failed for want of its file
    bool tableUnread = false;               // terrain input went on without the table, which could not be read

    // The text of `field` for table row `record` (from 1); null when there is none.
    const char* Value(int32_t record, int32_t field) const;
    // An entity's parts and a part's vertices.
    ShapeRun<SHPPolyData> Parts(const SHPEntityData& entity);
    ShapeRun<const SHPPolyData> Parts(const SHPEntityData& entity) const;
    ShapeRun<API_Coord3D> Vertices(const SHPPolyData& part);
    ShapeRun<const API_Coord3D> Vertices(const SHPPolyData& part) const;
    // Its coordinates: the point, or every vertex of its parts.
    uint64_t Coordinates(const SHPEntityData& entity) const;
    // A new entity of `type` at the end of the list, without parts; null when the list cannot grow.
    SHPEntityData* AddEntity(int32_t type, int32_t record);
    // A part of `count` vertices for the last entity (its parts are a run: they are added after it, in order), from
    // `first` (zeros when null), or from the x and y of `points` and the heights `z` (0 when null); false when the
    // lists cannot grow.
    bool AddPart(const API_Coord3D* first, int32_t count);
    bool AddPart(const GISPoint* points, const double* z, int32_t count);
    // Rows of the table read (0 without fields).
    int32_t TableRows() const;

private:
    // A part of `count` vertices that `append` adds to the vertices, for the last entity; false, and nothing added,
    // when the lists cannot grow.
    template <typename Append>
    bool AddVertices(int32_t count, Append append);
};

// Shapes read whose record lies past the table's last row (none when no table with fields was read).
uint32_t ShapesWithoutTableRow(const ShapeImportData& data);

// The table beside the holder's shapefile into its field and value lists; what the read refused or left out in
// the holder's table report.
bool ReadDBFTable(ShapeImportData& data);

// The main file read and its shapes converted, as the import does both: the shapes of the one type it converts go
// into the entities as they are read (a file of several such types is converted from its lists by type, as
// ConvertShapesToEntities does). False as SHPFileData::Read is; the entities are then as they were.
bool ReadShapesForImport(ShapeImportData& data, bool withPoints);
// Polyline Z, polyline, polygon Z and polygon shapes, then (with points) point and point Z shapes, as entities; a
// shape whose table row is marked deleted is left out and counted, and so are the shapes of the other types.
void ConvertShapesToEntities(ShapeImportData& data, bool withPoints);
// The name of a shape type as the format names it ("PointM", "MultiPatch"); empty for a code it does not define.
const char* ShapeTypeName(int32_t type);
// Polygon parts of no area (empty, on a line) are left out and counted, a shape of no other part marked degenerate;
// a shape with a part that crosses itself (a bow-tie too) counts to be corrected, and so
// does an entity without a table row when a table was read.
void CheckShapePolygons(ShapeImportData& data);
void ComputeEntityBounds(ShapeImportData& data, bool withPoints);
void SetImportSummary(ShapeImportData& data);
// Each entity's height from the chosen field of its own table row. An entity whose row gives no height (blank or
// none, no number, beyond any survey's heights) is marked EntityNoHeight, never placed at 0, and counted.
void ApplyHeightField(ShapeImportData& data);
// Polyline vertices nearer than the node distance to the last kept one go; counted in `coordinatesThinned`.
void ThinPolylineNodes(ShapeImportData& data);
void ApplyProjectOffset(ShapeImportData& data);

// True when a closed ring's outline crosses itself (neighbouring edges sharing their vertex do not count).
bool RingCrossesItself(ShapeRun<const API_Coord3D> ring);
