/*
 * Helpers for settings dialogs that wrap the host's dialog and attribute calls: dialog positions
 * are restored and saved, item images are loaded from the module's own resources, and colours are
 * drawn into user items. Colours travel as 0..1 components and are turned into 16-bit picker
 * values or pen bytes through PickerComponent. Attribute samples first read the attribute from the
 * host and draw nothing when that read fails.
 */
#include "foundation/DialogKit.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/AttributeSamples.hpp"
#include "foundation/ModalDialog.hpp"

#include "UC.hpp"
#include "UniString.hpp"

#include <cstring>

namespace {

const RGBColour Black = {0.0, 0.0, 0.0};
constexpr int32_t ImageLanguageVariant = 32524;
constexpr int32_t ImageLanguage = 32501;

// Maps 0..1 to 0..65535 by truncation: 0.5 gives 32767; zero, negatives and NaN (which fails `c >
// 0.0`) give 0, and 1 or more gives 65535.
uint16_t PickerComponent(double c) {
    if (!(c > 0.0)) return 0;
    return c >= 1.0 ? 65535 : uint16_t(c * 65535.0);
}

// Clears the record before the host fills it; an index of 0 or less is refused without asking the
// host.
bool ReadAttribute(API_AttrTypeID type, int32_t index, API_Attribute& attribute) {
    std::memset(&attribute, 0, sizeof attribute);
    attribute.header.typeID = type;
    attribute.header.index = index;
    return index > 0 && ACAPI_Attribute_Get(&attribute) == NoError;
}

// Both swatch drawers set the list-view kind here, so the caller's drawing record is changed.
void DrawSwatch(UserItemDrawing& drawing, const RGBColour& colour, const DG::Rect& rect) {
    drawing.kind = DrawingKindListView;
    FillUserItemRect(drawing, rect, colour, Black, 1);
}

}  // namespace

void RestoreDialogPosition(const DialogPosition& position) {
    if (position.x == 0 && position.y == 0) return;
    DGSetDialogClientPosition(int16_t(position.dialogId), position.x, position.y);
}

void SaveDialogPosition(DialogPosition& position) {
    int32_t x = 0;
    int32_t y = 0;
    // A failed read keeps the last saved place; a read place is narrowed to 16 bits.
    if (!DGGetDialogClientPosition(int16_t(position.dialogId), &x, &y)) return;
    position.x = int16_t(x);
    position.y = int16_t(y);
}

void SetItemImageFromResource(int16_t dialogId, int16_t item, int32_t resourceId) {
    DGSetItemImage(dialogId, item, DG::Image(ACAPI_GetOwnResModule(), resourceId));
}

void SetLanguageImage(int16_t dialogId, int16_t item) {
    // Either host-language flag being set chooses the variant picture.
    const bool variant = HostLanguageNOR != 0 || HostLanguageAUT != 0;
    SetItemImageFromResource(dialogId, item, variant ? ImageLanguageVariant : ImageLanguage);
}

void DrawColourSwatchItem(UserItemDrawing& drawing, const RGBColour& colour, const DG::Rect* rect) {
    if (drawing.update == nullptr) return;
    const DGUserUpdateData& u = *drawing.update;
    DrawSwatch(drawing, colour, rect != nullptr ? *rect : DG::Rect{0, 0, u.right - u.left, u.bottom - u.top});
}

void DrawColourSwatchListCell(UserItemDrawing& drawing, const RGBColour& colour, const DG::Rect* rect) {
    if (drawing.update == nullptr) return;
    const DGUserUpdateData& u = *drawing.update;
    DrawSwatch(drawing, colour, rect != nullptr ? *rect : DG::Rect{0, 0, u.right - u.left - 1, u.bottom - u.top - 1});
}

void DrawAttributeSampleItem(const UserItemDrawing& drawing, int32_t index, API_AttrTypeID type, const DG::Rect* rect) {
    API_Attribute attribute;
    if (drawing.update == nullptr || !ReadAttribute(type, index, attribute)) return;
    if (type == API_PenID) {
        // A copy, since the swatch drawer sets the drawing's kind and this drawing is const.
        UserItemDrawing swatch = drawing;
        const RGBColour colour = {attribute.pen.red, attribute.pen.green, attribute.pen.blue};
        DrawColourSwatchItem(swatch, colour, rect);
    } else if (type == API_LinetypeID || type == API_FilltypeID) {
        DrawLineFillSampleItem(drawing, attribute, type, rect);
    }
}

void DrawLineFillSampleItem(const UserItemDrawing& drawing, const API_Attribute& attribute, API_AttrTypeID type,
                            const DG::Rect* rect) {
    const HostRGB black = {0, 0, 0};
    const HostRGB white = {65535, 65535, 65535};
    if (type == API_LinetypeID)
        DrawPatternSampleBody(drawing, attribute.header.index, black, rect);
    else if (type == API_FilltypeID)
        DrawPatternSample(drawing, attribute.filltype.bitPat, black, black, white, rect);
}

// 1.0 gives 65535 >> 8 = 255; 0.5 gives 32767 >> 8 = 127.
uint8_t PenComponent(double component) { return uint8_t(uint32_t(PickerComponent(component)) >> 8); }

void SetPenColourControl(int16_t dialogId, int16_t item, int32_t penIndex, int32_t mode) {
    if (penIndex == -1 || mode < 0 || mode > 2) return;
    // The control's type for each mode, indexed by `mode` (0 to 2).
    static const int16_t controlType[] = {2, 0, 1};
    // Pen 0 starts from black, or white in mode 2, and no attribute is read for it.
    uint8_t r = mode == 2 ? 255 : 0;
    uint8_t g = r;
    uint8_t b = r;
    if (penIndex != 0) {
        API_Attribute pen;
        if (!ReadAttribute(API_PenID, penIndex, pen)) return;
        r = PenComponent(pen.pen.red);
        g = PenComponent(pen.pen.green);
        b = PenComponent(pen.pen.blue);
    }
    // The control takes 16-bit components: the byte repeated keeps 255 at full.
    const DGColorRec colour = {uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
    UC257SetColor(dialogId, item, controlType[mode], colour);
}

bool PickColour(RGBColour& colour, const char* title) {
    // The current colour seeds the picker; a result other than 1 leaves `colour` untouched.
    DGColorRec rec = {PickerComponent(colour.red), PickerComponent(colour.green), PickerComponent(colour.blue)};
    if (DGGetColor(title != nullptr ? GS::UniString(title) : GS::UniString(), &rec) != 1) return false;
    // Back to 0..1: 32767 gives about 0.49999, so a colour can shift slightly through the picker.
    colour = {rec.red / 65535.0, rec.green / 65535.0, rec.blue / 65535.0};
    return true;
}
