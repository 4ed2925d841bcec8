/*
 * Finds the built-in English words of an error-table entry by a binary search over a table
 * compiled into the module.
 */
#include "foundation/BuiltInTexts.hpp"

#include <algorithm>
#include <iterator>

namespace {

struct BuiltInEntry {
    int32_t entry;
    const char* words;
};

// Sorted by entry (the generator writes them so).
constexpr BuiltInEntry ErrorTable[] = {
#include "BuiltInErrorTable.inc"
};

}  // namespace

const char* BuiltInErrorWords(int32_t entry) {
    const auto at = std::lower_bound(std::begin(ErrorTable), std::end(ErrorTable), entry,
                                     [](const BuiltInEntry& e, int32_t wanted) { return e.entry < wanted; });
    // lower_bound returns the first entry not below the one wanted, so an absent entry still needs
    // this exact-match check to give nullptr.
    return at != std::end(ErrorTable) && at->entry == entry ? at->words : nullptr;
}
