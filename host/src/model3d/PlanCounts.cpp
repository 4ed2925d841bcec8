/*
 * Builds the one-line summary a script prints for a plan picture's counts. Triangles come first,
 * then the shaded cut and fill faces when there are any, then each kind in kKinds order, then the
 * objects drawn and what was left out. Kinds marked always are printed even at zero; the others
 * appear only when above zero. Counted chooses the singular or plural word for each number.
 */
#include "model3d/PlanCounts.hpp"

namespace {
// One entry of the count line: the kind it counts, its singular and plural wording, and whether it
// is printed even at zero.
struct KindWords {
    PlanKey key;
    const char *one, *many;
    bool always;
};
// In the order of the count line.
constexpr KindWords kKinds[] = {{PlanKey::Point, "point", "points", true},
                                {PlanKey::Contour, "contour line", "contour lines", true},
                                {PlanKey::BreakLine, "break line", "break lines", false},
                                {PlanKey::Line, "line", "lines", false},
                                {PlanKey::Polyline, "polyline", "polylines", false},
                                {PlanKey::TerrainOutline, "terrain outline", "terrain outlines", false},
                                {PlanKey::Fill, "fill element", "fill elements", false},
                                {PlanKey::Road, "road edge", "road edges", false},
                                {PlanKey::Railway, "railway edge", "railway edges", false},
                                {PlanKey::Sidewalk, "sidewalk edge", "sidewalk edges", false},
                                {PlanKey::Bridge, "bridge line", "bridge lines", false},
                                {PlanKey::Wall, "wall line", "wall lines", false},
                                {PlanKey::RetainingWall, "retaining wall line", "retaining wall lines", false},
                                {PlanKey::GisObject, "GIS shape", "GIS shapes", false},
                                {PlanKey::Edge, "edge", "edges", false},
                                {PlanKey::Foot, "slope foot", "slope feet", false},
                                {PlanKey::Daylight, "daylight line", "daylight lines", false},
                                {PlanKey::Outline, "outline", "outlines", false}};

// Only exactly 1 takes the singular: "1 triangle", but "0 triangles" and "2 triangles".
std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string PlanCountLine(const PlanPictureCounts& n) {
    std::string line = Counted(n.triangles, "triangle", "triangles");
    // Cut and fill appear together once either is above zero, and share the plural noun, as in
    // "212 cut and 340 fill faces" or "0 cut and 1 fill face".
    if (n.cutFaces > 0 || n.fillFaces > 0)
        line += ", " + std::to_string(n.cutFaces) + " cut and " + Counted(n.fillFaces, "fill face", "fill faces");
    for (const KindWords& k : kKinds)
        if (k.always || n.Of(k.key) > 0) line += ", " + Counted(n.Of(k.key), k.one, k.many);
    // PlanKey::Object is not among kKinds; objects drawn as their box are reported here as being
    // without plan data.
    line += "; " + Counted(n.objects, "object", "objects") + " drawn, " + std::to_string(n.WithoutPlanData()) +
        " without plan data";
    if (n.blankObjects > 0) line += ", " + std::to_string(n.blankObjects) + " with nothing to draw";
    if (n.hidden > 0) line += "; " + Counted(n.hidden, "element", "elements") + " on hidden layers left out";
    return line;
}
