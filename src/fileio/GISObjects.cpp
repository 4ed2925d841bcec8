/*
 * Answers the shapefile import's object-mode lookups by asking the host's library: a part is
 * searched by name, every loaded part is walked by index, and a part's parameters are read into a
 * handle. GIS objects are the parts whose parent unique id equals the subtype part's own id, with
 * the prototype left out. An object fits a table when each field finds a parameter of the same
 * description and a fitting type. The parameter table takes an object's parameters only from the
 * subtype's parameter count on, since the ones before it are the subtype's own. `Params` owns the
 * handle it read and releases it when it goes out of scope.
 */
#include "fileio/GISObjects.hpp"

#include "elements/BaseLP.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/WideField.hpp"

#include <algorithm>
#include <cstring>

// Cleared at the start of every fill, so a fill that fails leaves it empty rather than holding the
// previous object's rows.
QV_List<SHPParamData> GISParamTable;

namespace {

constexpr int32_t NoneOfThese = 181;
// A bound on the index walk, so it ends even if the host never answers a bad index.
constexpr int32_t MaxLibParts = 1000000;

QV_String PartName(const API_LibPart& part) { return FromWideField(part.docu_UName, 127); }

// The host's answer to the search of the part of that name.
GSErrCode SearchPartAnswer(const QV_String& name, int32_t type, API_LibPart& part) {
    // The record is zeroed first, so the characters after the copied name stay zero and end it,
    // and no other field carries leftover values into the search.
    std::memset(&part, 0, sizeof part);
    part.typeID = type;
    // A longer name is cut, so only its first 127 characters are searched for.
    const uint32_t n = std::min<uint32_t>(name.GetLength(), 127);
    for (uint32_t i = 0; i < n; ++i) part.docu_UName[i] = char16_t(name.GetAt(i));
    return ACAPI_LibPart_Search(&part);
}

bool SearchPart(const QV_String& name, int32_t type, API_LibPart& part) {
    return SearchPartAnswer(name, type, part) == NoError;
}

// The GIS subtype's unique id: true with it, true and empty when there is no such part, false when the host
// refused the search.
bool GISSubtypeId(std::string& id) {
    id.clear();
    API_LibPart part;
    const GSErrCode err = SearchPartAnswer(QV_String(GISSubtypeName), APILib_ObjectID, part);
    // An unknown name means there is no subtype: that is an answer, not a failure.
    if (err == APIERR_BADNAME) return true;
    if (err != NoError) return false;
    // The id may fill its array with no terminator, so its length is bounded by the array.
    id.assign(part.ownUnID, strnlen(part.ownUnID, sizeof part.ownUnID));
    return true;
}

// Owns the parameter handle: the destructor releases it even when `Read` failed partway; the two
// dimensions `Read` gets are not kept.
struct Params {
    GSHandle handle = nullptr;
    int32_t count = 0;
    ~Params() { ReleaseParamRecords(&handle); }
    bool Read(int32_t index) {
        double a = 0, b = 0;
        return ACAPI_LibPart_GetParams(index, &a, &b, &count, &handle) == NoError && handle != nullptr;
    }
    // No bounds check: callers keep `i` below `count`.
    API_AddParType& operator[](int32_t i) { return reinterpret_cast<API_AddParType*>(*handle)[i]; }
};

// Every loaded part, in index order, with its definition.
// False when the host refused a part (past the last index it answers APIERR_BADINDEX) or `visit` said so.
template <typename Visit>
bool ForEachPart(Visit visit) {
    for (int32_t index = 1; index < MaxLibParts; ++index) {
        API_LibPart part;
        std::memset(&part, 0, sizeof part);
        part.index = index;
        const GSErrCode err = ACAPI_LibPart_Get(&part);
        if (err == APIERR_BADINDEX) return true;
        if (err != NoError) return false;
        // A part marked missing is skipped and never passed to `visit`.
        if (part.missingDef != 0) continue;
        if (!visit(index, part)) return false;
    }
    return true;
}

bool LessByUnits(const QV_String& a, const QV_String& b, void*) { return a.Compare(b) < 0; }

}  // namespace

// Example: a field of kind -2 fits a length, angle or real parameter but not an integer one.
bool FieldFitsParam(int16_t kind, int32_t type) {
    if (kind == 1) return type == GISParamString;
    if (kind == 0) return type == GISParamInteger;
    return type == GISParamLength || type == GISParamAngle || type == GISParamReal;
}

bool FindLibPartIndex(const QV_String& name, int32_t type, int32_t& index) {
    API_LibPart part;
    index = -1;
    // A part found but marked missing also answers false, with `index` left at -1.
    if (!SearchPart(name, type, part) || part.missingDef != 0) return false;
    index = part.index;
    return true;
}

bool GetLibPartUniqueId(const QV_String& name, int32_t type, std::string& id) {
    API_LibPart part;
    if (!SearchPart(name, type, part)) return false;
    id.assign(part.ownUnID, strnlen(part.ownUnID, sizeof part.ownUnID));
    return true;
}

int32_t GISAttributeStart() {
    API_LibPart part;
    const GSErrCode err = SearchPartAnswer(QV_String(GISSubtypeName), APILib_ObjectID, part);
    // A search the host refused is no missing subtype: where the attributes begin is unknown then.
    if (err != NoError && err != APIERR_BADNAME) return -1;
    // With no subtype, or a missing one, every parameter is an attribute.
    if (err != NoError || part.missingDef != 0) return 0;
    Params params;
    // Example: a subtype with 5 parameters puts an object's first attribute at index 5.
    return params.Read(part.index) ? params.count : -1;
}

QV_String ParamDescription(const API_AddParType& param) { return FromWideField(param.uDescname, 255); }

API_AddParType* FindParam(GSHandle params, const char* name) {
    if (params == nullptr) return nullptr;
    // The handle carries no count, so the number of records comes from its byte size.
    const GSSize n = BMGetHandleSize(params) / GSSize(sizeof(API_AddParType));
    API_AddParType* records = reinterpret_cast<API_AddParType*>(*params);
    for (GSSize i = 0; i < n; ++i)
        if (std::strncmp(records[i].name, name, sizeof records[i].name) == 0) return &records[i];
    return nullptr;
}

bool CollectGISObjectNames(GISImportOptions& options) {
    options.allObjects.Clear();
    std::string subtype;
    if (!GISSubtypeId(subtype)) return false;
    if (subtype.empty()) return true;
    const bool listed = ForEachPart([&](int32_t, const API_LibPart& part) {
        const QV_String name = PartName(part);
        // Only the subtype's direct children are listed.
        if (subtype == part.parentUnID && name.Compare(QV_String(GISPrototypeName)) != 0)
            options.allObjects.Insert(name);
        return true;
    });
    if (options.allObjects.GetCount() > 1) options.allObjects.Sort(LessByUnits);
    // On a refusal the names found so far stay in the list, still sorted, but false is returned.
    return listed;
}

bool CollectMatchingGISObjects(ShapeImportData& data) {
    GISImportOptions& o = data.options;
    o.matchingObjects.Clear();
    QV_String none;
    // The first entry is always the "none of these" text, even when no object is found.
    GetResString(none, GeneralTableBase + LanguageIndex, NoneOfThese);
    o.matchingObjects.Insert(none);
    std::string subtype;
    if (!GISSubtypeId(subtype)) return false;
    if (subtype.empty()) return true;
    return ForEachPart([&](int32_t index, const API_LibPart& part) {
        const QV_String name = PartName(part);
        if (subtype != part.parentUnID || name.Compare(QV_String(GISPrototypeName)) == 0) return true;
        // A part whose parameters cannot be read is no part that does not fit: the list would be wrong.
        Params params;
        if (!params.Read(index)) return false;
        // Fewer parameters than fields cannot give each field its own parameter: e.g. a table of 4
        // fields against 3 parameters skips the part without comparing them.
        if (params.count < data.fields.GetCount()) return true;
        for (const DBFFieldData& field : data.fields) {
            bool found = false;
            // This search runs from index 0, over the subtype's parameters too.
            for (int32_t p = 0; p < params.count && !found; ++p)
                found = ParamDescription(params[p]).Compare(field.name) == 0 &&
                    FieldFitsParam(field.kind, params[p].typeID);
            // One field without a fitting parameter rules the part out; the walk goes on to the
            // next part.
            if (!found) return true;
        }
        o.matchingObjects.Insert(name);
        return true;
    });
}

void FillGISParamTable(const QV_String& objectName) {
    GISParamTable.Clear();
    int32_t index = -1;
    Params params;
    const int32_t start = GISAttributeStart();
    // An unknown attribute start, a missing object or unreadable parameters leave the table empty.
    if (start < 0 || !FindLibPartIndex(objectName, APILib_ObjectID, index) || !params.Read(index)) return;
    for (int32_t p = start; p < params.count; ++p) {
        const API_AddParType& param = params[p];
        // The outline parameter is set by the placement, not mapped to a field.
        if (std::strcmp(param.name, "XYZ") == 0) continue;
        SHPParamData row;
        row.description = ParamDescription(param);
        row.name = QV_String(param.name, Encoding_System);
        row.type = param.typeID;
        // Only a text parameter with a zero dimension takes its text; other rows keep an empty
        // value.
        if (param.typeID == APIParT_Text && (param.dim1 == 0 || param.dim2 == 0))
            row.value = FromWideField(param.value.uStr, 255);
        GISParamTable.Insert(row);
    }
}

bool LibPartNameInUse(const QV_String& name, int32_t type, bool* refused) {
    int32_t begin = name.ReverseFindChar('\\') + 1;
    int32_t end = name.ReverseFindChar('.');
    // Example: "a.b\tree" has its last '.' before the last '\', so the base runs to the end and is
    // "tree".
    if (end < begin) end = int32_t(name.GetLength());
    QV_String base;
    name.SubString(base, uint32_t(begin), uint32_t(end - begin));
    API_LibPart part;
    const GSErrCode err = SearchPartAnswer(base, type, part);
    const bool failed = err != NoError && err != APIERR_BADNAME;
    if (refused != nullptr) *refused = failed;
    // Taken when the search was refused, or when the part was found and is not marked missing.
    return failed || (err == NoError && part.missingDef == 0);
}
