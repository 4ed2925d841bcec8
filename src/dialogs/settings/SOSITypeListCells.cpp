/*
 * Helpers for a list of rows in a dialog: text for numbers, pens and names, row background
 * colours, testing a click against a tab column, and pen and line-type samples drawn centred in a
 * list cell. The drawing helpers pass a centred rectangle to the shared attribute-sample drawer;
 * the others act on the SOSITypeList item of the given dialog.
 */
#include "dialogs/settings/SOSITypeListCells.hpp"

#include "dialogs/settings/DialogTexts.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"

#include "APIDefs.hpp"
#include "APISelectors.hpp"

#include <cstdio>

namespace {

// Integer centring inside the update bounds: left 10, right 50 and width 16 give (60 - 16) / 2 =
// 22, so the rectangle spans 22 to 38; an odd leftover unit rounds down for positive coordinates.
DG::Rect Centred(const DGUserUpdateData& u, int32_t width, int32_t height) {
    const int32_t left = (u.left + u.right - width) / 2, top = (u.top + u.bottom - height) / 2;
    return DG::Rect{left, top, left + width, top + height};
}
}  // namespace

GS::UniString SOSIValueText(double value) {
    char text[64];
    // Always six decimals, so 1.5 becomes "1.500000".
    std::snprintf(text, sizeof text, "%.6f", value);
    return GS::UniString(text);
}

GS::UniString SOSIPenText(int32_t pen) {
    QV_String text;
    text.FromLong(pen);
    return Uni(text);
}

GS::UniString SOSINameText(const QV_String& name) { return Uni(name); }

void SetSOSIRowColour(int16_t dialogId, int32_t listRow, const SOSIOType& row, bool markDekTeig, bool markTerrain) {
    DGColorRec colour = {65535, 65535, 65535};
    // The DekTeig test comes first, so a DekTeig row that also has a terrain feature turns red,
    // not grey; a row matching neither case is set back to white.
    if (markDekTeig && row.name == QV_String("DekTeig"))
        colour = DGColorRec{65535, 0, 0};
    else if (markTerrain && row.terrainFeature != 0)
        colour = DGColorRec{60000, 60000, 60000};
    DGListSetItemBackgroundColor(dialogId, SOSITypeList, listRow, colour);
}

bool SOSIClickInColumn(int16_t dialogId, int16_t column) {
    DGMousePosData mouse = {};
    DGGetMousePosition(dialogId, &mouse);
    int32_t begin = 0, end = 0;
    // Only the horizontal position is tested, with both tab edges inclusive; if the tab-field
    // query fails, the click counts as a miss.
    return DGListGetTabFieldData(dialogId, SOSITypeList, column, &begin, &end) && mouse.h >= begin && mouse.h <= end;
}

void DrawSOSIPenCell(const DGUserUpdateData& update, int32_t pen) {
    const UserItemDrawing drawing{&update, DrawingKindListView};
    const DG::Rect rect = Centred(update, 16, 16);
    DrawAttributeSampleItem(drawing, pen, API_PenID, &rect);
}

void DrawSOSILineTypeCell(const DGUserUpdateData& update, int32_t lineType) {
    const UserItemDrawing drawing{&update, DrawingKindListView};
    // Line samples fill the cell width less 4, leaving 2 each side, at a fixed height of 12.
    const DG::Rect rect = Centred(update, update.right - update.left - 4, 12);
    DrawAttributeSampleItem(drawing, lineType, API_LinetypeID, &rect);
}

void BindSOSIControl(int16_t dialogId, int16_t item, uint32_t type) {
    API_UserControlBinding binding = {type, dialogId, item};
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
}

void SetSOSILanguageImage(int16_t dialogId) { SetLanguageImage(dialogId, 5); }
