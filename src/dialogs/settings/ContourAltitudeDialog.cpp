/*
 * Runs the contour altitude dialog on the settings frame. Each layout has a field table that ties
 * dialog items to record field ids. The access table reads and writes those ids: the altitude as a
 * double, and the two pens, the line type and the layer as longs. Init adds the translated labels
 * of whichever layout is open. The run clears the five apply flags and copies the frame's changed
 * flags only when the dialog is confirmed.
 */
#include "dialogs/settings/ContourAltitudeDialog.hpp"

#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "foundation/Language.hpp"

#include <cstring>

namespace {
// Field ids are the apply flags' order: 0 altitude, 1 points pen, 2 constraint pen, 3 line type, 4 layer.
int32_t GetLong(const ContourAltitudeSettings& r, int16_t id) {
    // Id 0, the altitude, is a double and reads 0 through this long getter; the double accessor
    // serves it.
    switch (id) {
        case 1: return r.pointPen;
        case 2: return r.constraintPen;
        case 3: return r.constraintLineType;
        case 4: return r.layer;
        default: return 0;
    }
}
void SetLong(ContourAltitudeSettings& r, int16_t id, int32_t v) {
    switch (id) {
        // Narrowed to the record's 16-bit fields on the way in.
        case 1: r.pointPen = int16_t(v); break;
        case 2: r.constraintPen = int16_t(v); break;
        case 3: r.constraintLineType = int16_t(v); break;
        case 4: r.layer = int16_t(v); break;
        default: break;
    }
}

// The order is long get and set, double get and set, then string get and set. This record has no
// text field, so strings read empty and writes to them are dropped.
const SettingsRecordAccess<ContourAltitudeSettings> Access = {
    GetLong,
    SetLong,
    [](const ContourAltitudeSettings& r, int16_t id) { return id == 0 ? r.altitude : 0.0; },
    [](ContourAltitudeSettings& r, int16_t id, double v) {
        if (id == 0) r.altitude = v;
    },
    [](const ContourAltitudeSettings&, int16_t) { return QV_String(); },
    [](ContourAltitudeSettings&, int16_t, const QV_String&) {},
};

constexpr FieldItemKind UC = FieldItemKind::UserControl;
constexpr FieldItemKind Pen = FieldItemKind::PenPair;
// Each row gives the item, the field id and the kind. The fourth value is the paired number item
// for a pen, and the fifth is the user control type for a user-control row. The second layout
// differs only in its item numbers.
const FieldItem FirstItems[] = {{8, 0, FieldItemKind::Double, 0, 0},
                                {12, 1, Pen, 13, 0},
                                {17, 2, Pen, 18, 0},
                                {19, 3, UC, 0, 21},
                                {22, 4, UC, 0, 18}};
const FieldItem SecondItems[] = {{8, 0, FieldItemKind::Double, 0, 0},
                                 {11, 1, Pen, 12, 0},
                                 {15, 2, Pen, 16, 0},
                                 {17, 3, UC, 0, 21},
                                 {20, 4, UC, 0, 18}};
// The fields are dialog id, first-layout flag, title index, layout button, layer item, field table
// and row count.
const SettingsLayout First = {32566, true, 8, 23, 22, FirstItems, 5};
const SettingsLayout Second = {32507, false, 8, 21, 20, SecondItems, 5};

// "Contour Line altitudes", "Altitude:", "Points" and "Constraints", in the user's language.
const SettingsLabel FirstLabels[] = {
    {5, GeneralTableBase, 40}, {7, GeneralTableBase, 43}, {9, GeneralTableBase, 51}, {14, GeneralTableBase, 52}};
// Same four labels as the first layout; only the heading's item moves, from 5 to 6.
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 40}, {7, GeneralTableBase, 43}, {9, GeneralTableBase, 51}, {13, GeneralTableBase, 52}};

using Frame = SettingsDialog<ContourAltitudeSettings>;

void Init(int16_t dialogId, Frame::Block& block) {
    Frame::Init(dialogId, block);
    // The frame shows the values first; only the labels depend on the layout.
    if (block.layout->first)
        SetSettingsLabels(dialogId, FirstLabels);
    else
        SetSettingsLabels(dialogId, SecondLabels);
}

constexpr ModalDialog<Frame::Block>::Handlers Handlers = {Frame::Usable, Init,         Frame::Click, Frame::Change,
                                                          Frame::Close,  Frame::Track, Frame::Update};

constexpr DGDialCallBack Callback = Frame::CallbackWith<Handlers>;
}  // namespace

DialogAnswer RunContourAltitudeDialog(ContourAltitudeSettings& record, uint8_t flags[5], SettingsMode mode) {
    Frame::Block block;
    const DialogAnswer answer = Frame::Run(block, record, First, Second, Access, mode, Callback, Callback);
    // Cleared even on cancel, so the caller never reads leftover flags; only Confirmed copies the
    // five.
    std::memset(flags, 0, 5);
    if (answer == DialogAnswer::Confirmed) std::memcpy(flags, block.changed, 5);
    return answer;
}
