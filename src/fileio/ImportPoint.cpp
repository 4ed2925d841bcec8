/*
 * Finds a point's code and comment through its 1-based place in the text list; a point past
 * `textOf`, with 0, or with a place beyond the list gets shared empty texts.
 */
#include "fileio/ImportPoint.hpp"

namespace ASCFile {

namespace {
const PointTexts& TextsOf(const std::vector<PointTexts>& texts, const std::vector<uint32_t>& textOf, size_t index) {
    // Static, so the returned reference stays valid after the call.
    static const PointTexts none;
    const uint32_t at = index < textOf.size() ? textOf[index] : 0;
    return at == 0 || at > texts.size() ? none : texts[at - 1];
}
}  // namespace

const QV_String& PointCode(const std::vector<PointTexts>& texts, const std::vector<uint32_t>& textOf, size_t index) {
    return TextsOf(texts, textOf, index).code;
}

const QV_String& PointComment(const std::vector<PointTexts>& texts, const std::vector<uint32_t>& textOf, size_t index) {
    return TextsOf(texts, textOf, index).comment;
}

}  // namespace ASCFile
