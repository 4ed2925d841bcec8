#pragma once
// Small item steps the settings dialogs share: a group of items enabled or disabled together, the strip width of
// the line-drawn earthworks and their reference-line radios.
#include "foundation/DialogKit.hpp"

#include "DG.hpp"

#include <cstdint>
#include <initializer_list>

inline void EnableItems(int16_t dialogId, bool enable, std::initializer_list<int16_t> items) {
    for (int16_t item : items) enable ? DGEnableItem(dialogId, item) : DGDisableItem(dialogId, item);
}

// The strip width's edit and its picture, greyed where the width cannot be edited.
struct WidthItems {
    int16_t picture, edit;
    int32_t greyedImage;
};

inline void ShowWidth(int16_t dialogId, const WidthItems& items, double width, bool editable) {
    DGSetItemValDouble(dialogId, items.edit, width);
    if (!editable) SetItemImageFromResource(dialogId, items.picture, items.greyedImage);
    EnableItems(dialogId, editable, {items.edit});
}

// Where the drawn line lies on the strip: 1 right of it, 2 on its axis, 3 left of it, one radio each.
struct ReferenceLineRadios {
    int16_t group, right, axis, left;
};

inline void ShowReferenceLine(int16_t dialogId, const ReferenceLineRadios& radios, int16_t line, bool enabled) {
    DGSelectRadio(dialogId, line == 1 ? radios.right : line == 2 ? radios.axis : radios.left);
    EnableItems(dialogId, enabled, {radios.right, radios.axis, radios.left});
}

inline int16_t CheckedReferenceLine(int16_t dialogId, const ReferenceLineRadios& radios) {
    const int16_t radio = DGGetCheckedRadio(dialogId, radios.group);
    return radio == radios.right ? 1 : radio == radios.axis ? 2 : 3;
}
