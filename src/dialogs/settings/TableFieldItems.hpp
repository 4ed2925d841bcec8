#pragma once
// A settings dialog's item table for one layout, made from its record's table (settings/FieldTable.hpp): one
// item per field the layout shows, in the table's order, then the dialog's own items (those bound to values
// beside the record, or a second item of a field), and the frame's accessors of such a record.
#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "foundation/FieldItem.hpp"
#include "settings/FieldTable.hpp"

#include <array>
#include <cstddef>

namespace TableItems {

template <typename Record, int Layout>
constexpr size_t Count() {
    size_t count = 0;
    for (const FieldRow& row : Record::Rows) count += (Layout == 0 ? row.first : row.second).item != 0 ? 1 : 0;
    return count;
}

template <typename Record, int Layout, size_t Total>
constexpr std::array<FieldItem, Total> Make(const FieldItem* extra, size_t extraCount) {
    std::array<FieldItem, Total> items{};
    size_t k = 0;
    for (const FieldRow& row : Record::Rows) {
        const LayoutItem& item = Layout == 0 ? row.first : row.second;
        if (item.item != 0) items[k++] = FieldItem{item.item, row.id, item.kind, item.pairItem, item.control};
    }
    for (size_t e = 0; e < extraCount; ++e) items[k++] = extra[e];
    return items;
}

}  // namespace TableItems

// Layout 0 is the first (compact) layout, 1 the second.
template <typename Record, int Layout, size_t Extra>
constexpr auto TableFieldItems(const FieldItem (&extra)[Extra]) {
    return TableItems::Make<Record, Layout, TableItems::Count<Record, Layout>() + Extra>(extra, Extra);
}

template <typename Record, int Layout, size_t Extra>
constexpr auto TableFieldItems(const std::array<FieldItem, Extra>& extra) {
    return TableItems::Make<Record, Layout, TableItems::Count<Record, Layout>() + Extra>(extra.data(), Extra);
}

template <typename Record, int Layout>
constexpr auto TableFieldItems() {
    return TableItems::Make<Record, Layout, TableItems::Count<Record, Layout>()>(nullptr, 0);
}

// The swatches of a fill control `item`: the colours of the record's 2D pen, fill pen and background pen, in that
// order.
template <typename Record>
constexpr std::array<FieldItem, 3> FillPenColours(int16_t item) {
    return {{{item, Record::Id::pen2D, FieldItemKind::PenColour, 0, 0},
             {item, Record::Id::fillPen, FieldItemKind::PenColour, 0, 1},
             {item, Record::Id::fillBackgroundPen, FieldItemKind::PenColour, 0, 2}}};
}

// Two lists of a dialog's own items, one after the other.
template <size_t A, size_t B>
constexpr std::array<FieldItem, A + B> JoinItems(const std::array<FieldItem, A>& a, const std::array<FieldItem, B>& b) {
    std::array<FieldItem, A + B> joined{};
    for (size_t k = 0; k < A; ++k) joined[k] = a[k];
    for (size_t k = 0; k < B; ++k) joined[A + k] = b[k];
    return joined;
}

// A layout's two frame items: the layout switch (0: the layout does not switch) and the layer. Its size is its
// layout file's.
struct LayoutFrame {
    int16_t layoutButton, layerItem;
};

// Layout `Layout`'s items of a record whose layout shows only its rows, kept for the program's lifetime.
template <typename Record, int Layout>
inline constexpr auto RowItems = TableFieldItems<Record, Layout>();

// Layout `Layout` of a record's settings dialog: its resource is the record's, its items `items` (of static
// storage), by default the rows' alone.
template <typename Record, int Layout, size_t N>
constexpr SettingsLayout TableLayout(int16_t title, const LayoutFrame& frame, const std::array<FieldItem, N>& items) {
    return {Record::DialogLayouts[Layout],
            Layout == 0,
            title,
            frame.layoutButton,
            frame.layerItem,
            items.data(),
            items.size()};
}

template <typename Record, int Layout>
constexpr SettingsLayout TableLayout(int16_t title, const LayoutFrame& frame) {
    return TableLayout<Record, Layout>(title, frame, RowItems<Record, Layout>);
}

// Field `id`'s item in layout `Layout` (0 the first, 1 the second), as its row gives it; an empty item where the
// layout does not show the field. Dialog code names a field's items through this, never by number.
template <typename Record, int Layout>
constexpr LayoutItem ItemOf(int16_t id) {
    for (const FieldRow& row : Record::Rows)
        if (row.id == id) return Layout == 0 ? row.first : row.second;
    return Item::None;
}

// The three surfaces' material items of an earthwork's layout (its rows' level, cut and fill materials) and the
// dialog's own box that links them.
struct MaterialLink {
    int16_t top, cut, fill, box;
};

template <typename Record, int Layout>
constexpr MaterialLink MaterialLinkOf(int16_t box) {
    return {ItemOf<Record, Layout>(Record::Id::levelMaterial).item,
            ItemOf<Record, Layout>(Record::Id::cutMaterial).item, ItemOf<Record, Layout>(Record::Id::fillMaterial).item,
            box};
}

// While the box is on, the other two materials follow the one changed (the box itself: the top's).
inline void FollowMaterials(int16_t dialogId, int16_t item, const MaterialLink& link) {
    if (!DGGetCheckBoxState(dialogId, link.box)) return;
    const int16_t source = item == link.box ? link.top : item;
    if (source != link.top && source != link.cut && source != link.fill) return;
    const int32_t value = DGGetItemValLong(dialogId, source);
    for (int16_t target : {link.top, link.cut, link.fill})
        if (target != source) DGSetItemValLong(dialogId, target, value);
}

// The frame's accessors of a record declared as a table; with `Whole`, its integer items show a field's whole
// value (GetLong) rather than its 16 bits.
template <typename Record, bool Whole = false>
inline const SettingsRecordAccess<Record> TableRecordAccess = {
    [](const Record& r, int16_t id) -> int32_t {
        if constexpr (Whole)
            return r.GetLong(id);
        else
            return r.GetShort(id);
    },
    [](Record& r, int16_t id, int32_t v) { r.SetLong(id, v); },
    [](const Record& r, int16_t id) { return r.GetReal(id); },
    [](Record& r, int16_t id, double v) { r.SetReal(id, v); },
    [](const Record& r, int16_t id) {
        const QV_String* text = r.Text(id);
        return text != nullptr ? *text : QV_String();
    },
    [](Record& r, int16_t id, const QV_String& v) {
        if (QV_String* text = r.Text(id)) *text = v;
    },
};
