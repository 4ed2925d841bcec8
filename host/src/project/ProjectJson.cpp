// The project as readable JSON: windows, stories, layers, the selection, undo steps and every element with its
// record fields, memo, library-part parameters and user data.
#include "project/ProjectDatabase.hpp"

#include "TextFields.hpp"
#include "UniString.hpp"
#include "project/ElementTypes.hpp"

#include <nlohmann/json.hpp>

#include <cstring>

using json = nlohmann::ordered_json;

namespace {
// Counts UTF-16 units up to the first 0 or up to max, whichever comes first, so a fixed buffer
// that is full with no terminator is still read only within its bounds; with max 64 and no 0 unit,
// all 64 units are converted.
std::string Utf8(const char16_t* units, size_t max) {
    size_t n = 0;
    while (n < max && units[n] != 0) ++n;
    return GS::UniString(units, uint32_t(n)).ToUtf8();
}

// The length comes from the std::u16string itself rather than from a terminator, so no scanning is
// done.
std::string Utf8(const std::u16string& s) { return GS::UniString(s).ToUtf8(); }

// Bytes of the Windows-1252 range as UTF-8 (the user data is text in the system code page).
std::string Cp1252ToUtf8(const std::string& bytes) {
    // Only bytes 0x80 to 0x9F are looked up in this table, at index b - 0x80, so byte 0x85 reads
    // k80[5]. Every other byte becomes the code point of the same value.
    static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::u16string u;
    for (const char c : bytes) {
        // The cast to uint8_t is needed because char may be signed; without it a byte of 0x80 or
        // above would be negative and would fail the range test.
        const uint8_t b = uint8_t(c);
        u += b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : char16_t(b);
    }
    return GS::UniString(u).ToUtf8();
}

// Points become plain [x, y] arrays, and [x, y, z] below, which Write keeps on one line.
json Coord(const API_Coord& c) { return json::array({c.x, c.y}); }
json Coord3(const API_Coord3D& c) { return json::array({c.x, c.y, c.z}); }

// Only the polygon's three counts are written, not its points.
json Polygon(const API_Polygon& p) { return {{"nCoords", p.nCoords}, {"nSubPolys", p.nSubPolys}, {"nArcs", p.nArcs}}; }

// Each case reads only the union member that belongs to header.typeID. Types that share a record
// layout share a case: door reads e.window, lamp reads e.object, circle reads e.arc, detail reads
// e.polyLine, and the elevation, interior elevation and worksheet types read e.cutPlane. Any type
// not listed gives an empty object.
json RecordFields(const API_Element& e) {
    switch (e.header.typeID) {
        case API_WallID:
            return {{"begC", Coord(e.wall.begC)},
                    {"endC", Coord(e.wall.endC)},
                    {"height", e.wall.height},
                    {"thickness", e.wall.thickness},
                    {"poly", Polygon(e.wall.poly)}};
        case API_WindowID:
        case API_DoorID: return {{"libInd", e.window.libInd}, {"width", e.window.width}, {"height", e.window.height}};
        case API_ObjectID:
        case API_LampID:
            return {{"libInd", e.object.libInd}, {"pos", Coord(e.object.pos)},     {"level", e.object.level},
                    {"angle", e.object.angle},   {"xRatio", e.object.xRatio},      {"yRatio", e.object.yRatio},
                    {"pen", e.object.pen},       {"reflected", e.object.reflected}};
        case API_SlabID:
            return {{"thickness", e.slab.thickness}, {"level", e.slab.level}, {"poly", Polygon(e.slab.poly)}};
        case API_RoofID:
            return {{"thickness", e.roof.thickness}, {"level", e.roof.level}, {"poly", Polygon(e.roof.poly)}};
        case API_MeshID:
            return {{"level", e.mesh.level},
                    {"topMat", e.mesh.topMat},
                    {"skirt", e.mesh.skirt},
                    {"skirtMat", e.mesh.skirtMat},
                    {"skirtLevel", e.mesh.skirtLevel},
                    {"poly", Polygon(e.mesh.poly)},
                    {"levelCoords", e.mesh.levelLines.nCoords},
                    {"levelLines", e.mesh.levelLines.nSubLines},
                    {"pen", e.mesh.pen},
                    {"ridgePen", e.mesh.ridgePen},
                    {"ltypeInd", e.mesh.ltypeInd},
                    {"buildingMat", e.mesh.buildingMat},
                    {"sectPen", e.mesh.sectPen},
                    {"sectFillPen", e.mesh.sectFillPen},
                    {"sectFillBGPen", e.mesh.sectFillBGPen},
                    {"overrideSectFillPen", e.mesh.overrideSectFillPen},
                    {"overrideSectFillBGPen", e.mesh.overrideSectFillBGPen},
                    {"sideMat", e.mesh.sideMat},
                    {"botMat", e.mesh.botMat},
                    {"overrideTopMat", e.mesh.overrideTopMat},
                    {"overrideSideMat", e.mesh.overrideSideMat},
                    {"overrideBotMat", e.mesh.overrideBotMat},
                    {"planTriangles", e.mesh.planTriangles},
                    {"showPlanTriangles", e.mesh.showPlanTriangles},
                    {"showLevelLines3D", e.mesh.showLevelLines3D},
                    {"triangles3D", e.mesh.triangles3D}};
        case API_TextID:
            return {{"loc", Coord(e.text.loc)},
                    {"font", e.text.font},
                    {"fontSetCode", e.text.fontSetCode},
                    {"size", e.text.size}};
        case API_ZoneID: return {{"libInd", e.zone.libInd}, {"poly", Polygon(e.zone.poly)}};
        case API_HatchID:
            return {{"contPen", e.hatch.contPen}, {"fillPen", e.hatch.fillPen},       {"fillBGPen", e.hatch.fillBGPen},
                    {"fillInd", e.hatch.fillInd}, {"hatchValue", e.hatch.hatchValue}, {"poly", Polygon(e.hatch.poly)}};
        case API_LineID: return {{"begC", Coord(e.line.begC)}, {"endC", Coord(e.line.endC)}, {"pen", e.line.pen}};
        case API_PolyLineID:
        case API_DetailID: return {{"pen", e.polyLine.pen}, {"poly", Polygon(e.polyLine.poly)}};
        case API_ArcID:
        case API_CircleID:
            return {{"origC", Coord(e.arc.origC)}, {"r", e.arc.r},           {"ratio", e.arc.ratio},
                    {"begAng", e.arc.begAng},      {"endAng", e.arc.endAng}, {"whole", e.arc.whole}};
        // A spline contributes only its closed flag.
        case API_SplineID: return {{"closed", e.spline.closed}};
        case API_HotspotID: return {{"pos", Coord(e.hotspot.pos)}, {"height", e.hotspot.height}};
        // Camera GUIDs are written as text through GuidText.
        case API_CameraID:
            return {{"camSetGuid", GuidText(e.camera.camSetGuid)},
                    {"prevCam", GuidText(e.camera.prevCam)},
                    {"pos", Coord(e.camera.pos)},
                    {"target", Coord(e.camera.target)},
                    {"cameraZ", e.camera.cameraZ},
                    {"targetZ", e.camera.targetZ},
                    {"distance", e.camera.distance},
                    {"viewAngle", e.camera.viewAngle}};
        // The name buffer is read for at most 64 units, stopping at its first 0.
        case API_CamSetID: return {{"name", Utf8(e.camset.name, 64)}, {"frameCount", e.camset.frameCount}};
        case API_CutPlaneID:
        case API_ElevationID:
        case API_InteriorElevationID:
        case API_WorksheetID:
            return {{"begC", Coord(e.cutPlane.begC)},
                    {"endC", Coord(e.cutPlane.endC)},
                    {"database", GuidText(e.cutPlane.databaseUnId)}};
        default: return json::object();
    }
}

// A scalar becomes a string for text or value.real for any other type. An array becomes dim1 rows
// of dim2 cells, decoded from the raw bytes in p.cells.
json ParamValue(const StoredParam& p) {
    const API_AddParType& r = p.record;
    if (!p.IsArray()) {
        if (r.typeID == APIParT_Text) return Utf8(r.value.uStr, 256);
        return r.value.real;
    }
    // A negative dimension counts as 0, so cells is 0 and no values are decoded. For example, dim1
    // 3 and dim2 2 give 6 cells.
    const size_t cells = size_t(r.dim1 > 0 ? r.dim1 : 0) * size_t(r.dim2 > 0 ? r.dim2 : 0);
    json flat = json::array();
    if (r.typeID == APIParT_Text) {
        // Texts one after another, each ended by a 0 unit.
        const size_t units = p.cells.size() / 2;
        std::u16string cur;
        // Reading stops once cells texts are collected. Units after the last 0 unit are never
        // pushed, so a final text without a terminator is not included.
        for (size_t i = 0; i < units && flat.size() < cells; ++i) {
            char16_t u;
            // memcpy reads the unit from the byte buffer without assuming it is aligned for
            // char16_t.
            std::memcpy(&u, p.cells.data() + 2 * i, 2);
            if (u == 0) {
                flat.push_back(Utf8(cur));
                cur.clear();
            } else {
                cur += u;
            }
        }
    } else {
        // Each value takes 8 bytes. The loop stops at cells, or when the next value would not fit
        // whole; 20 bytes yield 2 values.
        for (size_t i = 0; i < cells && (i + 1) * 8 <= p.cells.size(); ++i) {
            double d;
            std::memcpy(&d, p.cells.data() + 8 * i, 8);
            flat.push_back(d);
        }
    }
    json rows = json::array();
    // The flat list is reshaped row by row with k = i * dim2 + j, so with dim2 3, cell (1, 2) is k
    // 5. Any cell past the decoded values becomes null, so every row still has dim2 entries.
    for (int32_t i = 0; i < r.dim1; ++i) {
        json row = json::array();
        for (int32_t j = 0; j < r.dim2; ++j) {
            const size_t k = size_t(i) * size_t(r.dim2) + size_t(j);
            row.push_back(k < flat.size() ? flat[k] : json(nullptr));
        }
        rows.push_back(row);
    }
    return rows;
}

json Params(const std::vector<StoredParam>& params) {
    json out = json::array();
    for (const StoredParam& p : params) {
        json j = {{"name", FieldText(p.record.name, sizeof p.record.name)}, {"typeID", p.record.typeID}};
        // Only arrays carry "dims", so a reader can tell a 1 x 1 array from a scalar.
        if (p.IsArray()) j["dims"] = json::array({p.record.dim1, p.record.dim2});
        j["value"] = ParamValue(p);
        out.push_back(j);
    }
    return out;
}

// Each memo member is optional and only present ones are written. An element with no memo data
// gives {}, which ElementJson leaves out.
json Memo(const StoredMemo& m) {
    json out = json::object();
    if (m.coords) {
        json c = json::array();
        for (const API_Coord& p : *m.coords) c.push_back(Coord(p));
        out["coords"] = c;
    }
    if (m.pends) out["pends"] = *m.pends;
    if (m.parcs) {
        json a = json::array();
        // Each arc is written as [begIndex, endIndex, arcAngle].
        for (const API_PolyArc& p : *m.parcs) a.push_back(json::array({p.begIndex, p.endIndex, p.arcAngle}));
        out["arcs"] = a;
    }
    if (m.vertexIDs) out["vertexIDs"] = *m.vertexIDs;
    if (m.meshPolyZ) out["meshPolyZ"] = *m.meshPolyZ;
    if (m.meshLevelCoords) {
        json a = json::array();
        for (const API_MeshLevelCoord& p : *m.meshLevelCoords) a.push_back(Coord3(p.c));
        out["meshLevelCoords"] = a;
    }
    // Only the number of Bezier directions is written, not their values.
    if (m.bezierDirs) out["bezierDirs"] = m.bezierDirs->size();
    if (m.elemInfoString) out["infoString"] = Utf8(*m.elemInfoString);
    if (m.textContent) out["text"] = *m.textContent;
    if (m.textLineStarts) out["lineStarts"] = *m.textLineStarts;
    return out;
}

json UserData(const StoredUserData& stored) {
    // A copy of the stored bytes is taken once here, so the length and the scan below see the same
    // data.
    const std::string bytes = stored.bytes.str();
    json j = {{"version", stored.dataVersion},
              {"platformSign", stored.platformSign},
              {"flags", stored.flags},
              {"size", bytes.size()}};
    // The texts the bytes hold: every run of non-zero bytes with its offset.
    json runs = json::array();
    // Zero bytes split the runs and never appear inside a text. For example, "ab\0\0cd" gives "ab"
    // at offset 0 and "cd" at offset 4.
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == '\0') {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < bytes.size() && bytes[i] != '\0') ++i;
        // Each run is converted separately, so a reported offset is a byte position in the raw
        // data and not in the UTF-8 text.
        runs.push_back({{"offset", start}, {"text", Cp1252ToUtf8(bytes.substr(start, i - start))}});
    }
    j["texts"] = runs;
    return j;
}

// An unknown typeID becomes "kind N", so the result is never empty.
std::string WindowKind(int32_t typeID) {
    switch (typeID) {
        case APIWind_FloorPlanID: return "floor plan";
        case APIWind_SectionID: return "section";
        case APIWind_DetailID: return "detail";
        case APIWind_3DModelID: return "3D model";
        case APIWind_ElevationID: return "elevation";
        case APIWind_InteriorElevationID: return "interior elevation";
        case APIWind_WorksheetID: return "worksheet";
        default: return "kind " + std::to_string(typeID);
    }
}
}  // namespace

// g must name a stored element, because the result of Find is dereferenced without a check. ToJson
// passes only GUIDs taken from AllElements.
json ProjectDatabase::ElementJson(const API_Guid& g) const {
    const StoredElement& e = *Find(g);
    const API_Elem_Head h = e.record.Head();
    json j = {{"guid", GuidText(g)},
              {"type", ElementTypeName(h.typeID)},
              {"typeID", h.typeID},
              {"layer", h.layer},
              {"story", h.floorInd}};
    if (!e.Name().empty()) j["name"] = e.Name();
    // "group" is written only when groupGuid differs from a value-initialised API_Guid.
    if (h.groupGuid != API_Guid{}) j["group"] = GuidText(h.groupGuid);
    const StoredDatabase* where = Database(e.database);
    // "?" marks an element whose database record Database does not return.
    j["database"] = where != nullptr ? WindowKind(where->info.typeID) : "?";
    j["record"] = RecordFields(e.record);
    // The part name is looked up only for objects and lamps, and only when a libPartName callback
    // is set.
    if ((h.typeID == API_ObjectID || h.typeID == API_LampID) && libPartName)
        j["libPart"] = libPartName(e.record.Get().object.libInd);
    const json memo = Memo(e.memo);
    // An empty memo object is left out instead of being written as {}.
    if (!memo.empty()) j["memo"] = memo;
    if (e.memo->params) j["parameters"] = Params(*e.memo->params);
    if (e.userData) j["userData"] = UserData(*e.userData);
    return j;
}

// Builds a snapshot of the whole project. The elements flag decides whether the element list,
// usually the largest part, is included.
json ProjectDatabase::ToJson(bool elements) const {
    json out;
    out["window"] = {{"kind", WindowKind(frontWindow_.typeID)}, {"typeID", frontWindow_.typeID}};
    API_DatabaseInfo db;
    GetCurrentDatabase(&db);
    out["database"] = {{"kind", WindowKind(db.typeID)}, {"typeID", db.typeID}, {"title", Utf8(db.title, 128)}};
    out["currentStory"] = currentStory_;
    json stories = json::array();
    // Stories are written in the order model_.stories holds them, and SetStory keeps that order
    // sorted by index.
    for (const API_StoryType& s : model_.stories)
        stories.push_back({{"index", s.index}, {"level", s.level}, {"name", Utf8(s.uName, 128)}});
    out["stories"] = stories;
    json layers = json::array();
    const auto layerList = model_.attributes.find(API_LayerID);
    // If there is no layer attribute list, "layers" stays an empty array. Deleted layers are
    // skipped, and "hidden" and "locked" are decoded from the same flags that are also written
    // raw.
    if (layerList != model_.attributes.end())
        for (const StoredAttribute& a : layerList->second) {
            if (a.deleted) continue;
            const uint32_t f = a.record.header.flags;
            layers.push_back({{"index", a.record.header.index},
                              {"name", FieldText(a.record.header.name, sizeof a.record.header.name)},
                              {"flags", f},
                              {"hidden", (f & APILay_Hidden) != 0},
                              {"locked", (f & APILay_Locked) != 0}});
        }
    out["layers"] = layers;
    out["toolbox"] = {{"typeID", toolbox_.typeID}, {"variationID", toolbox_.variationID}};
    json sel = json::array();
    // Selection already drops elements on hidden layers, so the list matches what the selection
    // getters report.
    for (const API_Guid& g : Selection()) sel.push_back(GuidText(g));
    out["selection"] = sel;
    // There is one text per undo step, oldest first, in the same order RunUndoableCommand pushes
    // them.
    out["undoSteps"] = undoTexts_;
    out["rebuilds"] = rebuilds_;
    json databases = json::array();
    for (const StoredDatabase& d : model_.databases) {
        json j = {{"kind", WindowKind(d.info.typeID)},
                  {"id", GuidText(d.info.databaseUnId)},
                  {"title", Utf8(d.info.title, 128)}};
        // Only worksheet databases carry a name and a ref.
        if (d.info.typeID == APIWind_WorksheetID) {
            j["name"] = Utf8(d.info.name, 128);
            j["ref"] = Utf8(d.info.ref, 32);
        }
        databases.push_back(j);
    }
    out["databases"] = databases;

    if (elements) {
        json list = json::array();
        for (const API_Guid& g : AllElements()) list.push_back(ElementJson(g));
        out["elements"] = list;
    }
    // The "solidLinks" key is present only when at least one link exists.
    if (!model_.solidLinks.empty()) {
        json links = json::array();
        for (const StoredSolidLink& l : model_.solidLinks) {
            std::string operation;
            // The 32-bit operation is spelled out as four characters, high byte first; 0x41424344
            // would give "ABCD".
            for (int shift = 24; shift >= 0; shift -= 8) operation += char((l.operation >> shift) & 0xFF);
            links.push_back({{"target", GuidText(l.target)},
                             {"operator", GuidText(l.operatorGuid)},
                             {"operation", operation},
                             {"flags", l.flags},
                             {"time", l.time},
                             {"subTime", l.subTime}});
        }
        out["solidLinks"] = links;
    }
    return out;
}

namespace {
// Pretty form in which arrays of plain values (points, heights, cells) stay on one line.
void Write(const json& j, int indent, int depth, std::string& out) {
    // pad indents members one level deeper than the closing bracket in closePad. With indent 2 and
    // depth 1, these are 4 and 2 spaces.
    const std::string pad(size_t(indent * (depth + 1)), ' ');
    const std::string closePad(size_t(indent * depth), ' ');
    // An object goes on one line when it has at most 6 members and none of them is an object or
    // array. An empty object falls through to the final dump and prints as {}.
    if (j.is_object() && !j.empty()) {
        bool flat = j.size() <= 6;
        for (const auto& e : j) flat = flat && !e.is_structured();
        if (flat) {
            // Small records of plain values on one line.
            out += "{";
            size_t i = 0;
            for (auto it = j.begin(); it != j.end(); ++it, ++i)
                out += (i > 0 ? ", " : "") + json(it.key()).dump() + ": " +
                    it.value().dump(-1, ' ', false, json::error_handler_t::replace);
            out += "}";
            return;
        }
        out += "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out += pad + json(it.key()).dump() + ": ";
            Write(it.value(), indent, depth + 1, out);
            // Every member except the last is followed by a comma.
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += closePad + "}";
        return;
    }
    if (j.is_array() && !j.empty()) {
        // Arrays have no length limit for one-line form; only an element that is an object or
        // array breaks it. [[1,2],[3,4]] is spread over lines, while each inner pair stays on one
        // line.
        bool flat = true;
        for (const json& e : j) flat = flat && !e.is_structured();
        if (flat) {
            std::string line;
            for (size_t i = 0; i < j.size(); ++i)
                line += (i > 0 ? ", " : "") + j[i].dump(-1, ' ', false, json::error_handler_t::replace);
            out += "[" + line + "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad;
            Write(j[i], indent, depth + 1, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += closePad + "]";
        return;
    }
    // Scalars and empty containers are written compact.
    out += j.dump(-1, ' ', false, json::error_handler_t::replace);
}
}  // namespace

// Writing starts at depth 0 and adds no trailing newline.
std::string ProjectDatabase::DumpJson(int indent) const {
    std::string out;
    Write(ToJson(), indent, 0, out);
    return out;
}
