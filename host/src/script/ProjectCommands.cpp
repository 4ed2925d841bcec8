// Script commands of the user's work on the project: placing plain host elements, the selection, layers,
// stories, the front window, the toolbox and undo, with their checks (and those of the module's data kept in the
// project).
#include "script/ScriptCommands.hpp"

#include "LogNumber.hpp"
#include "RuntimeDriver.hpp"
#include "StandinHost.hpp"
#include "project/ElementTypes.hpp"
#include "script/CommandSupport.hpp"
#include "script/ScriptContext.hpp"
#include "script/ScriptLanguage.hpp"

#include <map>
#include <sstream>

namespace {
// "x,y x,y ..." (or x,y,z with `withZ`) into points; false with a message.
bool ParsePoints(const std::string& text, bool withZ, std::vector<API_Coord3D>* points, std::string* m) {
    // Each whitespace-separated word is one point and is split on commas, so "1,2 3,4" gives
    // (1,2,0) and (3,4,0). Points are appended to `points` and never replace what it holds. When a
    // later word fails, the points taken from earlier words stay in the vector.
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::vector<double> v;
        std::string part;
        std::istringstream ws(word);
        // getline yields no empty part after a trailing comma, so "1,2," still counts as two
        // numbers. A doubled comma, as in "1,,2", hands an empty part to ParseScriptNumber.
        while (std::getline(ws, part, ',')) {
            double d;
            if (!ParseScriptNumber(part, &d)) {
                *m = "'" + word + "' is not a point";
                return false;
            }
            v.push_back(d);
        }
        // The count must match exactly. "1,2,3" is refused when `withZ` is false, and "1,2" is
        // refused for a mesh, which needs three numbers per point.
        if (v.size() != (withZ ? 3u : 2u)) {
            *m = "'" + word + "' is not a point (" + (withZ ? "x,y,z" : "x,y") + ")";
            return false;
        }
        // Without `withZ` the z is set to 0.0, so the 2D commands can share the 3D point vector
        // and read only x and y.
        points->push_back({v[0], v[1], withZ ? v[2] : 0.0});
    }
    // Text that is empty or holds only whitespace fails here, so no placing call ever receives an
    // empty point list.
    if (points->empty()) {
        *m = "no points";
        return false;
    }
    return true;
}

// Turns a placement's error code into the script message. On success it looks the element up again
// by its script name and reports that name with the guid text. On failure it reports the error
// text followed by the host's last refusal.
bool Placed(ScriptContext& r, GSErrCode err, const std::string& name, std::string* m) {
    if (err == NoError) {
        API_Guid g;
        Db(r).FindByName(name, &g);
        *m = name + " = " + GuidText(g);
        return true;
    }
    *m = "the host refused the element (" + ErrorText(err) + "): " + Db(r).LastRefusal();
    return false;
}

// Callers treat a result of 0 as meaning no layer of that name exists. The layer command then
// creates the layer, and the other commands fail.
int32_t LayerIndex(ScriptContext& r, const std::string& name) { return Db(r).FindAttribute(API_LayerID, name); }

// Any kind other than "3d" maps to the floor plan, and the grammar limits kind to floorplan or 3d.
// It always returns true, so callers ignore the result.
bool WindowOf(const std::string& kind, API_WindowInfo* w) {
    *w = API_WindowInfo();
    w->typeID = kind == "3d" ? APIWind_3DModelID : APIWind_FloorPlanID;
    return true;
}

// The user draws plain elements; each gets the name the line gives it.
void AddPlaceCommands(ScriptLanguage& L) {
    // A factory that captures the element type, whether the outline is closed and whether points
    // carry z. Each call makes one handler, and the polyline, fill and mesh commands share it.
    const auto placePolygon = [](API_ElemTypeID type, bool closed, bool withZ) {
        return [type, closed, withZ](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            std::vector<API_Coord3D> points;
            if (!ParsePoints(a.Text("points"), withZ, &points, m)) return false;
            API_Guid g;
            // The element goes to Db(r).userLayer, the layer last chosen by use-layer.
            GSErrCode err = Db(r).PlacePolygonElement(type, points, closed, Db(r).userLayer, a.Text("name"), &g);
            // The optional level is parsed and written only after the placement succeeded, because
            // `g` names a stored element only then. Only the mesh command declares a level, so for
            // polylines and fills Has("level") is false.
            if (err == NoError && a.Has("level")) {
                double level;
                if (!ParseScriptNumber(a.Text("level"), &level)) {
                    *m = "'" + a.Text("level") + "' is not a number";
                    return false;
                }
                // The level is written into the stored record through Edit, in its mesh.level
                // field, rather than passed to the placing call.
                Db(r).FindMutable(g)->record.Edit([&](API_Element& rec) { rec.mesh.level = level; });
            }
            return Placed(r, err, a.Text("name"), m);
        };
    };
    // The polyline passes closed=false. The fill and mesh commands below pass true and leave the
    // closing to the host.
    L.Add("place polyline <name:new-element> <points:points>", false, placePolygon(API_PolyLineID, false, false),
          "the user draws a polyline through \"x,y x,y ...\" on the current story and layer; <name> finds it later");
    L.Add("place fill <name:new-element> <points:points>", false, placePolygon(API_HatchID, true, false),
          "the user draws a fill with the outline \"x,y x,y ...\" (closed by the host)");
    // Mesh points are declared as text. The three-number check comes from ParsePoints with
    // withZ=true, and z is kept per point.
    L.Add("place mesh <name:new-element> <points:text> [<level:text>]", false, placePolygon(API_MeshID, true, true),
          "the user draws a mesh with the outline \"x,y,z x,y,z ...\" (closed by the host) at a base level");
    L.Add(
        "place hotspot <name:new-element> <point:point>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            std::vector<API_Coord3D> points;
            if (!ParsePoints(a.Text("point"), false, &points, m)) return false;
            // Exactly one point is accepted, so "1,2 3,4" is refused even though it parses.
            if (points.size() != 1) {
                *m = "a hotspot has one point";
                return false;
            }
            // No guid is asked back from PlaceHotspot, because Placed finds the guid again by the
            // element's name.
            return Placed(r, Db(r).PlaceHotspot({points[0].x, points[0].y}, Db(r).userLayer, a.Text("name"), nullptr),
                          a.Text("name"), m);
        },
        "the user places a hotspot at \"x,y\"");
    L.Add(
        "place line <name:new-element> <points:points>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            std::vector<API_Coord3D> points;
            if (!ParsePoints(a.Text("points"), false, &points, m)) return false;
            // Exactly two points: a third word is refused rather than ignored.
            if (points.size() != 2) {
                *m = "a line has two points";
                return false;
            }
            return Placed(r,
                          Db(r).PlaceLine({points[0].x, points[0].y}, {points[1].x, points[1].y}, Db(r).userLayer,
                                          a.Text("name"), nullptr),
                          a.Text("name"), m);
        },
        "the user draws a line \"x,y x,y\"");
}

// The selection and the front window.
void AddSelectionCommands(ScriptLanguage& L) {
    // One handler serves both select commands. `add` goes to Select as its third argument and
    // tells "select add" apart from "select".
    const auto select = [](bool add) {
        return [add](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_Guid g;
            if (!Named(r, a.Text("name"), &g, m)) return false;
            API_Neig n = {};
            // The neighbour id comes from the element's own type. Find(g) is used only after Named
            // succeeded.
            n.neigID = APINeigIDOfElemType(Db(r).Find(g)->record.TypeID());
            n.guid = g;
            const GSErrCode err = Db(r).Select(&n, 1, add);
            if (err != NoError) *m = "cannot select it (" + ErrorText(err) + "): " + Db(r).LastRefusal();
            return err == NoError;
        };
    };
    L.Add("select <name:text>", false, select(false),
          "the user selects one element (elements on hidden layers stay unselected)");
    L.Add("select add <name:text>", false, select(true), "the user adds an element to the selection");
    L.Add(
        "deselect", false,
        [](ScriptContext& r, const ScriptArgs&, std::string*) {
            Db(r).DeselectAll();
            return true;
        },
        "the user clears the selection");
    L.Add(
        "empty-selection <answer:error|success>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string*) {
            // Any answer other than "error" clears the flag; the grammar allows only error or
            // success.
            Db(r).emptySelectionIsError = a.Text("answer") == "error";
            return true;
        },
        "how the host answers a selection query when nothing is selected (0x810600CE or 0)");
    L.Add(
        "window <kind:floorplan|3d>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_WindowInfo w;
            // WindowOf always succeeds, so its result is not checked.
            WindowOf(a.Text("kind"), &w);
            // The window change goes through r.Host() rather than Db(r), unlike the other commands
            // here.
            const GSErrCode err = r.Host().UserBringsWindowToFront(w);
            if (err != NoError) *m = "cannot bring the window to the front: " + Db(r).LastRefusal();
            return err == NoError;
        },
        "the user brings the floor plan or the 3D window to the front (its database becomes current; the "
        "module hears the window change)");
}

// Section markers and their windows, and the object tool's default.
void AddSectionAndToolCommands(ScriptLanguage& L) {
    L.Add(
        "place section-marker <name:new-element> <points:points>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            std::vector<API_Coord3D> points;
            if (!ParsePoints(a.Text("points"), false, &points, m)) return false;
            if (points.size() != 2) {
                *m = "a section marker has two points";
                return false;
            }
            // The command starts from a zeroed element with only the cut-plane type set.
            // GetDefaults fills the rest, then the layer and both end points overwrite the
            // defaults.
            API_Element e = {};
            e.header.typeID = API_CutPlaneID;
            GSErrCode err = Db(r).GetDefaults(&e, nullptr);
            if (err == NoError) {
                e.header.layer = Db(r).userLayer;
                e.cutPlane.begC = {points[0].x, points[0].y};
                e.cutPlane.endC = {points[1].x, points[1].y};
                // A default StoredMemo is passed, so the marker is placed without memo data.
                err = Db(r).PlaceElement(&e, StoredMemo(), a.Text("name"), "Place section marker");
            }
            return Placed(r, err, a.Text("name"), m);
        },
        "the user draws a section marker \"x,y x,y\"; it owns the database of its section window");
    L.Add(
        "window section <name:text>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_Guid g;
            if (!Named(r, a.Text("name"), &g, m)) return false;
            // The record is copied out before its type is checked, and `marker` is only read
            // afterwards.
            const API_Element marker = Db(r).Find(g)->record.Get();
            if (marker.header.typeID != API_CutPlaneID) {
                *m = a.Text("name") + " is no section marker";
                return false;
            }
            API_WindowInfo w = {};
            w.typeID = APIWind_SectionID;
            // The section window is found by the marker's databaseUnId, not by its guid.
            w.databaseUnId = marker.cutPlane.databaseUnId;
            const GSErrCode err = r.Host().UserBringsWindowToFront(w);
            if (err != NoError) *m = "cannot bring the window to the front: " + Db(r).LastRefusal();
            return err == NoError;
        },
        "the user brings the section window of a marker to the front (its database becomes current; the module "
        "hears the window change)");
    L.Add(
        "place tool-default <name:new-element> <point:point>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            std::vector<API_Coord3D> points;
            if (!ParsePoints(a.Text("point"), false, &points, m)) return false;
            if (points.size() != 1) {
                *m = "the default is placed at one point";
                return false;
            }
            // The result of GetToolBox is not checked. A zeroed item keeps typeID 0, the arrow by
            // the tool command's text, and so fails the object check.
            API_ToolBoxItem tool = {};
            Db(r).GetToolBox(&tool);
            if (tool.typeID != API_ObjectID) {
                *m = "the current tool is no object tool";
                return false;
            }
            API_Element e = {};
            e.header.typeID = tool.typeID;
            e.header.variationID = tool.variationID;
            API_ElementMemo memo = {};
            // The defaults are taken for the current tool's type and variation together with their
            // memo.
            GSErrCode err = Db(r).GetDefaults(&e, &memo);
            const StoredMemo stored = ReadApiMemo(memo, APIMemoMask_All);
            // The memo is disposed on every path, even when GetDefaults failed. This happens
            // before PlaceElement, which gets only `stored`.
            DisposeApiMemo(&memo);
            if (err == NoError) {
                e.object.pos = {points[0].x, points[0].y};
                err = Db(r).PlaceElement(&e, stored, a.Text("name"), "Place object");
            }
            // The new element's event goes out as after any placement by the user.
            if (!r.Host().Events().ModuleCallRunning()) r.Host().Events().Deliver();
            // Placed reports the outcome after the event delivery above, whether or not the
            // placement succeeded.
            return Placed(r, err, a.Text("name"), m);
        },
        "the user places the object tool's default (its record and parameters; no user data) at \"x,y\"");
    L.Add(
        "expect window section <name:element>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_Guid g;
            if (!Named(r, a.Text("name"), &g, m)) return false;
            API_WindowInfo w = {};
            // The result of GetFrontWindow is ignored. With `w` zeroed first, a failed call leaves
            // a kind that does not match the section window.
            Db(r).GetFrontWindow(&w);
            *m = "front window of kind " + std::to_string(w.typeID);
            // The message gives only the kind number. The database id is compared against the
            // marker's current record.
            return w.typeID == APIWind_SectionID && w.databaseUnId == Db(r).Find(g)->record.Get().cutPlane.databaseUnId;
        },
        "the front window is the section of the named section marker");
}

// Layers, stories, the runtime's random sequence, the toolbox and undo.
void AddLayerStoryToolCommands(ScriptLanguage& L) {
    L.Add(
        "layer <name:text> [<flags:int>]", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_Attribute attr = {};
            attr.header.typeID = API_LayerID;
            const std::string& name = a.Text("name");
            // The zeroed header keeps a terminating zero only when the name is shorter than the
            // buffer. A name exactly as long as the buffer is therefore refused.
            if (name.size() >= sizeof attr.header.name) {
                *m = "the layer name is too long";
                return false;
            }
            std::copy(name.begin(), name.end(), attr.header.name);
            // The flags replace the layer's flags as a whole. Leaving them out writes 0, so "layer
            // X" on a hidden layer makes it shown again.
            attr.header.flags = a.Has("flags") ? uint32_t(a.Int("flags")) : 0;
            attr.header.index = LayerIndex(r, name);
            // A name already found (index not 0) modifies that layer, and otherwise a new one is
            // created. The message reports attr.header.index as it stands after the call.
            const GSErrCode err = attr.header.index != 0 ? Db(r).ModifyAttribute(&attr) : Db(r).CreateAttribute(&attr);
            if (err != NoError)
                *m = "the host refused the layer: " + Db(r).LastRefusal();
            else
                *m = "layer " + std::to_string(attr.header.index);
            return err == NoError;
        },
        "the user creates a layer or sets its flags (1 hidden, 2 locked, 4, 16)");
    L.Add(
        "use-layer <name:text>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const int32_t index = LayerIndex(r, a.Text("name"));
            if (index == 0) {
                *m = "no layer named " + a.Text("name");
                return false;
            }
            // Only commands that read userLayer, such as the place commands above, use this.
            // Elements already placed keep their layer.
            Db(r).userLayer = index;
            return true;
        },
        "the elements the user places from now on go to this layer");
    L.Add(
        "story <index:int> <level:number> [<name:text>]", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            double level;
            if (!ParseScriptNumber(a.Text("level"), &level)) {
                *m = "'" + a.Text("level") + "' is not a number";
                return false;
            }
            // The index is narrowed to int16_t. Without a name, index 2 is given the name "Story
            // 2".
            Db(r).SetStory(int16_t(a.Int("index")), level,
                           a.Has("name") ? a.Text("name") : "Story " + std::to_string(a.Int("index")));
            return true;
        },
        "the user adds a story or sets its level");
    L.Add(
        "story current <index:int>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // On failure the message is only the host's last refusal text.
            const GSErrCode err = Db(r).GoToStory(int16_t(a.Int("index")));
            if (err != NoError) *m = Db(r).LastRefusal();
            return err == NoError;
        },
        "the user goes to a story");
    L.Add(
        "rand-seed <seed:int>", false,
        [](ScriptContext&, const ScriptArgs& a, std::string*) {
            // The seed is narrowed to uint32_t and goes to RuntimeDriver's static SeedRand, so no
            // project state is involved.
            RuntimeDriver::SeedRand(uint32_t(a.Int("seed")));
            return true;
        },
        "the host runtime's random sequence starts again from <seed>");
    L.Add(
        "tool <type:int> [<variation:int>]", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_ToolBoxItem item = {};
            item.typeID = a.Int("type");
            // A missing variation means 0. Type 0 selects the arrow, as the command text says.
            item.variationID = a.Has("variation") ? a.Int("variation") : 0;
            const GSErrCode err = Db(r).SetToolBox(item);
            if (err != NoError) *m = Db(r).LastRefusal();
            return err == NoError;
        },
        "the user picks the tool of an element type in the toolbox (0 the arrow)");
    L.Add(
        "expect tool <type:int>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_ToolBoxItem item = {};
            Db(r).GetToolBox(&item);
            *m = "the toolbox shows the tool of type " + std::to_string(item.typeID);
            if (item.typeID != a.Int("type")) *m += ", expected " + std::to_string(a.Int("type"));
            return item.typeID == a.Int("type");
        },
        "the toolbox shows the tool of element type <type> (0 the arrow)");
    L.Add(
        "undo", false,
        [](ScriptContext& r, const ScriptArgs&, std::string* m) {
            // The latest undo text is read before Undo runs, so the message names the step being
            // taken back. An empty list gives an empty text, and Undo then decides the outcome.
            const std::string text = Db(r).UndoTexts().empty() ? std::string() : Db(r).UndoTexts().back();
            if (!Db(r).Undo()) {
                *m = "nothing to undo";
                return false;
            }
            *m = "undid \"" + text + "\"";
            return true;
        },
        "the user takes back the latest undo step (the project returns to the state before it)");
}

// The checks of the project's elements, selection, windows, layers, undo steps and module data.
void AddProjectChecks(ScriptLanguage& L) {
    L.Add(
        "expect elements <count:int> [<type:element-type>]", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // Counted by type as the store keeps them, each type's name compared once.
            const std::map<API_ElemTypeID, int64_t> byType = Db(r).Model().elements.CountByType();
            // All stored types are summed when no type is given. Otherwise only the types
            // ElementTypeIs matches against the given name or number are summed.
            int64_t n = 0;
            for (const auto& [t, count] : byType)
                if (!a.Has("type") || ElementTypeIs(t, a.Text("type"))) n += count;
            *m = Counted(n, "element");
            if (n != a.Int("count")) *m += ", expected " + std::to_string(a.Int("count"));
            return n == a.Int("count");
        },
        "the project holds <count> elements (of type <type>: a name like polyline, or its number)");
    L.Add(
        "expect selection <count:int>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // The count is the size of the selection list, so it includes every entry Selection()
            // holds.
            const int64_t n = int64_t(Db(r).Selection().size());
            *m = std::to_string(n) + " selected";
            if (n != a.Int("count")) *m += ", expected " + std::to_string(a.Int("count"));
            return n == a.Int("count");
        },
        "the number of selected elements");
    L.Add(
        "expect selected <name:element>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_Guid g;
            if (!Named(r, a.Text("name"), &g, m)) return false;
            // A linear scan of the selection; success leaves `m` as Named left it.
            for (const API_Guid& s : Db(r).Selection())
                if (s == g) return true;
            *m = a.Text("name") + " is not selected";
            return false;
        },
        "the named element is selected");
    L.Add(
        "expect window <kind:floorplan|3d>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // The kinds map as in WindowOf: "3d" is the 3D model, and anything else is the floor
            // plan.
            const int32_t want = a.Text("kind") == "3d" ? APIWind_3DModelID : APIWind_FloorPlanID;
            *m = "front window of kind " + std::to_string(Db(r).FrontWindowType());
            // The front window's type is checked separately from the current database's type,
            // which the next check reads.
            return Db(r).FrontWindowType() == want;
        },
        "the kind of the front window");
    L.Add(
        "expect database <kind:floorplan|3d>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const int32_t want = a.Text("kind") == "3d" ? APIWind_3DModelID : APIWind_FloorPlanID;
            *m = "current database of kind " + std::to_string(Db(r).CurrentDatabaseType());
            return Db(r).CurrentDatabaseType() == want;
        },
        "the kind of the current database");
    L.Add(
        "expect layer <name:text> flags <flags:int>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const int32_t index = LayerIndex(r, a.Text("name"));
            if (index == 0) {
                *m = "no layer named " + a.Text("name");
                return false;
            }
            // The attribute is dereferenced only after LayerIndex found a nonzero index for the
            // name.
            const uint32_t flags = Db(r).Attribute(API_LayerID, index)->header.flags;
            *m = "layer " + std::to_string(index) + " flags " + std::to_string(flags);
            if (flags != uint32_t(a.Int("flags"))) *m += ", expected " + std::to_string(a.Int("flags"));
            return flags == uint32_t(a.Int("flags"));
        },
        "the flags of the named layer (1 hidden, 2 locked, as the host writes them)");
    L.Add(
        "expect undo-steps <count:int>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const int64_t n = int64_t(Db(r).UndoTexts().size());
            *m = Counted(n, "undo step");
            if (n != a.Int("count")) *m += ", expected " + std::to_string(a.Int("count"));
            return n == a.Int("count");
        },
        "the number of undo steps the project holds");
    L.Add(
        "expect undo-step <step:int> <name:text>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const std::vector<std::string>& names = Db(r).UndoTexts();
            // Steps count from 1 at the oldest. With five steps, step 3 reads names[2], and step 0
            // or 6 is refused with the count held.
            const int64_t step = a.Int("step");
            if (step < 1 || step > int64_t(names.size())) {
                *m = "no undo step " + std::to_string(step) + ": the project holds " + std::to_string(names.size());
                return false;
            }
            return CompareText("undo step " + std::to_string(step) + ":", names[size_t(step - 1)], a.Text("name"), m);
        },
        "undo step <step> (from 1, the oldest) is named <name>: the command's undo text, then the user's command "
        "that made it in brackets (the palette button's label, or the script line)");
    L.Add(
        "expect userdata <name:element> <state:present|absent>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            API_Guid g;
            if (!Named(r, a.Text("name"), &g, m)) return false;
            // Only the presence of user data is checked, not its contents.
            const bool has = Db(r).Find(g)->userData.has_value();
            *m = a.Text("name") + (has ? " has user data" : " has no user data");
            return has == (a.Text("state") == "present");
        },
        "whether the named element carries user data");
    L.Add(
        "expect module-data <name:text> <text:text>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const auto& data = r.Host().Project().moduleData;
            const auto it = data.find(a.Text("name"));
            if (it == data.end()) {
                *m = "no module data " + Quote(a.Text("name"));
                return false;
            }
            const std::string& b = it->second.bytes;
            // The text runs up to the first NUL: "abc\0xyz" compares as "abc". With no NUL, find
            // gives npos and substr keeps the whole string.
            return CompareText("module data", b.substr(0, b.find('\0')), a.Text("text"), m);
        },
        "the project's module data entry (text up to its first NUL)");
    L.Add(
        "expect module-data-absent <name:text>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // When the entry is absent the message stays empty and the check passes.
            const bool has = r.Host().Project().moduleData.count(a.Text("name")) != 0;
            *m = has ? "module data present" : "";
            return !has;
        },
        "the project holds no module data entry of that name");
}
}  // namespace

// Each group registers its commands on the same ScriptLanguage, in the order they appear above.
void AddProjectCommands(ScriptLanguage& L) {
    AddPlaceCommands(L);
    AddSelectionCommands(L);
    AddSectionAndToolCommands(L);
    AddLayerStoryToolCommands(L);
    AddProjectChecks(L);
}
