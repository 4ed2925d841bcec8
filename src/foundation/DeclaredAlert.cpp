/*
 * Builds once, on the first call, a table of every alert declared in foundation/AlertTable.hpp, in
 * its order, by expanding each entry into a Describe call; FindingDetail searches that table.
 */
#include "foundation/DeclaredAlert.hpp"

namespace {

// Copies the alert's fields and lists its argument kinds in order: `void(Name, Count)` gives
// {Name, Count}.
template <typename... Kinds>
AlertDeclaration Describe(const char* name, const DeclaredAlert<void(Kinds...)>& alert) {
    return {name,
            alert.kind,
            alert.code,
            alert.title,
            alert.message,
            alert.detail,
            std::vector<AlertArgument>{Kinds::kind...}};
}

}  // namespace

const std::vector<AlertDeclaration>& DeclaredAlerts() {
    static const std::vector<AlertDeclaration> table = {
#define CODE_ALERT(name, alertKind, resultCode, small, arguments) Describe(#name, alerts::name),
#define RESULT_ALERT(name, alertKind, small, arguments) Describe(#name, alerts::name),
#define TEXT_ALERT(name, alertKind, titleText, messageText, small, arguments) Describe(#name, alerts::name),
#include "foundation/AlertTable.hpp"
#undef CODE_ALERT
#undef RESULT_ALERT
#undef TEXT_ALERT
    };
    return table;
}

// The first declaration of ErrFindingData whose detail is error-table entry `code` gives the text.
AlertText FindingDetail(int32_t code) {
    if (!IsFindingCode(code)) return NoText;
    for (const AlertDeclaration& d : DeclaredAlerts())
        if (d.code == ErrFindingData && d.detail.group == ErrorTableBase && d.detail.entry == code) return d.detail;
    return NoText;
}
