#pragma once
// The alerts the module shows, declared once each in foundation/AlertTable.hpp with their kind, words and the kinds of
// their arguments. A call names the alert and gives its arguments, each of the declared type:
// `ShowAlert(alerts::SettingsError())`, `return alerts::ResultLeaving(code, names);`.
#include "foundation/Alert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"

#include <cstdint>
#include <vector>

// Entry `entry` of the string-table group `group`; of the error table. Given English words, the alert's own: they
// are the entry's English text (the English table has no line for it), and a language that translates them gives
// them at that entry of its table, with the same slots.
constexpr AlertText Entry(int32_t group, int32_t entry) { return AlertText{group, entry}; }
constexpr AlertText ErrorEntry(int32_t entry) { return AlertText{ErrorTableBase, entry}; }
constexpr AlertText Entry(int32_t group, int32_t entry, const char* english) {
    return AlertText{group, entry, english};
}
constexpr AlertText ErrorEntry(int32_t entry, const char* english) { return AlertText{ErrorTableBase, entry, english}; }
constexpr AlertText NoText{};

// The message of result code `code` (1 to LastErrorCode, a finding code shows ErrFindingData's); no text for the
// others.
constexpr AlertText CodeMessage(int32_t code) {
    if (IsFindingCode(code)) return ErrorEntry(ErrFindingData);
    if (code < 1 || code > LastErrorCode) return NoText;
    return SOSITableEntryOf(code) != 0 ? Entry(SOSITableBase, SOSITableEntryOf(code)) : ErrorEntry(code);
}

// What finding code `code` could not find: the small text the table declares for it; no text for other codes.
AlertText FindingDetail(int32_t code);

// What an alert's argument is, and so the type a call gives it as.
enum class AlertArgument : uint8_t {
    Name,   // a name, a list of names or a file's name, as written: QV_String
    Count,  // a whole number, written in digits: uint64_t
    Code,   // a result code, whose message the alert shows; it fills no slot: int32_t
};

namespace alert_arguments {
struct Name {
    static constexpr AlertArgument kind = AlertArgument::Name;
    using Type = const QV_String&;
    static void Give(Alert& alert, const QV_String& name) { alert.With(name); }
};
struct Count {
    static constexpr AlertArgument kind = AlertArgument::Count;
    using Type = uint64_t;
    static void Give(Alert& alert, uint64_t count) { alert.With(count); }
};
struct Code {
    static constexpr AlertArgument kind = AlertArgument::Code;
    using Type = int32_t;
    static void Give(Alert& alert, int32_t code) {
        alert.code = IsFindingCode(code) ? int32_t(ErrFindingData) : code;
        alert.message = CodeMessage(code);
        // What could not be found goes beneath, unless the alert has its own small text.
        if (!alert.detail.Given()) alert.detail = FindingDetail(code);
    }
};
}  // namespace alert_arguments

// One declared alert; `Arguments` is the function type of its argument kinds, `void(Name, Count)`.
template <typename Arguments>
struct DeclaredAlert;

template <typename... Kinds>
struct DeclaredAlert<void(Kinds...)> {
    AlertKind kind;
    int32_t code;  // the result code it reports; 0 for one worded from other entries or given its code by the call
    AlertText title;
    AlertText message;
    AlertText detail;

    Alert operator()(typename Kinds::Type... arguments) const {
        Alert alert(kind, title, message, detail);
        alert.code = code;
        (Kinds::Give(alert, arguments), ...);
        return alert;
    }
};

namespace alerts {
using alert_arguments::Code;
using alert_arguments::Count;
using alert_arguments::Name;

#define CODE_ALERT(name, alertKind, resultCode, small, arguments)                                                      \
    inline constexpr DeclaredAlert<void arguments> name{AlertKind::alertKind, resultCode, ErrorTitleText,              \
                                                        CodeMessage(resultCode), small};
#define RESULT_ALERT(name, alertKind, small, arguments)                                                                \
    inline constexpr DeclaredAlert<void arguments> name{AlertKind::alertKind, NoErrorCode, ErrorTitleText, NoText,     \
                                                        small};
#define TEXT_ALERT(name, alertKind, titleText, messageText, small, arguments)                                          \
    inline constexpr DeclaredAlert<void arguments> name{AlertKind::alertKind, NoErrorCode, titleText, messageText,     \
                                                        small};
#include "foundation/AlertTable.hpp"
#undef CODE_ALERT
#undef RESULT_ALERT
#undef TEXT_ALERT
}  // namespace alerts

// A declared alert as the table gives it, whatever its arguments: for the checks of the table.
struct AlertDeclaration {
    const char* name;
    AlertKind kind;
    int32_t code;
    AlertText title;
    AlertText message;  // none for one whose code the call gives
    AlertText detail;
    std::vector<AlertArgument> arguments;
};

// Every alert of the table, in its order.
const std::vector<AlertDeclaration>& DeclaredAlerts();
