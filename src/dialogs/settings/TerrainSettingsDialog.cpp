/*
 * Runs the terrain settings as two separate modal dialogs over one TerrainDialogBlock. The compact
 * one (First) edits plan pens, top and side materials, and up to four contour level bands with
 * their colours. The wide one (Second) edits section pens, fill pen overrides, three material
 * overrides and a vertical offset. Each open function resets the block's flags and working copy
 * from the start record and runs its dialog through LayoutCallback, which binds that layout's
 * static handlers. On OK, Close reads the items into the working copies, and Put and PutName copy
 * each differing field into the record and set its flag in block.changed. The compact layout
 * button instead reads the items, saves the position, and ends the dialog as Cancel with
 * layoutSwitch set, leaving the caller to open the other dialog.
 */
#include "dialogs/settings/TerrainSettingsDialog.hpp"

#include "foundation/Tolerances.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/ToolLayerCheck.hpp"

#include "APIDefs.hpp"
#include "UC.hpp"

#include <cmath>

namespace {

using Id = TerrainSettings::Id;
using ContourId = ContourLineSettings::Id;
// First of four consecutive point ids holding the band colours, highest band at DepthColour and
// lowest at DepthColour+3; the block's colours[0..3] mirror them.
constexpr int16_t DepthColour = ContourLineSettings::DepthColourId;

constexpr int32_t OffsetLabelTable = SOSITableBase;  // the offset label stands in that group

// --- compact layout items ---
enum : int16_t {
    F_PlanTitle = 5,
    F_LineType = 7,
    F_ShowTriangles = 8,
    F_HideTriangles = 9,
    F_ContourPen = 11,
    F_ContourPenControl = 12,
    F_RidgePen = 14,
    F_RidgePenControl = 15,
    F_ModelTitle = 16,
    F_TopMaterial = 20,
    F_SideMaterial = 21,
    F_Show3D = 22,
    F_Hide3D = 23,
    F_MorphologyTitle = 24,
    F_Highest = 27,
    // The four band swatches: Update draws them, Click opens a picker for them, and ColourIndex
    // maps them to colours[0..3].
    F_Colour1 = 28,
    F_Second = 30,
    F_Colour2 = 31,
    F_SecondBand = 32,
    F_Third = 34,
    F_Colour3 = 35,
    F_ThirdBand = 36,
    F_Lowest = 38,
    F_Colour4 = 39,
    F_OptionIcon = 40,
    F_Option = 41,
    F_Layer = 44,
    F_Name = 46,
    F_LayoutButton = 47,
};
// --- wide layout items ---
enum : int16_t {
    W_PlanTitle = 6,
    W_LineType = 8,
    W_ShowTriangles = 9,
    W_HideTriangles = 10,
    W_ContourPen = 12,
    W_ContourPenControl = 13,
    W_RidgePen = 15,
    W_RidgePenControl = 16,
    W_SectionTitle = 17,
    W_BuildingMaterial = 19,
    // Fill pen override boxes; Close codes them as penOverride bit 1 (foreground) and bit 2
    // (background).
    W_OverrideFg = 20,
    W_OverrideBg = 21,
    W_SectionPen = 23,
    W_SectionPenControl = 24,
    W_FgPen = 26,
    W_FgPenControl = 27,
    W_BgPen = 29,
    W_BgPenControl = 30,
    W_ModelTitle = 31,
    // Each override box sits exactly three items before its material (32→35, 33→36, 34→37), and
    // Second::Change relies on this.
    W_TopOverride = 32,
    W_SideOverride = 33,
    W_BottomOverride = 34,
    W_TopMaterial = 35,
    W_SideMaterial = 36,
    W_BottomMaterial = 37,
    W_LinkMaterials = 38,
    W_Show3D = 39,
    W_Hide3D = 40,
    W_OffsetLabel = 41,
    W_Offset = 42,
    W_ListingTitle = 43,
    W_Layer = 45,
    W_Name = 47,
};

// The frame binds the user controls and keeps the pen pairs in step.
const SettingsLayout kFirstLayout = TableLayout<TerrainSettings, 0>(7, {F_LayoutButton, F_Layer});
// The wide dialog has no layout switch (0), only the layer item.
const SettingsLayout kSecondLayout = TableLayout<TerrainSettings, 1>(7, {0, W_Layer});

void Enable(int16_t dialogId, int16_t item, bool on) {
    if (on)
        DGEnableItem(dialogId, item);
    else
        DGDisableItem(dialogId, item);
}

int32_t Long(int16_t dialogId, int16_t item) { return DGGetItemValLong(dialogId, item); }
bool Checked(int16_t dialogId, int16_t item) { return DGGetCheckBoxState(dialogId, item); }

// Carries only the saved position; SavePosition copies the position the frame writes into it back
// into the block.
DialogBlockHead HeadOf(const TerrainDialogBlock& block) {
    DialogBlockHead head;
    head.savedX = block.savedX;
    head.savedY = block.savedY;
    return head;
}

// The run's mode says what the dialog is asked for: the defaults, a new terrain or the edit of terrains.
SettingsMode HeaderMode(const TerrainDialogBlock& block) {
    if (block.mode == TerrainMode_Defaults) return SettingsMode::ToolDefaults;
    if (block.mode == TerrainMode_New) return SettingsMode::NewElement;
    // Any other mode is an edit of block.editedCount terrains.
    return SettingsMode::Editing(block.editedCount);
}

void SavePosition(int16_t dialogId, TerrainDialogBlock& block) {
    DialogBlockHead head = HeadOf(block);
    SaveDialogPosition(dialogId, head);
    block.savedX = head.savedX;
    block.savedY = head.savedY;
}

// Converts the edit text into the record's string type by appending its wide characters.
QV_String NameOf(int16_t dialogId, int16_t item) {
    const GS::UniString text = DGGetItemText(dialogId, item);
    QV_String name;
    name.AppendWide(text.ToUStr(), text.GetLength());
    return name;
}

// Writes a field of the working copy into the record when it differs, and flags it.
void Put(TerrainDialogBlock& block, int16_t id) {
    // Compares the 16-bit values only; the change flag array is indexed by field id.
    const int32_t v = block.work.GetShort(id);
    if (v != block.record->GetShort(id)) {
        block.record->SetShort(id, int16_t(v));
        block.changed[id] = 1;
    }
}

void PutName(TerrainDialogBlock& block) {
    // Compared as standard strings, so a name with the same content counts as unchanged.
    if (block.work.name.ToStdString() != block.record->name.ToStdString()) {
        block.record->name = block.work.name;
        block.changed[TerrainSettings::Id::name] = 1;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The compact layout.

// OK, taken once the layer is one the tool may draw on and the levels do not fall (else an alert, and the dialog
// stays), and Cancel, with no other layout asked for; false for any other item.
template <typename LevelsFall>
bool ClickOKOrCancel(int16_t dialogId, int16_t item, TerrainDialogBlock& b, int16_t layerItem, LevelsFall levelsFall,
                     int16_t& answer) {
    // On OK the answer stays 0 until both checks pass, so a rejected layer or falling levels keeps
    // the dialog open.
    if (item == SettingsItemOK) {
        answer = 0;
        if (!CheckToolLayer(int16_t(Long(dialogId, layerItem)))) return true;
        if (levelsFall()) {
            ShowAlert(alerts::LevelsError());
            return true;
        }
        answer = SettingsItemOK;
        return true;
    }
    if (item != SettingsItemCancel) return false;
    // Cancel clears any layout request, so the caller sees a plain Cancel.
    b.layoutSwitch = 0;
    answer = SettingsItemCancel;
    return true;
}

struct First {
    // Applies the Change rules to the starting band state. The second band depends on the third:
    // with the third off, the second box and the second and third colours are off. Level fields
    // are touched only when levels exist (mode 1 or above).
    static void BandSwitches(int16_t dialogId, const TerrainDialogBlock& b) {
        const bool levels = b.mode >= 1;
        if (b.contourWork.useAverage2 == 0) {
            // With the second band off, its colour and level are locked, but its box stays usable.
            DGDisableItem(dialogId, F_Colour2);
            DGDisableItem(dialogId, F_Second);
        }
        if (b.contourWork.useAverage == 0) {
            DGSetCheckBoxState(dialogId, F_SecondBand, false);
            for (int16_t item : {F_SecondBand, F_Colour2, F_Colour3}) DGDisableItem(dialogId, item);
            if (levels)
                for (int16_t item : {F_Second, F_Third}) DGDisableItem(dialogId, item);
        }
    }

    static void Init(int16_t dialogId, TerrainDialogBlock& b) {
        InitSettingsLayout(dialogId, kFirstLayout, HeaderMode(b));
        const SettingsLabel labels[] = {{F_PlanTitle, GeneralTableBase, 34}, {F_ShowTriangles, GeneralTableBase, 35},
                                        {F_Show3D, GeneralTableBase, 35},    {F_HideTriangles, GeneralTableBase, 36},
                                        {F_Hide3D, GeneralTableBase, 36},    {F_ModelTitle, ImportTableBase, 4}};
        SetSettingsLabels(dialogId, labels);
        const TerrainSettings& w = b.work;
        DGSetItemValLong(dialogId, F_LineType, w.lineType);
        DGSetItemValLong(dialogId, F_ContourPen, w.contourPen);
        DGSetItemValLong(dialogId, F_ContourPenControl, w.contourPen);
        DGSetItemValLong(dialogId, F_RidgePen, w.ridgePen);
        DGSetItemValLong(dialogId, F_RidgePenControl, w.ridgePen);
        DGSelectRadio(dialogId, w.planTriangles == 1 ? F_HideTriangles : F_ShowTriangles);
        DGSetItemValLong(dialogId, F_TopMaterial, w.topMaterial);
        DGSetItemValLong(dialogId, F_SideMaterial, w.sideMaterial);
        DGSelectRadio(dialogId, w.modelTriangles == 1 ? F_Hide3D : F_Show3D);
        DGSetItemValLong(dialogId, F_Layer, w.layer);
        DGSetItemText(dialogId, F_Name, GS::UniString(w.name.GetBuffer(), w.name.GetLength()));
        DGSetItemText(dialogId, F_MorphologyTitle, Text(ImportTableBase, 5));
        DGSetCheckBoxState(dialogId, F_SecondBand, b.contourWork.useAverage2 != 0);
        DGSetCheckBoxState(dialogId, F_ThirdBand, b.contourWork.useAverage != 0);
        // Highest first: indices 0..3 match colours[0..3] and the DepthColour points.
        const int16_t levels[] = {F_Highest, F_Second, F_Third, F_Lowest};
        // Levels exist only in modes from 1 up; all four are bounded to the terrain's lowest and
        // highest values.
        if (b.mode >= 1) {
            const double lo = b.lowest, hi = b.highest;
            // Mode 3 starts from the stored contour levels; other modes split the range in thirds,
            // so lowest 0 and highest 30 give 30, 20, 10 and 0.
            const double start[] = {
                b.mode == 3 ? b.contourWork.maxDepth : hi,
                b.mode == 3 ? b.contourWork.average2 : lo + 2.0 * (hi - lo) / 3.0,
                b.mode == 3 ? b.contourWork.average : lo + (hi - lo) / 3.0,
                b.mode == 3 ? b.contourWork.minDepth : lo,
            };
            for (int k = 0; k < 4; ++k) {
                DGSetItemMinDouble(dialogId, levels[k], lo);
                DGSetItemMaxDouble(dialogId, levels[k], hi);
                DGSetItemValDouble(dialogId, levels[k], start[k]);
            }
            // The option box is checked only when mode 3 carries a nonzero option.
            DGSetCheckBoxState(dialogId, F_Option, b.mode == 3 && b.option != 0);
        } else {
            // Without levels, the level fields and the option are locked and the option is
            // unchecked.
            for (int16_t item : levels) DGDisableItem(dialogId, item);
            DGSetCheckBoxState(dialogId, F_Option, false);
            DGDisableItem(dialogId, F_OptionIcon);
            DGDisableItem(dialogId, F_Option);
        }
        // The band switches run last, after the level fields have received their bounds and
        // values.
        BandSwitches(dialogId, b);
        DialogBlockHead head = HeadOf(b);
        FinishSettingsLayoutInit(dialogId, kFirstLayout, head);
    }

    static void Change(int16_t dialogId, int16_t item, TerrainDialogBlock& b) {
        // The pen edit and its control are kept equal on every change, before any early return.
        SyncPenPair(dialogId, kFirstLayout, item, false);
        // Modes above 3 get no band behaviour.
        if (b.mode > 3) return;
        const bool levels = b.mode >= 1;
        // The second band toggles only its own colour and, when levels exist, its own level.
        if (item == F_SecondBand) {
            const bool on = Checked(dialogId, F_SecondBand);
            if (levels) Enable(dialogId, F_Second, on);
            Enable(dialogId, F_Colour2, on);
        }
        // Switching the third band on re-enables the second band's box, and restores the second
        // band's items only if that box is still checked. Switching it off clears and locks the
        // second band as well, since the second depends on the third.
        if (item == F_ThirdBand) {
            const bool on = Checked(dialogId, F_ThirdBand);
            if (on) {
                if (levels) DGEnableItem(dialogId, F_Third);
                DGEnableItem(dialogId, F_Colour3);
                DGEnableItem(dialogId, F_SecondBand);
                if (Checked(dialogId, F_SecondBand)) {
                    if (levels) DGEnableItem(dialogId, F_Second);
                    DGEnableItem(dialogId, F_Colour2);
                }
            } else {
                DGSetCheckBoxState(dialogId, F_SecondBand, false);
                for (int16_t i : {F_SecondBand, F_Colour2, F_Colour3}) DGDisableItem(dialogId, i);
                if (levels)
                    for (int16_t i : {F_Second, F_Third}) DGDisableItem(dialogId, i);
            }
        }
    }

    // Keeps the pen pair equal while the user moves the control.
    static void Track(int16_t dialogId, int16_t item, TerrainDialogBlock&) {
        SyncPenPair(dialogId, kFirstLayout, item, true);
    }

    // Maps a swatch item to its index in colours; any other item gives -1.
    static int ColourIndex(int16_t item) {
        switch (item) {
            case F_Colour1: return 0;
            case F_Colour2: return 1;
            case F_Colour3: return 2;
            case F_Colour4: return 3;
            default: return -1;
        }
    }

    // Fills the swatch with its colour, scaling each 0..1 component to 0..255 with rounding (0.5
    // gives 128). The rectangle starts at the item's origin and takes the item's width and height.
    // Missing data, or an item that is not a swatch, draws nothing.
    static void Update(int16_t dialogId, int16_t item, TerrainDialogBlock& b, DGMessageData data) {
        const int k = ColourIndex(item);
        if (k < 0 || data == 0) return;
        const DGUserUpdateData& u = *reinterpret_cast<const DGUserUpdateData*>(data);
        DG::Rect rect;
        rect.right = u.right - u.left;
        rect.bottom = u.bottom - u.top;
        const API_Coord3D& c = b.colours[k];
        DGDrawFillRect(u.drawContext, rect, uint8_t(std::lround(c.x * 255)), uint8_t(std::lround(c.y * 255)),
                       uint8_t(std::lround(c.z * 255)));
        (void)dialogId;
    }

    // Steps 1 and 3 of the store: the working copies from the items.
    static void Read(int16_t dialogId, TerrainDialogBlock& b) {
        TerrainSettings& w = b.work;
        w.lineType = uint16_t(Long(dialogId, F_LineType));
        w.contourPen = uint16_t(Long(dialogId, F_ContourPen));
        w.ridgePen = uint16_t(Long(dialogId, F_RidgePen));
        // Radio group 1 is the plan triangles, coded 1 when hidden and 2 when shown; the 3D group
        // 2 uses 1 and 0 instead.
        w.planTriangles = DGGetCheckedRadio(dialogId, 1) == F_HideTriangles ? 1 : 2;
        // The compact layout shows the top and side materials as the mesh's own: they override.
        w.topMaterialOverride = 1;
        w.sideMaterialOverride = 1;
        w.topMaterial = uint16_t(Long(dialogId, F_TopMaterial));
        w.sideMaterial = uint16_t(Long(dialogId, F_SideMaterial));
        w.modelTriangles = DGGetCheckedRadio(dialogId, 2) == F_Hide3D ? 1 : 0;
        w.layer = uint16_t(Long(dialogId, F_Layer));
        w.name = NameOf(dialogId, F_Name);

        // Levels and colours of switched-off bands are not read, so the working copy keeps their
        // earlier values.
        ContourLineSettings& c = b.contourWork;
        const bool second = Checked(dialogId, F_SecondBand), third = Checked(dialogId, F_ThirdBand);
        c.useAverage2 = second ? 1 : 0;
        c.useAverage = third ? 1 : 0;
        // With levels, the four depths and the option are read along with the colours; without
        // levels, only the colours are written.
        if (b.mode >= 1) {
            c.maxDepth = DGGetItemValDouble(dialogId, F_Highest);
            c.SetPoint(DepthColour, b.colours[0]);
            if (second) {
                c.average2 = DGGetItemValDouble(dialogId, F_Second);
                c.SetPoint(DepthColour + 1, b.colours[1]);
            }
            if (third) {
                c.average = DGGetItemValDouble(dialogId, F_Third);
                c.SetPoint(DepthColour + 2, b.colours[2]);
            }
            c.minDepth = DGGetItemValDouble(dialogId, F_Lowest);
            c.SetPoint(DepthColour + 3, b.colours[3]);
            b.option = Checked(dialogId, F_Option) ? 1 : 0;
        } else {
            c.SetPoint(DepthColour, b.colours[0]);
            if (second) c.SetPoint(DepthColour + 1, b.colours[1]);
            if (third) c.SetPoint(DepthColour + 2, b.colours[2]);
            c.SetPoint(DepthColour + 3, b.colours[3]);
        }
    }

    static int16_t Click(int16_t dialogId, int16_t item, TerrainDialogBlock& b) {
        // Evaluated only for OK; without levels (mode 0) nothing can fall.
        const auto levelsFall = [&] {
            return b.mode >= 1 &&
                !TerrainLevelsRise(Checked(dialogId, F_ThirdBand), Checked(dialogId, F_SecondBand),
                                   DGGetItemValDouble(dialogId, F_Highest), DGGetItemValDouble(dialogId, F_Second),
                                   DGGetItemValDouble(dialogId, F_Third), DGGetItemValDouble(dialogId, F_Lowest));
        };
        int16_t answer = 0;
        if (ClickOKOrCancel(dialogId, item, b, F_Layer, levelsFall, answer)) return answer;
        const int k = ColourIndex(item);
        // The picker opens with the current colour scaled to 0..65535. On acceptance (1) the pick
        // is stored as fractions, and the redraw reaches Update, which paints it. Either way the
        // dialog stays open.
        if (k >= 0) {
            DGColorRec colour = {uint16_t(std::lround(b.colours[k].x * 65535)),
                                 uint16_t(std::lround(b.colours[k].y * 65535)),
                                 uint16_t(std::lround(b.colours[k].z * 65535))};
            if (DGGetColor(GS::UniString(), &colour) == 1) {
                b.colours[k] = API_Coord3D{colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0};
                DGRedrawItem(dialogId, item);
            }
            return 0;
        }
        // The edits are read into the working copies before the dialog ends, so the other layout
        // opens with them; ending as Cancel keeps Close from storing anything.
        if (item == F_LayoutButton) {
            Read(dialogId, b);
            SavePosition(dialogId, b);
            b.layoutSwitch = 1;
            return SettingsItemCancel;
        }
        return 0;
    }

    // Only OK stores anything: the items are read, each listed field that differs reaches the
    // record with its flag, and then the contour copy follows.
    static void Close(int16_t dialogId, int16_t item, TerrainDialogBlock& b) {
        if (item != SettingsItemOK) return;
        Read(dialogId, b);
        // Read has set both material overrides to 1, so this stores them as on whenever they
        // differ.
        for (int16_t id : {Id::lineType, Id::contourPen, Id::ridgePen, Id::planTriangles, Id::topMaterialOverride,
                           Id::sideMaterialOverride, Id::topMaterial, Id::sideMaterial, Id::modelTriangles, Id::layer})
            Put(b, id);
        PutName(b);
        ApplyTerrainSettingsChanges(b);
    }
};

// ---------------------------------------------------------------------------------------------------------------
// The wide layout.

// Colours of the building-material control's preview: foreground, background, section contour.
enum : int16_t { PreviewForeground = 0, PreviewBackground = 1, PreviewContour = 2 };

// Shows the pen's colour in the preview; a pen the host cannot read leaves the preview as it is.
void PreviewPen(int16_t dialogId, int16_t colourIndex, int32_t pen) {
    API_Attribute a = {};
    a.header.typeID = API_PenID;
    a.header.index = pen;
    if (ACAPI_Attribute_Get(&a) != NoError) return;
    // The pen's 0..1 colour components scale to 0..65535 for colour slot colourIndex of the
    // building material control.
    const DGColorRec c = {uint16_t(std::lround(a.pen.red * 65535)), uint16_t(std::lround(a.pen.green * 65535)),
                          uint16_t(std::lround(a.pen.blue * 65535))};
    UC257SetColor(dialogId, W_BuildingMaterial, colourIndex, c);
    DGRedrawItem(dialogId, W_BuildingMaterial);
}

struct Second {
    // The link box is enabled only when at least two overrides are on; top and bottom checked
    // gives 2 and enables it. With fewer it is disabled but keeps its check state.
    static void LinkEnabling(int16_t dialogId) {
        const int on = int(Checked(dialogId, W_TopOverride)) + int(Checked(dialogId, W_SideOverride)) +
            int(Checked(dialogId, W_BottomOverride));
        Enable(dialogId, W_LinkMaterials, on >= 2);
    }

    static void Init(int16_t dialogId, TerrainDialogBlock& b) {
        InitSettingsLayout(dialogId, kSecondLayout, HeaderMode(b));
        const SettingsLabel labels[] = {{W_PlanTitle, GeneralTableBase, 34},    {W_ShowTriangles, GeneralTableBase, 35},
                                        {W_Show3D, GeneralTableBase, 35},       {W_HideTriangles, GeneralTableBase, 36},
                                        {W_Hide3D, GeneralTableBase, 36},       {W_SectionTitle, GeneralTableBase, 37},
                                        {W_ModelTitle, GeneralTableBase, 38},   {W_OffsetLabel, OffsetLabelTable, 18},
                                        {W_ListingTitle, GeneralTableBase, 39}, {W_OverrideFg, GeneralTableBase, 229},
                                        {W_OverrideBg, GeneralTableBase, 230}};
        SetSettingsLabels(dialogId, labels);
        const TerrainSettings& w = b.work;
        DGSetItemValLong(dialogId, W_LineType, w.lineType);
        DGSetItemValLong(dialogId, W_BuildingMaterial, w.buildingMaterial);
        // penOverride is a two-bit code (1 foreground, 2 background, 3 both), and Close writes it
        // back the same way.
        const bool fg = w.penOverride == 1 || w.penOverride == 3, bg = w.penOverride == 2 || w.penOverride == 3;
        DGSetCheckBoxState(dialogId, W_OverrideFg, fg);
        DGSetCheckBoxState(dialogId, W_OverrideBg, bg);
        DGSetCheckBoxState(dialogId, W_TopOverride, w.topMaterialOverride == 1);
        DGSetCheckBoxState(dialogId, W_SideOverride, w.sideMaterialOverride == 1);
        DGSetCheckBoxState(dialogId, W_BottomOverride, w.bottomMaterialOverride == 1);
        DGSetItemValLong(dialogId, W_TopMaterial, w.topMaterial);
        DGSetItemValLong(dialogId, W_SideMaterial, w.sideMaterial);
        DGSetItemValLong(dialogId, W_BottomMaterial, w.bottomMaterial);
        // The link box always starts off, so opening never copies one material onto the others.
        DGSetCheckBoxState(dialogId, W_LinkMaterials, false);
        // Each material can be edited only while its override is on.
        Enable(dialogId, W_TopMaterial, w.topMaterialOverride == 1);
        Enable(dialogId, W_SideMaterial, w.sideMaterialOverride == 1);
        Enable(dialogId, W_BottomMaterial, w.bottomMaterialOverride == 1);
        LinkEnabling(dialogId);
        DGSetItemValLong(dialogId, W_Layer, w.layer);
        DGSelectRadio(dialogId, w.planTriangles == 1 ? W_HideTriangles : W_ShowTriangles);
        DGSelectRadio(dialogId, w.modelTriangles == 1 ? W_Hide3D : W_Show3D);
        // Each pen value goes to both its edit and its control, so the pair starts equal.
        const struct {
            int16_t edit, control;
            uint16_t value;
        } pens[] = {{W_ContourPen, W_ContourPenControl, w.contourPen},
                    {W_RidgePen, W_RidgePenControl, w.ridgePen},
                    {W_FgPen, W_FgPenControl, w.fillPen},
                    {W_BgPen, W_BgPenControl, w.fillBackgroundPen},
                    {W_SectionPen, W_SectionPenControl, w.fillContourPen}};
        for (const auto& p : pens) {
            DGSetItemValLong(dialogId, p.edit, p.value);
            DGSetItemValLong(dialogId, p.control, p.value);
        }
        DGSetItemText(dialogId, W_Name, GS::UniString(w.name.GetBuffer(), w.name.GetLength()));
        Enable(dialogId, W_FgPen, fg);
        Enable(dialogId, W_FgPenControl, fg);
        Enable(dialogId, W_BgPen, bg);
        Enable(dialogId, W_BgPenControl, bg);
        // Fill pen previews are drawn only for overridden pens; the section contour preview is
        // always drawn.
        if (fg) PreviewPen(dialogId, PreviewForeground, w.fillPen);
        if (bg) PreviewPen(dialogId, PreviewBackground, w.fillBackgroundPen);
        PreviewPen(dialogId, PreviewContour, w.fillContourPen);
        // The offset can be edited only in mode 1; other modes show 0 and lock it.
        DGSetItemValDouble(dialogId, W_Offset, b.verticalOffset);
        if (b.mode != 1) {
            DGDisableItem(dialogId, W_OffsetLabel);
            DGDisableItem(dialogId, W_Offset);
            DGSetItemValDouble(dialogId, W_Offset, 0.0);
        }
        DialogBlockHead head = HeadOf(b);
        FinishSettingsLayoutInit(dialogId, kSecondLayout, head);
    }

    static void Change(int16_t dialogId, int16_t item, TerrainDialogBlock&) {
        SyncPenPair(dialogId, kSecondLayout, item, false);
        switch (item) {
            // Switched off, the building material's own pens would show; the stand-in host keeps no building
            // materials with pens, so the preview then stays as it is.
            case W_OverrideFg:
                Enable(dialogId, W_FgPen, Checked(dialogId, W_OverrideFg));
                Enable(dialogId, W_FgPenControl, Checked(dialogId, W_OverrideFg));
                if (Checked(dialogId, W_OverrideFg)) PreviewPen(dialogId, PreviewForeground, Long(dialogId, W_FgPen));
                break;
            case W_OverrideBg:
                Enable(dialogId, W_BgPen, Checked(dialogId, W_OverrideBg));
                Enable(dialogId, W_BgPenControl, Checked(dialogId, W_OverrideBg));
                if (Checked(dialogId, W_OverrideBg)) PreviewPen(dialogId, PreviewBackground, Long(dialogId, W_BgPen));
                break;
            case W_SectionPen: PreviewPen(dialogId, PreviewContour, Long(dialogId, W_SectionPen)); break;
            case W_FgPen: PreviewPen(dialogId, PreviewForeground, Long(dialogId, W_FgPen)); break;
            case W_BgPen: PreviewPen(dialogId, PreviewBackground, Long(dialogId, W_BgPen)); break;
            case W_TopOverride:
            case W_SideOverride:
            case W_BottomOverride:
                // Enables the material three items on, so the side override 33 enables the side
                // material 36; the link box is rechecked as the count of overrides changes.
                Enable(dialogId, int16_t(item + 3), Checked(dialogId, item));
                LinkEnabling(dialogId);
                break;
            case W_TopMaterial:
            case W_SideMaterial:
            case W_BottomMaterial:
                // With linking on, a changed material is copied to the other two.
                if (Checked(dialogId, W_LinkMaterials))
                    for (int16_t other : {W_TopMaterial, W_SideMaterial, W_BottomMaterial})
                        if (other != item) DGSetItemValLong(dialogId, other, Long(dialogId, item));
                break;
            case W_LinkMaterials:
                // Switching linking on copies the top material to side and bottom.
                if (Checked(dialogId, W_LinkMaterials))
                    for (int16_t other : {W_SideMaterial, W_BottomMaterial})
                        DGSetItemValLong(dialogId, other, Long(dialogId, W_TopMaterial));
                break;
            default: break;
        }
    }

    // While a pen control is dragged, its partner edit and the matching preview follow it.
    static void Track(int16_t dialogId, int16_t item, TerrainDialogBlock&) {
        SyncPenPair(dialogId, kSecondLayout, item, true);
        if (item == W_SectionPenControl) PreviewPen(dialogId, PreviewContour, Long(dialogId, item));
        if (item == W_FgPenControl) PreviewPen(dialogId, PreviewForeground, Long(dialogId, item));
        if (item == W_BgPenControl) PreviewPen(dialogId, PreviewBackground, Long(dialogId, item));
    }

    static int16_t Click(int16_t dialogId, int16_t item, TerrainDialogBlock& b) {
        // The wide layout shows no levels, so OK checks the contour's stored levels, and only in
        // modes 2 and 3.
        const auto levelsFall = [&] {
            if (b.mode != 2 && b.mode != 3) return false;
            const ContourLineSettings& c = *b.contour;
            return !TerrainLevelsRise(c.useAverage != 0, c.useAverage2 != 0, c.maxDepth, c.average2, c.average,
                                      c.minDepth);
        };
        int16_t answer = 0;
        // Its result is not needed: for any item other than OK or Cancel the answer stays 0.
        ClickOKOrCancel(dialogId, item, b, W_Layer, levelsFall, answer);
        return answer;
    }

    static void Close(int16_t dialogId, int16_t item, TerrainDialogBlock& b) {
        if (item != SettingsItemOK) return;
        TerrainSettings& w = b.work;
        // Fill pens are read and stored only when their override is on, so an unchecked override
        // leaves the record's pen as it was.
        const bool fg = Checked(dialogId, W_OverrideFg), bg = Checked(dialogId, W_OverrideBg);
        w.lineType = uint16_t(Long(dialogId, W_LineType));
        w.contourPen = uint16_t(Long(dialogId, W_ContourPen));
        w.ridgePen = uint16_t(Long(dialogId, W_RidgePen));
        w.planTriangles = DGGetCheckedRadio(dialogId, 1) == W_HideTriangles ? 1 : 2;
        w.buildingMaterial = uint16_t(Long(dialogId, W_BuildingMaterial));
        w.penOverride = uint16_t((fg ? 1 : 0) | (bg ? 2 : 0));
        if (fg) w.fillPen = uint16_t(Long(dialogId, W_FgPen));
        if (bg) w.fillBackgroundPen = uint16_t(Long(dialogId, W_BgPen));
        w.fillContourPen = uint16_t(Long(dialogId, W_SectionPen));
        w.topMaterialOverride = Checked(dialogId, W_TopOverride) ? 1 : 0;
        w.sideMaterialOverride = Checked(dialogId, W_SideOverride) ? 1 : 0;
        w.bottomMaterialOverride = Checked(dialogId, W_BottomOverride) ? 1 : 0;
        w.topMaterial = uint16_t(Long(dialogId, W_TopMaterial));
        w.sideMaterial = uint16_t(Long(dialogId, W_SideMaterial));
        w.bottomMaterial = uint16_t(Long(dialogId, W_BottomMaterial));
        w.modelTriangles = DGGetCheckedRadio(dialogId, 2) == W_Hide3D ? 1 : 0;
        w.layer = uint16_t(Long(dialogId, W_Layer));
        w.name = NameOf(dialogId, W_Name);
        for (int16_t id :
             {Id::lineType, Id::contourPen, Id::ridgePen, Id::planTriangles, Id::buildingMaterial, Id::penOverride})
            Put(b, id);
        if (fg) Put(b, Id::fillPen);
        if (bg) Put(b, Id::fillBackgroundPen);
        for (int16_t id :
             {Id::fillContourPen, Id::topMaterialOverride, Id::sideMaterialOverride, Id::bottomMaterialOverride,
              Id::topMaterial, Id::sideMaterial, Id::bottomMaterial, Id::modelTriangles, Id::layer})
            Put(b, id);
        PutName(b);
        // The offset counts as changed only when it moves by at least the value tolerance; the new
        // value stays in the block with its flag.
        const double offset = DGGetItemValDouble(dialogId, W_Offset);
        if (std::fabs(offset - b.verticalOffset) >= Tolerance::ValueChange) {
            b.verticalOffset = offset;
            b.verticalOffsetChanged = 1;
        }
    }

    static void Update(int16_t, int16_t item, TerrainDialogBlock&, DGMessageData update) {
        // Only the settings picture is drawn here.
        if (item == SettingsItemPicture) DrawSettingsPicture(update);
    }
};

// Both the record and the contour must be present; the twin open passes its levels as the contour.
bool UsableBlock(const TerrainDialogBlock& b) { return b.record != nullptr && b.contour != nullptr; }

// One layout's callback: its handlers, dispatched for its dialog.
template <typename Layout, int16_t DialogId>
int16_t LayoutCallback(int16_t message, int16_t dialogId, int16_t item, DGUserData userData,
                       DGMessageData messageData) {
    // One static handler table per instantiation, built from the layout's static functions and
    // dispatched for that dialog id.
    static constexpr ModalDialog<TerrainDialogBlock>::Handlers handlers = {
        UsableBlock, Layout::Init, Layout::Click, Layout::Change, Layout::Close, Layout::Track, Layout::Update};
    return ModalDialog<TerrainDialogBlock>::Dispatch(DialogId, handlers, message, dialogId, item, userData,
                                                     messageData);
}

}  // namespace

// The levels must fall strictly over the bands in use. With the third band off, only highest >
// lowest is needed; with the third on and the second off, lowest < third < highest; with both on,
// lowest < third < second < highest. Both bands on with 30, 20, 10, 0 passes, while 30, 10, 20, 0
// fails all three terms.
bool TerrainLevelsRise(bool thirdBand, bool secondBand, double highest, double second, double third, double lowest) {
    return (!thirdBand && highest > lowest) || (!secondBand && third > lowest && highest > third) ||
        (third > lowest && second > third && highest > second);
}

DialogAnswer OpenTerrainSettingsDialog(TerrainDialogBlock& block, TerrainSettings& record, const TerrainSettings& start,
                                       ContourLineSettings& contour, int16_t mode, int32_t value, double lowest,
                                       double highest, int16_t option) {
    // Points the block at the record and contour that OK writes to, and clears all change flags so
    // that only this run's changes are flagged.
    block.record = &record;
    block.contour = &contour;
    block.mode = mode;
    block.value = value;
    for (uint8_t& f : block.changed) f = 0;
    for (uint8_t& f : block.contourChanged) f = 0;
    Assign(block.work, start);
    // The range and the option mean something only in modes with levels (and the option only in
    // mode 3); otherwise they are zeroed.
    block.lowest = mode >= 1 ? lowest : 0.0;
    block.highest = mode >= 1 ? highest : 0.0;
    block.option = mode == 3 ? option : 0;
    // The swatches start from the contour's four colour points, and the contour working copy is
    // taken whole.
    for (int k = 0; k < 4; ++k) block.colours[k] = contour.GetPoint(int16_t(DepthColour + k));
    block.contourWork = contour;
    // Cleared so that a switch is reported only when this run asks for one.
    block.layoutSwitch = 0;
    // Confirmed only when the dialog ends with OK; Cancel and the layout button both give an
    // unconfirmed answer, told apart by layoutSwitch.
    return ConfirmedIf(ModalDialog<TerrainDialogBlock>::Run(TerrainSettingsDialogId,
                                                            LayoutCallback<First, TerrainSettingsDialogId>,
                                                            block) == SettingsItemOK);
}

DialogAnswer OpenTerrainSettingsDialogTwin(TerrainDialogBlock& block, TerrainSettings& record,
                                           const TerrainSettings& start, const ContourLineSettings& levels,
                                           int16_t mode, int32_t value) {
    block.record = &record;
    block.contour = const_cast<ContourLineSettings*>(&levels);  // read only: the levels its OK checks
    block.mode = mode;
    block.value = value;
    // contourChanged is not cleared here, since this dialog never writes the contour.
    for (uint8_t& f : block.changed) f = 0;
    Assign(block.work, start);
    // The offset itself is taken as the block already holds it; only its flag is cleared.
    block.verticalOffsetChanged = 0;
    block.layoutSwitch = 0;
    return ConfirmedIf(ModalDialog<TerrainDialogBlock>::Run(TerrainSettingsDialogTwinId,
                                                            LayoutCallback<Second, TerrainSettingsDialogTwinId>,
                                                            block) == SettingsItemOK);
}

void ApplyTerrainSettingsChanges(TerrainDialogBlock& block) {
    // With no contour, nothing is copied.
    if (block.contour == nullptr) return;
    ContourLineSettings& to = *block.contour;
    const ContourLineSettings& from = block.contourWork;
    // Each helper copies one field from the working copy only when it differs, and flags it:
    // shorts compare exactly, reals beyond the value tolerance, and points on any coordinate
    // difference.
    const auto flagShort = [&](int16_t id) {
        if (to.GetShort(id) != from.GetShort(id)) {
            to.SetShort(id, int16_t(from.GetShort(id)));
            block.contourChanged[id] = 1;
        }
    };
    const auto flagDouble = [&](int16_t id) {
        if (std::fabs(to.GetReal(id) - from.GetReal(id)) >= Tolerance::ValueChange) {
            to.SetReal(id, from.GetReal(id));
            block.contourChanged[id] = 1;
        }
    };
    const auto flagPoint = [&](int16_t id) {
        const API_Coord3D a = to.GetPoint(id), b = from.GetPoint(id);
        if (a.x != b.x || a.y != b.y || a.z != b.z) {
            to.SetPoint(id, b);
            block.contourChanged[id] = 1;
        }
    };
    flagShort(ContourId::useAverage2);
    flagShort(ContourId::useAverage);
    // Depths are copied only in modes with levels; the depths and colours of switched-off bands
    // keep the contour's values.
    if (block.mode >= 1) {
        flagDouble(ContourId::maxDepth);
        flagPoint(DepthColour);
        if (from.useAverage2 != 0) {
            flagDouble(ContourId::average2);
            flagPoint(DepthColour + 1);
        }
        if (from.useAverage != 0) {
            flagDouble(ContourId::average);
            flagPoint(DepthColour + 2);
        }
        flagDouble(ContourId::minDepth);
    } else {
        flagPoint(DepthColour);
        if (from.useAverage2 != 0) flagPoint(DepthColour + 1);
        if (from.useAverage != 0) flagPoint(DepthColour + 2);
    }
    // The lowest band's colour is copied in every mode.
    flagPoint(DepthColour + 3);
}
