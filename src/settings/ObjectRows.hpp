#pragma once
// A settings record's element section made from its table: each row that names a placed object's parameter
// (its `object` column) travels through the section's exchange, in the order of the rows' ranks. A row the
// section's own code moves (`Obj::Moved`, a conversion) is passed over here; the section names its index through
// ObjectIndex, so the parameter still has one home, the row.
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

template <typename Record>
constexpr int16_t MaxRank() {
    int16_t most = -1;
    for (const FieldRow& row : Record::Rows) most = row.object.rank > most ? row.object.rank : most;
    return most;
}

// A row names a parameter exactly when it has a place in the section (a moved row may leave the place to its
// section's code, rank -1).
template <typename Record>
constexpr bool WaysFit() {
    for (const FieldRow& row : Record::Rows)
        if ((row.object.way == ObjectWay::None) != (row.object.rank < 0 && row.object.way != ObjectWay::Moved))
            return false;
    return true;
}

}  // namespace ObjectRows

// The rows of ranks `first` to `last` (all from `first` when `last` is -1), in rank order.
template <typename Record>
void ExchangeRows(SectionExchange& ex, Record& record, int16_t first = 0, int16_t last = -1) {
    static_assert(ObjectRows::WaysFit<Record>(), "a row with an object parameter has a rank, and only such a row");
    constexpr int16_t most = ObjectRows::MaxRank<Record>();
    const int16_t end = last < 0 ? most : last;
    for (int16_t rank = first; rank <= end; ++rank)
        Record::EachRow(record, [&](auto& field, const FieldRow& row) {
            if (row.object.rank == rank && row.object.way != ObjectWay::Moved)
                ObjectRows::Exchange(ex, field, row.object);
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
