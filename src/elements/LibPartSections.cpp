/*
 * Holds library-part sections in QV_LibPartSection, which owns a content handle and an optional
 * text, plus the sizes a and b for the parameter section. It copies and frees parameter records
 * together with their array cells. Reading lists a part's sections; writing either updates one
 * section of an existing part or adds a list of sections to a part being created. Both creation
 * paths create the part with the overwrite switch held for that call alone, add the sections
 * through LibPart_WriteSections and then save, in that order.
 */
#include "elements/LibPartSections.hpp"

#include "elements/BaseLP.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/HostSwitchHold.hpp"
#include "foundation/FileUtils.hpp"
#include "elements/LibPartHelpers.hpp"
#include "foundation/ACAPI.hpp"

#include "IO.hpp"
#include "UniString.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// A copy of a parameter list with copies of its array cells; null when memory fails.
GSHandle CopyParamRecords(GSConstHandle source) {
    GSHandle copy = nullptr;
    if (BMHandleToHandle(source, &copy) != NoError || copy == nullptr) return nullptr;
    // The handle holds whole API_AddParType records, so its size divided by the record size gives
    // the record count.
    const GSSize n = BMGetHandleSize(copy) / GSSize(sizeof(API_AddParType));
    // BMHandleToHandle copied only the records, whose array handles still point at the source's
    // cells. Each of those is replaced by a copy of its own, so the two lists can be freed apart.
    for (GSSize i = 0; i < n; ++i) {
        API_AddParType& rec = reinterpret_cast<API_AddParType*>(*copy)[i];
        // Records with a zero dimension or no cells hold no array to copy.
        if (rec.dim1 == 0 || rec.dim2 == 0 || rec.value.array == nullptr) continue;
        GSHandle cells = nullptr;
        if (BMHandleToHandle(rec.value.array, &cells) != NoError || cells == nullptr) {
            // The records from here on still point at the source's cells: they are not ours to free.
            for (GSSize k = i; k < n; ++k) {
                API_AddParType& rest = reinterpret_cast<API_AddParType*>(*copy)[k];
                if (rest.dim1 != 0 && rest.dim2 != 0) rest.value.array = nullptr;
            }
            // Records before i already hold their own copies, and these are freed along with the
            // list.
            ReleaseParamRecords(&copy);
            return nullptr;
        }
        rec.value.array = cells;
    }
    return copy;
}

// The text for the host: the section's own, through the caller's scratch string when one is given.
const GS::UniString* TextFor(const QV_LibPartSection& section, GS::UniString* scratch) {
    if (section.text == nullptr) return nullptr;
    if (scratch == nullptr) return section.text;
    *scratch = *section.text;
    return scratch;
}

// The host's parameter definition section from a parameter list and sizes, with the details applied; null on
// a host error.
GSHandle MakeParamDef(const API_LibPart& libPart, GSHandle params, double a, double b,
                      const API_LibPartDetails* details) {
    GSHandle section = nullptr;
    if (ACAPI_LibPart_GetSect_ParamDef(&libPart, reinterpret_cast<API_AddParType**>(params), a, b, &section) !=
        NoError) {
        BMKillHandle(&section);
        return nullptr;
    }
    // Details that cannot be applied drop the whole section, so the caller sees null as it would
    // for any other failure.
    if (details != nullptr && ACAPI_LibPart_SetDetails_ParamDef(&libPart, section, details) != NoError)
        BMKillHandle(&section);
    return section;
}

// Creates the part with the overwrite switch 'OWLP' set to `overwrite` for the creation alone: left on, the host
// would let the next part of the same name replace this one unasked.
GSErrCode CreateOverwriting(API_LibPart& part, bool overwrite) {
    const GSErrCode turned = ACAPI_Environment(APIEnv_OverwriteLibPartID, &overwrite);
    // Nothing was switched when this first call fails, so there is nothing to turn back.
    if (turned != NoError) return turned;
    // The hold turns the switch off when it goes out of scope, which is after ACAPI_LibPart_Create
    // has returned.
    const HostSwitchHold overwriting(HostSwitch::OverwriteLibParts, [] {
        bool off = false;
        return ACAPI_Environment(APIEnv_OverwriteLibPartID, &off) == NoError;
    });
    return ACAPI_LibPart_Create(&part);
}

}  // namespace

// --- QV_LibPartSection --------------------------------------------------------------------------------------------

QV_LibPartSection::QV_LibPartSection(const QV_LibPartSection& other) { CopyFrom(other); }

QV_LibPartSection& QV_LibPartSection::operator=(const QV_LibPartSection& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

void QV_LibPartSection::Clear() {
    // Parameter records carry their own array handles, so they are freed through
    // ReleaseParamRecords; any other content is a single handle.
    if (IsParamSection())
        ReleaseParamRecords(&content);
    else
        BMKillHandle(&content);
    delete text;
    text = nullptr;
    std::memset(&header, 0, sizeof header);
    a = b = 0.0;
}

void QV_LibPartSection::Adopt(const API_LibPartSection& sectionHeader, GSHandle sectionContent,
                              GS::UniString* sectionText) {
    // Whatever the section held is freed first. Afterwards it owns the handle and the text it was
    // given, and the caller must not free them.
    Clear();
    header = sectionHeader;
    content = sectionContent;
    text = sectionText;
}

bool QV_LibPartSection::CopyFrom(const QV_LibPartSection& other) {
    if (this == &other) return true;
    // Cleared before copying, so any failure leaves the section empty rather than holding part of
    // its old content.
    Clear();
    GSHandle copy = nullptr;
    if (other.content != nullptr) {
        if (other.IsParamSection())
            copy = CopyParamRecords(other.content);
        else if (BMHandleToHandle(other.content, &copy) != NoError)
            copy = nullptr;
        if (copy == nullptr) return false;
    }
    GS::UniString* textCopy = nullptr;
    if (other.text != nullptr) {
        textCopy = new (std::nothrow) GS::UniString(*other.text);
        if (textCopy == nullptr) {
            if (other.IsParamSection())
                ReleaseParamRecords(&copy);
            else
                BMKillHandle(&copy);
            return false;
        }
    }
    // The fields are set only after both copies have succeeded, so a failure never leaves a header
    // beside content it does not describe.
    header = other.header;
    a = other.a;
    b = other.b;
    content = copy;
    text = textCopy;
    return true;
}

// --- reading ------------------------------------------------------------------------------------------------------

namespace {
// LibPartSection_Read, also telling how many sections could not be read.
bool ReadSections(int32_t libIndex, QV_List<QV_LibPartSection>& outSections, GS::UniString* text, int32_t& skipped) {
    skipped = 0;
    outSections.Clear();
    int32_t count = 0;
    API_LibPartSection** list = nullptr;
    if (ACAPI_LibPart_GetSectionList(libIndex, &count, &list) != NoError) {
        BMKillHandle(reinterpret_cast<GSHandle*>(&list));
        return false;
    }
    // Never more headers than the handle holds.
    const GSSize held = BMGetHandleSize(reinterpret_cast<GSConstHandle>(list)) / GSSize(sizeof(API_LibPartSection));
    // The count is clamped to the headers the handle holds, and a negative count reads nothing: a
    // count of 5 with room for 3 headers reads 3.
    const int32_t n = count < 0 ? 0 : (GSSize(count) < held ? count : int32_t(held));
    GS::UniString scratch;
    // When the caller gives no string, a local one receives each section's text.
    GS::UniString* textArg = text != nullptr ? text : &scratch;
    bool ok = true;
    for (int32_t i = 0; i < n && ok; ++i) {
        API_LibPartSection header = (*list)[i];
        GSHandle content = nullptr;
        GS::UniString* ownText = nullptr;
        if (header.sectType == API_SectParamDef) {
            double a = 0.0, b = 0.0;
            // The parameter section comes from BaseLP::GetLibPartParams, which gives the records
            // and the sizes a and b; parameters that cannot be read count as skipped.
            if (!BaseLP::GetLibPartParams(libIndex, &content, &a, &b, nullptr)) {
                ReleaseParamRecords(&content);
                ++skipped;
                continue;
            }
            // An empty section is inserted and the handle adopted in place, so the list owns it
            // without CopyFrom duplicating it.
            if (!outSections.Insert(QV_LibPartSection())) {
                ReleaseParamRecords(&content);
                ok = false;
                break;
            }
            QV_LibPartSection& section = outSections[outSections.GetCount() - 1];
            section.Adopt(header, content, nullptr);
            section.a = a;
            section.b = b;
            continue;
        }
        textArg->Clear();
        bool withText = true;
        // The section is first asked for with its text. When the host refuses, it is asked for
        // again as content alone, and only a second refusal skips it.
        if (ACAPI_LibPart_GetSection(libIndex, &header, &content, textArg) != NoError) {
            BMKillHandle(&content);
            withText = false;
            if (ACAPI_LibPart_GetSection(libIndex, &header, &content, nullptr) != NoError) {
                BMKillHandle(&content);
                ++skipped;
                continue;
            }
        }
        if (withText) {
            // Copied, because textArg is cleared and refilled for the next section.
            ownText = new (std::nothrow) GS::UniString(*textArg);
            if (ownText == nullptr) ok = false;
        }
        if (!ok || !outSections.Insert(QV_LibPartSection())) {
            BMKillHandle(&content);
            delete ownText;
            ok = false;
            break;
        }
        outSections[outSections.GetCount() - 1].Adopt(header, content, ownText);
    }
    BMKillHandle(reinterpret_cast<GSHandle*>(&list));
    // A failure after some sections were listed returns none of them.
    if (!ok) outSections.Clear();
    return ok;
}
}  // namespace

bool LibPartSection_Read(int32_t libIndex, QV_List<QV_LibPartSection>& outSections, GS::UniString* text) {
    int32_t skipped = 0;
    // Every reader makes a part from the sections: one left out would make it without its parameters or its script.
    if (ReadSections(libIndex, outSections, text, skipped) && skipped == 0) return true;
    outSections.Clear();
    return false;
}

bool LibPartSection_Load(int32_t libIndex, uint32_t sectionType, QV_LibPartSection& outSection, GSErrCode& outError,
                         GS::UniString* text) {
    // Failure is preset; NoError is set only when a section of that type was found and copied.
    outError = LodravixErr_StepFailed;
    QV_List<QV_LibPartSection> sections;
    if (!LibPartSection_Read(libIndex, sections, text)) return false;
    // The first section of the type is taken, and any later ones of the same type are ignored.
    for (const QV_LibPartSection& section : sections) {
        if (section.header.sectType != sectionType) continue;
        if (!outSection.CopyFrom(section)) return false;
        outError = NoError;
        return true;
    }
    return false;
}

// --- writing ------------------------------------------------------------------------------------------------------

bool LibPartSection_Write(int32_t libIndex, const QV_LibPartSection& section, const API_LibPartDetails* details,
                          GS::UniString* text) {
    if (!section.IsParamSection()) {
        const GS::UniString* sectionText = TextFor(section, text);
        if (sectionText == nullptr && section.content == nullptr) return false;
        // When there is text, the content handle is left out so the host takes the text.
        return ACAPI_LibPart_UpdateSection(libIndex, &section.header,
                                           sectionText != nullptr ? nullptr : section.content, sectionText) == NoError;
    }
    API_LibPart part;
    std::memset(static_cast<void*>(&part), 0, sizeof part);
    part.index = libIndex;
    // The part's record is read because MakeParamDef builds the section against it.
    if (ACAPI_LibPart_Get(&part) != NoError) return false;
    GSHandle paramDef = MakeParamDef(part, section.content, section.a, section.b, details);
    if (paramDef == nullptr) return false;
    const GSErrCode err = ACAPI_LibPart_UpdateSection(libIndex, &section.header, paramDef, nullptr);
    // paramDef was made here, so it is freed whatever the update returned.
    BMKillHandle(&paramDef);
    return err == NoError;
}

bool LibPartSection_WriteText(int32_t libIndex, uint32_t sectionType, const QV_List<QV_String>& lines, int16_t subIdent,
                              GS::UniString* text) {
    QV_String joined("");
    joined.Reserve(10000, true);
    // Lines are joined with nothing between them, so each must carry its own line break; empty
    // lines add nothing.
    for (const QV_String& line : lines)
        if (line.GetLength() > 0 && !joined.AppendWide(line.GetBuffer(), line.GetLength())) return false;
    QV_LibPartSection section;
    section.header.sectType = sectionType;
    section.header.subIdent = subIdent;
    // The section gets text only, so LibPartSection_Write sends it as text with no content handle.
    section.text = new (std::nothrow) GS::UniString(joined.GetBuffer(), joined.GetLength());
    if (section.text == nullptr) return false;
    return LibPartSection_Write(libIndex, section, nullptr, text);
}

int32_t LibPart_WriteSections(const API_LibPart& libPart, const QV_List<QV_LibPartSection>& sections,
                              GSHandle paramsOverride, const double* aOverride, const double* bOverride,
                              bool defaultDetails, const API_LibPartDetails* details, GS::UniString* text) {
    // Sections are added in list order, and the first failure returns 0 with the earlier ones
    // already added to the part.
    for (const QV_LibPartSection& section : sections) {
        if (!section.IsParamSection()) {
            const GS::UniString* sectionText = TextFor(section, text);
            if (sectionText == nullptr && section.content == nullptr) return 0;
            if (ACAPI_LibPart_AddSection(&section.header, sectionText != nullptr ? nullptr : section.content,
                                         sectionText) != NoError)
                return 0;
            continue;
        }
        API_LibPartDetails defaults = {};
        defaults.fixSize = 1;
        defaults.autoHotspot = 1;
        // defaultDetails takes precedence over `details`: the parameter section then gets fixSize
        // and autoHotspot set and nothing else.
        const API_LibPartDetails* applied = defaultDetails ? &defaults : details;
        // Each override replaces the section's own value when given; CreateLibPartFromTemp passes
        // the element's width and depth as a and b this way.
        GSHandle paramDef = MakeParamDef(libPart, paramsOverride != nullptr ? paramsOverride : section.content,
                                         aOverride != nullptr ? *aOverride : section.a,
                                         bOverride != nullptr ? *bOverride : section.b, applied);
        if (paramDef == nullptr) return 0;
        const GSErrCode err = ACAPI_LibPart_AddSection(&section.header, paramDef, nullptr);
        BMKillHandle(&paramDef);
        if (err != NoError) return 0;
    }
    return 1;
}

bool LibPart_CreateFromPart(const QV_String& fileName, bool ownerFlag, GS::UniString* text) {
    QV_String name;
    // The name runs up to the first dot: "tmpCL.gsm" gives "tmpCL", and a name without a dot is
    // taken whole.
    const int32_t dot = fileName.FindChar('.');
    if (dot >= 0)
        fileName.Left(name, uint32_t(dot));
    else
        name = fileName;
    API_LibPart found;
    if (LibPart_SearchByName(name, APILib_ObjectID, found) != NoError || found.index < 1) return false;

    // The part's own record gives its folder, unique id and parent.
    IO::Location location;
    API_LibPart source;
    std::memset(static_cast<void*>(&source), 0, sizeof source);
    source.index = found.index;
    // The record's location points at a local, so the read fills in where the part's file lies.
    source.location = &location;
    if (ACAPI_LibPart_Get(&source) != NoError || source.missingDef != 0) return false;

    // A section that could not be read would be missing from the rewritten part.
    QV_List<QV_LibPartSection> sections;
    int32_t skipped = 0;
    if (!ReadSections(found.index, sections, text, skipped) || skipped > 0) return false;

    // Only the index and missingDef are reset for the create; everything else comes from the
    // source's record.
    API_LibPart created = source;
    created.typeID = APILib_ObjectID;
    created.index = 0;
    created.missingDef = 0;
    // The new part's place: the folder of the part's file.
    QV_String path;
    LocationToPathString(path, location);
    const int32_t slash = path.ReverseFindChar('\\');
    QV_String folder;
    // Everything before the last backslash is kept: "…\Lib\tmpCL.gsm" gives "…\Lib", and a path
    // without a backslash gives an empty folder.
    if (slash >= 0) path.Left(folder, uint32_t(slash));
    IO::Location folderLocation(GS::UniString(folder.GetBuffer(), folder.GetLength()));
    created.location = &folderLocation;

    if (CreateOverwriting(created, ownerFlag) != NoError) return false;

    // A part left half written is never saved over the old one.
    if (LibPart_WriteSections(created, sections, nullptr, nullptr, nullptr, false, nullptr, text) != 1) return false;
    return ACAPI_LibPart_Save(&created) == NoError;
}

bool LibPart_CreateFromSections(int32_t sourceIndex, const QV_String& folderPath,
                                const QV_List<QV_LibPartSection>& sections, const QV_String& name,
                                const QV_String& parentId, bool useParent, GSHandle paramsOverride,
                                const double* aOverride, const double* bOverride, bool defaultDetails,
                                const API_LibPartDetails* details, int32_t& outIndex, GS::UniString* text) {
    // Stays -1 until the part has been saved.
    outIndex = -1;
    API_LibPart source;
    std::memset(static_cast<void*>(&source), 0, sizeof source);
    source.index = sourceIndex;
    if (ACAPI_LibPart_Get(&source) != NoError || source.missingDef != 0) return false;

    API_LibPart created;
    std::memset(static_cast<void*>(&created), 0, sizeof created);
    created.typeID = APILib_ObjectID;
    // Only the parent id is taken from the source; the rest of the record starts from zeros.
    std::memcpy(created.parentUnID, source.parentUnID, sizeof created.parentUnID);

    QV_String folder("");
    folder += folderPath;
    QV_String partName("");
    partName += name;
    // Without a name, folderPath is treated as a file path. "Lib\Part.gsm" gives slash 3, dot 8
    // and from 4, so the name is "Part" and the folder "Lib". A path with no backslash leaves the
    // folder empty.
    if (partName.IsEmpty()) {
        const int32_t slash = folder.ReverseFindChar('\\');
        const int32_t dot = folder.ReverseFindChar('.');
        const uint32_t from = uint32_t(slash + 1);
        folder.SubString(partName, from, dot > slash ? uint32_t(dot) - from : folder.GetLength() - from);
        QV_String cut("");
        if (slash >= 0) folder.Left(cut, uint32_t(slash));
        folder = cut;
    }
    const uint32_t units = partName.GetLength();
    // The name must leave at least one unit of docu_UName free; that unit stays zero from the
    // memset and ends the name.
    if (units == 0 || units >= sizeof created.docu_UName / sizeof created.docu_UName[0]) return false;
    std::memcpy(created.docu_UName, partName.GetBuffer(), units * sizeof(char16_t));
    if (useParent && !parentId.IsEmpty()) {
        const std::string id = parentId.ToStdString(Encoding_System);
        std::memset(created.parentUnID, 0, sizeof created.parentUnID);
        // At most one byte less than the field is copied, so the zeroed last byte always ends the
        // id.
        std::memcpy(created.parentUnID, id.data(), std::min(id.size(), sizeof created.parentUnID - 1));
    }
    IO::Location folderLocation(GS::UniString(folder.GetBuffer(), folder.GetLength()));
    created.location = &folderLocation;

    const GSErrCode createErr = CreateOverwriting(created, true);
    created.location = nullptr;
    if (createErr != NoError) return false;
    if (LibPart_WriteSections(created, sections, paramsOverride, aOverride, bOverride, defaultDetails, details, text) !=
            1 ||
        ACAPI_LibPart_Save(&created) != NoError)
        return false;
    outIndex = created.index;
    return true;
}
