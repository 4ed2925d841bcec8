#pragma once
// A settings record's element section made from its table: each row that names a placed object's parameter
// (its `object` column) travels through the section's exchange, in the table's order. A row the section's own code
// moves (`Obj::Moved`, a conversion, at its place; `Obj::Outside`) is passed over here; the section names its index
// through ObjectIndex and its place through RankOf, so the parameter and its place still have one home, the row.
#include "settings/FieldTable.hpp"
#include "settings/SectionExchange.hpp"

#include <cstdint>
#include <type_traits>

namespace ObjectRows {

template <typename T>
void Exchange(SectionExchange& ex, T& field, const ObjectParam& object) {
    if constexpr (std::is_same_v<T, QV_String>) {
        if (object.way == ObjectWay::Plain) ex.Text(object.index, field);
    } else if constexpr (std::is_same_v<T, double>) {
        if (object.way == ObjectWay::Plain) ex.Real(object.index, field);
        if (object.way == ObjectWay::Height) ex.HeightSplit(object.index, object.second, field);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (object.way == ObjectWay::Plain) ex.Short(object.index, field);
        if (object.way == ObjectWay::Long) ex.Long(object.index, field);
    } else if constexpr (std::is_integral_v<T>) {
        if (object.way == ObjectWay::Plain) ex.Short(object.index, field);
    }
}

}  // namespace ObjectRows

// The place of row `id` in its element section: the number of rows before it that take one; -1 for a row that
// takes none.
template <typename Record>
constexpr int16_t RankOf(int16_t id) {
    int16_t rank = 0;
    for (const FieldRow& row : Record::Rows) {
        if (row.id == id) return row.object.Placed() ? rank : int16_t(-1);
        rank = int16_t(rank + (row.object.Placed() ? 1 : 0));
    }
    return -1;
}

// The rows of places `first` to `last` (all from `first` when `last` is -1), in the table's order.
template <typename Record>
void ExchangeRows(SectionExchange& ex, Record& record, int16_t first = 0, int16_t last = -1) {
    int16_t rank = 0;
    Record::EachRow(record, [&](auto& field, const FieldRow& row) {
        if (!row.object.Placed()) return;
        if (rank >= first && (last < 0 || rank <= last) && row.object.way != ObjectWay::Moved)
            ObjectRows::Exchange(ex, field, row.object);
        ++rank;
    });
}

// The parameter index of row `id`, for the section code that moves it.
template <typename Record>
constexpr int32_t ObjectIndex(int16_t id) {
    for (const FieldRow& row : Record::Rows)
        if (row.id == id) return row.object.index;
    return -1;
}

// A whole section of `record` over `view`: its rows, then `Finish`.
template <typename Record, typename Steps>
bool RunSection(BaseLP& view, Record& record, int32_t direction, Steps&& steps) {
    SectionExchange ex(view, direction);
    Record local = record;
    steps(ex, local);
    return ex.Finish(record, local);
}

template <typename Record>
bool RowSection(BaseLP& view, Record& record, int32_t direction) {
    return RunSection(view, record, direction, [](SectionExchange& ex, Record& r) { ExchangeRows(ex, r); });
}
