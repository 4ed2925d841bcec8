#pragma once
// Gravity on the terrain: selected objects and lamps moved vertically onto the terrain surface under them (a GIS
// object's shape row by row), or copies of the host's default object placed on it at clicked points. Heights come
// from the terrain probe; an object's level is the height above its own story.
#include "elements/BaseCls.hpp"
#include "foundation/QV_List.hpp"

#include "APIElements.hpp"

#include <cstdint>
#include <vector>

// A selected object whose geometry is a shape of rows (a GIS object's "XYZ": x, y and z in its own coordinates, then
// a code): each row is a position of it, so each is set down on the terrain, not the object's origin.
struct GravityShape {
    int32_t object = -1;        // its index among the selected elements
    std::vector<double> cells;  // the rows, flat
    int32_t rows = 0, columns = 0;
    std::vector<API_Coord> at;     // per row: where it lies in the plan
    std::vector<int32_t> terrain;  // per row: the first terrain whose outline holds it, -1 none
    bool dropped = false;          // a row of it was set on a terrain
};

class GravityCls : public BaseCls {
public:
    // Selection mode: each element inside a terrain's outline gets the terrain's height at its position as its
    // level, and each row of a shape (a GIS object) inside one the height at the row; the others keep theirs, and
    // `leftOutside` counts the elements that kept all of theirs. An error code for the error alert
    // (alerts::ResultError) (0 on success).
    int32_t Run(const QV_List<API_Element>& objects);
    // Point mode: places one default object per click, on `terrain` when there is one (none: on the current story
    // at level 0), until the input is cancelled.
    int32_t Build(const API_Element* terrain);

    // For each element, the index of the first terrain whose outline holds its position, -1 for none.
    bool AssignTerrains(const QV_List<API_Element>& objects);
    // For each element with a terrain, that terrain's height at its position.
    bool ComputeHeights(const QV_List<API_Element>& objects);
    // The shapes among the elements, each row given the first terrain whose outline holds it; the shapes' own
    // positions are then given no terrain. False when the host fails.
    bool FindShapes(const QV_List<API_Element>& objects);
    // Each shape row with a terrain set on it (the terrain's height there, measured from the object's level on its
    // story) and the shape written back into its object. False at the first host failure.
    bool DropShapes(const QV_List<API_Element>& objects);

    QV_List<API_Element> terrains;
    QV_List<int32_t> terrainIndex;
    QV_List<double> heights;
    std::vector<GravityShape> shapes;
    int32_t leftOutside = 0;
};
