/*
 * Sets objects down vertically on the add-on's terrains. Before any command, Run collects the
 * terrains and gives each element the first terrain whose outline holds it (AssignTerrains). It
 * then pulls out the GIS shapes (FindShapes), which takes their own origins off every terrain.
 * Inside one undoable command, ComputeHeights and DropShapes probe the heights, and each element
 * that still has a terrain gets a new level. terrains, terrainIndex, heights and shapes are shared
 * by these steps and must be filled in that order. Build instead places default objects, one click
 * at a time.
 */
#include "siteobjects/Gravity.hpp"

#include "elements/ActiveStory.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/StoryHelpers.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/PointInput.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "geometry/FramePolygons.hpp"
#include "elements/GdlParams.hpp"
#include "elements/TerrainProbe.hpp"
#include "elements/WholeCommand.hpp"
#include "siteobjects/PlacedObject.hpp"
#include "siteobjects/SiteHeights.hpp"
#include "terrain/TerrainInputQueries.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t DefinePointPrompt = 5;  // "Define the point"
// The rows of a GIS object's shape.
constexpr const char* ShapeParam = "XYZ";

// Story levels at or above 1e300 are taken as not given, and every caller then stops with a
// failure.
bool Usable(double level) { return level < 1e300; }

}  // namespace

// Only a result of 1 from PointInPolygonWithArcs counts as inside. An element inside two outlines
// keeps the index of the earlier terrain in `terrains`.
bool GravityCls::AssignTerrains(const QV_List<API_Element>& objects) {
    terrainIndex.Clear();
    // Every element first gets a slot of -1, so an element outside all outlines, or any element
    // when there are no terrains, reads as none.
    for (int32_t i = 0; i < objects.GetCount(); ++i)
        if (!terrainIndex.Insert(-1)) return false;
    for (int32_t t = 0; t < terrains.GetCount(); ++t) {
        QV_Poly outline;
        if (!outline.ReadFromElement(terrains[t].header, 0)) return false;
        for (int32_t i = 0; i < objects.GetCount(); ++i)
            if (terrainIndex[i] == -1 && PointInPolygonWithArcs(outline, objects[i].object.pos) == 1)
                terrainIndex[i] = t;
    }
    return true;
}

// Reads each terrain once into `element` and probes all of that terrain's elements there. Elements
// without a terrain keep 0, which Run never uses. It needs terrainIndex as AssignTerrains and
// FindShapes left it, and a point the probe does not answer fails the whole run.
bool GravityCls::ComputeHeights(const QV_List<API_Element>& objects) {
    heights.Clear();
    for (int32_t i = 0; i < objects.GetCount(); ++i)
        if (!heights.Insert(0.0)) return false;
    for (int32_t t = 0; t < terrains.GetCount(); ++t) {
        if (!ReadElement(terrains[t], true)) return false;
        for (int32_t i = 0; i < objects.GetCount(); ++i)
            if (terrainIndex[i] == t && !TerrainHeightAtPoint(element, objects[i].object.pos, heights[i])) return false;
    }
    return true;
}

// Takes only library-part objects whose XYZ table reads with at least three columns, at least one
// row and a cell count of rows × columns, and is not all zeros. Each row's x, y and z go through
// the object's placement to give its plan point. That point is matched against outlines read once
// at the start.
bool GravityCls::FindShapes(const QV_List<API_Element>& objects) {
    shapes.clear();
    QV_List<QV_Poly> outlines;
    for (int32_t t = 0; t < terrains.GetCount(); ++t) {
        QV_Poly outline;
        if (!outline.ReadFromElement(terrains[t].header, 0) || !outlines.Insert(outline)) return false;
    }
    for (int32_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i].header.typeID != API_ObjectID) continue;
        PlacedParams params(objects[i]);
        if (!params.Read()) return false;
        BaseLP view;
        params.AttachView(view);
        QV_List<double> cells;
        GravityShape shape;
        const bool read =
            ExchangeDoubleArrayParam(view, cells, shape.rows, shape.columns, QV_String(ShapeParam), LPMode_Get);
        params.DetachView(view);
        // A part without the rows, or one that was never given a shape (its one row of zeros), stands at its origin.
        if (!read || shape.columns < 3 || shape.rows < 1 || cells.GetCount() != shape.rows * shape.columns ||
            std::all_of(cells.begin(), cells.end(), [](double c) { return c == 0.0; }))
            continue;
        shape.object = i;
        shape.cells.assign(cells.begin(), cells.end());
        QV_List<QV_Coord3DLong> rows;
        for (int32_t r = 0; r < shape.rows; ++r) {
            // Row r starts at cell r × columns: with 3 rows of 4 columns, row 2 starts at cell 8.
            const double* row = &shape.cells[size_t(r) * size_t(shape.columns)];
            if (!rows.Insert(QV_Coord3DLong{row[0], row[1], row[2], 0})) return false;
        }
        TransformCoordsByPlacement(objects[i], rows, true);
        for (const QV_Coord3DLong& row : rows) {
            const API_Coord at = {row.x, row.y};
            int32_t terrain = -1;
            for (int32_t t = 0; t < outlines.GetCount() && terrain == -1; ++t)
                if (PointInPolygonWithArcs(outlines[t], at) == 1) terrain = t;
            shape.at.push_back(at);
            shape.terrain.push_back(terrain);
        }
        // The shape's origin loses its terrain so Run leaves the object's level alone; only its
        // rows are moved, by DropShapes.
        terrainIndex[i] = -1;
        shapes.push_back(std::move(shape));
    }
    return true;
}

// For each terrain, gathers the plan points of every shape row on it and probes them in one call.
// The found heights go into the rows' z cells, and each changed shape is then written back into
// its object's parameters.
bool GravityCls::DropShapes(const QV_List<API_Element>& objects) {
    for (int32_t t = 0; t < terrains.GetCount(); ++t) {
        // Every row on this terrain, of every shape, probed in one go.
        QV_List<QV_Coord3DLong> probes;
        for (const GravityShape& shape : shapes)
            for (size_t r = 0; r < shape.at.size(); ++r)
                if (shape.terrain[r] == t && !probes.Insert(QV_Coord3DLong{shape.at[r].x, shape.at[r].y, 0.0, 0}))
                    return false;
        // A terrain with no row on it is not read.
        if (probes.IsEmpty()) continue;
        if (!ReadElement(terrains[t], true)) return false;
        MeshBody body;
        double lowest = 0.0, highest = 0.0;
        QV_List<uint8_t> hits;
        if (!ProbeTerrainHeights(body, element, probes, lowest, highest, &hits)) return false;
        int32_t k = 0;
        // This walk must skip rows in the same order as the gathering loop above, so that k stays
        // the index of the probe for the row in hand.
        for (GravityShape& shape : shapes) {
            const API_Element& object = objects[shape.object];
            const double storyLevel = GetStoryLevel(object.header.floorInd);
            if (!Usable(storyLevel)) return false;
            for (size_t r = 0; r < shape.at.size(); ++r) {
                if (shape.terrain[r] != t) continue;
                // A row whose point the mesh leaves bare (a hole in it) keeps its height.
                if (k < hits.GetCount() && hits[k] != 0) {
                    // The row's z is measured from the object's level on its story. With the
                    // terrain at 105, the story at 100 and the object's level 2, the row gets 3.
                    shape.cells[r * size_t(shape.columns) + 2] = probes[k].z - storyLevel - object.object.level;
                    shape.dropped = true;
                }
                ++k;
            }
        }
    }
    // Shapes with no row on any terrain, or none hit by the mesh, are not written.
    for (const GravityShape& shape : shapes) {
        if (!shape.dropped) continue;
        API_Element object = objects[shape.object];
        PlacedParams params(object);
        if (!params.Read()) return false;
        BaseLP view;
        params.AttachView(view);
        QV_List<double> cells;
        for (double c : shape.cells)
            if (!cells.Insert(c)) {
                // Once attached, the view is let go before every return.
                params.DetachView(view);
                return false;
            }
        int32_t rows = shape.rows, columns = shape.columns;
        const bool written = ExchangeDoubleArrayParam(view, cells, rows, columns, QV_String(ShapeParam), LPMode_Set);
        params.DetachView(view);
        if (!written || !params.Change(object, nullptr)) return false;
    }
    return true;
}

// Clears the selection and works in the floor plan window. All reads and the shape search come
// before the command, and all level changes go inside one undoable command, so a failure at any
// element takes back every change.
int32_t GravityCls::Run(const QV_List<API_Element>& objects) {
    // The objects stay selected when the host will not clear them: none is moved.
    if (ACAPI_Element_DeselectAll() != NoError) return ErrSelectedElement;
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    terrains.Clear();
    leftOutside = 0;
    if (!CollectAddOnObjects(ElemKind_Terrain, API_MeshID, Leave3D::Yes, terrains) || !AssignTerrains(objects) ||
        !FindShapes(objects))
        return ErrModifying;
    const bool moved = RunWholeCommand([&] {
        if (!ComputeHeights(objects) || !DropShapes(objects)) return false;
        for (int32_t i = 0; i < objects.GetCount(); ++i) {
            if (terrainIndex[i] == -1) continue;
            API_Element object = objects[i];
            // The level is measured from the element's own story.
            const double storyLevel = GetStoryLevel(object.header.floorInd);
            if (!Usable(storyLevel)) return false;
            // Example: a terrain height of 12.5 on a story at 3 gives level 9.5.
            object.object.level = heights[i] - storyLevel;
            // Only the level is marked in the mask, so the change leaves the rest of the object as
            // it was.
            API_Element mask;
            std::memset(static_cast<void*>(&mask), 0, sizeof mask);
            std::memset(static_cast<void*>(&mask.object.level), 0xFF, sizeof mask.object.level);
            if (ACAPI_Element_Change(&object, &mask, nullptr, 0) != NoError) return false;
        }
        return true;
    });
    if (!moved) return ErrModifying;
    // Counted after the command. Elements without a terrain count, unless they are shapes with at
    // least one row set down, since those did move.
    for (int32_t i = 0; i < objects.GetCount(); ++i)
        if (terrainIndex[i] == -1 && std::none_of(shapes.begin(), shapes.end(), [&](const GravityShape& s) {
                return s.object == i && s.dropped;
            }))
            ++leftOutside;
    return 0;
}

// With a terrain, switches to its story and reads it into `element` for the probes. Each accepted
// click then becomes one object. The result is 0 unless a point could not be taken or a click's
// command failed.
int32_t GravityCls::Build(const API_Element* terrain) {
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    QV_Poly outline;
    if (terrain != nullptr) {
        if (!SetCurrentStory(terrain->header.floorInd)) return ErrDatabase;
        if (!ReadElement(*terrain, true) || !outline.ReadFromElement(terrain->header, 0)) return ErrModifying;
    }
    API_Element defaults = {};
    API_ElementMemo memo = {};
    // The defaults are fetched here only to learn they can be had; their memo is let go at once
    // and each click fetches its own.
    const bool haveDefaults = GetObjectDefaults(defaults, &memo);
    DisposeElemMemo(memo);
    if (!haveDefaults) return ErrModifying;
    QV_String prompt;
    GetResString(prompt, PromptTableBase + LanguageIndex, DefinePointPrompt);
    int32_t result = 0;
    for (;;) {
        API_Coord3D click = {};
        API_Neig neig = {};
        const GSErrCode err =
            GetPointFromUser(click, neig, prompt, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, true);
        // Cancelling the point input is the normal end of point mode.
        if (err == APIERR_CANCEL) break;
        if (err != NoError) {
            result = ErrSpecifyingPoint;
            break;
        }
        // Each click is an undo step of its own.
        const bool done = RunWholeCommand([&] {
            // Each creation takes its own copy of the defaults' memo.
            API_Element placed = {};
            API_ElementMemo copy = {};
            if (!GetObjectDefaults(placed, &copy)) return false;
            double z = 0.0;
            // Without a terrain the object stands on the current story's floor.
            const int16_t story = terrain != nullptr ? terrain->header.floorInd : ActiveStoryIndex();
            double storyLevel = 0.0;
            if (terrain != nullptr) {
                storyLevel = GetStoryLevel(story);
                // A click where the terrain gives no height fails its command, which ends the loop
                // with ErrModifying.
                if (!Usable(storyLevel) || !TerrainHeightAtPoint(element, {click.x, click.y}, z)) {
                    DisposeElemMemo(copy);
                    return false;
                }
            } else if (story == NoActiveStory) {
                DisposeElemMemo(copy);
                return false;
            }
            placed.header.floorInd = story;
            // Without a terrain both z and storyLevel are 0, so the object stands at level 0.
            placed.object.level = z - storyLevel;
            placed.object.pos = {click.x, click.y};
            return CreateElementWithMemo(&placed, &copy, true) == NoError;
        });
        if (!done) {
            result = ErrModifying;
            break;
        }
    }
    return result;
}
