/*
 * Builds the plan scene by walking every element of the project once, keeping only the kinds
 * `Drawable` accepts that are not on hidden layers, and handing each to a method for its kind.
 * Each method appends to one `scene_` that the `Gatherer` owns: shapes, mesh triangles and tops,
 * contour requests, and cut and fill polygons with their volumes. Objects are numbered in the
 * order they are met, and their shapes carry that number as `owner`. Whatever cannot be modelled
 * or read is reported through `Skip` and left out, while the rest of the element's kinds still
 * draw.
 */
#include "model3d/PlanScene.hpp"

#include "library/LibraryStore.hpp"
#include "model3d/GroundBelow.hpp"
#include "model3d/ModelStore.hpp"
#include "project/AddOnPointRecord.hpp"
#include "project/ElementTypes.hpp"
#include "project/ProjectDatabase.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The kinds that have a branch in `Gather`. Any other kind is dropped before its layer is looked
// at, so it is not counted in `hidden`.
bool Drawable(API_ElemTypeID type) {
    switch (type) {
        case API_MeshID:
        case API_HotspotID:
        case API_LineID:
        case API_PolyLineID:
        case API_HatchID:
        case API_SlabID:
        case API_ObjectID:
        case API_LampID: return true;
        default: return false;
    }
}

// One gathering: the project's elements in turn, each by its kind.
class Gatherer {
public:
    Gatherer(const ProjectDatabase& db, ModelStore& models, const LibraryStore* libraries, std::string* skipped)
        : db_(db), models_(models), libraries_(libraries), skipped_(skipped) {}

    // `scene_` is moved out at the end, so a `Gatherer` yields its scene once; `GatherPlanScene`
    // builds a new one for each call.
    PlanScene Gather() {
        for (const API_Guid& g : db_.AllElements()) {
            // Relies on every guid from `AllElements` being found by `Find`, since the result is
            // dereferenced directly.
            const StoredElement& e = *db_.Find(g);
            const API_ElemTypeID type = e.record.TypeID();
            if (!Drawable(type)) continue;
            // What the user does not see in the floor plan.
            const API_Attribute* layer = db_.Attribute(API_LayerID, e.record.Layer());
            // A layer index with no attribute counts as visible.
            if (layer != nullptr && (layer->header.flags & APILay_Hidden) != 0) {
                ++scene_.hidden;
                continue;
            }
            // Hatches and slabs share `Rings`; what remains after `Drawable` (objects and lamps)
            // goes to `Object`.
            if (type == API_MeshID)
                Mesh(g, e);
            else if (type == API_HotspotID)
                Hotspot(e);
            else if (type == API_LineID)
                Line(e);
            else if (type == API_PolyLineID)
                Polyline(e);
            else if (type == API_HatchID || type == API_SlabID)
                Rings(e);
            else
                Object(g, e);
        }
        return std::move(scene_);
    }

private:
    // Each line holds the kind's name, then a space and the element's name when it has one, then
    // ": " and the reason.
    void Skip(const StoredElement& e, const std::string& why) {
        if (skipped_ != nullptr)
            *skipped_ +=
                ElementTypeName(e.record.TypeID()) + (e.Name().empty() ? "" : " " + e.Name()) + ": " + why + "\n";
    }

    // Drawn in its key's style; `width` (when above 0) instead of the key's.
    void Add(PlanShape s, const std::string& cls, PlanKey key, double width = 0.0) {
        // A width of 0 (the default) takes the key's width; slabs pass 1.0 so that they keep a
        // fixed stroke.
        s.cls = cls, s.key = key, s.width = width > 0.0 ? width : KeyStyle(key).width;
        scene_.shapes.push_back(std::move(s));
    }

    void Mesh(const API_Guid& g, const StoredElement& e) {
        std::string why;
        const std::shared_ptr<const Model3D> model = models_.ModelOf(g, &why);
        // Only the first body is read, and a negative `surfaceVertices` means no surface is known.
        // When `ModelOf` gives no reason, "no surface" is used.
        if (model == nullptr || model->bodies.empty() || model->surfaceVertices < 0) {
            Skip(e, why.empty() ? "no surface" : why);
            return;
        }
        // The top's triangles are the polygons made of surface vertices only.
        const ModelBody& body = model->bodies[0];
        MeshTop top;
        top.points = body.vertices;
        // Polygons and vertices are numbered from 1. A triangle is kept only if all its vertices
        // are among the first `surfaceVertices`: with 100, the triangle (99,100,101) is left out.
        // Copies of the points go to `scene_.triangles`, and indices from 0 go to `top`.
        for (int32_t p = 1; p <= int32_t(body.pgons.size()); ++p) {
            const std::vector<int32_t> v = body.PolygonVertices(p);
            if (v.size() != 3 || *std::max_element(v.begin(), v.end()) > model->surfaceVertices) continue;
            scene_.triangles.push_back(
                {body.vertices[size_t(v[0] - 1)], body.vertices[size_t(v[1] - 1)], body.vertices[size_t(v[2] - 1)]});
            top.triangles.push_back({v[0] - 1, v[1] - 1, v[2] - 1});
        }
        if (!top.triangles.empty()) {
            std::vector<ModelPoint> used;
            for (const auto& t : top.triangles)
                for (int32_t v : t) used.push_back(top.points[size_t(v)]);
            // The box and the z range cover only the vertices that the kept triangles use. A
            // non-finite z is passed over, so a top with no finite z keeps `zMin` at the largest
            // double and `zMax` at its negative.
            top.box = BoxOf(used);
            top.zMin = std::numeric_limits<double>::max(), top.zMax = -top.zMin;
            for (const ModelPoint& p : used)
                if (std::isfinite(p.z)) top.zMin = std::min(top.zMin, p.z), top.zMax = std::max(top.zMax, p.z);
            scene_.tops.push_back(std::move(top));
        }
        // Reached only when the model exists, so a mesh without a surface draws neither its break
        // lines nor its cut and fill.
        LevelLines(e);
        Earthworks(g, e);
    }

    // Where the mesh's links cut into it and where they fill it, and how much: its final top against its surface.
    void Earthworks(const API_Guid& g, const StoredElement& e) {
        std::vector<std::vector<ModelPoint>> cut, fill;
        double removed = 0.0, added = 0.0;
        std::string why;
        // On failure nothing is added, and the reason is reported with the prefix.
        if (!models_.ChangedFacesOf(g, &cut, &fill, &removed, &added, &why)) return Skip(e, "no cut and fill: " + why);
        scene_.cut.insert(scene_.cut.end(), std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
        scene_.fill.insert(scene_.fill.end(), std::make_move_iterator(fill.begin()),
                           std::make_move_iterator(fill.end()));
        scene_.cutVolume += removed;
        scene_.fillVolume += added;
        // Once any mesh reports a polygon or a positive volume, the flag stays true for the scene.
        scene_.earthworks = scene_.earthworks || !cut.empty() || !fill.empty() || removed > 0.0 || added > 0.0;
    }

    // The level lines a mesh keeps in its memo: the break lines its triangulation keeps (a level point, a line of one
    // vertex, draws nothing).
    void LevelLines(const StoredElement& e) {
        if (!e.memo->meshLevelCoords) return;
        const std::vector<API_MeshLevelCoord>& lc = *e.memo->meshLevelCoords;
        // Coordinates are limited to both the record's count and the memo's size; run ends are
        // limited to `nSubLines`, with a negative count taken as 0.
        const int32_t count = std::min(e.record.Get().mesh.levelLines.nCoords, int32_t(lc.size()));
        int32_t from = 0;
        std::vector<int32_t> ends = e.memo->meshLevelEnds ? *e.memo->meshLevelEnds : std::vector<int32_t>();
        ends.resize(std::min(ends.size(), size_t(std::max(e.record.Get().mesh.levelLines.nSubLines, 0))));
        for (int32_t end : ends) {
            // Each end is clamped between the previous end and `count`, so out-of-order or excess
            // ends give empty runs. With ends {3,2,7} and count 5, the runs are [0,3), [3,3) and
            // [3,5). Only runs of two points or more become shapes.
            const int32_t to = std::clamp(end, from, count);
            PlanShape s;
            for (int32_t i = from; i < to; ++i) s.points.push_back({lc[size_t(i)].c.x, lc[size_t(i)].c.y, 0});
            from = to;
            if (s.points.size() >= 2) Add(std::move(s), "breakline", PlanKey::BreakLine);
        }
    }

    void Hotspot(const StoredElement& e) {
        PlanShape s;
        // One point flagged as a marker, drawn as a circle rather than a path.
        s.points.push_back({e.record.Get().hotspot.pos.x, e.record.Get().hotspot.pos.y, 0});
        s.marker = true;
        Add(std::move(s), "hotspot", PlanKey::Point);
    }

    void Line(const StoredElement& e) {
        PlanShape s;
        s.points = {{e.record.Get().line.begC.x, e.record.Get().line.begC.y, 0},
                    {e.record.Get().line.endC.x, e.record.Get().line.endC.y, 0}};
        // The add-on's constraint: a break line of the terrain.
        if (IsAddOnConstraint(e))
            Add(std::move(s), "breakline", PlanKey::BreakLine);
        else
            Add(std::move(s), "line", PlanKey::Line);
    }

    void Polyline(const StoredElement& e) {
        std::vector<PlanRing> parts;
        std::string why;
        // Each part becomes its own open polyline; a failure skips the whole element.
        if (!ElementLines(e, 0.0, &parts, &why)) return Skip(e, why);
        for (const PlanRing& part : parts) {
            PlanShape s;
            s.points = part.points;
            Add(std::move(s), "polyline", PlanKey::Polyline);
        }
    }

    void Rings(const StoredElement& e) {
        std::vector<PlanRing> rings;
        std::string why;
        if (!ElementRings(e, 0.0, &rings, &why)) return Skip(e, why);
        // Slabs are stroked dim gray with width 1 and keyed as fills. The add-on's outline test
        // applies only to hatches.
        const bool slab = e.record.TypeID() == API_SlabID, outline = !slab && IsAddOnOutline(e);
        for (const PlanRing& ring : rings) {
            PlanShape s;
            s.points = ring.points;
            s.closed = true;
            if (slab) s.stroke = "dimgray";
            // Outlines only: a filled ring would hide the mesh under it in viewers without transparency.
            if (outline)
                Add(std::move(s), "terrain-outline", PlanKey::TerrainOutline);
            else
                Add(std::move(s), "ring", PlanKey::Fill, slab ? 1.0 : 0.0);
        }
    }

    void Object(const API_Guid& g, const StoredElement& e) {
        // The number is taken before the branch, so objects drawn by plan items and objects drawn
        // as boxes share one numbering, even when the plan items end up drawing nothing.
        const int owner = scene_.objects++;
        const std::vector<LibPlanItem>* items = PlanItemsOf(e.record.Get().object.libInd);
        if (items != nullptr) return PlanItems(g, e, *items, owner);
        API_Box3D box = {};
        PlanShape s;
        // The model's bounds are used only with a positive extent in both x and y.
        if (models_.Bounds(g, &box) && box.xMax > box.xMin && box.yMax > box.yMin) {
            s.points = {
                {box.xMin, box.yMin, 0}, {box.xMax, box.yMin, 0}, {box.xMax, box.yMax, 0}, {box.xMin, box.yMax, 0}};
        } else {
            // An object without a body shows where it stands.
            const double x = e.record.Get().object.pos.x, y = e.record.Get().object.pos.y, d = 0.5;
            // A square of side 1 round the position: at (10,4) it runs from (9.5,3.5) to
            // (10.5,4.5).
            s.points = {{x - d, y - d, 0}, {x + d, y - d, 0}, {x + d, y + d, 0}, {x - d, y + d, 0}};
        }
        s.closed = true;
        s.owner = owner;
        Add(std::move(s), "object", PlanKey::Object);
    }

    // What the library part says it draws, or when it says nothing the part it derives from, and so on up (a GIS
    // object made from the prototype draws its shape as every GIS object does); null when none says anything.
    const std::vector<LibPlanItem>* PlanItemsOf(int32_t libInd) const {
        const LibPartDef* part = libraries_ != nullptr ? libraries_->Part(libInd) : nullptr;
        // The walk up the parents stops after 16 steps, so a loop of parents ends. A parent that
        // `Part` does not resolve ends it too.
        for (int depth = 0; part != nullptr && depth < 16; ++depth) {
            if (!part->plan.empty()) return &part->plan;
            // `libraries_` is non-null here because `part` could only be found through it.
            part = part->parent.empty() ? nullptr : libraries_->Part(libraries_->FindByUnID(part->parent));
        }
        return nullptr;
    }

    // What the object's library part says it draws.
    void PlanItems(const API_Guid& g, const StoredElement& e, const std::vector<LibPlanItem>& items, int owner) {
        std::vector<std::string> faults;
        const ObjectPlan plan = ReadObjectPlan(e, items, &faults);
        // Each distinct fault is reported once, in the order it was first met.
        for (size_t i = 0; i < faults.size(); ++i)
            if (std::find(faults.begin(), faults.begin() + std::ptrdiff_t(i), faults[i]) ==
                faults.begin() + std::ptrdiff_t(i))
                Skip(e, faults[i]);  // once each
        for (const FeatureShape& f : plan.shapes) {
            PlanShape s;
            s.points = f.points;
            s.closed = f.kind == FeatureShape::Kind::Outline;
            s.owner = owner;
            if (f.kind == FeatureShape::Kind::Foot) {
                Add(std::move(s), "foot", PlanKey::Foot);
            } else {
                const bool outline = f.kind == FeatureShape::Kind::Outline;
                // The item's own `what` names the class when it has one; otherwise the class is
                // "outline" or "edge" by kind.
                const std::string cls = !f.what.empty() ? f.what : outline ? "outline" : "edge";
                Add(std::move(s), cls, KeyOfWhat(f.what, outline));
            }
        }
        // Every contour of every ground region below the requested box and level becomes a closed
        // outline owned by the object.
        for (const GroundBelowRequest& r : plan.groundBelow)
            for (const GroundRegion& region : GroundBelow(db_, e.database, r.box, r.level))
                for (const PlanRing& contour : region.contours) {
                    PlanShape s;
                    s.points = contour.points;
                    s.closed = true;
                    s.owner = owner;
                    Add(std::move(s), "outline", PlanKey::Outline);
                }
        // Only recorded here; the contour lines are traced later from these requests.
        for (const LevelLineRequest& r : plan.levelLines) scene_.contours.push_back({r, owner});
        std::vector<std::vector<ModelPoint>> daylight;
        std::string why;
        // When no daylight is asked for, `daylight` stays empty and the loop below draws nothing.
        if (plan.daylight && !models_.DaylightOf(g, &daylight, &why)) Skip(e, "no daylight line: " + why);
        for (std::vector<ModelPoint>& line : daylight) {
            PlanShape s;
            s.points = std::move(line);
            s.owner = owner;
            Add(std::move(s), "daylight", PlanKey::Daylight);
        }
    }

    const ProjectDatabase& db_;
    ModelStore& models_;
    const LibraryStore* libraries_;
    std::string* skipped_;
    PlanScene scene_;
};

}  // namespace

// The `Gatherer` is a temporary that lives for this one call.
PlanScene GatherPlanScene(const ProjectDatabase& db, ModelStore& models, const LibraryStore* libraries,
                          std::string* skipped) {
    return Gatherer(db, models, libraries, skipped).Gather();
}
