/*
 * Runs the tree settings dialog in either of two layouts through the shared settings frame. It
 * adds trunk and leaf style popups with previews of their library parts, linked angle, branch and
 * level limits, a button into the 2D symbol dialog, and load and save of settings parts.
 * TreeDialogBlock wraps the frame block with the part indexes the previews draw. Init fills the
 * popups before showing values, Change keeps paired edits and the working copy in step, and Click
 * and Close read all items back through ReadFrame. On OK the changed flags of every field go to
 * the caller.
 */
#include "dialogs/settings/TreeSettingsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/TableFieldItems.hpp"

#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "dialogs/settings/Tree2DSettingsDialog.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/DialogPicture.hpp"
#include "elements/LibPartSections.hpp"
#include "foundation/Language.hpp"
#include "foundation/Pictures.hpp"
#include "siteobjects/TreeSettingsParts.hpp"

#include "APIDefs.hpp"
#include "WinGdi.hpp"

namespace {

using Frame = SettingsDialog<TreeSettings>;

// frame must stay the first member, because ReadFrame casts a reference to it back into the whole
// block.
struct TreeDialogBlock {
    SettingsDialogBlock<TreeSettings> frame;
    // -1 draws nothing, since DrawPartPreview needs an index of at least 1.
    int32_t trunkPicture = -1;  // library-part indexes of the previews
    int32_t leafPicture = -1;
};

const SettingsRecordAccess<TreeSettings>& Access = TableRecordAccess<TreeSettings, true>;

// Items of one layout beyond the frame's table.
struct TreeItems {
    int16_t height, angle, branches, branches2, levels, levels2;
    int16_t trunkPopup, leafPopup, trunkName, leafName, trunkButton, leafButton, trunkPreview, leafPreview;
    int16_t symbolPicture, button2D, load, save, layer;
};
// Item numbers in TreeItems' field order for each layout. FirstIds serves the layout whose first
// flag is set.
const TreeItems FirstIds = {8, 10, 20, 19, 26, 25, 31, 32, 33, 34, 35, 36, 38, 39, 48, 49, 54, 55, 58};
const TreeItems SecondIds = {8, 10, 19, 18, 24, 23, 28, 29, 30, 31, 32, 33, 35, 36, 43, 44, 48, 49, 51};

// The angle is in degrees in the record, so it is a plain real edit here.

constexpr int16_t TreeTitle = 24;
const SettingsLayout First = TableLayout<TreeSettings, 0>(TreeTitle, {59, 58});
const SettingsLayout Second = TableLayout<TreeSettings, 1>(TreeTitle, {52, 51});

constexpr int32_t T = GeneralTableBase;
const SettingsLabel FirstLabels[] = {{5, T, 113},  {11, T, 114}, {15, T, 115}, {21, T, 116}, {27, T, 145},
                                     {29, T, 155}, {30, T, 156}, {37, T, 154}, {40, T, 117}, {42, T, 155},
                                     {44, T, 156}, {46, T, 118}, {50, T, 157}, {54, T, 158}, {55, T, 159}};
const SettingsLabel SecondLabels[] = {{6, T, 113},  {11, T, 114}, {15, T, 115}, {20, T, 116}, {25, T, 145},
                                      {26, T, 155}, {27, T, 156}, {34, T, 154}, {37, T, 117}, {38, T, 155},
                                      {40, T, 156}, {42, T, 118}, {45, T, 157}, {48, T, 158}, {49, T, 159}};

// The symbol picture is this resource id plus symbolType, so symbolType 2 shows image 32662.
constexpr int32_t SymbolImageBase = 32660;
// Leaf popup entry for a custom part. Entries 1 to 4 are built-in styles 0 to 3.
constexpr int32_t LeafCustomEntry = 5;
// Entry the conical form switches the leaf popup to. Its built-in part is SS_Leaves_02, the name
// Change writes beside it.
constexpr int32_t LeafStyle2Entry = 3;

// The preview of a trunk or leaf part: the bitmap of its picture section, stretched over the item.
bool DrawPartPreview(const DGUserUpdateData* update, int32_t index) {
    if (update == nullptr || index < 1) return false;
    QV_LibPartSection section;
    GSErrCode err = NoError;
    // Only the part's PICT section is drawn. A part without one, or with no content, draws nothing
    // and returns false.
    if (!LibPartSection_Load(index, API_Selector("PICT"), section, err) || section.content == nullptr) return false;
    // Absolute sizes, so a rectangle given in either direction works. An item with left 10, right
    // 110, top 0 and bottom 50 gives a rect ending at 49 and 99.
    const int32_t width = update->right > update->left ? update->right - update->left : update->left - update->right;
    const int32_t height = update->bottom > update->top ? update->bottom - update->top : update->top - update->bottom;
    const PictureRect rect = {0, 0, int16_t(height > 0 ? height - 1 : 0), int16_t(width > 0 ? width - 1 : 0)};
    PictureRecord picture;
    picture.format = PictureFormat_Bitmap;
    picture.data = section.content;
    return DrawDibPicture(DeviceContextOf(update->drawContext), rect, picture);
}

const TreeItems& Ids(const TreeDialogBlock& block) { return block.frame.layout->first ? FirstIds : SecondIds; }

QV_String ItemText(int16_t dialogId, int16_t item) {
    const GS::UniString text = DGGetItemText(dialogId, item);
    QV_String value;
    value.AppendWide(text.ToUStr(), text.GetLength());
    return value;
}

void FillPopup(int16_t dialogId, int16_t item, std::initializer_list<int32_t> entries) {
    // Entries are cleared first, so refilling never duplicates them. The n-th value of entries
    // becomes popup entry n.
    DGPopUpDeleteItem(dialogId, item, DG_ALL_ITEMS);
    int32_t pos = 1;
    for (int32_t entry : entries) {
        QV_String text;
        GetResString(text, GeneralTableBase + LanguageIndex, entry);
        DGPopUpInsertItem(dialogId, item, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, item, pos++, Uni(text));
    }
}

// The part's index by name, cut at its last "."; -1 when absent.
int32_t TemplateIndex(const QV_String& name) { return name.GetLength() > 0 ? FindLibPartIndex(name, 4) : -1; }

// The template of the style popup's entry: its name shown, its part found for the preview.
void FillTemplate(int16_t dialogId, TreeDialogBlock& block, bool trunk) {
    const TreeItems& ids = Ids(block);
    const int16_t popup = trunk ? ids.trunkPopup : ids.leafPopup;
    const int16_t button = trunk ? ids.trunkButton : ids.leafButton;
    // The browse button is disabled first and enabled only on the custom branch below, so it is
    // active just when a custom part applies.
    DGDisableItem(dialogId, button);
    const int32_t entry = DGPopUpGetSelected(dialogId, popup);
    static const char* const trunks[] = {"SS_Trunk_01", "SS_Trunk_02", "SS_Trunk_03"};
    static const char* const leaves[] = {"SS_Leaves_00", "SS_Leaves_01", "SS_Leaves_02", "SS_Leaves_01"};
    QV_String name;
    const int32_t builtIn = trunk ? 3 : 4;
    // Trunk entries 1-3 and leaf entries 1-4 are built in. Any other entry, including 0 when
    // nothing is selected, takes the custom name from the working copy.
    if (entry >= 1 && entry <= builtIn) {
        name = QV_String(trunk ? trunks[entry - 1] : leaves[entry - 1]);
    } else {
        name = trunk ? block.frame.work.customTrunk : block.frame.work.customLeaves;
        DGEnableItem(dialogId, button);
    }
    DGSetItemText(dialogId, trunk ? ids.trunkName : ids.leafName, Uni(name));
    (trunk ? block.trunkPicture : block.leafPicture) = TemplateIndex(name);
    DGRedrawItem(dialogId, trunk ? ids.trunkPreview : ids.leafPreview);
}

void ShowStyles(int16_t dialogId, TreeDialogBlock& block) {
    const TreeItems& ids = Ids(block);
    const TreeSettings& w = block.frame.work;
    // trunkStyle is stored as the popup entry itself, while leafStyle is zero-based with -1 for
    // custom. leafStyle 2 selects entry 3, and -1 selects entry 5.
    DGPopUpSelectItem(dialogId, ids.trunkPopup, w.trunkStyle);
    DGPopUpSelectItem(dialogId, ids.leafPopup, w.leafStyle < 0 ? LeafCustomEntry : w.leafStyle + 1);
    SetItemImageFromResource(dialogId, ids.symbolPicture, SymbolImageBase + w.symbolType);
    // The conical form always has two levels.
    if (w.angle < 0.0) {
        // Only the level edits are set here; the working copy's levels stay as they were read.
        DGSetItemValLong(dialogId, ids.levels, 2);
        DGSetItemValLong(dialogId, ids.levels2, 2);
    }
    // Filling both templates also sets the preview part indexes and redraws both previews.
    FillTemplate(dialogId, block, true);
    FillTemplate(dialogId, block, false);
}

void Init(int16_t dialogId, TreeDialogBlock& block) {
    SettingsDialogBlock<TreeSettings>& f = block.frame;
    InitLabelledLayout(dialogId, *f.layout, f.head, FirstLabels, SecondLabels);
    QV_String title;
    // Set after InitLabelledLayout, so this is the last title applied.
    DGSetDialogTitle(dialogId, Uni(GetResString(title, GeneralTableBase + LanguageIndex, 157)));
    const TreeItems& ids = Ids(block);
    // The popups are filled before ShowStyles, which selects entries in them. The last entry (text
    // 149) is the custom one in both.
    FillPopup(dialogId, ids.trunkPopup, {146, 147, 148, 149});
    FillPopup(dialogId, ids.leafPopup, {150, 151, 152, 153, 149});
    Frame::ShowValues(dialogId, f);
    ShowStyles(dialogId, block);
    FinishSettingsLayoutInit(dialogId, *f.layout, f.head);
}

// The items into the working copy; the custom names only for the custom styles.
void ReadItems(int16_t dialogId, TreeDialogBlock& block) {
    Frame::ReadValues(dialogId, block.frame);
    const TreeItems& ids = Ids(block);
    TreeSettings& w = block.frame.work;
    w.trunkStyle = int16_t(DGPopUpGetSelected(dialogId, ids.trunkPopup));
    const int32_t leaf = DGPopUpGetSelected(dialogId, ids.leafPopup);
    // Leaf entries 1-4 map to styles 0-3. Entry 5 or no selection stores -1, the custom style, so
    // entry 3 gives 2.
    w.leafStyle = int16_t(leaf >= 1 && leaf < LeafCustomEntry ? leaf - 1 : -1);
    // Custom names are read only for custom styles, so a built-in part's name shown in the item
    // never overwrites the stored custom name.
    if (w.trunkStyle == 4) w.customTrunk = ItemText(dialogId, ids.trunkName);
    if (w.leafStyle == -1) w.customLeaves = ItemText(dialogId, ids.leafName);
}
void ReadFrame(int16_t dialogId, SettingsDialogBlock<TreeSettings>& frame) {
    // Adapter for the frame's ClickReading and CloseReading, which hand over only the frame block.
    ReadItems(dialogId, reinterpret_cast<TreeDialogBlock&>(frame));
}

void SetPair(int16_t dialogId, int16_t a, int16_t b, int32_t value) {
    DGSetItemValLong(dialogId, a, value);
    DGSetItemValLong(dialogId, b, value);
}

void Change(int16_t dialogId, int16_t item, TreeDialogBlock& block) {
    const TreeItems& ids = Ids(block);
    TreeSettings& w = block.frame.work;
    // Read before the branches below, so the level and branch cases can tell whether the current
    // angle is the conical (negative) form.
    const double angle = DGGetItemValDouble(dialogId, ids.angle);
    if (item == ids.angle) {
        // 10 is raised to 20 and -5 to -15. The edit is rewritten only when the value changed.
        const double clamped = ClampTreeAngle(angle);
        if (clamped != angle) DGSetItemValDouble(dialogId, ids.angle, clamped);
        if (angle < 0.0) {
            // Conical form: both level edits become 2, both branch edits 7, and the leaf popup and
            // name go to the built-in SS_Leaves_02. The working copy gets the counts at once and
            // the leaf style at the next read.
            SetPair(dialogId, ids.levels, ids.levels2, 2);
            SetPair(dialogId, ids.branches, ids.branches2, 7);
            w.levels = w.levels2 = 2;
            w.branches = w.branches2 = 7;
            DGPopUpSelectItem(dialogId, ids.leafPopup, LeafStyle2Entry);
            DGSetItemText(dialogId, ids.leafName, GS::UniString("SS_Leaves_02"));
        }
    } else if (item == ids.branches || item == ids.branches2) {
        const int32_t b = DGGetItemValLong(dialogId, item);
        SetPair(dialogId, ids.branches, ids.branches2, b);
        w.branches = w.branches2 = b;
        // Levels are capped against the new branch count, so branches 8 with levels 4 gives levels
        // 2.
        const int32_t levels = CapTreeLevels(b, DGGetItemValLong(dialogId, ids.levels));
        SetPair(dialogId, ids.levels, ids.levels2, levels);
        w.levels = w.levels2 = levels;
    } else if (item == ids.levels || item == ids.levels2) {
        // In the conical form any typed level count is put back to 2, and the branches are left as
        // they are.
        const int32_t c = angle < 0.0 ? 2 : DGGetItemValLong(dialogId, item);
        SetPair(dialogId, ids.levels, ids.levels2, c);
        w.levels = w.levels2 = c;
        if (angle >= 0.0) {
            // Branches are capped against the new level count, so levels 4 with branches 6 gives
            // branches 4.
            const int32_t b = CapTreeBranches(c, DGGetItemValLong(dialogId, ids.branches));
            SetPair(dialogId, ids.branches, ids.branches2, b);
            w.branches = w.branches2 = b;
        }
    } else if (item == ids.trunkPopup) {
        FillTemplate(dialogId, block, true);
    } else if (item == ids.leafPopup) {
        FillTemplate(dialogId, block, false);
    }
}

int16_t Click(int16_t dialogId, int16_t item, TreeDialogBlock& block) {
    const TreeItems& ids = Ids(block);
    TreeSettings& w = block.frame.work;
    if (item == ids.trunkButton || item == ids.leafButton) {
        const bool trunk = item == ids.trunkButton;
        QV_String name = trunk ? w.customTrunk : w.customLeaves;
        int32_t index = -1;
        // The chooser starts from the stored custom name. If it returns false, nothing changes.
        if (ChooseCustomTreePart(trunk, name, index)) {
            (trunk ? w.customTrunk : w.customLeaves) = name;
            DGSetItemText(dialogId, trunk ? ids.trunkName : ids.leafName, Uni(name));
            (trunk ? block.trunkPicture : block.leafPicture) = index;
            DGRedrawItem(dialogId, trunk ? ids.trunkPreview : ids.leafPreview);
        }
        return 0;
    }
    if (item == ids.button2D) {
        // The 2D dialog edits the same working copy and changed flags. The symbol picture is
        // refreshed whatever its answer, since symbolType may have changed.
        EditTree2DSettings(w, block.frame.changed, block.frame.head.mode);
        SetItemImageFromResource(dialogId, ids.symbolPicture, SymbolImageBase + w.symbolType);
        return 0;
    }
    if (item == ids.load) {
        // A loaded part replaces the working copy's values, so the table and the style items are
        // shown again.
        if (LoadTreeSettingsPart(w)) {
            Frame::ShowValues(dialogId, block.frame);
            ShowStyles(dialogId, block);
        }
        return 0;
    }
    if (item == ids.save) {
        // Items are read first, so the saved part holds what is on screen rather than the last
        // values read.
        ReadItems(dialogId, block);
        SaveTreeSettingsPart(w);
        return 0;
    }
    // Every other item goes to the frame, which reads all items through ReadFrame first.
    return Frame::ClickReading<ReadFrame>(dialogId, item, block.frame);
}

void Close(int16_t dialogId, int16_t item, TreeDialogBlock& block) {
    Frame::CloseReading<ReadFrame>(dialogId, item, block.frame);
}

void Update(int16_t dialogId, int16_t item, TreeDialogBlock& block, DGMessageData data) {
    const TreeItems& ids = Ids(block);
    const auto* update = reinterpret_cast<const DGUserUpdateData*>(data);
    // Previews are drawn before the frame's own update handling, and each is drawn only for its
    // own item.
    if (item == ids.trunkPreview) DrawPartPreview(update, block.trunkPicture);
    if (item == ids.leafPreview) DrawPartPreview(update, block.leafPicture);
    Frame::Update(dialogId, item, block.frame, data);
}

void Track(int16_t dialogId, int16_t item, TreeDialogBlock& block) { Frame::Track(dialogId, item, block.frame); }

bool Usable(const TreeDialogBlock& block) { return Frame::Usable(block.frame); }

constexpr ModalDialog<TreeDialogBlock>::Handlers Table = {Usable, Init, Click, Change, Close, Track, Update};

int16_t FirstCallback(int16_t message, int16_t dialogId, int16_t item, DGUserData userData, DGMessageData data) {
    return ModalDialog<TreeDialogBlock>::Dispatch(First.resourceId, Table, message, dialogId, item, userData, data);
}
int16_t SecondCallback(int16_t message, int16_t dialogId, int16_t item, DGUserData userData, DGMessageData data) {
    return ModalDialog<TreeDialogBlock>::Dispatch(Second.resourceId, Table, message, dialogId, item, userData, data);
}

}  // namespace

double ClampTreeAngle(double angle) {
    // Negative angles are the conical form. Values in (-15, 0) become -15 and values in [0, 20)
    // become 20; others such as -30 or 45 pass unchanged.
    if (angle < 0.0 && angle > -15.0) return -15.0;
    if (angle >= 0.0 && angle < 20.0) return 20.0;
    return angle;
}

int32_t CapTreeLevels(int32_t branches, int32_t levels) {
    // Highest level count per branch count: 4 branches allow 4 levels, 5-7 allow 3, and 8-9 allow
    // 2. Other counts, such as 3 or 10, are not capped.
    if (branches == 4 && levels >= 5) return 4;
    if (branches >= 5 && branches <= 7 && levels >= 4) return 3;
    if ((branches == 8 || branches == 9) && levels >= 3) return 2;
    return levels;
}

int32_t CapTreeBranches(int32_t levels, int32_t branches) {
    // The reverse limit: 3 levels allow 7 branches, 4 allow 4, and 5 allow 3. Other level counts
    // leave branches alone, so levels 5 with branches 6 gives 3.
    if (levels == 3 && branches >= 8) return 7;
    if (levels == 4 && branches >= 5) return 4;
    if (levels == 5 && branches >= 4) return 3;
    return branches;
}

DialogAnswer RunTreeSettingsDialogs(TreeSettings& record, TreeChangeFlags& flags, SettingsMode mode) {
    // The record changes only at OK, so a Cancel after a layout switch leaves it as it was; the flags are those
    // of every field the confirmed copy differs in, whichever layout it was edited in.
    TreeDialogBlock block;
    const DialogAnswer answer =
        Frame::Run(block.frame, record, First, Second, Access, mode, FirstCallback, SecondCallback);
    if (answer == DialogAnswer::Confirmed)
        for (int16_t i = 0; i < TreeSettings::FieldCount; ++i) flags.flag[i] = block.frame.changed[i];
    return answer;
}
