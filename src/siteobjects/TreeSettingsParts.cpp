/*
 * Moves tree settings between the TreeSettings record and the tree library part. It loads the part
 * a user picks in the host's object settings dialog into the record, saves the record as a new
 * part built from SS_TREE's sections, and picks a custom trunk or leaf part. One table,
 * TreePartRows, drives both directions: a read goes through Number, Whole and Text, and a write
 * goes through PutNumber and PutText. On a read, a missing parameter gives 0 or an empty text. On
 * a write, a missing or wrong-kind parameter is skipped. Each failure, except a user's cancel,
 * ends with an alert, and the parameter handles are released on every path.
 */
#include "siteobjects/TreeSettingsParts.hpp"

#include "elements/LibPartHelpers.hpp"
#include "elements/ToolDefaults.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/SaveLibraryPartDialog.hpp"
#include "foundation/WideField.hpp"
#include "siteobjects/TreeParams.hpp"

#include "APIDefs.hpp"

#include <cmath>

namespace {

constexpr double RadToDeg = 57.29577951308232;
constexpr double DegToRad = 3.141592653589793 / 180.0;
// The type code used by every LibPart_SearchByName call in this file.
constexpr int32_t ObjectLibPartType = 4;

double Number(BaseLP& view, const char* name) {
    const QV_String key(name);
    const int32_t index = view.FindParam(key);
    if (index < 0) return 0.0;
    const API_AddParType* rec = view.Record(index);
    // A text or array parameter gives 0 and sets view.status, while a missing one gives 0 and
    // leaves view.status alone. A caller can therefore tell a wrong kind from a real zero only by
    // the status, which is never cleared here.
    if (rec == nullptr || rec->typeID == APIParT_Text || rec->dim1 != 0 || rec->dim2 != 0) {
        view.status = LPStatus_WrongKind;
        return 0.0;
    }
    return rec->value.real;
}

int32_t Whole(BaseLP& view, const char* name) {
    const double v = Number(view, name);
    // The range check comes before the cast because converting an out-of-range double to int32_t
    // is undefined. Examples: 3.9 becomes 3, -3.9 becomes -3, and 3e9 or NaN (all comparisons
    // false) becomes 0.
    return v > -2147483649.0 && v < 2147483648.0 ? int32_t(std::trunc(v)) : 0;
}

QV_String Text(BaseLP& view, const char* name) {
    QV_String out;
    view.GetStringParam(out, QV_String(name));
    return out;
}

// Numbers only into numeric scalars, texts only into text scalars; a missing parameter is skipped.
void PutNumber(BaseLP& view, const char* name, double value) {
    const int32_t index = view.FindParam(QV_String(name));
    if (index < 0) return;
    API_AddParType* rec = view.Record(index);
    if (rec == nullptr || rec->typeID == APIParT_Text || rec->dim1 != 0 || rec->dim2 != 0) return;
    view.SetParamDouble(QV_String(name), value);
}

void PutText(BaseLP& view, const char* name, const QV_String& value) {
    if (view.FindParam(QV_String(name)) < 0) return;
    // A value without a buffer is written as an empty text.
    QV_String text = value.HasBuffer() ? value : QV_String("");
    view.SetStringParam(name, text);
}

// The tree part's parameters and the fields they fill: a read fills the field and its companion, a write takes the
// field. An angle is radians in the part and degrees in the record.
enum class PartKind { Real, Angle, Whole, Text };

struct PartRow {
    const char* name;
    PartKind kind;
    int16_t field;
    // -1 means no companion; the read loop skips negative ids.
    int16_t companion = -1;
};

using TreeId = TreeSettings::Id;
// Example: a read of penna_chioma fills both crownPen and crownPen2 from the one parameter, while
// a write sends only crownPen back.
const PartRow TreePartRows[] = {
    {"ZZYZX", PartKind::Real, TreeId::height},
    {"angolo", PartKind::Angle, TreeId::angle},
    {"tronco", PartKind::Real, TreeId::trunkDiameter},
    {"enne_rami", PartKind::Whole, TreeId::branches},
    {"enne_cicli", PartKind::Whole, TreeId::levels},
    {"mat", PartKind::Whole, TreeId::trunkMaterial},
    {"mat_foglie", PartKind::Whole, TreeId::leafMaterial},
    {"doppio", PartKind::Whole, TreeId::doubled},
    {"tipo_simbolo", PartKind::Whole, TreeId::symbolType},
    {"penna_chioma", PartKind::Whole, TreeId::crownPen, TreeId::crownPen2},
    {"penna_bordo", PartKind::Whole, TreeId::borderPen, TreeId::borderPen2},
    {"penna_ombra", PartKind::Whole, TreeId::shadowPen, TreeId::shadowPen2},
    {"penna_ombra_2", PartKind::Whole, TreeId::secondShadowPen, TreeId::secondShadowPen2},
    {"sole", PartKind::Whole, TreeId::shadow},
    {"verso_ombra", PartKind::Angle, TreeId::shadowDirection},
    {"D", PartKind::Whole, TreeId::showText},
    {"nome", PartKind::Text, TreeId::text},
    {"F", PartKind::Real, TreeId::textSize},
    {"penna_font", PartKind::Whole, TreeId::textPen, TreeId::textPen2},
    {"E", PartKind::Text, TreeId::font},
    {"risoluzione", PartKind::Whole, TreeId::resolution},
    {"stile", PartKind::Whole, TreeId::trunkStyle},
    {"ramo_custom", PartKind::Text, TreeId::customTrunk},
    {"tipo_foglia", PartKind::Whole, TreeId::leafStyle},
    {"foglia_custom", PartKind::Text, TreeId::customLeaves},
};

}  // namespace

QV_String LibPartNameByIndex(int32_t index) {
    API_LibPart part = {};
    part.index = index;
    // An index below 1 returns an empty name without asking the host. The 127 limits how many wide
    // characters are taken from docu_UName.
    if (index < 1 || ACAPI_LibPart_Get(&part) != NoError) return QV_String();
    return FromWideField(part.docu_UName, 127);
}

void ReadTreeSettingsPartParams(BaseLP& view, TreeSettings& w) {
    for (const PartRow& row : TreePartRows) {
        // Example for an Angle row: 1.5707963 in the part becomes 90 in the record. The companion
        // is written with the same value as the field.
        for (const int16_t id : {row.field, row.companion}) {
            if (id < 0) continue;
            if (row.kind == PartKind::Text)
                *w.Text(id) = Text(view, row.name);
            else if (row.kind == PartKind::Whole)
                w.SetLong(id, Whole(view, row.name));
            else
                w.SetReal(id, Number(view, row.name) * (row.kind == PartKind::Angle ? RadToDeg : 1.0));
        }
    }
}

bool LoadTreeSettingsPart(TreeSettings& work) {
    int32_t index = -1;
    GSHandle params = nullptr;
    // A cancel returns false without an alert. The dialog's handle is released before any error
    // check and is not read; the parameters are fetched again by index below.
    const GSErrCode err = ChangeLibPartParams(index, &params, API_ObjectID, TreeVariationSettings, true);
    if (err == APIERR_CANCEL) return false;
    ReleaseParamRecords(&params);
    // NoError with no valid index still counts as a failure.
    if (err != NoError || index < 1) {
        ShowAlert(alerts::ObjectSettingsError());
        return false;
    }
    if (!BaseLP::GetLibPartParams(index, &params, nullptr, nullptr, nullptr)) {
        ShowAlert(alerts::ObjectSettingsError());
        return false;
    }
    BaseLP view;
    view.Attach(params, true);
    ReadTreeSettingsPartParams(view, work);
    // The view is detached before the handle it was given is released.
    view.Detach();
    ReleaseParamRecords(&params);
    return true;
}

bool WriteTreeSettingsParams(const TreeSettings& w, QV_List<QV_LibPartSection>& sections) {
    QV_LibPartSection* pard = nullptr;
    // Only the first parameter section is written; with none, the save fails.
    for (int32_t i = 0; i < sections.GetCount() && pard == nullptr; ++i)
        if (sections[i].IsParamSection()) pard = &sections[i];
    if (pard == nullptr) return false;
    BaseLP view;
    view.Attach(pard->content, true);
    for (const PartRow& row : TreePartRows) {
        if (row.kind == PartKind::Text)
            PutText(view, row.name, *w.Text(row.field));
        else if (row.kind == PartKind::Whole)
            PutNumber(view, row.name, w.GetLong(row.field));
        else
            PutNumber(view, row.name, w.GetReal(row.field) * (row.kind == PartKind::Angle ? DegToRad : 1.0));
    }
    for (const char* name : {"SS_TREE_sp0", "SS_TREE_sp1", "SS_TREE_sp2", "SS_TREE_sp3"}) {
        const int32_t index = view.FindParam(QV_String(name));
        // Bit 0x80 is set in the flags of each of these four parameters that exists, whatever the
        // rows above wrote.
        if (API_AddParType* rec = index >= 0 ? view.Record(index) : nullptr) rec->flags |= 0x80;
    }
    view.Detach();
    return true;
}

void SaveTreeSettingsPart(const TreeSettings& work) {
    int32_t treeIndex = -1;
    // Part, subtype and save path are settled before any section is read. A false answer from
    // FindLibPartOrAsk or AskSaveOnActiveLibraries returns without an alert of its own here.
    if (!FindLibPartOrAsk(QV_String("SS_TREE"), treeIndex, true, QV_String(), APILib_ObjectID)) return;
    API_LibPart subtype = {};
    const GSErrCode found = LibPart_SearchByName(QV_String("SS_Settings_SubType"), ObjectLibPartType, subtype);
    if (found != NoError) {
        ShowAlert(LibPartSearchRefused(found) ? alerts::PartSearchRefused(QV_String("SS_Settings_SubType"))
                                              : alerts::SubtypeError());
        return;
    }
    QV_String path;
    if (!AskSaveOnActiveLibraries(path)) return;
    // The list frees itself on every way out.
    QV_List<QV_LibPartSection> sections;
    if (!LibPartSection_Read(treeIndex, sections) || !WriteTreeSettingsParams(work, sections)) {
        ShowAlert(alerts::CreatingObjectError());
        return;
    }
    // Walks backwards so that Remove(i) shifts only entries already visited.
    for (int32_t i = sections.GetCount() - 1; i >= 0; --i)
        if (sections[i].header.sectType == API_Selector("ANCS")) sections.Remove(i);
    int32_t created = -1;
    if (!LibPart_CreateFromSections(treeIndex, path, sections, QV_String(), QV_String(subtype.ownUnID), true, nullptr,
                                    nullptr, nullptr, false, nullptr, created))
        ShowAlert(alerts::CreatingObjectError());
}

bool ChooseCustomTreePart(bool trunk, QV_String& name, int32_t& index) {
    QV_String key = name;
    // A dot in the name cuts the search key at the last dot; a name with no dot is searched as it
    // is.
    const int32_t dot = key.ReverseFindChar('.');
    if (dot >= 0) name.SubString(key, 0, uint32_t(dot));
    int32_t chosen = -1;
    API_LibPart found = {};
    // An empty key skips the search and counts as not found, so `chosen` stays -1 and nothing is
    // preselected.
    const GSErrCode search = key.GetLength() > 0 ? LibPart_SearchByName(key, ObjectLibPartType, found) : APIERR_BADNAME;
    // No part of that name leaves nothing preselected; a refused search is no answer to go on with.
    if (LibPartSearchRefused(search)) {
        ShowAlert(alerts::PartSearchRefused(key));
        return false;
    }
    if (search == NoError) chosen = found.index;
    GSHandle params = nullptr;
    const GSErrCode err =
        ChangeLibPartParams(chosen, &params, API_ObjectID, trunk ? TreeVariationTrunk : TreeVariationLeaves, true);
    // Only the index the dialog leaves in `chosen` is wanted, so its parameters are released at
    // once.
    ReleaseParamRecords(&params);
    if (err == APIERR_CANCEL) return false;
    if (err != NoError) {
        ShowAlert(alerts::ObjectSettingsError());
        return false;
    }
    // The name is taken from the part `chosen` now points at, as ChangeLibPartParams left it.
    name = LibPartNameByIndex(chosen);
    index = chosen;
    return true;
}
