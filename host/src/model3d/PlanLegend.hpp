#pragma once
// The band under the plan picture: the height colours with their range, the cut and fill shading with the volumes
// moved, a key for each kind of thing drawn, and a scale bar of a round length. The colour of a height, of cut and of
// fill and the style of each kind of line live here too, as the picture and the legend must agree on them.
#include <string>

// Low ground dark green, high ground light sand (t from 0, the lowest, to 1): a ridge or a valley shows at a glance.
std::string HeightColour(double t);
// "5 km", "200 m", "5 cm".
std::string LengthText(double metres);

// The kinds of things the plan draws, each with its own style and key. Road to GisObject are what a library part's
// lines and outlines say they are (`as <what>`, library/LibraryPlan.hpp, in that order); Edge and Outline those that
// say nothing. A break line is one the terrain's triangulation keeps (a mesh's level line, or the add-on's
// constraint line); the terrain outline is the add-on's outline fill.
enum class PlanKey {
    Point,
    Road,
    Railway,
    Sidewalk,
    Bridge,
    Wall,
    RetainingWall,
    GisObject,
    Edge,
    Foot,
    Daylight,
    Outline,
    Contour,
    Polyline,
    BreakLine,
    TerrainOutline,
    Fill,
    Line,
    Object,
    Count
};

// How a kind of line is drawn, in the picture and in its key: its colour, its dashes ("" solid) and its width.
struct PlanKeyStyle {
    const char* stroke;
    const char* dash;
    double width;
};
PlanKeyStyle KeyStyle(PlanKey key);
// The key of a library part's line or outline that says it is `what` (one of PlanWhatWords); Edge or Outline for
// one that says nothing.
PlanKey KeyOfWhat(const std::string& what, bool outline);

// The shading of ground the earthworks take away (cut) and of ground they add (fill), over the height colours.
const char* CutColour();
const char* FillColour();
constexpr double kEarthworkOpacity = 0.7;

// "1,687,455 m3": a volume to the cubic metre, thousands grouped.
std::string VolumeText(double cubicMetres);

struct PlanLegend {
    bool heights = false;  // shaded ground to explain
    double zMin = 0.0, zMax = 0.0;
    bool shown[int(PlanKey::Count)] = {};
    double contourInterval = 0.0;  // the contour lines' interval, when known
    bool earthworks = false;       // cut and fill shaded, with their volumes
    double cutVolume = 0.0, fillVolume = 0.0;
};

// The band's SVG between `left` and `right` pixels from `top` down (about 60 pixels, more when the keys take more
// rows; `bottom` gets where it ends): the keys wrap into rows left of the scale bar, which is about a quarter of a
// plan `planMetres` wide drawn at `pixelsPerMetre`.
std::string PlanLegendSvg(const PlanLegend& legend, double left, double right, double top, double pixelsPerMetre,
                          double planMetres, double* bottom);
