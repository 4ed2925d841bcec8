#pragma once
// A reader's options shown in and stored from the items its table names (fileio/ReaderOptions.hpp): check boxes,
// numbers, pop-ups (by their entries), pens with their chooser and attribute choosers, in the layout `dialogId`.
// The options the dialog's own code handles (`In::Own`) are left to it; a stored value is held to its row's bounds.
#include "fileio/ReaderOptions.hpp"

#include "DG.hpp"

#include <cstdint>
#include <type_traits>

namespace ReaderOptionItems {

// The pop-up's entry of a value (the row's entries from `low` on, else the value itself).
inline int32_t EntryOf(const ReaderOptionRow& row, const OptionItem& item, double value) {
    if (item.entries == nullptr) return int32_t(value);
    const int32_t at = int32_t(value - row.low);
    return at >= 0 && at < item.entryCount ? item.entries[at] : item.entries[item.entryCount - 1];
}

// The value of a pop-up's entry: the value whose entry it is, else the last (the pop-up's entries past the table's
// stand for its highest value).
inline double ValueOf(const ReaderOptionRow& row, const OptionItem& item, int32_t entry) {
    if (item.entries == nullptr) return double(entry);
    for (int16_t k = 0; k < item.entryCount; ++k)
        if (item.entries[k] == entry) return row.low + k;
    return row.low + item.entryCount - 1;
}

}  // namespace ReaderOptionItems

template <typename Reader>
void ShowReaderOptions(int16_t dialogId, const Reader& reader) {
    Reader::EachOption(reader, [dialogId](const auto& field, const ReaderOptionRow& row) {
        const OptionItem* item = row.ItemIn(dialogId);
        if (item == nullptr) return;
        const double value = double(field);
        switch (item->kind) {
            case OptionItemKind::Check: DGSetCheckBoxState(dialogId, item->item, field != 0); break;
            case OptionItemKind::Long:
            case OptionItemKind::Chooser: DGSetItemValLong(dialogId, item->item, int32_t(value)); break;
            case OptionItemKind::PenPair:
                DGSetItemValLong(dialogId, item->item, int32_t(value));
                DGSetItemValLong(dialogId, item->pair, int32_t(value));
                break;
            case OptionItemKind::Real: DGSetItemValDouble(dialogId, item->item, value); break;
            case OptionItemKind::PopUp:
                // A value outside the bounds selects nothing, unless the entries give it one.
                if (item->entries != nullptr || (value >= row.low && value <= row.high))
                    DGPopUpSelectItem(dialogId, item->item, ReaderOptionItems::EntryOf(row, *item, value));
                break;
            case OptionItemKind::None:
            case OptionItemKind::Own: break;
        }
    });
}

// Every option the layout shows, or only the option `only` (an id of the reader's `Option`).
template <typename Reader>
void StoreReaderOptions(int16_t dialogId, Reader& reader, int16_t only = -1) {
    Reader::EachOption(reader, [dialogId, only](auto& field, const ReaderOptionRow& row) {
        using T = std::decay_t<decltype(field)>;
        const OptionItem* item = row.ItemIn(dialogId);
        if (item == nullptr || (only >= 0 && &row != &Reader::OptionRows[only])) return;
        switch (item->kind) {
            case OptionItemKind::Check:
                field = ReaderOptions::Bounded<T>(DGGetCheckBoxState(dialogId, item->item) ? 1.0 : 0.0, row);
                break;
            case OptionItemKind::Long:
            case OptionItemKind::Chooser:
            case OptionItemKind::PenPair:
                field = ReaderOptions::Bounded<T>(double(DGGetItemValLong(dialogId, item->item)), row);
                break;
            case OptionItemKind::Real:
                field = ReaderOptions::Bounded<T>(DGGetItemValDouble(dialogId, item->item), row);
                break;
            case OptionItemKind::PopUp:
                field = ReaderOptions::Bounded<T>(
                    ReaderOptionItems::ValueOf(row, *item, DGPopUpGetSelected(dialogId, item->item)), row);
                break;
            case OptionItemKind::None:
            case OptionItemKind::Own: break;
        }
    });
}

// The item of the reader's option `id` in `layout` (0 where the layout does not show it).
template <typename Reader>
constexpr int16_t ReaderOptionItem(int16_t layout, int16_t id) {
    return Reader::OptionItemIn(layout, id);
}
