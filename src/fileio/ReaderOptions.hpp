#pragma once
// A reader's options declared as one table, as a format driver declares its open options: one row per option with
// the member, its type, where it is kept, its default, its bounds and its item in each layout of the reader's
// options dialog. The reader's defaults, the bounds a stored value is held to, and the dialogs' showing and storing
// of the options come from the rows (dialogs/settings/ReaderOptionItems.hpp), so a new option is one row (with its
// item in the layout) and the line of the reader that reads it.
//
// A table is a macro `LIST(O)` with one `O(member, type, where, default, low, high, items...)` per option; `where`
// is `Own` (the table declares the member) or `Base` (a member of the reader's base class, which other readers
// share); the items are `In::Check(<layout>, <item>)`, `In::PopUp(...)` ... one per layout that shows it. A reader
// declares itself with `LODRAVIX_READER_OPTIONS(LIST)` inside its class and calls SetOptionDefaults() when made.
#include <cstddef>
#include <cstdint>
#include <type_traits>

// How a layout shows an option. `Own`: the dialog's own code shows and stores it (a choice of radio buttons, a
// character that goes with another option); the row still names its item.
enum class OptionItemKind : int8_t { None, Check, Long, Real, PopUp, PenPair, Chooser, Own };

struct OptionItem {
    int16_t layout = 0;  // the dialog layout (resources/DLOG/<layout>.txt)
    int16_t item = 0;
    OptionItemKind kind = OptionItemKind::None;
    int16_t pair = 0;                  // a pen's chooser beside its number
    const int16_t* entries = nullptr;  // a pop-up's entry for each value from `low` on; null: the value is the entry
    int16_t entryCount = 0;
};

namespace In {
constexpr OptionItem Nowhere{};  // no layout shows it
constexpr OptionItem Check(int16_t layout, int16_t item) {
    return {layout, item, OptionItemKind::Check, 0, nullptr, 0};
}
constexpr OptionItem Long(int16_t layout, int16_t item) { return {layout, item, OptionItemKind::Long, 0, nullptr, 0}; }
constexpr OptionItem Real(int16_t layout, int16_t item) { return {layout, item, OptionItemKind::Real, 0, nullptr, 0}; }
constexpr OptionItem PopUp(int16_t layout, int16_t item) {
    return {layout, item, OptionItemKind::PopUp, 0, nullptr, 0};
}
template <size_t N>
constexpr OptionItem PopUp(int16_t layout, int16_t item, const int16_t (&entries)[N]) {
    return {layout, item, OptionItemKind::PopUp, 0, entries, int16_t(N)};
}
// An integer edit with the pen chooser beside it.
constexpr OptionItem Pen(int16_t layout, int16_t item, int16_t chooser) {
    return {layout, item, OptionItemKind::PenPair, chooser, nullptr, 0};
}
// A host attribute chooser (a line type ...) holding the number.
constexpr OptionItem Chooser(int16_t layout, int16_t item) {
    return {layout, item, OptionItemKind::Chooser, 0, nullptr, 0};
}
constexpr OptionItem Own(int16_t layout, int16_t item) { return {layout, item, OptionItemKind::Own, 0, nullptr, 0}; }
}  // namespace In

constexpr size_t MaxOptionLayouts = 3;

struct ReaderOptionRow {
    const char* member;
    double value;  // the reader's default
    double low, high;
    OptionItem items[MaxOptionLayouts];

    // The place in `items` of the option's item in `layout`, or -1 when that layout does not show it. The layouts'
    // item numbers are constants made from it: a place, not a pointer, since the sanitizer build's null checks make
    // any test of a pointer to a row no constant expression.
    constexpr int PlaceIn(int16_t layout) const {
        for (int i = 0; i < int(MaxOptionLayouts); ++i)
            if (items[i].layout == layout && items[i].item != 0) return i;
        return -1;
    }
    // The option's item in `layout`, or null when that layout does not show it.
    const OptionItem* ItemIn(int16_t layout) const {
        const int place = PlaceIn(layout);
        return place < 0 ? nullptr : &items[place];
    }
};

namespace ReaderOptions {
// A value held to the row's bounds, as the reader's type keeps it.
template <typename T>
T Bounded(double value, const ReaderOptionRow& row) {
    const double held = value < row.low ? row.low : value > row.high ? row.high : value;
    return T(held);
}
}  // namespace ReaderOptions

#define LODRAVIX_OPTION_MEMBER_Own(member, type, value) type member = type(value);
#define LODRAVIX_OPTION_MEMBER_Base(member, type, value)
#define LODRAVIX_OPTION_MEMBER(member, type, where, value, low, high, ...)                                             \
    LODRAVIX_OPTION_MEMBER_##where(member, type, value)
#define LODRAVIX_OPTION_ROW(member, type, where, value, low, high, ...)                                                \
    ReaderOptionRow{#member, double(value), double(low), double(high), {__VA_ARGS__}},
#define LODRAVIX_OPTION_ID(member, type, where, value, low, high, ...) member,
#define LODRAVIX_OPTION_VISIT(member, type, where, value, low, high, ...)                                              \
    static_assert(std::is_arithmetic_v<std::decay_t<decltype(self.member)>>, #member " is a number");                  \
    visit(self.member, OptionRows[Option::member]);

// Inside the reader's class: the members the table keeps itself, the rows, the options' ids
// (`Reader::Option::member`, the row's place), `EachOption(self, visit)` and SetOptionDefaults().
#define LODRAVIX_READER_OPTIONS(LIST)                                                                                  \
    LIST(LODRAVIX_OPTION_MEMBER)                                                                                       \
    struct Option {                                                                                                    \
        enum : int16_t { LIST(LODRAVIX_OPTION_ID) Count };                                                             \
    };                                                                                                                 \
    static constexpr ReaderOptionRow OptionRows[] = {LIST(LODRAVIX_OPTION_ROW)};                                       \
    /* `visit(member, row)` for every option, in the table's order. */                                                 \
    template <typename Self, typename Visit>                                                                           \
    static void EachOption(Self& self, Visit&& visit) {                                                                \
        LIST(LODRAVIX_OPTION_VISIT)                                                                                    \
    }                                                                                                                  \
    /* Every option at the reader's default. */                                                                        \
    void SetOptionDefaults() {                                                                                         \
        EachOption(*this,                                                                                              \
                   [](auto& field, const ReaderOptionRow& row) { field = std::decay_t<decltype(field)>(row.value); }); \
    }                                                                                                                  \
    /* The item of option `id` in `layout`, 0 where that layout does not show it. */                                   \
    static constexpr int16_t OptionItemIn(int16_t layout, int16_t id) {                                                \
        const int place = OptionRows[id].PlaceIn(layout);                                                              \
        return place < 0 ? int16_t(0) : OptionRows[id].items[place].item;                                              \
    }
